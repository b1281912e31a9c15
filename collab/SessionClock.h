#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>
#include <functional>

// The two clocks of a classroom session. Every end of a test is measured on the monotonic one,
// which no time synchronisation or hand-set clock moves; the wall clock is only shown and sent.
// Either can be replaced, so that a test can step the wall clock while the other runs on.
struct TNDSessionClock {
  // Milliseconds since some fixed moment of this boot.
  std::function<std::int64_t()> Monotonic;
  std::function<QDateTime()> Wall;

  std::int64_t MonotonicMs() const
  {
    if (Monotonic) return Monotonic();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  QDateTime Now() const { return Wall ? Wall() : QDateTime::currentDateTime(); }
};
