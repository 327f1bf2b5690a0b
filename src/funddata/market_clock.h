// The market's clock: China time (UTC+8, in which every quote, estimate and
// net value is dated), the trading session's minutes (09:30-11:30 and
// 13:00-15:00, the lunch break taking no time), the day of a time stamp, and
// "now", which a test may set. The only reader of the system clock for fund
// data. MarketClock is a plain value; copy freely.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "text/text.h"

class MarketClock {
 public:
  // Seconds since 1970 UTC.
  using Now = std::function<std::int64_t()>;

  // Reads `now`; none reads the system clock.
  explicit MarketClock(Now now = {}) : now_(std::move(now)) {}

  // Seconds since 1970 UTC.
  std::int64_t now() const;

 private:
  Now now_;
};

// `seconds` (since 1970 UTC) as China time, "YYYY-MM-DD HH:MM".
Text china_time_text(std::int64_t seconds);

// The China calendar day of `seconds`, counted from 1970-01-01.
std::int64_t china_day(std::int64_t seconds);

// The date of a time stamp "YYYY-MM-DD HH:MM" (or of a date alone): its first
// ten characters; empty for a shorter text.
Text stamp_day(const Text& stamp);

// The last minute mark of a session: 09:30 is mark 0, 11:30 and 13:00 are
// both mark 120 (the lunch break takes no time), 15:00 is mark 240.
inline constexpr int kLastSessionMinute = 240;

// The mark of the China-time clock reading `hour`:`minute`; nothing outside
// 09:30-11:30 and 13:00-15:00.
std::optional<int> session_minute(int hour, int minute);

// The mark of a time stamp "YYYY-MM-DD HH:MM" (China time); nothing for
// another form or a time outside the session.
std::optional<int> session_minute_of(std::string_view stamp);
