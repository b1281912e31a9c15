#pragma once
// The order in which the teacher's side checks the passwords of students signing in. A check
// costs tens of milliseconds of a core, so what one peer sends must not take the others' turns:
// - the waiting tries are served in turn by the peer's address, so a guessing address gets its
//   share of the check time and no more, and a class behind one address still gets every other
//   turn while another address guesses;
// - a login has at most one check running; a further try for it waits, and a try with the same
//   login and password takes that check's result (those waiting with it are served by it too);
// - a try whose connection closed is withdrawn, and no check starts for it; a check that has
//   started runs to its end even when nobody waits for it any more;
// - at most MaxQueuedTries tries are queued; one beyond them is parked unanswered, and comes in
//   (in turn by address) when there is room.
// No sockets and no clock: the session feeds it tries and says when a check is done.

#include "collab/RoundRobin.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class TNDSignInQueue {
public:
  // The caller's key for one try: one sign-in message of one connection.
  using TTryId = std::uint64_t;
  using TCheckId = std::uint64_t;

  struct TTry {
    TTryId Id = 0;
    // The peer's address: the unit of fairness.
    QString Address;
    QByteArray Login;
    QString Digest;
  };

  struct TCheck {
    TCheckId Id = 0;
    QByteArray Login;
    QString Digest;
    // The address whose turn it was.
    QString Address;
  };

  // More than a whole class signing in at once (the strangers' cap); the session lowers it when the
  // limit on open files leaves less room.
  static constexpr std::size_t DefaultMaxQueuedTries = 512;

  explicit TNDSignInQueue(int slotCount = 1, std::size_t maxQueuedTries = DefaultMaxQueuedTries);

  // How many checks may run at once: the cores that do them.
  void SetSlots(int slotCount);
  int Slots() const { return FSlots; }
  // A lower bound leaves the tries already queued in; a higher one lets parked tries in.
  void SetMaxQueuedTries(std::size_t maxQueuedTries);
  std::size_t MaxQueuedTries() const { return FMaxQueued; }

  enum class TAdded { Joined, Queued, Parked, AlreadyThere };
  TAdded Add(const TTry& attempt);
  // The try's connection closed: it leaves the queue; a check that has started runs on.
  void Withdraw(TTryId id);

  // The checks to start now, in their turn; each holds a slot until Finish.
  std::vector<TCheck> TakeStartable();
  // A started check is done: its slot is free, and the result goes to the tries returned (those
  // withdrawn meanwhile are not among them).
  std::vector<TTryId> Finish(TCheckId id);

  bool Contains(TTryId id) const { return FPlaces.count(id) != 0; }
  bool IsParked(TTryId id) const;
  // Queued or parked, and no check has started for it.
  bool IsWaiting(TTryId id) const;
  // Tries queued (parked ones not counted), those of them waiting for a check, checks running.
  std::size_t QueuedTries() const { return FQueued; }
  std::size_t WaitingTries() const { return FWaitingCount; }
  int RunningChecks() const { return static_cast<int>(FChecks.size()); }

private:
  struct TRunning {
    TCheck Check;
    std::vector<TTryId> Tries;
  };
  enum class TPlace { Parked, Waiting, Check };
  struct TWhere {
    TPlace Place = TPlace::Parked;
    TCheckId Check = 0;
    QString Address;
  };

  void Admit(const TTry& attempt);
  void AdmitParked();
  // Removes the waiting try ID of ADDRESS; the address leaves the round when it has no more.
  void RemoveWaiting(const QString& address, TTryId id);

  int FSlots;
  std::size_t FMaxQueued;
  std::size_t FQueued = 0;
  std::size_t FWaitingCount = 0;
  TCheckId FNextCheck = 0;
  // The waiting tries of each address, and the addresses in their turn.
  std::map<QString, std::deque<TTry>> FWaiting;
  std::deque<QString> FTurns;
  std::map<TCheckId, TRunning> FChecks;
  std::map<QByteArray, TCheckId> FRunningLogins;
  TNDRoundRobin<TTry> FParked;
  std::map<TTryId, TWhere> FPlaces;
};
