#pragma once

#include <QDateTime>

#include <cstdint>
#include <ctime>
#include <functional>

// The two clocks of a classroom session. Every end of a test is measured on the boot-time clock,
// which no time synchronisation or hand-set clock moves and which, unlike the plain monotonic
// clock, goes on counting while the computer is suspended: closing a laptop's lid gains no time.
// The wall clock is only shown and sent. Either can be replaced, so that a test can step the wall
// clock while the other runs on.
struct TNDSessionClock {
  // Milliseconds since this boot, suspended time included.
  std::function<std::int64_t()> Monotonic;
  std::function<QDateTime()> Wall;

  std::int64_t MonotonicMs() const
  {
    if (Monotonic) return Monotonic();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  }
  QDateTime Now() const { return Wall ? Wall() : QDateTime::currentDateTime(); }
};
