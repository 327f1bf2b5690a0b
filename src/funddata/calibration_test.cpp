#include "funddata/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Days whose published change is exactly a + b x + c m, x and m varying
// independently.
std::vector<Observation> exact_days(int count, Calibration truth) {
  std::vector<Observation> days;
  for (int i = 0; i < count; ++i) {
    double x = std::sin(i * 1.3) * 1.5, m = std::cos(i * 0.7) * 1.2;
    days.push_back({.x = x, .m = m, .y = truth.apply(x, m)});
  }
  return days;
}

TEST(Calibration, AnExactCaseRecoversItsCoefficients) {
  const Calibration truth{.a = 0.12, .b = 0.8, .c = 0.25};
  Calibration alone = fit_calibration(exact_days(30, truth), {.prior_days = 0});
  EXPECT_NEAR(alone.a, truth.a, 1e-9);
  EXPECT_NEAR(alone.b, truth.b, 1e-9);
  EXPECT_NEAR(alone.c, truth.c, 1e-9);
  // With the prior, a long history still gets close.
  Calibration shrunk = fit_calibration(exact_days(2000, truth));
  EXPECT_NEAR(shrunk.a, truth.a, 0.005);
  EXPECT_NEAR(shrunk.b, truth.b, 0.005);
  EXPECT_NEAR(shrunk.c, truth.c, 0.005);
}

TEST(Calibration, TheShrinkageKeepsAShortHistoryNearThePrior) {
  // Three days saying b = 2 and c = 1 move b and c a little toward them.
  Calibration three = fit_calibration(exact_days(3, {.a = 0, .b = 2, .c = 1}));
  EXPECT_GT(three.b, 1.0);
  EXPECT_LT(three.b, 1.25);
  EXPECT_GT(three.c, 0.0);
  EXPECT_LT(three.c, 0.25);
  EXPECT_EQ(fit_calibration({}), Calibration{});
}

TEST(Calibration, AFactorThatNeverMovesKeepsItsPrior) {
  // x is 0 every day (a degenerate model); m explains y.
  std::vector<Observation> flat;
  for (int i = 0; i < 40; ++i) {
    double m = std::sin(i * 0.9);
    flat.push_back({.x = 0, .m = m, .y = 0.5 * m});
  }
  Calibration fit = fit_calibration(flat);
  EXPECT_EQ(fit.b, 1.0);
  EXPECT_NEAR(fit.c, 0.5 * 40 / 60, 0.05);  // 40 days of data against a prior of 20
  EXPECT_TRUE(std::isfinite(fit.a));
  // Without a prior, a factor that never moves is pinned all the same.
  EXPECT_EQ(fit_calibration(flat, {.prior_days = 0}).b, 1.0);
  // m never moving (a model that does not follow the index): c stays 0.
  std::vector<Observation> no_market = exact_days(30, {.a = 0, .b = 0.9, .c = 0});
  for (Observation& day : no_market) day.m = 0;
  EXPECT_EQ(fit_calibration(no_market).c, 0.0);
}

// Each judged day is predicted from the days before it: changing a day's
// published change, or any later one's, leaves its prediction alone, and
// changing an earlier one moves it.
TEST(Calibration, WalkForwardNeverUsesADaysOwnValue) {
  std::vector<Observation> days = exact_days(30, {.a = 0.1, .b = 0.7, .c = 0.3});
  std::vector<double> before = walk_forward_predictions(days);
  ASSERT_EQ(before.size(), kJudgedDays);
  for (std::size_t k = 0; k < kJudgedDays; ++k) {
    std::vector<Observation> changed = days;
    for (std::size_t t = 10 + k; t < changed.size(); ++t) changed[t].y += 5;
    EXPECT_DOUBLE_EQ(walk_forward_predictions(changed)[k], before[k]) << k;
  }
  std::vector<Observation> earlier = days;
  earlier[9].y += 5;
  EXPECT_NE(walk_forward_predictions(earlier)[0], before[0]);
  // Fewer than 20 days: each is judged; the first from the prior alone.
  std::vector<double> short_run = walk_forward_predictions(std::span(days).first(12));
  ASSERT_EQ(short_run.size(), 12u);
  EXPECT_DOUBLE_EQ(short_run[0], days[0].x);
}

TEST(Calibration, CalibratedOnlyWhenItTestsBetter) {
  // A steady gap between model and fund: the calibration wins and is used.
  std::vector<Observation> gap = exact_days(50, {.a = 0.2, .b = 0.6, .c = 0.3});
  CalibrationChoice chosen = choose_calibration(gap);
  EXPECT_EQ(chosen.days, kJudgedDays);
  EXPECT_LT(chosen.calibrated_error, chosen.raw_error);
  ASSERT_TRUE(chosen.calibration);
  EXPECT_EQ(*chosen.calibration, fit_calibration(gap));
  EXPECT_EQ(chosen.used_error(), chosen.calibrated_error);

  // The model is right but for noise that follows nothing: fitting the
  // noise tests worse, and the raw estimate stays.
  std::vector<Observation> noise = exact_days(50, {});
  for (std::size_t i = 0; i < noise.size(); ++i)
    noise[i].y += (i % 2 == 0 ? 0.3 : -0.3) * std::cos(i * 2.9);
  CalibrationChoice kept = choose_calibration(noise);
  EXPECT_EQ(kept.days, kJudgedDays);
  EXPECT_GE(kept.calibrated_error, kept.raw_error);
  EXPECT_FALSE(kept.calibration);
  EXPECT_EQ(kept.used_error(), kept.raw_error);

  // Fewer than ten days: not judged.
  CalibrationChoice few = choose_calibration(std::span(gap).first(kFewestBackTestDays - 1));
  EXPECT_FALSE(few.enough_history());
  EXPECT_FALSE(few.calibration);
  EXPECT_TRUE(choose_calibration(std::span(gap).first(kFewestBackTestDays)).enough_history());
}

}  // namespace
