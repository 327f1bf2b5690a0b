#include "funddata/quarter_season.h"

#include <gtest/gtest.h>

#include <chrono>

#include "funddata/market_clock.h"

namespace {

using namespace std::chrono;

// Seconds since 1970 UTC of `hour`:00 China time on the date.
std::int64_t china(int y, unsigned m, unsigned d, int hour = 12) {
  return duration_cast<seconds>(
             (sys_days{year{y} / month{m} / day{d}} + hours{hour - 8}).time_since_epoch())
      .count();
}

TEST(QuarterSeason, TheSeasonEndsOnTheFifteenthWorkingDayAfterTheQuarter) {
  struct Case {
    std::int64_t day;
    const char* quarter_end;
    const char* last_day;
  };
  const Case cases[] = {
      {china_day(china(2026, 10, 1)), "2026-09-30", "2026-10-21"},
      {china_day(china(2026, 12, 31)), "2026-09-30", "2026-10-21"},  // its own quarter still runs
      {china_day(china(2027, 1, 1)), "2026-12-31", "2027-01-21"},
      {china_day(china(2026, 4, 1)), "2026-03-31", "2026-04-21"},
      {china_day(china(2026, 2, 14)), "2025-12-31", "2026-01-21"},
  };
  for (const Case& c : cases) {
    ReportSeason season = report_season_before(c.day);
    EXPECT_EQ(season.quarter_end, c.quarter_end) << c.day;
    EXPECT_EQ(season.last_day, c.last_day) << c.day;
  }
}

TEST(QuarterSeason, DataIsCurrentForAWeekAndDailyInTheSeasonUntilItReportsTheNewQuarter) {
  struct Case {
    const char* what;
    std::int64_t fetched_at;
    const char* report_date;
    std::int64_t now;
    bool current;
  };
  const Case cases[] = {
      {"six days old", china(2026, 11, 2), "2026-09-30", china(2026, 11, 8), true},
      {"seven days old", china(2026, 11, 2), "2026-09-30", china(2026, 11, 9), false},
      {"fetched after now", china(2026, 11, 3), "2026-09-30", china(2026, 11, 2), false},
      {"season, fetched the day before", china(2026, 10, 11), "2026-06-30", china(2026, 10, 12),
       false},
      {"season, fetched the same day", china(2026, 10, 12, 9), "2026-06-30", china(2026, 10, 12),
       true},
      {"season, new quarter already", china(2026, 10, 11), "2026-09-30", china(2026, 10, 12), true},
      {"season, no report date", china(2026, 10, 11), "", china(2026, 10, 12), false},
      {"season's last day", china(2026, 10, 20), "2026-06-30", china(2026, 10, 21), false},
      {"season over", china(2026, 10, 20), "2026-06-30", china(2026, 10, 22), true},
      {"a quarter's last day", china(2026, 12, 30), "2026-09-30", china(2026, 12, 31), true},
      {"the next season", china(2027, 1, 4), "2026-09-30", china(2027, 1, 5), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quarter_data_current(c.fetched_at, c.report_date, c.now), c.current) << c.what;
  }
}

}  // namespace
