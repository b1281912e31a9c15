#pragma once

#include <QDateTime>

// Date-times as the classroom protocol and the session keep them: a count of days since
// 30 December 1899 whose fraction is the time of day. Before that date the whole days count
// backwards while the fraction is still the time of day, so -1.25 is 29 December 1899 06:00 and
// -693593.99999999 is 1 January 0001 23:59:59.999. The wall-clock date and time are used; the
// time zone is not part of the value.

// The day count of DATETIME's date and time of day; NaN for an invalid date-time.
double DateTimeToDayCount(const QDateTime& dateTime);

// The local date-time of DAYS, to the nearest millisecond (never rounded into the next day); an
// invalid date-time for NaN, an infinity or a count beyond the dates QDate holds.
QDateTime DayCountToDateTime(double days);
