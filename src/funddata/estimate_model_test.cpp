#include "funddata/estimate_model.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// 2026-12-11 06:30:00 UTC, 14:30 in China.
constexpr long long kAfternoon = 1796970600;
const MarketClock kClock([] { return kAfternoon + 3600; });

StockHolding holding(const char* secid, double share) {
  return {.secid = secid, .code = {}, .name = {}, .net_value_share = share};
}

TEST(EstimateModel, GrowthIsTheWeightedChangeTimesTheShare) {
  std::vector<StockHolding> stocks = {holding("1.600001", 30), holding("0.000002", 10),
                                      holding("", 40)};  // no quote link: not a part
  ChangeTable changes = {{"1.600001", 2.0}, {"0.000002", -2.0}};
  struct Case {
    const char* what;
    EstimateModel model;
    double growth;
  } cases[] = {
      {"unscaled", stock_model(stocks), 1.0},
      {"60 % in stocks", stock_model(stocks, 60.0), 0.6},
      {"93.76 % in stocks", stock_model(stocks, 93.76), 0.9376},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(model_growth(c.model, changes)) << c.what;
    EXPECT_DOUBLE_EQ(*model_growth(c.model, changes), c.growth) << c.what;
  }
  EXPECT_EQ(stock_model(stocks).parts.size(), 2u);

  EstimateModel feeder = feeder_model("513100", 94.5);
  ASSERT_EQ(feeder.parts.size(), 1u);
  EXPECT_EQ(feeder.parts[0].secid, "1.513100");
  EXPECT_EQ(feeder_model("159941").parts[0].secid, "0.159941");
  EXPECT_DOUBLE_EQ(*model_growth(feeder, {{"1.513100", 1.2}}), 1.2 * 0.945);
  EXPECT_DOUBLE_EQ(*model_growth(feeder_model("159941"), {{"0.159941", -0.8}}), -0.8);
  // A target without a quote gives nothing; a feeder has no 20 % floor.
  EXPECT_FALSE(model_growth(feeder, {}));
  // A stock model below 20 % quoted gives nothing.
  EXPECT_FALSE(model_growth(stock_model(stocks), {{"0.000002", 1.0}}));
}

// With a known stock share, the stocks outside the quoted ones follow the
// market index: g = sum(w r) / 100 + max(0, GP - sum(w)) / 100 x m, w over
// the parts that have a change. Without the index's change, without a stock
// share, for a fund whose home is not the mainland and for a feeder: the
// quoted stocks' mean change scaled, as before.
TEST(EstimateModel, TheUndisclosedStocksFollowTheMarketIndex) {
  const std::vector<StockHolding> stocks = {holding("1.600001", 30), holding("0.000002", 10)};
  const ChangeTable with_index = {{"1.600001", 2.0}, {"0.000002", -2.0}, {kMarketIndexSecid, 0.5}};
  EstimateModel hong_kong = stock_model({holding("116.00700", 30)}, 80.0);
  struct Case {
    const char* what;
    EstimateModel model;
    ChangeTable changes;
    double growth;
  } cases[] = {
      {"80 % in stocks", stock_model(stocks, 80.0), with_index, 0.4 + 0.4 * 0.5},
      {"a part without a change leaves its weight to the market",
       stock_model(stocks, 80.0),
       {{"1.600001", 2.0}, {kMarketIndexSecid, 0.5}},
       0.6 + 0.5 * 0.5},
      {"quoted shares above the stock share", stock_model(stocks, 35.0), with_index, 0.4},
      {"no index change",
       stock_model(stocks, 80.0),
       {{"1.600001", 2.0}, {"0.000002", -2.0}},
       1.0 * 0.8},
      {"no stock share", stock_model(stocks), with_index, 1.0},
      {"a home market of its own",
       hong_kong,
       {{"116.00700", 2.0}, {kMarketIndexSecid, 0.5}},
       2.0 * 0.8},
      {"a feeder",
       feeder_model("159941", 90.0),
       {{"0.159941", 1.0}, {kMarketIndexSecid, 0.5}},
       0.9},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(model_growth(c.model, c.changes)) << c.what;
    EXPECT_DOUBLE_EQ(*model_growth(c.model, c.changes), c.growth) << c.what;
    EXPECT_EQ(raw_model_growth(c.model, c.changes), model_growth(c.model, c.changes)) << c.what;
  }
  EXPECT_EQ(quoted_secids(stock_model(stocks, 80.0)),
            (std::vector<Text>{"1.600001", "0.000002", kMarketIndexSecid}));
  EXPECT_EQ(quoted_secids(hong_kong), std::vector<Text>{"116.00700"});
  EstimateModel qdii = feeder_model("513100");
  qdii.priced_at_new_york_close = true;
  EXPECT_EQ(quoted_secids(qdii), std::vector<Text>{"1.513100"});
  EXPECT_EQ(quoted_secids(feeder_model("159941")),
            (std::vector<Text>{"0.159941", kMarketIndexSecid}));
}

// A calibrated model shows a + b g + c m; without the index's change, the
// raw estimate. A model that does not follow the index takes m as 0.
TEST(EstimateModel, ACalibratedModelCorrectsTheRawEstimate) {
  EstimateModel model = stock_model({holding("1.600001", 30), holding("0.000002", 10)}, 80.0);
  model.calibration = Calibration{.a = 0.1, .b = 0.9, .c = 0.2};
  const ChangeTable changes = {{"1.600001", 2.0}, {"0.000002", -2.0}, {kMarketIndexSecid, 0.5}};
  EXPECT_DOUBLE_EQ(*raw_model_growth(model, changes), 0.6);
  EXPECT_DOUBLE_EQ(*model_growth(model, changes), 0.1 + 0.9 * 0.6 + 0.2 * 0.5);
  EXPECT_DOUBLE_EQ(*model_growth(model, {{"1.600001", 2.0}, {"0.000002", -2.0}}), 0.8);
  EstimateModel hong_kong = stock_model({holding("116.00700", 30)});
  hong_kong.calibration = Calibration{.a = 0.1, .b = 0.9, .c = 5};
  EXPECT_DOUBLE_EQ(*model_growth(hong_kong, {{"116.00700", 2.0}, {kMarketIndexSecid, 0.5}}),
                   0.1 + 0.9 * 2.0);
  EXPECT_FALSE(model_growth(model, {}));
}

// The row's estimate counts the index's quote when it is of the session
// the home market's parts moved in, and 0 when it is of another one.
TEST(EstimateModel, TheIndexQuoteCountsInItsSession) {
  EstimateModel model = stock_model({holding("1.600001", 30), holding("0.000002", 10)}, 80.0);
  QuoteTable quotes = {{"1.600001", {2.0, kAfternoon}}, {"0.000002", {-2.0, kAfternoon}}};
  struct Case {
    const char* what;
    std::optional<StockQuote> index;
    const char* growth;
  } cases[] = {
      {"today's index", StockQuote{0.5, kAfternoon}, "0.60"},
      {"yesterday's index: not moved", StockQuote{0.5, kAfternoon - 86400}, "0.40"},
      {"an index without a time: not moved", StockQuote{0.5, std::nullopt}, "0.40"},
      {"no index quote", std::nullopt, "0.80"},
  };
  for (const Case& c : cases) {
    QuoteTable with = quotes;
    if (c.index) with[kMarketIndexSecid] = *c.index;
    std::optional<ComputedEstimate> got = estimate_from_model({.model = model,
                                                               .quotes = with,
                                                               .nav = "1.0000",
                                                               .nav_date = "2026-12-10",
                                                               .clock = kClock});
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(got->gszzl, c.growth) << c.what;
    EXPECT_EQ(got->gztime, "2026-12-11 14:30") << c.what;  // the index's time does not count
  }
}

TEST(EstimateModel, ComputedEstimateOfAScaledModelAndOfAFeeder) {
  QuoteTable quotes = {{"1.601014", {2.31, kAfternoon}},
                       {"0.300012", {1.02, kAfternoon}},
                       {"0.000011", {0.0, kAfternoon}},
                       {"1.513100", {1.2, kAfternoon - 60}}};
  EstimateModel mixed = stock_model(
      {holding("1.601014", 9.5), holding("0.300012", 8.2), holding("0.000011", 7.1)}, 60.0);
  std::optional<ComputedEstimate> scaled = estimate_from_model({.model = mixed,
                                                                .quotes = quotes,
                                                                .nav = "1.2000",
                                                                .nav_date = "2026-12-10",
                                                                .clock = kClock});
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->gszzl, "0.73");
  EXPECT_EQ(scaled->gsz, "1.2088");

  EstimateModel feeder = feeder_model("513100", 94.5);
  std::optional<ComputedEstimate> target = estimate_from_model({.model = feeder,
                                                                .quotes = quotes,
                                                                .nav = "1.8000",
                                                                .nav_date = "2026-12-10",
                                                                .clock = kClock});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->gszzl, "1.13");
  EXPECT_EQ(target->gsz, "1.8204");
  EXPECT_EQ(target->gztime, "2026-12-11 14:29");  // the target's quote time
}

TEST(EstimateModel, WeightsTheQuotedChangesByShare) {
  struct Case {
    const char* what;
    std::vector<StockHolding> holdings;
    QuoteTable quotes;
    const char* nav;
    std::optional<ComputedEstimate> expected;
  };
  const Case cases[] = {
      {"equal weights",
       {holding("1.600001", 10), holding("0.000002", 10)},
       {{"1.600001", {2.0, kAfternoon}}, {"0.000002", {-1.0, kAfternoon}}},
       "1.0000",
       ComputedEstimate{"1.0050", "0.50", "2026-12-11 14:30"}},
      {"unequal weights",
       {holding("1.600001", 30), holding("0.000002", 10)},
       {{"1.600001", {2.0, kAfternoon}}, {"0.000002", {-2.0, kAfternoon}}},
       "2.0000",
       ComputedEstimate{"2.0200", "1.00", "2026-12-11 14:30"}},
      {"a suspended stock is left out",
       {holding("1.600001", 20), holding("1.600003", 50)},
       {{"1.600001", {-1.5, kAfternoon}}, {"1.600003", {std::nullopt, kAfternoon + 600}}},
       "1.0000",
       ComputedEstimate{"0.9850", "-1.50", "2026-12-11 14:30"}},
      {"an unquoted stock is left out",
       {holding("1.600001", 25), holding("0.000404", 50)},
       {{"1.600001", {0.87, kAfternoon}}},
       "1.2345",
       ComputedEstimate{"1.2452", "0.87", "2026-12-11 14:30"}},
      {"a Hong Kong secid",
       {holding("116.00700", 12.5), holding("1.600001", 12.5)},
       {{"116.00700", {3.0, kAfternoon - 60}}, {"1.600001", {1.0, kAfternoon - 120}}},
       "1.0000",
       ComputedEstimate{"1.0200", "2.00", "2026-12-11 14:29"}},
      {"quoted shares at exactly 20 %",
       {holding("1.600001", 12.34), holding("1.600002", 7.66), holding("1.600003", 60)},
       {{"1.600001", {1.0, kAfternoon}}, {"1.600002", {1.0, kAfternoon}}},
       "1.0000",
       ComputedEstimate{"1.0100", "1.00", "2026-12-11 14:30"}},
      {"quoted shares just below 20 %",
       {holding("1.600001", 12.34), holding("1.600002", 7.65), holding("1.600003", 60)},
       {{"1.600001", {1.0, kAfternoon}}, {"1.600002", {1.0, kAfternoon}}},
       "1.0000",
       std::nullopt},
      {"a growth rounding to zero has no sign",
       {holding("1.600001", 30)},
       {{"1.600001", {-0.004, kAfternoon}}},
       "1.0000",
       ComputedEstimate{"1.0000", "0.00", "2026-12-11 14:30"}},
      {"no net value",
       {holding("1.600001", 30)},
       {{"1.600001", {1.0, kAfternoon}}},
       "",
       std::nullopt},
      {"no holdings", {}, {}, "1.0000", std::nullopt},
  };
  for (const Case& c : cases) {
    EstimateModel model = stock_model(c.holdings);
    std::optional<ComputedEstimate> got = estimate_from_model({.model = model,
                                                               .quotes = c.quotes,
                                                               .nav = c.nav,
                                                               .nav_date = "2026-12-10",
                                                               .clock = kClock});
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->gsz, c.expected->gsz) << c.what;
    EXPECT_EQ(got->gszzl, c.expected->gszzl) << c.what;
    EXPECT_EQ(got->gztime, c.expected->gztime) << c.what;
  }
}

// China time of a clock reading there; New York's in December is 13 hours
// behind China's.
long long china(int month, int day, int hour, int minute) {
  using namespace std::chrono;
  sys_days date{year(2026) / month / day};
  return (date.time_since_epoch() + hours(hour - 8) + minutes(minute)) / 1s;
}
long long new_york(int month, int day, int hour, int minute) {
  return china(month, day, hour, minute) + 13 * 3600;
}

// Each market's calendar through the row's estimate: a part counts only
// moves made after the value the estimate starts from, in its own market's
// session; the estimate is of the fund's next value and carries its date.
TEST(EstimateModel, CalendarCases) {
  const EstimateModel mixed{.parts = {{"1.600519", 30}, {"116.00700", 30}}};
  const EstimateModel with_us{.parts = {{"1.600519", 30}, {"105.AAPL", 30}}};
  const EstimateModel us_stocks{.parts = {{"105.AAPL", 30}, {"106.BABA", 30}}};
  EstimateModel qdii_feeder = feeder_model("513100");
  qdii_feeder.priced_at_new_york_close = true;
  const EstimateModel home_feeder = feeder_model("159941");
  struct Case {
    const char* what;
    const EstimateModel& model;
    QuoteTable quotes;
    const char* nav_date;
    long long now;
    const char* growth;  // nullptr: no estimate, the row shows the published value
    const char* value_date = "";
    const char* time = "";
    bool closing = false;
  };
  const Case cases[] = {
      {"Hong Kong on holiday, the mainland open: Hong Kong's change is yesterday's",
       mixed,
       {{"1.600519", {1.0, china(12, 25, 10, 0)}}, {"116.00700", {3.0, china(12, 24, 16, 8)}}},
       "2026-12-24",
       china(12, 25, 10, 0),
       "0.50",
       "2026-12-25",
       "2026-12-25 10:00"},
      {"the mainland on holiday, Hong Kong open: no value that day",
       mixed,
       {{"1.600519", {1.0, china(9, 30, 15, 0)}}, {"116.00700", {2.0, china(10, 2, 10, 0)}}},
       "2026-09-30",
       china(10, 2, 10, 0),
       nullptr},
      {"the first day after that holiday: no value seen in it, so none missed",
       mixed,
       {{"1.600519", {1.0, china(10, 8, 10, 0)}}, {"116.00700", {2.0, china(10, 8, 10, 0)}}},
       "2026-09-30",
       china(10, 8, 10, 0),
       "1.50",
       "2026-10-08",
       "2026-10-08 10:00"},
      {"Hong Kong's pre-opening before 09:30",
       mixed,
       {{"1.600519", {1.0, china(12, 10, 15, 0)}}, {"116.00700", {2.0, china(12, 11, 9, 15)}}},
       "2026-12-10",
       china(12, 11, 9, 15),
       nullptr},
      {"the mainland open, Hong Kong still in its auction",
       mixed,
       {{"1.600519", {1.0, china(12, 11, 9, 31)}}, {"116.00700", {2.0, china(12, 11, 9, 29)}}},
       "2026-12-10",
       china(12, 11, 9, 31),
       "0.50",
       "2026-12-11",
       "2026-12-11 09:31"},
      {"quotes without a usable f124",
       mixed,
       {{"1.600519", {1.0, std::nullopt}}, {"116.00700", {2.0, std::nullopt}}},
       "2026-12-10",
       china(12, 12, 10, 0),
       nullptr},
      {"Saturday: Friday's value is out",
       mixed,
       {{"1.600519", {1.0, china(12, 11, 15, 0)}}, {"116.00700", {2.0, china(12, 11, 16, 8)}}},
       "2026-12-11",
       china(12, 12, 10, 0),
       nullptr},
      {"Saturday before Friday's value is out: Friday's closing estimate",
       mixed,
       {{"1.600519", {1.0, china(12, 11, 15, 0)}}, {"116.00700", {2.0, china(12, 11, 16, 8)}}},
       "2026-12-10",
       china(12, 12, 10, 0),
       "1.50",
       "2026-12-11",
       "2026-12-11 16:08",
       true},
      {"a US part: New York's session of the day before is in the value",
       with_us,
       {{"1.600519", {1.0, china(12, 11, 10, 0)}}, {"105.AAPL", {2.0, new_york(12, 10, 16, 0)}}},
       "2026-12-10",
       china(12, 11, 10, 0),
       "0.50",
       "2026-12-11",
       "2026-12-11 10:00"},
      {"US stocks alone: New York's day, closed at 05:00 in China",
       us_stocks,
       {{"105.AAPL", {2.0, new_york(12, 10, 16, 0)}},
        {"106.BABA", {1.0, new_york(12, 10, 15, 59)}}},
       "2026-12-09",
       china(12, 11, 10, 0),
       "1.50",
       "2026-12-10",
       "2026-12-11 05:00",
       true},
      {"US stocks during New York's session",
       us_stocks,
       {{"105.AAPL", {2.0, new_york(12, 10, 15, 0)}}, {"106.BABA", {1.0, new_york(12, 10, 15, 0)}}},
       "2026-12-09",
       china(12, 11, 4, 0),
       "1.50",
       "2026-12-10",
       "2026-12-11 04:00"},
      {"a QDII feeder before its value is out: the New York session before today",
       qdii_feeder,
       {{"1.513100", {1.2, china(12, 11, 14, 30)}}},
       "2026-12-09",
       china(12, 11, 14, 30),
       "1.20",
       "2026-12-10",
       "2026-12-11 14:30"},
      {"a QDII feeder at its target's close",
       qdii_feeder,
       {{"1.513100", {1.2, china(12, 11, 15, 0)}}},
       "2026-12-09",
       china(12, 11, 15, 1),
       "1.20",
       "2026-12-10",
       "2026-12-11 15:00",
       true},
      {"a QDII feeder after its value is out",
       qdii_feeder,
       {{"1.513100", {1.2, china(12, 11, 14, 30)}}},
       "2026-12-10",
       china(12, 11, 20, 0),
       nullptr},
      {"a QDII feeder on Monday: Friday's New York session",
       qdii_feeder,
       {{"1.513100", {-0.6, china(12, 14, 10, 0)}}},
       "2026-12-10",
       china(12, 14, 10, 0),
       "-0.60",
       "2026-12-11",
       "2026-12-14 10:00"},
      {"a feeder priced at home: today's value",
       home_feeder,
       {{"0.159941", {-0.8, china(12, 11, 14, 30)}}},
       "2026-12-10",
       china(12, 11, 14, 30),
       "-0.80",
       "2026-12-11",
       "2026-12-11 14:30"},
      {"a value two sessions behind: another fund's value of 12-10 was seen",
       mixed,
       {{"1.600519", {1.0, china(12, 11, 10, 0)}}, {"116.00700", {2.0, china(12, 11, 10, 0)}}},
       "2026-12-09",
       china(12, 11, 10, 0),
       nullptr},
      {"Monday after Friday's value: a weekend is no gap",
       mixed,
       {{"1.600519", {1.0, china(12, 14, 10, 0)}}, {"116.00700", {2.0, china(12, 14, 10, 0)}}},
       "2026-12-11",
       china(12, 14, 10, 0),
       "1.50",
       "2026-12-14",
       "2026-12-14 10:00"},
      {"no readable date of the value: today's moves only",
       mixed,
       {{"1.600519", {1.0, china(12, 11, 10, 0)}}, {"116.00700", {2.0, china(12, 10, 16, 8)}}},
       "",
       china(12, 11, 10, 5),
       "0.50",
       "2026-12-11",
       "2026-12-11 10:00"},
      {"no readable date, quotes of yesterday",
       mixed,
       {{"1.600519", {1.0, china(12, 10, 15, 0)}}, {"116.00700", {2.0, china(12, 10, 16, 8)}}},
       "",
       china(12, 11, 8, 0),
       nullptr},
  };
  // The value dates the run has seen: the sessions around the cases.
  SeenSessions seen;
  for (const char* day : {"2026-09-29", "2026-09-30", "2026-12-09", "2026-12-10"}) seen.note(day);
  for (const Case& c : cases) {
    long long now = c.now;
    MarketClock clock([now] { return now; });
    std::optional<ComputedEstimate> got = estimate_from_model({.model = c.model,
                                                               .quotes = c.quotes,
                                                               .nav = "1.0000",
                                                               .nav_date = c.nav_date,
                                                               .clock = clock,
                                                               .seen = &seen});
    ASSERT_EQ(got.has_value(), c.growth != nullptr) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->gszzl, c.growth) << c.what;
    EXPECT_EQ(got->value_date, c.value_date) << c.what;
    EXPECT_EQ(got->gztime, c.time) << c.what;
    EXPECT_EQ(got->closing, c.closing) << c.what;
  }
}

TEST(EstimateModel, ATargetOfUsStocksIsPricedAtNewYorksClose) {
  auto stocks = [](std::vector<std::pair<const char*, double>> list) {
    std::vector<StockHolding> holdings;
    for (auto [secid, share] : list) holdings.push_back(holding(secid, share));
    return holdings;
  };
  EXPECT_TRUE(
      priced_at_new_york_close(stocks({{"105.AAPL", 9}, {"105.MSFT", 8}, {"116.00700", 10}})));
  EXPECT_FALSE(priced_at_new_york_close(stocks({{"105.AAPL", 9}, {"116.00700", 10}})));
  EXPECT_FALSE(priced_at_new_york_close(stocks({{"105.AAPL", 9}, {"1.600519", 1}})));
  EXPECT_FALSE(priced_at_new_york_close(stocks({{"", 9}})));
  EXPECT_FALSE(priced_at_new_york_close({}));
}

}  // namespace
