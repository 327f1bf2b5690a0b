#include "platform/time_zone.h"

#include <gtest/gtest.h>

namespace {

using platform::CivilTime;

// New York keeps daylight saving from the second Sunday of March to the first
// Sunday of November: 16:00 there is 21:00 UTC in winter and 20:00 in summer.
TEST(TimeZone, NewYorkFollowsDaylightSaving) {
  struct Case {
    CivilTime new_york;
    std::int64_t utc;
  } cases[] = {
      {{2026, 12, 10, 16, 0}, 1796936400},  // 2026-12-10 21:00 UTC
      {{2026, 7, 1, 16, 0}, 1782936000},    // 2026-07-01 20:00 UTC
      {{2026, 3, 6, 9, 30}, 1772807400},    // the Friday before the change: 14:30 UTC
      {{2026, 3, 9, 9, 30}, 1773063000},    // the Monday after it: 13:30 UTC
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> utc = platform::utc_seconds_of("America/New_York", c.new_york);
    ASSERT_TRUE(utc) << c.utc;
    EXPECT_EQ(*utc, c.utc);
    std::optional<CivilTime> back = platform::civil_time("America/New_York", c.utc);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->year, c.new_york.year);
    EXPECT_EQ(back->month, c.new_york.month);
    EXPECT_EQ(back->day, c.new_york.day);
    EXPECT_EQ(back->hour, c.new_york.hour);
    EXPECT_EQ(back->minute, c.new_york.minute);
  }
}

TEST(TimeZone, UnknownZonesAndReadingsGiveNothing) {
  EXPECT_FALSE(platform::civil_time("Nowhere/Atlantis", 0));
  EXPECT_FALSE(platform::utc_seconds_of("Nowhere/Atlantis", {}));
  EXPECT_FALSE(platform::utc_seconds_of("America/New_York", {2026, 2, 30, 9, 30}));
  EXPECT_FALSE(platform::utc_seconds_of("America/New_York", {2026, 12, 10, 24, 0}));
}

}  // namespace
