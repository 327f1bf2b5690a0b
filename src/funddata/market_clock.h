// The markets' clock: China time (UTC+8, in which net values, estimates and
// mainland and Hong Kong quotes are dated), New York time for US-listed
// quotes (from the system's time-zone database, daylight saving included),
// each market's sessions and days, the trading session's minutes (09:30-11:30
// and 13:00-15:00, the lunch break taking no time), and "now", which a test
// may set. The only reader of the system clock for fund data. There is no
// holiday calendar: a session is told by a quote's own stamped day, a missed
// session by the published values seen (SeenSessions), and New York's
// sessions by weekdays. MarketClock and SeenSessions are plain values.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

// Where a security trades, by the market number of its secid ("116.00700").
enum class Market {
  kMainland,      // Shanghai "1." and Shenzhen "0.": China time
  kHongKong,      // "116." and "128.": China time too
  kUnitedStates,  // "105.", "106." and "107.": New York time
  kOther,         // any other market: dated in China time, as the mainland
};
Market market_of_secid(std::string_view secid);

// The date ("YYYY-MM-DD") of `seconds` in `market`'s own time; empty when
// the system's time-zone database lacks New York's zone.
Text market_date(Market market, std::int64_t seconds);

// The session day of a quote stamped at `seconds` (its f124): the stamp's
// date in the market's own time when the stamp is at or after that day's
// 09:30 open; none for a stamp before the open (a pre-opening, auction or
// night quote still carries the last session's change) or an unknown zone.
std::optional<Text> session_day_of_quote(Market market, std::int64_t seconds);

// The moment `market`'s session of `day` closes, in seconds since 1970 UTC:
// 15:00 China time (for Hong Kong too, whose parts' later close simply
// gives a later estimate), 16:00 New York time. None for a text that is no
// date.
std::optional<std::int64_t> session_close(Market market, const Text& day);

// True for a date "YYYY-MM-DD" that exists.
bool is_calendar_date(std::string_view day);

// The date of `day` as "YYYY-MM-DD".
Text date_text(std::chrono::sys_days day);

// The weekday calendar, the only one without a holiday list: true for a
// date "YYYY-MM-DD" (or a day) that falls on Monday to Friday.
bool is_weekday(const Text& day);
bool is_weekday(std::chrono::sys_days day);
// The last Monday-to-Friday date before `day`; empty for a text that is no
// date.
Text weekday_before(const Text& day);
// The sessions a run has evidence of: the dates of the published values the
// services answered, each a session of its fund's market. They tell a value
// that missed a session (another fund has published a value of a later day)
// from one whose next session simply came after a weekend or a holiday
// (nobody has a value in between), which weekdays alone cannot: on the first
// session after a holiday every value of the last session before it would
// look behind. A fund whose list shows no later value is taken as current.
class SeenSessions {
 public:
  // Notes the published value date `day`; a text that is no date is ignored.
  // The newest kKept dates are kept.
  void note(const Text& day);

  // How many noted dates lie strictly between `after` and `before`: the
  // sessions a value of `after` missed before `before`. 0 when either is no
  // date or `before` is not later.
  int between(const Text& after, const Text& before) const;

  static constexpr std::size_t kKept = 400;

 private:
  std::set<Text> days_;
};

// The last minute mark of a session: 09:30 is mark 0, 11:30 and 13:00 are
// both mark 120 (the lunch break takes no time), 15:00 is mark 240.
inline constexpr int kLastSessionMinute = 240;

// The mark of the China-time clock reading `hour`:`minute`; nothing outside
// 09:30-11:30 and 13:00-15:00.
std::optional<int> session_minute(int hour, int minute);

// The mark of a time stamp "YYYY-MM-DD HH:MM" (China time); nothing for
// another form or a time outside the session.
std::optional<int> session_minute_of(std::string_view stamp);
