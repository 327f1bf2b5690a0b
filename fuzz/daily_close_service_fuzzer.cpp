// Reads arbitrary bytes as a reply of the daily-close service, back-tests a
// feeder fund on those closes and calibrates it, checking what must hold
// whatever the input: closes on real dates, each once, in order, positive
// and finite; a back-test of finite days; a calibration of finite numbers.

#include <cmath>

#include "funddata/backtest.h"
#include "funddata/calibration.h"
#include "funddata/daily_close_service.h"
#include "funddata/market_clock.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Fetched<DailyCloses> closes = read_daily_closes(Utf8Text(input.rest()));
  if (!closes) return 0;
  PublishedHistory history;
  for (std::size_t i = 0; i < closes->size(); ++i) {
    const DailyClose& close = (*closes)[i];
    check(is_calendar_date(close.date));
    check(i == 0 || (*closes)[i - 1].date < close.date);
    check(close.close > 0 && std::isfinite(close.close));
    history.push_back({.date = close.date, .change = 0.5});
  }

  // The same closes as the target and as the market index.
  EstimateModel feeder{.parts = {{"0.159941", 100}}, .scale = 0.9, .feeder = true};
  ClosesBySecid by_secid = {{"0.159941", *closes}, {kMarketIndexSecid, *closes}};
  std::vector<BackTestDay> days =
      back_test({.model = feeder, .history = history, .closes = by_secid});
  check(days.size() <= kBackTestDays && days.size() < std::max<std::size_t>(history.size(), 1));
  for (const BackTestDay& day : days) {
    check(std::isfinite(day.observation.x) && std::isfinite(day.observation.m));
  }
  std::vector<Observation> observations = observations_of(days);
  Calibration fit = fit_calibration(observations);
  check(std::isfinite(fit.a) && std::isfinite(fit.b) && std::isfinite(fit.c));
  CalibrationChoice choice = choose_calibration(observations);
  check(std::isfinite(choice.raw_error) && std::isfinite(choice.calibrated_error));
  check(!choice.calibration || choice.calibrated_error < choice.raw_error);
  return 0;
}
