#include "funddata/shown_growths.h"

#include <algorithm>
#include <cmath>

#include "funddata/market_clock.h"

void ShownGrowths::record(const Text& code, const Text& time, double growth) {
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

IntradayCurve ShownGrowths::of(const Text& code) const {
  auto found = by_code_.find(code);
  return found == by_code_.end() ? IntradayCurve{} : found->second;
}
