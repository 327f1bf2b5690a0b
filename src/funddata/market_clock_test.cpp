#include "funddata/market_clock.h"

#include <gtest/gtest.h>

#include <cstdio>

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

TEST(MarketClock, MarketsByTheirSecid) {
  EXPECT_EQ(market_of_secid("1.600519"), Market::kMainland);
  EXPECT_EQ(market_of_secid("0.000858"), Market::kMainland);
  EXPECT_EQ(market_of_secid("116.00700"), Market::kHongKong);
  EXPECT_EQ(market_of_secid("128.03690"), Market::kHongKong);
  EXPECT_EQ(market_of_secid("105.AAPL"), Market::kUnitedStates);
  EXPECT_EQ(market_of_secid("106.BABA"), Market::kUnitedStates);
  EXPECT_EQ(market_of_secid("107.SPY"), Market::kUnitedStates);
  EXPECT_EQ(market_of_secid("155.BP"), Market::kOther);
  EXPECT_EQ(market_of_secid("11.600519"), Market::kOther);
  EXPECT_EQ(market_of_secid(""), Market::kOther);
}

// A quote belongs to the session of its market's own day once that market
// has opened; New York's day follows its daylight saving.
TEST(MarketClock, AQuoteBelongsToItsOwnMarketsSession) {
  struct Case {
    const char* what;
    Market market;
    std::int64_t stamp;
    std::optional<Text> day;
  } cases[] = {
      {"mainland at the open", Market::kMainland, 1796952600, "2026-12-11"},
      {"mainland a minute before", Market::kMainland, 1796952540, std::nullopt},
      {"Hong Kong pre-opening", Market::kHongKong, 1796952540, std::nullopt},
      {"Hong Kong's close", Market::kHongKong, 1796970600 + 5400, "2026-12-11"},
      {"after midnight in China", Market::kMainland, 1796918700, std::nullopt},
      {"New York's close, 05:00 in China", Market::kUnitedStates, 1796936400, "2026-12-10"},
      {"New York at 20:00", Market::kUnitedStates, 1796950800, "2026-12-10"},
      {"New York pre-market", Market::kUnitedStates, 1796912940, std::nullopt},
      {"New York's winter open", Market::kUnitedStates, 1796913000, "2026-12-10"},
      {"New York's summer open", Market::kUnitedStates, 1782912600, "2026-07-01"},
      {"a minute before it", Market::kUnitedStates, 1782912540, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(session_day_of_quote(c.market, c.stamp), c.day) << c.what;
  EXPECT_EQ(market_date(Market::kUnitedStates, 1796936400), "2026-12-10");
  EXPECT_EQ(market_date(Market::kHongKong, 1796936400), "2026-12-11");

  EXPECT_EQ(session_close(Market::kMainland, "2026-12-11"), 1796972400);  // 07:00 UTC
  EXPECT_EQ(session_close(Market::kHongKong, "2026-12-11"), 1796972400);
  EXPECT_EQ(session_close(Market::kUnitedStates, "2026-12-10"), 1796936400);  // 21:00 UTC
  EXPECT_EQ(session_close(Market::kUnitedStates, "2026-07-01"), 1782936000);  // 20:00 UTC
  EXPECT_EQ(session_close(Market::kMainland, "2026-02-30"), std::nullopt);
}

TEST(MarketClock, WeekdaysStandInForSessions) {
  EXPECT_TRUE(is_weekday("2026-12-11"));   // Friday
  EXPECT_FALSE(is_weekday("2026-12-12"));  // Saturday
  EXPECT_FALSE(is_weekday("2026-12-1"));
  EXPECT_EQ(weekday_before("2026-12-14"), "2026-12-11");  // Monday: Friday
  EXPECT_EQ(weekday_before("2026-12-11"), "2026-12-10");
  EXPECT_EQ(weekday_before("2026-12-13"), "2026-12-11");  // Sunday
  EXPECT_EQ(weekday_before("2027-01-01"), "2026-12-31");
  EXPECT_EQ(weekday_before("junk"), "");
}

// The sessions a value missed are the published dates seen between it and
// the next value's day: a holiday with no value in it misses none.
TEST(MarketClock, SeenSessionsTellAMissedSessionFromAHoliday) {
  SeenSessions seen;
  for (const char* day :
       {"2026-09-29", "2026-09-30", "2026-12-09", "2026-12-10", "junk", "", "2026-02-30"}) {
    seen.note(day);
  }
  struct Case {
    const char* after;
    const char* before;
    int missed;
  } cases[] = {
      {"2026-12-10", "2026-12-11", 0}, {"2026-12-09", "2026-12-11", 1},
      {"2026-12-08", "2026-12-11", 2}, {"2026-12-10", "2026-12-14", 0},
      {"2026-09-30", "2026-10-08", 0},  // a holiday: nobody published in it
      {"2026-09-29", "2026-10-08", 1}, {"2026-12-11", "2026-12-11", 0},
      {"2026-12-11", "2026-12-09", 0}, {"", "2026-12-11", 0},
      {"2026-12-09", "junk", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seen.between(c.after, c.before), c.missed) << c.after << " " << c.before;
  }
  // A long run keeps the newest dates only.
  SeenSessions many;
  for (int day = 0; day < 500; ++day) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-01-%02d", 1500 + day, 1 + day % 28);
    many.note(date);
  }
  EXPECT_EQ(many.between("1500-01-01", "1600-01-01"), 0);
  EXPECT_EQ(many.between("1900-01-01", "2000-01-01"), 100);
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
