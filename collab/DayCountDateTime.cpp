/*
 * Converts between QDateTime and a day count by taking the Julian-day difference from 30 December
 * 1899. The time-of-day fraction is added for later dates and subtracted for earlier ones.
 */
#include "collab/DayCountDateTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double MSecsPerDay = 86400000.0;

qint64 EpochJulianDay() { return QDate(1899, 12, 30).toJulianDay(); }

}  // namespace

double DateTimeToDayCount(const QDateTime& dateTime)
{
  if (!dateTime.isValid()) return std::numeric_limits<double>::quiet_NaN();
  const double days = static_cast<double>(dateTime.date().toJulianDay() - EpochJulianDay());
  const double fraction = dateTime.time().msecsSinceStartOfDay() / MSecsPerDay;
  // The epoch day itself takes the added branch, so 30 December 1899 12:00 gives 0.5.
  return days < 0 ? days - fraction : days + fraction;
}

QDateTime DayCountToDateTime(double days)
{
  // QDate's range is far wider than the dates a protocol peer sends; this keeps the cast safe.
  constexpr double Limit = 1e12;
  if (!std::isfinite(days) || std::fabs(days) > Limit) return QDateTime();
  const double whole = std::trunc(days);
  // The cap keeps a fraction near 1 from rounding up to a whole day, which QTime would refuse:
  // 0.9999999999 of a day rounds to 86400000 ms and is held at 86399999.
  const qint64 msecs = std::min<qint64>(std::llround(std::fabs(days - whole) * MSecsPerDay), 86399999);
  const QDate date = QDate::fromJulianDay(EpochJulianDay() + static_cast<qint64>(whole));
  if (!date.isValid()) return QDateTime();
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
