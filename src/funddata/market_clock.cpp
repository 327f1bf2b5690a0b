#include "funddata/market_clock.h"

#include <chrono>
#include <cstdio>
#include <iterator>

#include "platform/time_zone.h"
#include "text/characters.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kChinaOffsetSeconds = 8 * 3600;

constexpr const char* kNewYorkZone = "America/New_York";
constexpr int kOpenMinute = 9 * 60 + 30;

// The calendar date of "YYYY-MM-DD"; none for another text or a date that
// does not exist.
std::optional<std::chrono::sys_days> calendar_day(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_ascii_digit(text[i])) return std::nullopt;
  }
  int number = 0;
  for (std::size_t i : {0u, 1u, 2u, 3u}) number = number * 10 + (text[i] - '0');
  year_month_day date{year(number),
                      month(static_cast<unsigned>((text[5] - '0') * 10 + (text[6] - '0'))),
                      day(static_cast<unsigned>((text[8] - '0') * 10 + (text[9] - '0')))};
  if (!date.ok()) return std::nullopt;
  return sys_days(date);
}

// The wall-clock reading of `seconds` in `market`'s own time.
std::optional<platform::CivilTime> market_time(Market market, std::int64_t seconds) {
  if (market == Market::kUnitedStates) return platform::civil_time(kNewYorkZone, seconds);
  using namespace std::chrono;
  sys_seconds china = sys_seconds{seconds * 1s} + kChinaOffsetSeconds * 1s;
  sys_days day = floor<days>(china);
  year_month_day date{day};
  hh_mm_ss time{china - day};
  return platform::CivilTime{.year = static_cast<int>(date.year()),
                             .month = static_cast<int>(static_cast<unsigned>(date.month())),
                             .day = static_cast<int>(static_cast<unsigned>(date.day())),
                             .hour = static_cast<int>(time.hours().count()),
                             .minute = static_cast<int>(time.minutes().count())};
}

// The two-digit number at `text[at]`, or -1.
int two_digits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || !is_ascii_digit(text[at]) || !is_ascii_digit(text[at + 1])) {
    return -1;
  }
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::int64_t MarketClock::now() const {
  if (now_) return now_();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

Text china_time_text(std::int64_t seconds) {
  platform::CivilTime time = *market_time(Market::kMainland, seconds);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day,
                time.hour, time.minute);
  return buffer;
}

std::int64_t china_day(std::int64_t seconds) {
  std::int64_t local = seconds + kChinaOffsetSeconds;
  return local / kSecondsPerDay - (local % kSecondsPerDay < 0 ? 1 : 0);
}

Text stamp_day(const Text& stamp) { return stamp.size() < 10 ? Text() : stamp.substr(0, 10); }

std::optional<int> session_minute(int hour, int minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  int clock = hour * 60 + minute;
  constexpr int kMorningOpen = 9 * 60 + 30, kMorningClose = 11 * 60 + 30;
  constexpr int kAfternoonOpen = 13 * 60, kAfternoonClose = 15 * 60;
  if (clock >= kMorningOpen && clock <= kMorningClose) return clock - kMorningOpen;
  if (clock >= kAfternoonOpen && clock <= kAfternoonClose) {
    return kMorningClose - kMorningOpen + clock - kAfternoonOpen;
  }
  return std::nullopt;
}

std::optional<int> session_minute_of(std::string_view stamp) {
  // "2026-05-08 09:30": a ten-character date, a blank, a five-character time.
  if (stamp.size() != 16 || stamp[4] != '-' || stamp[7] != '-' || stamp[10] != ' ' ||
      stamp[13] != ':') {
    return std::nullopt;
  }
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (!is_ascii_digit(stamp[i])) return std::nullopt;
  }
  return session_minute(two_digits(stamp, 11), two_digits(stamp, 14));
}

Market market_of_secid(std::string_view secid) {
  std::string_view number = secid.substr(0, secid.find('.'));
  if (number == "0" || number == "1") return Market::kMainland;
  if (number == "116" || number == "128") return Market::kHongKong;
  if (number == "105" || number == "106" || number == "107") return Market::kUnitedStates;
  return Market::kOther;
}

Text market_date(Market market, std::int64_t seconds) {
  std::optional<platform::CivilTime> time = market_time(market, seconds);
  if (!time) return {};
  return date_text(std::chrono::sys_days(std::chrono::year_month_day(
      std::chrono::year(time->year), std::chrono::month(static_cast<unsigned>(time->month)),
      std::chrono::day(static_cast<unsigned>(time->day)))));
}

std::optional<Text> session_day_of_quote(Market market, std::int64_t seconds) {
  std::optional<platform::CivilTime> time = market_time(market, seconds);
  if (!time || time->hour * 60 + time->minute < kOpenMinute) return std::nullopt;
  return market_date(market, seconds);
}

std::optional<std::int64_t> session_close(Market market, const Text& day) {
  std::optional<std::chrono::sys_days> date = calendar_day(day);
  if (!date) return std::nullopt;
  std::chrono::year_month_day ymd{*date};
  platform::CivilTime close{.year = static_cast<int>(ymd.year()),
                            .month = static_cast<int>(static_cast<unsigned>(ymd.month())),
                            .day = static_cast<int>(static_cast<unsigned>(ymd.day()))};
  if (market == Market::kUnitedStates) {
    close.hour = 16;
    return platform::utc_seconds_of(kNewYorkZone, close);
  }
  using namespace std::chrono;
  return (date->time_since_epoch() + 15h - kChinaOffsetSeconds * 1s) / 1s;
}

bool is_calendar_date(std::string_view day) { return calendar_day(day).has_value(); }

Text date_text(std::chrono::sys_days day) {
  using namespace std::chrono;
  year_month_day date{day};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

bool is_weekday(std::chrono::sys_days day) {
  std::chrono::weekday weekday{day};
  return weekday != std::chrono::Saturday && weekday != std::chrono::Sunday;
}

bool is_weekday(const Text& day) {
  std::optional<std::chrono::sys_days> date = calendar_day(day);
  return date && is_weekday(*date);
}

Text weekday_before(const Text& day) {
  std::optional<std::chrono::sys_days> date = calendar_day(day);
  if (!date) return {};
  std::chrono::sys_days before = *date - std::chrono::days(1);
  while (!is_weekday(before)) before -= std::chrono::days(1);
  return date_text(before);
}

void SeenSessions::note(const Text& day) {
  if (!is_calendar_date(day)) return;
  days_.insert(day);
  if (days_.size() > kKept) days_.erase(days_.begin());
}

int SeenSessions::between(const Text& after, const Text& before) const {
  if (!is_calendar_date(after) || !is_calendar_date(before) || before <= after) return 0;
  auto first = days_.upper_bound(after);
  auto last = days_.lower_bound(before);
  return static_cast<int>(std::distance(first, last));
}
