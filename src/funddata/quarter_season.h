// How long quarter data (holdings, allocations, feeder positions) fetched
// once may stand in for asking again: up to 7 days, but daily while a newer
// quarterly report can appear, in the 15 working days after a quarter's end
// (Monday to Friday; there is no holiday calendar) for data that reports
// on an older quarter. Dates are China days of the market clock. Stateless.
#pragma once

#include <cstdint>

#include "text/text.h"

inline constexpr std::int64_t kQuarterDataMaxAgeSeconds = 7 * 86400;
inline constexpr int kReportSeasonWorkingDays = 15;

// The report season of the quarter that ended last before `day` (a China
// day counted from 1970-01-01): that quarter's end ("2026-09-30") and the
// last day of its season, its 15th working day after.
struct ReportSeason {
  Text quarter_end;
  Text last_day;
};
ReportSeason report_season_before(std::int64_t day);

// True when data fetched at `fetched_at` and reporting on `report_date`
// ("YYYY-MM-DD", or empty when unknown) may be used at `now` (seconds since
// 1970 UTC) without asking again: fetched less than 7 days before, and not
// on an earlier day of a report season whose quarter it does not report on
// yet.
bool quarter_data_current(std::int64_t fetched_at, const Text& report_date, std::int64_t now);
