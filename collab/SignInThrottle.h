#pragma once
// What the teacher's side remembers to slow the guessing of passwords without ever locking a
// student out: the failed sign-ins of each login, and how long a password check takes, so that a
// refusal that needs no check (an unknown login) comes no sooner than one that does.

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdint>
#include <map>

class TNDSignInThrottle {
public:
  TNDSignInThrottle() { FClock.start(); }

  // Failures of a login are forgotten after this long without another.
  static constexpr std::int64_t ForgetAfterMs = 15 * 60 * 1000;
  // The logins remembered at most; beyond, the one that failed longest ago is forgotten.
  static constexpr std::size_t MaxLogins = 4096;
  // The wait a refusal gets on top of the check: none for a login's first failure, then
  // FirstDelayMs doubling with each further failure up to MaxDelayMs.
  static constexpr int FirstDelayMs = 250;
  static constexpr int MaxDelayMs = 5000;
  // What a check is taken to last until one has been timed.
  static constexpr int InitialCheckTimeMs = 50;

  // The extra wait before LOGIN's next refusal, from the failures so far.
  int RefusalDelayMs(const QByteArray& login);
  void NoteFailure(const QByteArray& login);
  // The right password: the login's failures no longer count.
  void NoteSuccess(const QByteArray& login);

  // How long a password check at the current strength takes on its thread; a sign-in that needs
  // none waits its turn in the queue as a check would, and then this long. A negative time (none
  // was timed) leaves it as it is.
  int CheckTimeMs() const { return FCheckTimeMs; }
  void NoteCheckTime(std::int64_t ms);

  std::size_t RememberedLogins() const { return FFailures.size(); }

private:
  struct TFailures {
    int Count = 0;
    std::int64_t LastMs = 0;
  };
  // Logins are kept by a digest: a stranger's 4 KiB logins cost no more than short ones.
  static QByteArray Key(const QByteArray& login);
  std::int64_t Now() const { return FClock.elapsed(); }
  void Forget(std::int64_t now);

  std::map<QByteArray, TFailures> FFailures;
  int FCheckTimeMs = InitialCheckTimeMs;
  bool FTimed = false;
  QElapsedTimer FClock;
};
