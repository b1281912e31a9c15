#include "collab/DayCountDateTime.h"

#include <gtest/gtest.h>

#include <cmath>

// The values a Free Pascal program gives for the same day counts: whole days count from
// 30 December 1899, backwards for negative values, and the fraction is always the time of day.
TEST(CollabDayCountDateTime, DayCountsConvertBothWays)
{
  struct TCase {
    double Days;
    QDateTime DateTime;
  };
  const TCase cases[] = {
      {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},         {1.25, QDateTime(QDate(1899, 12, 31), QTime(6, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},     {-2.5, QDateTime(QDate(1899, 12, 28), QTime(12, 0))},
      {46005.75, QDateTime(QDate(2025, 12, 14), QTime(18, 0))}, {-693593, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Days);
    EXPECT_EQ(DayCountToDateTime(c.Days), c.DateTime);
    EXPECT_EQ(DateTimeToDayCount(c.DateTime), c.Days);
  }
}

TEST(CollabDayCountDateTime, TheSessionsFixedStartTimeIsTheLastMillisecondOfYearOne)
{
  const QDateTime start = DayCountToDateTime(-693593.99999999);
  EXPECT_EQ(start, QDateTime(QDate(1, 1, 1), QTime(23, 59, 59, 999)));
  EXPECT_NEAR(DateTimeToDayCount(start), -693593.99999999, 1.0 / 86400000);
  // A fraction that rounds up to midnight stays on its own day.
  EXPECT_EQ(DayCountToDateTime(2.9999999999), QDateTime(QDate(1900, 1, 1), QTime(23, 59, 59, 999)));
}

TEST(CollabDayCountDateTime, InvalidValuesStayInvalid)
{
  EXPECT_TRUE(std::isnan(DateTimeToDayCount(QDateTime())));
  EXPECT_FALSE(DayCountToDateTime(std::nan("")).isValid());
  EXPECT_FALSE(DayCountToDateTime(INFINITY).isValid());
  EXPECT_FALSE(DayCountToDateTime(1e300).isValid());
}
