#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// When a student's test ends, on the student's own clock: the moment the teacher's acceptance
// arrived plus the time limit with every extra second given since. The teacher's clock is never
// compared with this one, so two machines whose clocks differ still agree on the test's length.
// A limit beyond a century is held there, so no time limit can overflow the date.
QDateTime StudentTestEnd(const QDateTime& acceptedAt, std::int64_t timeLimitSeconds);

// The whole minutes left until END, never below zero.
std::int64_t WholeMinutesLeft(const QDateTime& now, const QDateTime& end);

// The countdown's caption: FORMAT ("Test ends at %s (in %d min)") with the end as date and time in
// LOCALE's short date and long time, and the whole minutes left.
QString CountdownCaption(const QString& format, const QLocale& locale, const QDateTime& end, const QDateTime& now);
