#include "funddata/estimate_model.h"

#include <gtest/gtest.h>

namespace {

// 2026-12-11 06:30:00 UTC, 14:30 in China.
constexpr long long kAfternoon = 1796970600;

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

TEST(EstimateModel, ComputedEstimateOfAScaledModelAndOfAFeeder) {
  QuoteTable quotes = {{"1.601014", {2.31, kAfternoon}},
                       {"0.300012", {1.02, kAfternoon}},
                       {"0.000011", {0.0, kAfternoon}},
                       {"1.513100", {1.2, kAfternoon - 60}}};
  EstimateModel mixed = stock_model(
      {holding("1.601014", 9.5), holding("0.300012", 8.2), holding("0.000011", 7.1)}, 60.0);
  std::optional<ComputedEstimate> scaled = estimate_from_model(
      {.model = mixed, .quotes = quotes, .nav = "1.2000", .nav_date = "2026-12-10"});
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->gszzl, "0.73");
  EXPECT_EQ(scaled->gsz, "1.2088");

  EstimateModel feeder = feeder_model("513100", 94.5);
  std::optional<ComputedEstimate> target = estimate_from_model(
      {.model = feeder, .quotes = quotes, .nav = "1.8000", .nav_date = "2026-12-10"});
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
                                                               .reply_time = kAfternoon + 3600});
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (!got) continue;
    EXPECT_EQ(got->gsz, c.expected->gsz) << c.what;
    EXPECT_EQ(got->gszzl, c.expected->gszzl) << c.what;
    EXPECT_EQ(got->gztime, c.expected->gztime) << c.what;
  }
}

TEST(EstimateModel, TimeIsTheNewestQuoteOrTheReplyInChinaTime) {
  std::vector<StockHolding> holdings = {holding("1.600001", 15), holding("0.000002", 15)};
  QuoteTable with_times = {{"1.600001", {1.0, kAfternoon - 300}}, {"0.000002", {1.0, kAfternoon}}};
  QuoteTable without_times = {{"1.600001", {1.0, {}}}, {"0.000002", {1.0, {}}}};
  // 16:00 UTC is past midnight in China: the next day.
  constexpr long long kEvening = 1797004800;
  EstimateModel model = stock_model(holdings);
  auto time_of = [&](const QuoteTable& quotes) {
    return estimate_from_model({.model = model,
                                .quotes = quotes,
                                .nav = "1.0",
                                .nav_date = "2026-12-10",
                                .reply_time = kEvening})
        ->gztime;
  };
  EXPECT_EQ(time_of(with_times), "2026-12-11 14:30");
  EXPECT_EQ(time_of(without_times), "2026-12-12 00:00");
}

TEST(EstimateModel, NoEstimateOnceTheDaysNetValueIsPublished) {
  std::vector<StockHolding> holdings = {holding("1.600001", 40)};
  QuoteTable quotes = {{"1.600001", {1.0, kAfternoon}}};
  EstimateModel model = stock_model(holdings);
  auto estimate = [&](const char* nav_date) {
    return estimate_from_model({.model = model,
                                .quotes = quotes,
                                .nav = "1.5",
                                .nav_date = nav_date,
                                .reply_time = kAfternoon});
  };
  EXPECT_FALSE(estimate("2026-12-11").has_value());
  EXPECT_FALSE(estimate("2026-12-12").has_value());
  ASSERT_TRUE(estimate("2026-12-10").has_value());
  EXPECT_EQ(estimate("2026-12-10")->gsz, "1.5150");
  EXPECT_TRUE(estimate("").has_value());
}

}  // namespace
