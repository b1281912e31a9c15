#pragma once

#include <cstdint>
#include <map>

// The teacher's record of when each student's test ends: his first acceptance, the test's
// duration and every extra time given after it, whether his connection was up or not. Signing in
// again therefore never moves the end, and a new start of the test begins every end afresh.
// Times are milliseconds of the boot-time clock, so a step of the wall clock moves no end and a
// suspended computer's sleep counts.
class TNDStudentEnds {
public:
  void Clear() { FEnds.clear(); }
  bool Known(std::uint32_t userId) const { return FEnds.count(userId) != 0; }
  // Only the first acceptance since the test started counts.
  void NoteAccepted(std::uint32_t userId, std::int64_t atMs, std::int64_t durationSeconds);
  // USERID's test ends at NOWMS for good: no extra time given later moves it. Also for a student
  // not accepted yet, whose first sign-in then finds no time left.
  void EndNow(std::uint32_t userId, std::int64_t nowMs);
  bool EndedForGood(std::uint32_t userId) const;
  // A forced end moved USERID's end earlier: he still had time when it came (or had not started).
  // Work of his that reaches the teacher on a connection made after it was done after his end.
  bool CutShort(std::uint32_t userId) const;
  // Extra time for every student accepted so far whose end is not final; saturates instead of
  // overflowing.
  void AddTime(std::int64_t seconds);
  // The seconds from NOWMS until USERID's end, rounded up to whole seconds; 0 once it has passed.
  std::int64_t SecondsLeft(std::uint32_t userId, std::int64_t nowMs) const;

private:
  struct TEnd {
    std::int64_t FirstAcceptedMs = 0;
    std::int64_t LimitSeconds = 0;
    bool Final = false;
    bool CutShort = false;
  };
  std::map<std::uint32_t, TEnd> FEnds;
};
