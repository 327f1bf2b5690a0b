// The program's minute-price fetch against the sample server: every sample
// series ends at the change the quote service gives for the security, so a
// curve built from the minutes ends where the row computed from the quotes
// stands.
#include <gtest/gtest.h>

#include <string>

#include "funddata/intraday_curve.h"
#include "funddata/minute_price_cache.h"
#include "sample_server/minute_trends.h"
#include "sample_server/sample_server.h"
#include "sample_server/stock_quotes.h"

namespace {

class MinutePricesSampleTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start());
    endpoints_.quote_history = server_.http_base();  // its port is chosen at the start
  }

  sample::SampleServer server_;
  Endpoints endpoints_;
};

TEST_F(MinutePricesSampleTest, SeriesEndAtTheQuotedChange) {
  struct Case {
    const char* secid;
    double last_change;  // f3 of the quote reply
    int last_mark;
  };
  const Case cases[] = {{"0.300012", 1.02, 240},  {"1.600013", -0.35, 240}, {"0.000011", 0.00, 240},
                        {"116.00981", 1.50, 240}, {"0.002015", -1.20, 210}, {"1.513100", 1.20, 240},
                        {"0.159941", -0.80, 240}};
  for (const Case& c : cases) {
    const sample::SampleStock* quoted = sample::find_stock(c.secid);
    if (quoted != nullptr) {
      EXPECT_EQ(std::stod(quoted->change), c.last_change) << c.secid;
    }
    Fetched<MinutePrices> prices = fetch_minute_prices(endpoints_, c.secid);
    ASSERT_TRUE(prices) << c.secid;
    EXPECT_EQ(prices->date, sample::kMinuteDate);
    ASSERT_EQ(prices->minutes.size(), static_cast<std::size_t>(c.last_mark) + 1) << c.secid;
    for (int mark = 0; mark <= c.last_mark; ++mark) {
      ASSERT_EQ(prices->minutes[mark].session_minute, mark) << c.secid;
    }
    EXPECT_NEAR(prices->minutes.back().change_percent, c.last_change, 1e-9) << c.secid;
  }
  Fetched<MinutePrices> suspended = fetch_minute_prices(endpoints_, "1.600099");
  ASSERT_TRUE(suspended);
  EXPECT_TRUE(suspended->minutes.empty());
}

// Also on a Hong Kong holiday: Hong Kong's series is of the value's own day,
// and its part counts 0 in the curve as in the row.
TEST_F(MinutePricesSampleTest, ACurveEndsWhereTheRowStands) {
  // Fund 990021's holdings: three quoted stocks and a suspended one.
  EstimateModel model{
      .parts = {{"1.601014", 9.5}, {"0.300012", 8.2}, {"116.00981", 7.1}, {"1.600099", 6.4}},
      .scale = 0.9};
  for (bool hong_kong_holiday : {false, true}) {
    SCOPED_TRACE(hong_kong_holiday);
    ASSERT_TRUE(server_.set_quote_stamp(sample::SampleMarket::kHongKong,
                                        hong_kong_holiday ? "2026-12-10 16:08" : ""));
    MinutePriceCache cache;
    MinutePriceTable prices;
    ChangeTable quoted;
    for (const ModelPart& part : model.parts) {
      prices[part.secid] = cache.get(endpoints_, MarketClock(), part.secid);
      const sample::SampleStock* stock = sample::find_stock(part.secid);
      ASSERT_NE(stock, nullptr);
      if (std::string(stock->change) != "-") quoted[part.secid] = std::stod(stock->change);
    }
    if (hong_kong_holiday) quoted["116.00981"] = 0;
    IntradayCurve curve = intraday_curve(model, {.prices = prices, .nav_date = "2026-12-10"});
    ASSERT_EQ(curve.points.size(), 241u);
    EXPECT_EQ(curve.date, sample::kMinuteDate);
    EXPECT_NEAR(curve.points.back().change_percent, model_growth(model, quoted).value(), 1e-9);
  }
}

TEST_F(MinutePricesSampleTest, AHostThatRefusesMinutePrices) {
  server_.set_failure(
      {.mode = sample::FailureMode::kStatus500, .target_prefix = "/api/qt/stock/trends2/"});
  EXPECT_FALSE(fetch_minute_prices(endpoints_, "0.300012"));
  MinutePriceCache cache;
  EXPECT_EQ(cache.get(endpoints_, MarketClock(), "0.300012"), nullptr);
  server_.set_failure({});
  EXPECT_NE(cache.get(endpoints_, MarketClock(), "0.300012"), nullptr);
}

}  // namespace
