#include "collab/SignInThrottle.h"

#include <QCryptographicHash>

#include <algorithm>

QByteArray TNDSignInThrottle::Key(const QByteArray& login)
{
  return QCryptographicHash::hash(login, QCryptographicHash::Sha256);
}

void TNDSignInThrottle::Forget(std::int64_t now)
{
  std::erase_if(FFailures, [now](const auto& entry) { return now - entry.second.LastMs > ForgetAfterMs; });
}

int TNDSignInThrottle::RefusalDelayMs(const QByteArray& login)
{
  const auto found = FFailures.find(Key(login));
  if (found == FFailures.end() || Now() - found->second.LastMs > ForgetAfterMs || found->second.Count == 0) return 0;
  std::int64_t delay = FirstDelayMs;
  for (int i = 1; i < found->second.Count && delay < MaxDelayMs; ++i)
    delay *= 2;
  return static_cast<int>(std::min<std::int64_t>(delay, MaxDelayMs));
}

void TNDSignInThrottle::NoteFailure(const QByteArray& login)
{
  const std::int64_t now = Now();
  const QByteArray key = Key(login);
  if (FFailures.size() >= MaxLogins && FFailures.find(key) == FFailures.end()) {
    Forget(now);
    if (FFailures.size() >= MaxLogins)
      FFailures.erase(std::min_element(FFailures.begin(), FFailures.end(),
                                       [](const auto& a, const auto& b) { return a.second.LastMs < b.second.LastMs; }));
  }
  TFailures& failures = FFailures[key];
  if (now - failures.LastMs > ForgetAfterMs) failures.Count = 0;
  ++failures.Count;
  failures.LastMs = now;
}

void TNDSignInThrottle::NoteSuccess(const QByteArray& login) { FFailures.erase(Key(login)); }

void TNDSignInThrottle::NoteCheckTime(std::int64_t ms)
{
  // No check at the current strength was timed.
  if (ms < 0) return;
  const int time = static_cast<int>(std::clamp<std::int64_t>(ms, 0, 60000));
  // The first timing replaces the guess; later ones move the estimate a quarter of the way, so
  // one slow check does not make every unknown login wait long.
  FCheckTimeMs = FTimed ? (3 * FCheckTimeMs + time) / 4 : time;
  FTimed = true;
}
