#include "funddata/shown_rows.h"

#include <algorithm>
#include <cmath>

#include "funddata/market_clock.h"

void ShownRows::note_row(const Text& code, const FundEstimate& values) {
  last_rows_[code] = values;
  // Published values are no estimates: the chart leaves them out.
  if (values.source != EstimateSource::kPublished && values.growth) {
    record(code, values.gztime, *values.growth);
  }
}

const FundEstimate* ShownRows::last_row(const Text& code) const {
  auto found = last_rows_.find(code);
  return found == last_rows_.end() ? nullptr : &found->second;
}

void ShownRows::forget_row(const Text& code) { last_rows_.erase(code); }

void ShownRows::record(const Text& code, const Text& time, double growth) {
  std::optional<int> mark = session_minute_of(std::string_view(time).substr(0, 16));
  if (!mark || !std::isfinite(growth)) return;
  Text date = stamp_day(time);
  IntradayCurve& curve = by_code_[code];
  if (date < curve.date) return;
  if (date > curve.date) curve = {.date = date, .points = {}};
  auto at = std::lower_bound(curve.points.begin(), curve.points.end(), *mark,
                             [](const CurvePoint& p, int m) { return p.session_minute < m; });
  if (at != curve.points.end() && at->session_minute == *mark) {
    at->change_percent = growth;
  } else {
    curve.points.insert(at, {.session_minute = *mark, .change_percent = growth});
  }
}

IntradayCurve ShownRows::of(const Text& code) const {
  auto found = by_code_.find(code);
  return found == by_code_.end() ? IntradayCurve{} : found->second;
}
