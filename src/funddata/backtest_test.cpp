#include "funddata/backtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two A shares (20 % and 10 % of net value) in a fund 80 % in stocks, and
// the index, over a week: 12-01 .. 12-04. On 12-03 the second stock has no
// session (suspended).
const ClosesBySecid kCloses = {
    {"1.600001",
     {{"2026-11-30", 10.0},
      {"2026-12-01", 10.2},
      {"2026-12-02", 10.0},
      {"2026-12-03", 10.5},
      {"2026-12-04", 10.5}}},
    {"0.000002",
     {{"2026-11-30", 20.0}, {"2026-12-01", 19.8}, {"2026-12-02", 20.2}, {"2026-12-04", 20.0}}},
    {kMarketIndexSecid,
     {{"2026-11-30", 4000.0},
      {"2026-12-01", 4040.0},
      {"2026-12-02", 4000.0},
      {"2026-12-03", 4020.0},
      {"2026-12-04", 4000.0}}},
};

EstimateModel two_stocks() {
  return {.parts = {{"1.600001", 20}, {"0.000002", 10}}, .stock_share = 80.0};
}

PublishedHistory history_of(std::initializer_list<std::pair<const char*, double>> days) {
  PublishedHistory history;
  for (const auto& [date, change] : days) history.push_back({.date = date, .change = change});
  return history;
}

TEST(BackTest, TheRowsModelOnEachPublishedDaysChanges) {
  EstimateModel model = two_stocks();
  PublishedHistory history = history_of({{"2026-11-30", 0.1},
                                         {"2026-12-01", 0.9},
                                         {"2026-12-02", -0.6},
                                         {"2026-12-03", 1.1},
                                         {"2026-12-04", -0.3}});
  history[4].change.reset();  // "--": no published change, no day
  std::vector<BackTestDay> days =
      back_test({.model = model, .history = history, .closes = kCloses});
  ASSERT_EQ(days.size(), 3u);
  // 12-01: 20 x 2 + 10 x -1 = 30; 50 % outside the quoted shares follows +1.
  EXPECT_EQ(days[0].date, "2026-12-01");
  EXPECT_NEAR(days[0].observation.x, 30.0 / 100 + 0.5 * 1.0, 1e-9);
  EXPECT_NEAR(days[0].observation.m, 1.0, 1e-9);
  EXPECT_EQ(days[0].observation.y, 0.9);
  // 12-03: the second stock has no price: its weight goes to the market share.
  EXPECT_EQ(days[2].date, "2026-12-03");
  EXPECT_NEAR(days[2].observation.x, 20 * 5.0 / 100 + 0.6 * 0.5, 1e-9);
  EXPECT_NEAR(days[2].observation.m, 0.5, 1e-9);
  // The same numbers through the rows' model function.
  EXPECT_NEAR(days[1].observation.x,
              *raw_model_growth(model, {{"1.600001", 100 * (10.0 / 10.2 - 1)},
                                        {"0.000002", 100 * (20.2 / 19.8 - 1)},
                                        {kMarketIndexSecid, -100.0 / 101}}),
              1e-12);
}

TEST(BackTest, DaysAfterTheReportOnlyAndSpansOfMissedSessions) {
  EstimateModel model = two_stocks();
  model.report_date = "2026-12-01";
  // The fund published nothing on 12-02 (or the page lacks it): 12-03's
  // change spans both sessions.
  PublishedHistory history =
      history_of({{"2026-11-30", 0.1}, {"2026-12-01", 0.9}, {"2026-12-03", 0.4}});
  std::vector<BackTestDay> days =
      back_test({.model = model, .history = history, .closes = kCloses});
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].date, "2026-12-03");
  // 12-01 -> 12-03: the first stock 10.2 -> 10.5, the second without a
  // session since 12-02 moved 19.8 -> 20.2, the index 4040 -> 4020.
  double first = (10.5 / 10.2 - 1) * 100, second = (20.2 / 19.8 - 1) * 100;
  double market = (4020.0 / 4040 - 1) * 100;
  EXPECT_NEAR(days[0].observation.x, (20 * first + 10 * second) / 100 + 0.5 * market, 1e-9);
  EXPECT_NEAR(days[0].observation.m, market, 1e-9);
}

TEST(BackTest, WhatTheIndexAndTheFloorLeaveOut) {
  PublishedHistory history = history_of(
      {{"2026-11-30", 0}, {"2026-12-01", 0.9}, {"2026-12-02", -0.6}, {"2026-12-03", 1.1}});
  // Without the index's closes a model that follows it has no day; one that
  // does not (unknown stock share: the old formula) ignores it, m = 0.
  ClosesBySecid no_index = kCloses;
  no_index.erase(kMarketIndexSecid);
  EXPECT_TRUE(back_test({.model = two_stocks(), .history = history, .closes = no_index}).empty());
  EstimateModel hong_kong{.parts = {{"116.00700", 30}}, .scale = 0.9};
  ClosesBySecid hk = {{"116.00700", {{"2026-11-30", 10.0}, {"2026-12-01", 11.0}}}};
  std::vector<BackTestDay> days = back_test({.model = hong_kong, .history = history, .closes = hk});
  ASSERT_EQ(days.size(), 1u);
  EXPECT_NEAR(days[0].observation.x, 9.0, 1e-9);
  EXPECT_EQ(days[0].observation.m, 0.0);
  // 12-03: only a 15 % stock has a price, below the 20 % floor: no day.
  EstimateModel small{.parts = {{"1.600001", 15}, {"0.000002", 10}}, .stock_share = 80.0};
  std::vector<BackTestDay> floored =
      back_test({.model = small, .history = history, .closes = kCloses});
  ASSERT_EQ(floored.size(), 2u);
  EXPECT_EQ(floored.back().date, "2026-12-02");
}

// A feeder whose target is priced at New York's close: the target's China
// session of 12-02 moves the value of 12-01.
TEST(BackTest, AFeederPricedAtNewYorksCloseTakesTheNextSession) {
  EstimateModel feeder{
      .parts = {{"1.513100", 100}}, .scale = 0.9, .feeder = true, .priced_at_new_york_close = true};
  ClosesBySecid closes = {
      {"1.513100",
       {{"2026-11-30", 1.0}, {"2026-12-01", 1.01}, {"2026-12-02", 1.02}, {"2026-12-03", 0.99}}}};
  PublishedHistory history =
      history_of({{"2026-11-27", 0.1}, {"2026-11-30", 0.9}, {"2026-12-01", 0.95}});
  std::vector<BackTestDay> days =
      back_test({.model = feeder, .history = history, .closes = closes});
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].date, "2026-11-30");
  EXPECT_NEAR(days[0].observation.x, 0.9, 1e-9);  // 1.00 -> 1.01 on 12-01
  EXPECT_NEAR(days[1].observation.x, 0.9 * (1.02 / 1.01 - 1) * 100, 1e-9);
}

TEST(BackTest, KeepsTheNewestSixtyDays) {
  EstimateModel feeder{.parts = {{"0.159941", 100}}, .feeder = true};
  ClosesBySecid closes;
  PublishedHistory history;
  for (int i = 0; i < 70; ++i) {
    char date[16];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + i / 28, 1 + i % 28);
    closes["0.159941"].push_back({date, 1.0 + i * 0.01});
    closes[kMarketIndexSecid].push_back({date, 4000.0 + i});
    history.push_back({.date = date, .change = 0.5});
  }
  std::vector<BackTestDay> days =
      back_test({.model = feeder, .history = history, .closes = closes});
  ASSERT_EQ(days.size(), kBackTestDays);
  EXPECT_EQ(days.back().date, history.back().date);
  EXPECT_EQ(observations_of(days).size(), kBackTestDays);
}

}  // namespace
