// What the fund rows showed this run, by fund: the values each row was last
// given, whose source the detail panel reads, and, for the newest day, the
// growth of each estimate shown, which the chart of a fund without minute
// prices draws, one point per refresh. User-interface thread only.
#pragma once

#include <map>

#include "funddata/intraday_curve.h"
#include "funddata/row_estimate.h"
#include "text/text.h"

class ShownRows {
 public:
  // Keeps `values` as what the row of `code` shows now; an estimate (not a
  // published value) with a growth also goes to the fund's points (record).
  void note_row(const Text& code, const FundEstimate& values);
  // The values the row of `code` was last given; nullptr when none, or when
  // the row was removed since.
  const FundEstimate* last_row(const Text& code) const;
  // The row of `code` was removed; its points stay for the chart.
  void forget_row(const Text& code);

  // Keeps `growth` of `code` at the estimate time `time` ("YYYY-MM-DD
  // HH:MM", China time); a time outside the session, or not of that form, is
  // not kept. A newer day starts the fund's points anew; an older one is
  // ignored; the same minute keeps the last value.
  void record(const Text& code, const Text& time, double growth);

  // The fund's points of the newest day recorded; none when nothing is.
  IntradayCurve of(const Text& code) const;

 private:
  std::map<Text, FundEstimate> last_rows_;
  std::map<Text, IntradayCurve> by_code_;
};
