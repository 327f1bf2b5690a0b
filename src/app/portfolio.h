// What the user holds: per fund the shares, the cost per share and the two
// growth thresholds of its reminders, and whether the daily 14:50 summary is
// on. Plain data with its text form (fundwatch-holdings.tsv: UTF-8, a header
// line, one tab-separated line per fund); no I/O (see app/portfolio_file.h).
// Amounts are exact decimal units. One owner, not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "text/text.h"

// Decimals of each amount: shares to the hundredth, cost per share to the
// ten-thousandth of a yuan, thresholds to the hundredth of a percent.
inline constexpr int kShareScale = 2;
inline constexpr int kCostScale = 4;
inline constexpr int kPercentScale = 2;

struct PortfolioEntry {
  std::optional<std::int64_t> shares = {};      // hundredths of a share
  std::optional<std::int64_t> cost = {};        // ten-thousandths of a yuan per share
  std::optional<std::int64_t> alert_up = {};    // a rise to this growth, hundredths of a percent
  std::optional<std::int64_t> alert_down = {};  // a fall by this much, hundredths of a percent

  // Nothing set: a fund with such an entry has no line in the file.
  bool empty() const { return !shares && !cost && !alert_up && !alert_down; }
  bool operator==(const PortfolioEntry&) const = default;
};

struct Portfolio {
  std::map<Text, PortfolioEntry> entries;  // by fund code
  bool daily_summary = false;              // the 14:50 summary reminder is on

  // The entry of `code`; nullptr when it has none.
  const PortfolioEntry* find(const Text& code) const;
  // Makes `entry` the one of `code`; an empty entry removes it. False when
  // nothing changed or the code cannot be written to the file (see
  // read_portfolio).
  bool set(const Text& code, const PortfolioEntry& entry);

  bool operator==(const Portfolio&) const = default;
};

// The portfolio read from the file's text, line by line: the header line and
// the summary line are recognised; a line that is not well formed (a code
// that is not 1 to 16 ASCII letters and digits, an amount that is not a
// plain non-negative decimal, nothing set) is skipped and the good lines
// around it are kept; a later line of the same code replaces an earlier one.
// Missing trailing fields are empty, fields past the fifth are ignored, a
// UTF-8 byte-order mark and CR LF line ends are allowed. Never fails.
Portfolio read_portfolio(std::string_view content);

// The file's text: the header line, the summary line, then one line per
// fund by code; amounts with their decimals and a dot, empty fields for
// what is not set.
Text portfolio_text(const Portfolio& portfolio);
