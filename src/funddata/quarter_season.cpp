#include "funddata/quarter_season.h"

#include <chrono>

#include "funddata/market_clock.h"

using namespace std::chrono;

ReportSeason report_season_before(std::int64_t day) {
  year_month_day today{sys_days{days{day}}};
  // The quarter ended on the last day of the month before the first month
  // of today's quarter (on a quarter's last day that quarter has not ended).
  unsigned first_month = (static_cast<unsigned>(today.month()) - 1) / 3 * 3 + 1;
  sys_days quarter_end = sys_days{today.year() / month{first_month} / 1} - days{1};
  sys_days last = quarter_end;
  for (int working = 0; working < kReportSeasonWorkingDays;) {
    last += days{1};
    if (is_weekday(last)) ++working;
  }
  return {.quarter_end = date_text(quarter_end), .last_day = date_text(last)};
}

bool quarter_data_current(std::int64_t fetched_at, const Text& report_date, std::int64_t now) {
  if (now < fetched_at || now - fetched_at >= kQuarterDataMaxAgeSeconds) return false;
  std::int64_t today = china_day(now);
  ReportSeason season = report_season_before(today);
  // Dates "YYYY-MM-DD" compare as texts; an unknown one is older than any.
  if (report_date >= season.quarter_end) return true;
  bool in_season = date_text(sys_days{days{today}}) <= season.last_day;
  return !(in_season && china_day(fetched_at) < today);
}
