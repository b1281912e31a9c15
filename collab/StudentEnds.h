#pragma once

#include <QDateTime>

#include <cstdint>
#include <map>

// The teacher's record of when each student's test ends: his first acceptance, the test's
// duration and every extra time given after it, whether his connection was up or not. Signing in
// again therefore never moves the end, and a new start of the test begins every end afresh.
class TNDStudentEnds {
public:
  void Clear() { FEnds.clear(); }
  bool Known(std::uint32_t userId) const { return FEnds.count(userId) != 0; }
  // Only the first acceptance since the test started counts.
  void NoteAccepted(std::uint32_t userId, const QDateTime& at, std::int64_t durationSeconds);
  // Extra time for every student accepted so far; saturates instead of overflowing.
  void AddTime(std::int64_t seconds);
  // The seconds from NOW until USERID's end, rounded up to whole seconds; 0 once it has passed.
  std::int64_t SecondsLeft(std::uint32_t userId, const QDateTime& now) const;

private:
  struct TEnd {
    QDateTime FirstAccepted;
    std::int64_t LimitSeconds = 0;
  };
  std::map<std::uint32_t, TEnd> FEnds;
};
