#include "platform/OpenFileLimit.h"

#include <QFile>

#include <limits>

#include <sys/resource.h>

namespace {

constexpr std::int64_t NoLimit = std::numeric_limits<std::int32_t>::max();

std::int64_t Value(rlim_t limit)
{
  if (limit == RLIM_INFINITY || limit > static_cast<rlim_t>(NoLimit)) return NoLimit;
  return static_cast<std::int64_t>(limit);
}

// The system's own ceiling for one process, for a hard limit of "unlimited" that no soft limit
// may take as it is.
rlim_t SystemCeiling()
{
  QFile file(QStringLiteral("/proc/sys/fs/nr_open"));
  bool ok = false;
  const qint64 value = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong(&ok) : 0;
  return ok && value > 0 ? static_cast<rlim_t>(value) : 0;
}

}  // namespace

std::int64_t OpenFileLimit()
{
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return NoLimit;
  return Value(limit.rlim_cur);
}

std::int64_t RaiseOpenFileLimit()
{
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return NoLimit;
  rlim_t wanted = limit.rlim_max;
  if (wanted == RLIM_INFINITY) wanted = SystemCeiling();
  if (wanted > limit.rlim_cur) {
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = wanted;
    // Refused: the program goes on under the limit it has.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = before;
  }
  return Value(limit.rlim_cur);
}
