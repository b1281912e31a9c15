#include "collab/StudentEnds.h"

#include "collab/SessionRecords.h"

#include <algorithm>
#include <limits>

namespace {

// Whole seconds from FROMMS to TOMS, rounded down (towards the past for a negative span).
std::int64_t FloorSeconds(std::int64_t fromMs, std::int64_t toMs)
{
  const std::int64_t ms = toMs - fromMs;
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

}  // namespace

void TNDStudentEnds::NoteAccepted(std::uint32_t userId, std::int64_t atMs, std::int64_t durationSeconds)
{
  FEnds.try_emplace(userId, TEnd{atMs, durationSeconds, false});
}

void TNDStudentEnds::EndNow(std::uint32_t userId, std::int64_t nowMs)
{
  const auto [found, added] = FEnds.try_emplace(userId, TEnd{nowMs, 0, false, false});
  TEnd& end = found->second;
  // An end already passed stays where it was; one still ahead (or a test not started) is cut short.
  const std::int64_t passed = FloorSeconds(end.FirstAcceptedMs, nowMs);
  if (!end.Final) end.CutShort = added || passed < end.LimitSeconds;
  end.LimitSeconds = std::min(end.LimitSeconds, passed);
  end.Final = true;
}

bool TNDStudentEnds::EndedForGood(std::uint32_t userId) const
{
  const auto found = FEnds.find(userId);
  return found != FEnds.end() && found->second.Final;
}

bool TNDStudentEnds::CutShort(std::uint32_t userId) const
{
  const auto found = FEnds.find(userId);
  return found != FEnds.end() && found->second.CutShort;
}

void TNDStudentEnds::AddTime(std::int64_t seconds)
{
  for (auto& [id, end] : FEnds) {
    if (end.Final) continue;
    TNDSessionStudentInfo limit;
    limit.TimeLimit = end.LimitSeconds;
    limit.AddTime(seconds);
    end.LimitSeconds = limit.TimeLimit;
  }
}

std::int64_t TNDStudentEnds::SecondsLeft(std::uint32_t userId, std::int64_t nowMs) const
{
  const auto found = FEnds.find(userId);
  if (found == FEnds.end()) return 0;
  const TEnd& end = found->second;
  // For a whole number of seconds L and an elapsed time e, ceil(L - e) = L - floor(e).
  const std::int64_t elapsed = FloorSeconds(end.FirstAcceptedMs, nowMs);
  if (elapsed > 0 && end.LimitSeconds < std::numeric_limits<std::int64_t>::min() + elapsed) return 0;
  if (elapsed < 0 && end.LimitSeconds > std::numeric_limits<std::int64_t>::max() + elapsed)
    return std::numeric_limits<std::int64_t>::max();
  return std::max<std::int64_t>(0, end.LimitSeconds - elapsed);
}
