#include "funddata/shown_growths.h"

#include <algorithm>
#include <cmath>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The session mark of "YYYY-MM-DD HH:MM"; nothing for another form or time.
std::optional<int> mark_of(const Text& time) {
  if (time.size() < 16 || time[10] != ' ' || time[13] != ':') return std::nullopt;
  for (int i : {11, 12, 14, 15}) {
    if (!is_digit(time[i])) return std::nullopt;
  }
  return session_minute((time[11] - '0') * 10 + (time[12] - '0'),
                        (time[14] - '0') * 10 + (time[15] - '0'));
}

}  // namespace

void ShownGrowths::record(const Text& code, const Text& time, double growth) {
  std::optional<int> mark = mark_of(time);
  if (!mark || !std::isfinite(growth)) return;
  Text date = time.substr(0, 10);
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
