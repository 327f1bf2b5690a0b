#include "funddata/intraday_curve.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Minute prices of one session from (mark, change) pairs, closes against 10.
std::shared_ptr<const MinutePrices> minutes(std::vector<std::pair<int, double>> changes,
                                            Text date = "2026-05-08") {
  MinutePrices prices{.pre_close = 10, .date = changes.empty() ? Text() : date};
  for (auto [mark, change] : changes) {
    prices.minutes.push_back(
        {.session_minute = mark, .close = 10 * (1 + change / 100), .change_percent = change});
  }
  return std::make_shared<const MinutePrices>(std::move(prices));
}

// The curve of a fund whose last published value is of 2026-05-07, the
// session before the minutes' default day, in a run that has seen values of
// the sessions before.
IntradayCurve curve_of(const EstimateModel& model, const MinutePriceTable& prices,
                       Text nav_date = "2026-05-07") {
  SeenSessions seen;
  for (const char* day : {"2026-05-06", "2026-05-07"}) seen.note(day);
  return intraday_curve(model, {.prices = prices, .nav_date = nav_date, .seen = &seen});
}

std::vector<std::pair<int, double>> points_of(const IntradayCurve& curve) {
  std::vector<std::pair<int, double>> points;
  for (const CurvePoint& point : curve.points) {
    points.emplace_back(point.session_minute, point.change_percent);
  }
  return points;
}

TEST(IntradayCurve, AStockWithoutARowKeepsItsLastChange) {
  EstimateModel model{.parts = {{"1.600001", 30}, {"0.000002", 10}}, .scale = 0.5};
  MinutePriceTable prices = {{"1.600001", minutes({{0, 1.0}, {1, 2.0}, {120, 3.0}})},
                             {"0.000002", minutes({{0, -1.0}, {121, -2.0}})}};
  IntradayCurve curve = curve_of(model, prices);
  EXPECT_EQ(curve.date, "2026-05-08");
  // (30 a + 10 b) / 40 x 0.5 at each mark where either stock has a row.
  std::vector<std::pair<int, double>> expected = {{0, (30 * 1.0 + 10 * -1.0) / 40 * 0.5},
                                                  {1, (30 * 2.0 + 10 * -1.0) / 40 * 0.5},
                                                  {120, (30 * 3.0 + 10 * -1.0) / 40 * 0.5},
                                                  {121, (30 * 3.0 + 10 * -2.0) / 40 * 0.5}};
  std::vector<std::pair<int, double>> got = points_of(curve);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << i;
    EXPECT_DOUBLE_EQ(got[i].second, expected[i].second) << i;
  }
}

TEST(IntradayCurve, EndsWhereTheRowStandsAtTheSamePrices) {
  EstimateModel model{.parts = {{"1.600001", 9.5},
                                {"0.300002", 8.2},
                                {"1.600099", 7.1},
                                {"116.00981", 6.4},
                                {"0.000077", 5.3}},
                      .scale = 0.9376};
  MinutePriceTable prices = {
      {"1.600001", minutes({{0, 0.4}, {60, -0.3}, {240, 1.02}})},
      {"0.300002", minutes({{0, -0.2}, {200, -0.35}})},  // its last row before the close
      {"1.600099", minutes({})},                         // suspended all day
      {"116.00981", nullptr},                            // minute prices refused
      {"0.000077", minutes({{10, 2.31}, {240, 2.5}})}};
  IntradayCurve curve = curve_of(model, prices);
  ASSERT_FALSE(curve.points.empty());
  EXPECT_EQ(curve.points.back().session_minute, 240);

  // The row's estimate from each stock's last change, the way the quotes give them.
  ChangeTable last_changes = {{"1.600001", 1.02}, {"0.300002", -0.35}, {"0.000077", 2.5}};
  std::optional<double> row = model_growth(model, last_changes);
  ASSERT_TRUE(row.has_value());
  EXPECT_DOUBLE_EQ(curve.points.back().change_percent, *row);
}

// A calibrated model whose undisclosed stocks follow the market index: the
// index's minutes count like a part's, through the session that moved; an
// index series of another session counts 0.
TEST(IntradayCurve, TheMarketIndexAndTheCalibrationCountAsForTheRow) {
  EstimateModel model{.parts = {{"1.600001", 30}, {"0.000002", 10}},
                      .stock_share = 80.0,
                      .calibration = Calibration{.a = 0.1, .b = 0.9, .c = 0.2}};
  MinutePriceTable prices = {{"1.600001", minutes({{0, 1.0}, {240, 2.0}})},
                             {"0.000002", minutes({{0, -1.0}, {240, -2.0}})},
                             {kMarketIndexSecid, minutes({{0, 0.2}, {120, 0.5}})}};
  auto expected = [&](double first, double second, double market) {
    double raw = (30 * first + 10 * second) / 100 + 0.4 * market;
    return 0.1 + 0.9 * raw + 0.2 * market;
  };
  std::vector<std::pair<int, double>> got = points_of(curve_of(model, prices));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_DOUBLE_EQ(got[0].second, expected(1.0, -1.0, 0.2));
  EXPECT_EQ(got[1].first, 120);
  EXPECT_DOUBLE_EQ(got[1].second, expected(1.0, -1.0, 0.5));
  EXPECT_DOUBLE_EQ(got[2].second, expected(2.0, -2.0, 0.5));
  // The row's estimate at the same prices.
  EXPECT_DOUBLE_EQ(
      got[2].second,
      *model_growth(model, {{"1.600001", 2.0}, {"0.000002", -2.0}, {kMarketIndexSecid, 0.5}}));

  prices[kMarketIndexSecid] = minutes({{0, 0.2}, {240, 0.5}}, "2026-05-07");
  got = points_of(curve_of(model, prices));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_DOUBLE_EQ(got[1].second, expected(2.0, -2.0, 0.0));
}

TEST(IntradayCurve, ASuspendedStockDoesNotPullTheCurveToZero) {
  EstimateModel model{.parts = {{"1.600001", 30}, {"1.600099", 50}}};
  for (auto suspended : {minutes({}), std::shared_ptr<const MinutePrices>()}) {
    IntradayCurve curve =
        curve_of(model, {{"1.600001", minutes({{0, 1.0}, {240, 1.0}})}, {"1.600099", suspended}});
    EXPECT_EQ(points_of(curve), (std::vector<std::pair<int, double>>{{0, 1.0}, {240, 1.0}}));
    EXPECT_EQ(curve.date, "2026-05-08");
  }
}

// The row's rules: a part whose session is not after the value counts 0 with
// its weight (Hong Kong on holiday); without a home-market move there is no
// curve (the mainland on holiday), as the row shows the published value.
TEST(IntradayCurve, CountsOnlyMovesAfterTheValue) {
  EstimateModel model{.parts = {{"1.600001", 30}, {"116.00700", 30}}};
  IntradayCurve curve = curve_of(model, {{"1.600001", minutes({{0, 1.0}, {240, 2.0}})},
                                         {"116.00700", minutes({{0, 3.0}}, "2026-05-07")}});
  EXPECT_EQ(points_of(curve), (std::vector<std::pair<int, double>>{{0, 0.5}, {240, 1.0}}));
  curve = curve_of(
      model, {{"1.600001", minutes({{0, 1.0}}, "2026-05-07")}, {"116.00700", minutes({{0, 3.0}})}});
  EXPECT_TRUE(curve.points.empty());
  EXPECT_TRUE(curve.date.empty());
  // A value two sessions behind gets no one-day curve either.
  EXPECT_TRUE(curve_of(model, {{"1.600001", minutes({{0, 1.0}})}}, "2026-05-06").points.empty());

  // A feeder priced at New York's close: its target's session of 05-08 moves
  // the value of 05-07.
  EstimateModel feeder{
      .parts = {{"1.513100", 1}}, .feeder = true, .priced_at_new_york_close = true};
  MinutePriceTable target = {{"1.513100", minutes({{0, 1.0}, {240, 2.0}})}};
  EXPECT_TRUE(curve_of(feeder, target).points.empty());
  EXPECT_EQ(points_of(curve_of(feeder, target, "2026-05-06")),
            (std::vector<std::pair<int, double>>{{0, 1.0}, {240, 2.0}}));
  // Without a readable date of the value, the session of the clock's day.
  EXPECT_EQ(intraday_curve(feeder, {.prices = target, .now = 1778205600}).date,  // 05-08 10:00
            "2026-05-08");
  EXPECT_TRUE(intraday_curve(feeder, {.prices = target, .now = 1778292000}).points.empty());
}

TEST(IntradayCurve, TheMinimumQuotedShareHoldsAtEveryMinute) {
  // Each stock alone stands for 15 % of net value: no estimate until both
  // have traded.
  EstimateModel model{.parts = {{"1.600001", 15}, {"1.600002", 15}}};
  IntradayCurve curve = curve_of(model, {{"1.600001", minutes({{0, 1.0}, {1, 1.0}, {2, 1.0}})},
                                         {"1.600002", minutes({{2, 3.0}})}});
  EXPECT_EQ(points_of(curve), (std::vector<std::pair<int, double>>{{2, 2.0}}));

  // A feeder's one target has no minimum.
  EstimateModel feeder{.parts = {{"1.513100", 1}}, .scale = 0.95, .feeder = true};
  curve = curve_of(feeder, {{"1.513100", minutes({{0, 2.0}, {240, -1.0}})}});
  EXPECT_EQ(points_of(curve), (std::vector<std::pair<int, double>>{{0, 1.9}, {240, -0.95}}));
}

TEST(IntradayCurve, NoPricesNoCurve) {
  EstimateModel model{.parts = {{"1.600001", 30}}};
  for (const MinutePriceTable& prices :
       {MinutePriceTable{}, MinutePriceTable{{"1.600001", minutes({})}},
        MinutePriceTable{{"1.600002", minutes({{0, 1.0}})}}}) {
    IntradayCurve curve = curve_of(model, prices);
    EXPECT_TRUE(curve.points.empty());
    EXPECT_TRUE(curve.date.empty());
  }
}

}  // namespace
