#include "app/SessionCountdown.h"

#include "app/menuframe/InfoPage.h"

#include <algorithm>

namespace {

// About a hundred years: far beyond any test, well inside what a date can hold.
constexpr std::int64_t LongestLimitSeconds = 100LL * 366 * 24 * 60 * 60;

}  // namespace

QDateTime StudentTestEnd(const QDateTime& acceptedAt, std::int64_t timeLimitSeconds)
{
  return acceptedAt.addSecs(std::clamp(timeLimitSeconds, -LongestLimitSeconds, LongestLimitSeconds));
}

std::int64_t WholeMinutesLeft(const QDateTime& now, const QDateTime& end)
{
  return std::max<std::int64_t>(0, now.secsTo(end) / 60);
}

QString CountdownCaption(const QString& format, const QLocale& locale, const QDateTime& end, const QDateTime& now)
{
  const QString endText = locale.toString(end.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(end.time(), LongTimeWithoutZone(locale));
  QString caption = format;
  caption.replace(QStringLiteral("%d"), QString::number(WholeMinutesLeft(now, end)));
  caption.replace(QStringLiteral("%s"), endText);
  return caption;
}
