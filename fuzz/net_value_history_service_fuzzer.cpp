// Reads arbitrary bytes as a reply of the published-history service and
// back-tests a one-stock fund on it, checking what must hold whatever the
// input: days on real dates, each once, in order, with finite numbers; a
// back-test of at most 60 finite days, each on a published date.

#include <cmath>
#include <set>

#include "funddata/backtest.h"
#include "funddata/market_clock.h"
#include "funddata/net_value_history_service.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Fetched<PublishedHistory> history = read_net_value_history(Utf8Text(input.rest()));
  if (!history) return 0;
  std::set<Text> dates;
  for (std::size_t i = 0; i < history->size(); ++i) {
    const PublishedDay& day = (*history)[i];
    check(is_calendar_date(day.date));
    check(i == 0 || (*history)[i - 1].date < day.date);
    check(!day.change || std::isfinite(*day.change));
    check(!day.net_value || std::isfinite(*day.net_value));
    dates.insert(day.date);
  }

  EstimateModel model{.parts = {{"1.600001", 30}}, .stock_share = 90.0};
  ClosesBySecid closes = {
      {"1.600001", {{"2026-12-01", 10.0}, {"2026-12-02", 10.5}, {"2026-12-03", 9.9}}},
      {kMarketIndexSecid, {{"2026-12-01", 4000.0}, {"2026-12-03", 4100.0}}}};
  std::vector<BackTestDay> days =
      back_test({.model = model, .history = *history, .closes = closes});
  check(days.size() <= kBackTestDays);
  for (const BackTestDay& day : days) {
    check(dates.contains(day.date));
    check(std::isfinite(day.observation.x) && std::isfinite(day.observation.m) &&
          std::isfinite(day.observation.y));
  }
  return 0;
}
