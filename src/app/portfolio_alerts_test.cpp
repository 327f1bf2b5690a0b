// When reminders are due and what they say.
#include "app/portfolio_alerts.h"

#include <gtest/gtest.h>

#include "text/gbk_literal.h"

namespace {

using Directions = std::vector<AlertDirection>;
constexpr AlertDirection kUp = AlertDirection::kUp;
constexpr AlertDirection kDown = AlertDirection::kDown;

TEST(AlertTracker, EachThresholdOnceADayPerFundAndDirection) {
  AlertTracker tracker;
  const PortfolioEntry both{.alert_up = 200, .alert_down = 150};
  const Text day = "2026-12-11";
  struct Step {
    Text code;
    double growth;
    Text day;
    Directions reached;
  } steps[] = {
      {"000001", 1.99, day, {}},
      {"000001", 2.00, day, {kUp}},  // reaching is enough
      {"000001", 2.50, day, {}},     // once that day
      {"000001", 0.10, day, {}},
      {"000001", 2.10, day, {}},     // not again after falling back
      {"000002", 3.00, day, {kUp}},  // another fund keeps its own
      {"000001", -1.49, day, {}},
      {"000001", -1.50, day, {kDown}},  // the other direction has its own day
      {"000001", -4.00, day, {}},
      {"000001", 2.20, "2026-12-14", {kUp}},  // a new day
      {"000001", -1.60, "2026-12-14", {kDown}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(tracker.reached(s.code, both, s.growth, s.day), s.reached)
        << s.code << " " << s.growth << " " << s.day;
  }
  // Without thresholds nothing is ever reached; both at once when both are 0.
  EXPECT_EQ(tracker.reached("000003", {.shares = 100}, 9.0, day), Directions{});
  EXPECT_EQ(tracker.reached("000003", {.alert_up = 0, .alert_down = 0}, 0.0, day),
            (Directions{kUp, kDown}));
}

TEST(AlertTracker, NotificationTextsNameTheGrowthAndThreshold) {
  const PortfolioEntry entry{.alert_up = 200, .alert_down = 350};
  EXPECT_EQ(alert_title(gbk("示例成长混合A")), gbk("基金提醒：示例成长混合A"));
  EXPECT_EQ(alert_body(kUp, 2.345, entry), gbk("估算涨幅 +2.35%，达到上涨提醒 2.00%"));
  EXPECT_EQ(alert_body(kDown, -3.5, entry), gbk("估算涨幅 -3.50%，达到下跌提醒 3.50%"));
  EXPECT_EQ(growth_text(0.0), "0.00%");
  EXPECT_EQ(growth_text(0.001), "0.00%");
}

TEST(DailySummary, DueFrom1450To1459OnAWeekdayWithTheMarketOpenOncePerDay) {
  struct Case {
    Text time;
    Text last_sent;
    bool open;
    bool due;
  } cases[] = {
      {"2026-12-11 14:50", "", true, true},  // a Friday
      {"2026-12-11 14:59", "2026-12-10", true, true},
      {"2026-12-11 14:49", "", true, false},
      {"2026-12-11 15:00", "", true, false},
      {"2026-12-11 13:50", "", true, false},
      {"2026-12-11 14:55", "2026-12-11", true, false},  // sent already
      {"2026-12-11 14:50", "", false, false},           // no estimate of today: a holiday
      {"2026-12-12 14:50", "", true, false},            // Saturday
      {"2026-12-13 14:50", "", true, false},            // Sunday
      {"2026-12-14 14:50", "", true, true},             // Monday
      {"2026-02-30 14:50", "", true, false},
      {"2026-12-11", "", true, false},
      {"", "", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summary_due(c.time, c.last_sent, c.open), c.due) << c.time << " " << c.last_sent;
  }
}

TEST(DailySummary, TotalsAndTheThreeLargestMoves) {
  const PortfolioTotals totals{.held_value = 1234567, .profit = 12345, .base = 1222222};
  EXPECT_EQ(summary_title(), gbk("14:50 今日估算收益"));
  EXPECT_EQ(summary_body(totals, {{"a", 0.5}, {"b", -2.1}, {"c", 1.0}, {"d", 3.25}, {"e", -0.2}}),
            gbk("今日估算收益 +123.45元 (+1.01%)\n涨跌最大：d +3.25%，b -2.10%，c +1.00%"));
  EXPECT_EQ(summary_body(totals, {{"a", -0.5}}),
            gbk("今日估算收益 +123.45元 (+1.01%)\n涨跌最大：a -0.50%"));
  EXPECT_EQ(summary_body({}, {}), gbk("今日估算收益 0.00元 (0.00%)"));
}

}  // namespace
