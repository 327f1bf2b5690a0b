// The record of how each fund's estimates fared: for each fund and published
// value's date, the last closing estimate the rows showed of that value (one
// made once its market's session had closed) with its source and, once it is
// out, the value's published change; the newest 250 days per fund. Plain
// data with its text form (the lines of fundwatch-estimates.tsv) and the
// mean gap the detail panel shows; no I/O (see app/estimate_record_file.h).
// One owner, not thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "funddata/fetched.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

// One fund's day. Numbers are percent, kept to four decimals.
struct RecordedDay {
  Text day = {};                        // the published value's date, "2026-12-11"
  std::optional<double> estimate = {};  // the growth shown in column 3
  Text estimate_time = {};              // the estimate's own time, China time "2026-12-11 15:00"
  // A source of estimates; none for a line of a record written without one.
  std::optional<EstimateSource> source = {};
  std::optional<double> published = {};  // the day's published change of the net value

  bool operator==(const RecordedDay&) const = default;
};

// True when `day`'s estimate is a closing one by its time: at or after 15:00
// China time of that day, or on a later day (a value priced at New York's
// close). Entries of records written before only closing estimates were kept
// (a 10:00 estimate kept when the program was closed at 10:00) fail this.
bool is_closing_estimate(const RecordedDay& day);

class EstimateRecord {
 public:
  static constexpr std::size_t kDaysPerFund = 250;

  // Keeps `growth` as the last estimate shown for `day` ("YYYY-MM-DD"), from
  // `source` (a source of estimates: one the record has a name for).
  // False, changing nothing, when it is already kept, or when the code or
  // day cannot be written to the file (see read_estimate_record).
  bool merge_estimate(const Text& code, const Text& day, double growth, const Text& time,
                      EstimateSource source);
  // Keeps `change` as the published change of `day`; false as above.
  bool merge_published(const Text& code, const Text& day, double change);

  // The days of `code`, oldest first; empty for a fund without any.
  std::span<const RecordedDay> days(const Text& code) const;
  const std::map<Text, std::vector<RecordedDay>>& funds() const { return funds_; }

  bool operator==(const EstimateRecord&) const = default;

 private:
  friend EstimateRecord read_estimate_record(std::string_view content);
  std::map<Text, std::vector<RecordedDay>> funds_;
};

// Records what a row shows for `code`: a closing service or computed
// estimate as the estimate of the value it is of (its value_date), a
// published value as the published change of its date, and, with every
// answer that carries one, the last published change as that of its date
// (pdate). Nothing for a failed fetch, a row without a number, an estimate
// that is not a closing one (an earlier one of the day leaves no entry) or
// a date that is no date. True when the record changed.
bool record_row_values(EstimateRecord& record, const Text& code,
                       const Fetched<FundEstimate>& fetched);

// The record read from the file's text, line by line. A header line names
// the columns, in any order (a record written without the source column
// reads with no source); without one, the columns are those
// estimate_record_text writes. A line that is not whole and well formed
// (too few fields, a code that is not 1 to 16 ASCII letters and digits, a
// day that is not a date, a number that is not a plain decimal within
// +-10000, an unknown source, binary bytes) is skipped, and the good lines
// around it are kept; a last line without its LF (a cut-short write) is
// skipped too. A later line for the same fund and day fills the fields it
// has. Fields past the known columns are ignored. Never fails.
EstimateRecord read_estimate_record(std::string_view content);

// The file's text: a header line, then one line per fund and day (code, day,
// estimate, its time, its source, published change; tab-separated, empty
// fields for what is unknown), funds by code, days oldest first.
Text estimate_record_text(const EstimateRecord& record);

// The mean gap between closing estimate and published change over the
// fund's newest 20 trading days that have both.
struct EstimateDeviation {
  int days = 0;       // days with both numbers
  double mean = 0.0;  // mean of |estimate - published|, percentage points
};
EstimateDeviation estimate_deviation(const EstimateRecord& record, const Text& code);

// The overview's line, GBK: "估值偏差:近N个交易日平均X.XX个百分点", or
// "估值偏差:暂无记录" without such a day.
Text deviation_line(const EstimateDeviation& deviation);
