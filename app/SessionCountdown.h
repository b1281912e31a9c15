#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>

// The milliseconds left of a student's test at NOWMS, on the boot-time clock: the acceptance
// arrived at ACCEPTEDATMS and the test lasts TIMELIMITSECONDS with every extra second given since.
// Neither the teacher's clock nor this machine's wall clock takes part, so a step of either
// changes nothing. A limit beyond a century is held there, so no time limit can overflow; the
// result is negative once the end has passed.
std::int64_t StudentTimeLeftMs(std::int64_t acceptedAtMs, std::int64_t timeLimitSeconds, std::int64_t nowMs);

// The whole minutes in LEFTMS, never below zero.
std::int64_t WholeMinutesLeft(std::int64_t leftMs);

// The countdown's caption: FORMAT ("Test ends at %s (in %d min)") with the end, the wall clock's
// NOW plus LEFTMS, as date and time in LOCALE's short date and long time, and the whole minutes
// left.
QString CountdownCaption(const QString& format, const QLocale& locale, const QDateTime& now, std::int64_t leftMs);
