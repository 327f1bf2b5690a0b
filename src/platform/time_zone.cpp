#include "platform/time_zone.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace platform {

std::optional<CivilTime> civil_time(const char* zone, std::int64_t utc_seconds) {
  const QTimeZone time_zone{QByteArray(zone)};
  if (!time_zone.isValid()) return std::nullopt;
  QDateTime local = QDateTime::fromSecsSinceEpoch(utc_seconds, time_zone);
  QDate date = local.date();
  QTime time = local.time();
  return CivilTime{.year = date.year(),
                   .month = date.month(),
                   .day = date.day(),
                   .hour = time.hour(),
                   .minute = time.minute()};
}

std::optional<std::int64_t> utc_seconds_of(const char* zone, const CivilTime& time) {
  const QTimeZone time_zone{QByteArray(zone)};
  QDate date(time.year, time.month, time.day);
  QTime clock(time.hour, time.minute);
  if (!time_zone.isValid() || !date.isValid() || !clock.isValid()) return std::nullopt;
  return QDateTime(date, clock, time_zone).toSecsSinceEpoch();
}

}  // namespace platform
