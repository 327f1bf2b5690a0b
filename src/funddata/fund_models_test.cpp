#include "funddata/fund_models.h"

#include <gtest/gtest.h>

#include "funddata/holdings_estimate.h"

namespace {

StockHolding holding(const char* secid, double share) {
  return {.secid = secid, .code = {}, .name = {}, .net_value_share = share};
}

TEST(FundModels, GrowthIsTheWeightedChangeTimesTheShare) {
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

TEST(FundModels, ComputedEstimateOfAScaledModelAndOfAFeeder) {
  constexpr long long kAfternoon = 1796970600;  // 2026-12-11 14:30 in China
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

}  // namespace
