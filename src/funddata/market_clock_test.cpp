#include "funddata/market_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(MarketClock, SessionMinuteSkipsTheLunchBreak) {
  struct Case {
    int hour, minute;
    std::optional<int> mark;
  };
  const Case cases[] = {
      {9, 29, std::nullopt},  {9, 30, 0},
      {10, 30, 60},           {11, 30, 120},
      {11, 31, std::nullopt}, {12, 59, std::nullopt},
      {13, 0, 120},           {13, 1, 121},
      {14, 30, 210},          {15, 0, 240},
      {15, 1, std::nullopt},  {24, 0, std::nullopt},
      {9, 60, std::nullopt},  {-1, 30, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(session_minute(c.hour, c.minute), c.mark) << c.hour << ":" << c.minute;
  }
}

TEST(MarketClock, ChinaTimeDaysAndStamps) {
  EXPECT_EQ(china_time_text(0), "1970-01-01 08:00");
  constexpr std::int64_t kAfternoon = 1796970600;  // 2026-12-11 06:30 UTC
  EXPECT_EQ(china_time_text(kAfternoon), "2026-12-11 14:30");
  // 16:00 UTC is midnight in China: the next day, by the clock and the day.
  constexpr std::int64_t kMidnight = 1797004800;
  EXPECT_EQ(china_time_text(kMidnight - 1), "2026-12-11 23:59");
  EXPECT_EQ(china_time_text(kMidnight), "2026-12-12 00:00");
  EXPECT_EQ(china_day(kMidnight) - china_day(kMidnight - 1), 1);
  EXPECT_EQ(china_day(kAfternoon), china_day(kMidnight - 1));
  EXPECT_EQ(china_day(-8 * 3600), 0);  // 1970-01-01 00:00 in China
  EXPECT_EQ(china_day(-8 * 3600 - 1), -1);

  EXPECT_EQ(stamp_day("2026-12-11 14:30"), "2026-12-11");
  EXPECT_EQ(stamp_day("2026-12-11"), "2026-12-11");
  EXPECT_EQ(stamp_day("14:30"), "");
}

TEST(MarketClock, NowIsTheGivenClockOrTheSystems) {
  std::int64_t now = 1796970600;
  MarketClock pinned([&] { return now; });
  EXPECT_EQ(pinned.now(), 1796970600);
  now += 60;
  EXPECT_EQ(pinned.now(), 1796970660);
  // The system clock: some time after this code was written.
  EXPECT_GT(MarketClock().now(), 1796970600 - 400 * 86400);
}

}  // namespace
