// Civil dates and times in a named zone of the system's time-zone database
// ("America/New_York"), daylight saving included, through Qt's QTimeZone.
// Pure functions of their arguments and the installed database; any thread.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

struct CivilTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
};

// The wall-clock reading in `zone` at `utc_seconds` (since 1970 UTC); none
// when the system does not know the zone.
std::optional<CivilTime> civil_time(const char* zone, std::int64_t utc_seconds);

// The moment, in seconds since 1970 UTC, when the clocks of `zone` read
// `time`; none for an unknown zone or a reading that is no valid date and
// time. A reading that a daylight-saving change skips or repeats gives the
// moment Qt chooses for it.
std::optional<std::int64_t> utc_seconds_of(const char* zone, const CivilTime& time);

}  // namespace platform
