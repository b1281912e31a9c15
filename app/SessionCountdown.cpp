/*
 * Works out how long a student's test has left and formats the countdown caption from it.
 */
#include "app/SessionCountdown.h"

#include "app/menuframe/InfoPage.h"

#include <algorithm>

namespace {

// About a hundred years: far beyond any test, well inside what a date can hold.
constexpr std::int64_t LongestLimitSeconds = 100LL * 366 * 24 * 60 * 60;

}  // namespace

std::int64_t StudentTimeLeftMs(std::int64_t acceptedAtMs, std::int64_t timeLimitSeconds, std::int64_t nowMs)
{
  // The limit is clamped before it is multiplied, so the product fits. For example, accepted at
  // 1,000,000 ms with a 3600 s limit, at 2,000,000 ms this gives 1,000,000 + 3,600,000 − 2,000,000
  // = 2,600,000 ms.
  const std::int64_t limitMs = std::clamp(timeLimitSeconds, -LongestLimitSeconds, LongestLimitSeconds) * 1000;
  return acceptedAtMs + limitMs - nowMs;
}

// Division rounds toward zero, so -90,000 ms becomes -1, which max then raises to 0.
std::int64_t WholeMinutesLeft(std::int64_t leftMs) { return std::max<std::int64_t>(0, leftMs / 60000); }

QString CountdownCaption(const QString& format, const QLocale& locale, const QDateTime& now, std::int64_t leftMs)
{
  const QDateTime end = now.addMSecs(leftMs);
  const QString endText = locale.toString(end.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                          + locale.toString(end.time(), LongTimeWithoutZone(locale));
  QString caption = format;
  // Every "%d" in the format is replaced, not only the first.
  caption.replace(QStringLiteral("%d"), QString::number(WholeMinutesLeft(leftMs)));
  caption.replace(QStringLiteral("%s"), endText);
  return caption;
}
