#pragma once
// The order in which the teacher's side checks the passwords of students signing in. A check
// costs tens of milliseconds of a core, so what one peer sends must not take the others' turns:
// - a login has at most one check running or waiting; a try with the same login and password
//   joins it and takes its result, a try with another password waits for it;
// - waiting checks, and the tries waiting for one login, are served in turn by the peer's
//   address, so a guessing address gets its share of the check time and no more;
// - a check that has not started is dropped once every try waiting for it is withdrawn (its
//   connection closed); one that has started runs to its end;
// - at most MaxQueuedTries tries are queued; a try beyond them is parked unanswered, and comes in
//   (in turn by address) when there is room.
// No sockets and no clock: the session feeds it tries and says when a check is done.

#include "collab/RoundRobin.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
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
    // The address of the try it was made for.
    QString Address;
  };

  // More than a whole class signing in at once (the strangers' cap), well below the usual limit of
  // 1,024 open files.
  static constexpr std::size_t DefaultMaxQueuedTries = 512;

  explicit TNDSignInQueue(int slotCount = 1, std::size_t maxQueuedTries = DefaultMaxQueuedTries);

  // How many checks may run at once: the cores that do them.
  void SetSlots(int slotCount);
  int Slots() const { return FSlots; }

  enum class TAdded { Joined, Queued, Parked, AlreadyThere };
  TAdded Add(const TTry& attempt);
  // The try's connection closed: it leaves the queue, and a check that waited for it alone with it.
  void Withdraw(TTryId id);

  // The checks to start now, in their turn; each holds a slot until Finish.
  std::vector<TCheck> TakeStartable();
  // A started check is done: its slot is free, and the result goes to the tries returned (those
  // withdrawn meanwhile are not among them). The login's next try, if any, becomes a waiting check.
  std::vector<TTryId> Finish(TCheckId id);

  bool Contains(TTryId id) const { return FPlaces.count(id) != 0; }
  bool IsParked(TTryId id) const;
  // Tries queued (parked ones not counted), checks waiting to start and checks running.
  std::size_t QueuedTries() const { return FQueued; }
  std::size_t WaitingChecks() const { return FWaiting.Size(); }
  int RunningChecks() const { return FRunning; }

private:
  struct TCheckState {
    TCheck Check;
    std::vector<TTryId> Tries;
    bool Started = false;
  };
  struct TLoginState {
    std::optional<TCheckId> Current;
    // The address the current check was made for: the others go first next.
    QString CurrentAddress;
    TNDRoundRobin<TTry> Waiting;
  };
  enum class TPlace { Parked, Check, Login };
  struct TWhere {
    TPlace Place = TPlace::Parked;
    TCheckId Check = 0;
    QByteArray Login;
  };

  void Admit(const TTry& attempt);
  // The login's next check from the tries waiting for it, in turn by address.
  void NextForLogin(const QByteArray& login);
  void AdmitParked();

  int FSlots;
  std::size_t FMaxQueued;
  std::size_t FQueued = 0;
  int FRunning = 0;
  TCheckId FNextCheck = 0;
  std::map<TCheckId, TCheckState> FChecks;
  std::map<QByteArray, TLoginState> FLogins;
  TNDRoundRobin<TCheckId> FWaiting;
  TNDRoundRobin<TTry> FParked;
  std::map<TTryId, TWhere> FPlaces;
};
