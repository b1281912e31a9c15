#include "collab/StudentEnds.h"

#include "collab/SessionRecords.h"

#include <algorithm>
#include <limits>

void TNDStudentEnds::NoteAccepted(std::uint32_t userId, const QDateTime& at, std::int64_t durationSeconds)
{
  FEnds.try_emplace(userId, TEnd{at, durationSeconds});
}

void TNDStudentEnds::AddTime(std::int64_t seconds)
{
  for (auto& [id, end] : FEnds) {
    TNDSessionStudentInfo limit;
    limit.TimeLimit = end.LimitSeconds;
    limit.AddTime(seconds);
    end.LimitSeconds = limit.TimeLimit;
  }
}

std::int64_t TNDStudentEnds::SecondsLeft(std::uint32_t userId, const QDateTime& now) const
{
  const auto found = FEnds.find(userId);
  if (found == FEnds.end()) return 0;
  const TEnd& end = found->second;
  // For a whole number of seconds L and an elapsed time e, ceil(L - e) = L - floor(e).
  const qint64 elapsedMs = end.FirstAccepted.msecsTo(now);
  const std::int64_t elapsed = elapsedMs >= 0 ? elapsedMs / 1000 : -((-elapsedMs + 999) / 1000);
  if (elapsed > 0 && end.LimitSeconds < std::numeric_limits<std::int64_t>::min() + elapsed) return 0;
  if (elapsed < 0 && end.LimitSeconds > std::numeric_limits<std::int64_t>::max() + elapsed)
    return std::numeric_limits<std::int64_t>::max();
  return std::max<std::int64_t>(0, end.LimitSeconds - elapsed);
}
