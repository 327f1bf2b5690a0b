// Reads arbitrary bytes as a reply of the minute-price service and draws a
// one-security curve from it, checking what must hold whatever the input:
// minutes in the session, in order, one per mark, with positive closes and
// finite changes; a date whenever there are minutes; a curve with a point
// for each minute of a session on a real date.

#include "funddata/intraday_curve.h"
#include "funddata/market_clock.h"
#include "funddata/minute_price_service.h"
#include "fuzz/fuzz_input.h"

#include <cmath>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  Fetched<MinutePrices> prices = read_minute_prices(Utf8Text(input.rest()));
  if (!prices) return 0;
  check(prices->minutes.empty() == prices->date.empty());
  int previous = -1;
  for (const MinutePrice& minute : prices->minutes) {
    check(minute.session_minute > previous && minute.session_minute <= kLastSessionMinute);
    check(minute.close > 0 && std::isfinite(minute.change_percent));
    previous = minute.session_minute;
  }
  if (!prices->minutes.empty()) check(prices->pre_close > 0 && prices->date.size() == 10);

  // One target fund, no minimum share, its last value of the weekday before
  // the session: a point for every minute of a session on a real date.
  std::size_t minutes = prices->minutes.size();
  Text nav_date = weekday_before(prices->date);
  EstimateModel model{.parts = {{"1.600000", 1}}, .feeder = true};
  MinutePriceTable table = {
      {"1.600000", std::make_shared<const MinutePrices>(std::move(prices.value()))}};
  IntradayCurve curve = intraday_curve(model, {.prices = table, .nav_date = nav_date});
  check(curve.points.size() == (nav_date.empty() ? 0 : minutes));
  return 0;
}
