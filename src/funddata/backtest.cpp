#include "funddata/backtest.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "funddata/market_clock.h"
#include "funddata/part_moves.h"

namespace {

// One security's closes by the day of the value each is of.
using ValueCloses = std::map<Text, double>;

ValueCloses value_closes(const EstimateModel& model, const DailyCloses& closes) {
  ValueCloses by_value;
  for (const DailyClose& close : closes) {
    Text value_day = value_day_of_move(model, close.date);
    if (!value_day.empty()) by_value[value_day] = close.close;  // the later session counts
  }
  return by_value;
}

// The change in percent from the last close of a value up to `previous` to
// the last one up to `day`; none without a close after `previous` or
// without one up to it.
std::optional<double> change_between(const ValueCloses& closes, const Text& previous,
                                     const Text& day) {
  auto after_day = closes.upper_bound(day);
  auto after_previous = closes.upper_bound(previous);
  if (after_day == closes.begin() || after_previous == closes.begin()) return std::nullopt;
  if (after_day == after_previous) return std::nullopt;  // no session in between
  double now = std::prev(after_day)->second, before = std::prev(after_previous)->second;
  double change = (now / before - 1.0) * 100.0;
  return std::isfinite(change) ? std::optional(change) : std::nullopt;
}

}  // namespace

std::vector<BackTestDay> back_test(const BackTestInput& input) {
  const EstimateModel& model = input.model;
  const bool uses_index = follows_market_index(model);
  const Text after = is_calendar_date(model.report_date) ? model.report_date : Text();
  std::map<Text, ValueCloses> closes;
  for (const Text& secid : quoted_secids(model)) {
    auto found = input.closes.find(secid);
    if (found != input.closes.end()) closes.emplace(secid, value_closes(model, found->second));
  }

  std::vector<BackTestDay> days;
  for (std::size_t i = 1; i < input.history.size(); ++i) {
    const PublishedDay& day = input.history[i];
    const Text& previous = input.history[i - 1].date;
    if (!day.change || !std::isfinite(*day.change)) continue;
    if (day.date <= after) continue;
    ChangeTable changes;
    for (const auto& [secid, by_value] : closes) {
      if (std::optional<double> change = change_between(by_value, previous, day.date)) {
        changes[secid] = *change;
      }
    }
    double market = 0;
    if (uses_index) {
      auto index = changes.find(kMarketIndexSecid);
      if (index == changes.end()) continue;
      market = index->second;
    }
    std::optional<double> estimate = raw_model_growth(model, changes);
    if (!estimate || !std::isfinite(*estimate)) continue;
    days.push_back(
        {.date = day.date, .observation = {.x = *estimate, .m = market, .y = *day.change}});
  }
  if (days.size() > kBackTestDays) {
    days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(kBackTestDays));
  }
  return days;
}

std::vector<Observation> observations_of(const std::vector<BackTestDay>& days) {
  std::vector<Observation> observations;
  observations.reserve(days.size());
  for (const BackTestDay& day : days) observations.push_back(day.observation);
  return observations;
}
