#include "funddata/market_clock.h"

#include <chrono>
#include <cstdio>

#include "text/characters.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kChinaOffsetSeconds = 8 * 3600;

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
  using namespace std::chrono;
  sys_seconds china = sys_seconds{seconds * 1s} + kChinaOffsetSeconds * 1s;
  sys_days day = floor<days>(china);
  year_month_day date{day};
  hh_mm_ss time{china - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", static_cast<int>(date.year()),
                static_cast<int>(static_cast<unsigned>(date.month())),
                static_cast<int>(static_cast<unsigned>(date.day())),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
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
