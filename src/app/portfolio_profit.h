// What a holding earns: today's profit of one fund's row, the totals line
// over the listed funds, and the overview lines of a held fund. Amounts are
// exact: cents and the row's decimal texts, rounded half away from zero once
// per row. Stateless; GBK out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/portfolio.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

// One held fund's row in money, each in cents; none where the row lacks a
// number it needs.
struct HoldingDay {
  std::optional<std::int64_t> held_value = {};  // shares x last published value
  // The day's profit: for an estimate, shares x (estimated value - last
  // published value); for a published value (" 净"), that day's real profit,
  // shares x value x change / (100 + change).
  std::optional<std::int64_t> profit = {};
  // What the profit was earned on: the held value before that day's change.
  std::optional<std::int64_t> base = {};
  Text day = {};  // the day of the row's values, "YYYY-MM-DD"
};

// `shares` in hundredths, `values` as the row shows them.
HoldingDay holding_day(std::int64_t shares, const FundEstimate& values);

// The text of the two columns: shares "1000.00" and profit "-12.30", plain
// numbers (no separators), so that they sort by number; empty for a fund
// without shares, the profit also where it is unknown.
Text shares_cell(const PortfolioEntry* entry);
Text profit_cell(const PortfolioEntry* entry, const FundEstimate& values);

// The sums over the listed held funds. Today's profit counts a row only when
// the day of its values is today (China time): a fund still showing an
// earlier day adds its held value but nothing to today's profit.
struct PortfolioTotals {
  std::int64_t held_value = 0;  // cents
  std::int64_t profit = 0;      // cents, today's
  std::int64_t base = 0;        // cents, what today's profit was earned on

  // Adds one fund's row; `today` is "YYYY-MM-DD".
  void add(const HoldingDay& row, const Text& today);
};

// A listed fund as the holdings see it.
struct ListedFund {
  Text code = {};
  Text name = {};                         // GBK, as its row shows it
  const FundEstimate* values = nullptr;   // the row's last values; nullptr when none
  const PortfolioEntry* entry = nullptr;  // nullptr without one
};

// The totals over `funds` with shares, today being `today` ("YYYY-MM-DD").
PortfolioTotals totals_of(std::span<const ListedFund> funds, const Text& today);

// Today's profit in hundredths of a percent of its base; 0 without a base.
std::int64_t profit_percent(const PortfolioTotals& totals);

// Today's profit with its percent: "+123.45元 (+1.01%)".
Text todays_profit_text(const PortfolioTotals& totals);
// "持有金额 12,345.67元  今日估算收益 +123.45元 (+1.01%)".
Text totals_line(const PortfolioTotals& totals);

// The overview's lines for a held fund, against its last published value:
// "持有份额:1,000.00份  持有金额:1,234.50元", then, with a cost,
// "成本价:1.1000  持有收益:+134.50元(+12.23%)", CR LF between; empty for
// a fund without shares.
Text holding_overview(const PortfolioEntry& entry, const FundEstimate& values);
