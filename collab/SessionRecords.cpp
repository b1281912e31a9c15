/*
 * Setters for session records: the project text changes only when it is non-empty, and the time
 * limit moves by saturating addition.
 */
#include "collab/SessionRecords.h"

#include "collab/ProtocolConnection.h"

#include <limits>

void TNDSessionStudentInfo::SetProject(const std::string& text)
{
  if (!text.empty()) Project = text;
}

void TNDSessionStudentInfo::AddTime(std::int64_t seconds)
{
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  // Tested before adding, since signed overflow is undefined: a limit of max - 5 plus 10 seconds
  // stays at max.
  if (seconds > 0 && TimeLimit > most - seconds)
    TimeLimit = most;
  else if (seconds < 0 && TimeLimit < least - seconds)
    TimeLimit = least;
  else
    TimeLimit += seconds;
}

void TNDSessionTestStudent::SetSocket(TNDProtocolConnection* socket) { Socket = socket; }
