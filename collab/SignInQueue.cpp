/*
 * Orders password checks for sign-in tries. Add either parks a try in FParked (a round robin by
 * address) once FQueued reaches FMaxQueued, or admits it. Admitting attaches the try to a running
 * check with the same login and digest, or appends it to its address's deque in FWaiting.
 * TakeStartable turns waiting tries into checks while slots are free, Finish hands back the tries
 * a check answers, and Withdraw removes one try. FPlaces records where every known try sits, and
 * Withdraw and Finish each call AdmitParked afterwards to refill the room they freed.
 */
#include "collab/SignInQueue.h"

#include <algorithm>
#include <optional>

// Both limits are clamped to at least 1, so a zero or negative argument still leaves one slot and
// one queued try.
TNDSignInQueue::TNDSignInQueue(int slotCount, std::size_t maxQueuedTries)
    : FSlots(std::max(1, slotCount)), FMaxQueued(std::max<std::size_t>(1, maxQueuedTries))
{
}

// Nothing starts here; a new count takes effect at the next TakeStartable, and lowering it leaves
// running checks in place.
void TNDSignInQueue::SetSlots(int slotCount) { FSlots = std::max(1, slotCount); }

void TNDSignInQueue::SetMaxQueuedTries(std::size_t maxQueuedTries)
{
  FMaxQueued = std::max<std::size_t>(1, maxQueuedTries);
  // Only a raised limit admits anything: AdmitParked's loop does not run while FQueued is already
  // at or above the new bound.
  AdmitParked();
}

bool TNDSignInQueue::IsWaiting(TTryId id) const
{
  const auto found = FPlaces.find(id);
  // True for Parked and Waiting places, false once the try is attached to a check.
  return found != FPlaces.end() && found->second.Place != TPlace::Check;
}

bool TNDSignInQueue::IsParked(TTryId id) const
{
  const auto found = FPlaces.find(id);
  return found != FPlaces.end() && found->second.Place == TPlace::Parked;
}

TNDSignInQueue::TAdded TNDSignInQueue::Add(const TTry& attempt)
{
  // A repeated id changes nothing, so a message delivered twice cannot queue two tries.
  if (Contains(attempt.Id)) return TAdded::AlreadyThere;
  // Waiting unanswered, not refused: a refusal would count against the login.
  if (FQueued >= FMaxQueued) {
    FParked.Push(attempt.Address, attempt);
    FPlaces[attempt.Id] = {TPlace::Parked, 0, attempt.Address};
    return TAdded::Parked;
  }
  Admit(attempt);
  // Admit may have attached the try to a running check (Joined) instead of putting it in line
  // (Queued).
  return FPlaces.at(attempt.Id).Place == TPlace::Check ? TAdded::Joined : TAdded::Queued;
}

void TNDSignInQueue::Admit(const TTry& attempt)
{
  // FQueued counts both waiting tries and tries attached to checks; parked ones are not counted.
  ++FQueued;
  if (const auto running = FRunningLogins.find(attempt.Login); running != FRunningLogins.end()) {
    TRunning& check = FChecks.at(running->second);
    // A different password for a login already being checked is not attached; it waits, and
    // TakeStartable skips it until that check finishes.
    if (check.Check.Digest == attempt.Digest) {
      check.Tries.push_back(attempt.Id);
      FPlaces[attempt.Id] = {TPlace::Check, check.Check.Id, attempt.Address};
      return;
    }
  }
  std::deque<TTry>& tries = FWaiting[attempt.Address];
  // An address enters FTurns only when its deque was empty, so each address appears there at most
  // once.
  if (tries.empty()) FTurns.push_back(attempt.Address);
  tries.push_back(attempt);
  ++FWaitingCount;
  FPlaces[attempt.Id] = {TPlace::Waiting, 0, attempt.Address};
}

void TNDSignInQueue::AdmitParked()
{
  // Stops when the bound is reached or nothing is parked.
  while (FQueued < FMaxQueued) {
    const std::optional<TTry> next = FParked.Pop();
    if (!next) return;
    FPlaces.erase(next->Id);
    Admit(*next);
  }
}

void TNDSignInQueue::RemoveWaiting(const QString& address, TTryId id)
{
  const auto found = FWaiting.find(address);
  if (found == FWaiting.end()) return;
  const std::size_t removed = std::erase_if(found->second, [id](const TTry& attempt) { return attempt.Id == id; });
  FWaitingCount -= removed;
  if (found->second.empty()) {
    FWaiting.erase(found);
    // An address with no waiting tries leaves the round entirely.
    std::erase(FTurns, address);
  }
}

void TNDSignInQueue::Withdraw(TTryId id)
{
  const auto found = FPlaces.find(id);
  if (found == FPlaces.end()) return;
  // Copied before the erase, which invalidates found.
  const TWhere where = found->second;
  FPlaces.erase(found);
  switch (where.Place) {
    // Returns before --FQueued: parked tries were never counted.
    case TPlace::Parked: FParked.RemoveIf([id](const TTry& attempt) { return attempt.Id == id; }); return;
    case TPlace::Waiting: RemoveWaiting(where.Address, id); break;
    case TPlace::Check:
      // The check runs on: what it finds (a re-derived entry) is kept even with nobody left.
      std::erase(FChecks.at(where.Check).Tries, id);
      break;
  }
  // Waiting and attached tries were both counted, so one place frees and a parked try may come in.
  --FQueued;
  AdmitParked();
}

std::vector<TNDSignInQueue::TCheck> TNDSignInQueue::TakeStartable()
{
  std::vector<TCheck> started;
  while (static_cast<int>(FChecks.size()) < FSlots) {
    // The first address in turn with a try whose login has no check running; the others keep
    // their place.
    std::optional<TTry> next;
    // Example: with FTurns [A, B, C] and only A's tries blocked by running logins, B is served; A
    // stays first for the next pass.
    for (const QString& address : FTurns) {
      const std::deque<TTry>& tries = FWaiting.at(address);
      const auto free = std::find_if(tries.begin(), tries.end(),
                                     [this](const TTry& attempt) { return !FRunningLogins.count(attempt.Login); });
      if (free != tries.end()) {
        next = *free;
        break;
      }
    }
    if (!next) break;
    RemoveWaiting(next->Address, next->Id);
    // If the address has no tries left, RemoveWaiting has already dropped it from FTurns;
    // otherwise it moves to the back, e.g. [B, C, A] after A is served.
    if (const auto waiting = FWaiting.find(next->Address); waiting != FWaiting.end()) {
      // Served: its next turn comes after the others'.
      std::erase(FTurns, next->Address);
      FTurns.push_back(next->Address);
    }
    // Pre-increment starts ids at 1.
    const TCheckId id = ++FNextCheck;
    TRunning& check = FChecks[id];
    check.Check = {id, next->Login, next->Digest, next->Address};
    check.Tries.push_back(next->Id);
    // Every other waiting try with the same login and password takes this check's result.
    std::vector<TTry> same;
    for (const auto& [address, tries] : FWaiting)
      for (const TTry& attempt : tries)
        if (attempt.Login == next->Login && attempt.Digest == next->Digest) same.push_back(attempt);
    for (const TTry& attempt : same) {
      RemoveWaiting(attempt.Address, attempt.Id);
      check.Tries.push_back(attempt.Id);
    }
    for (TTryId tryId : check.Tries)
      FPlaces[tryId] = {TPlace::Check, id, {}};
    // Marks the login busy, so the scan above skips its other tries and Admit attaches matching
    // new ones.
    FRunningLogins[next->Login] = id;
    started.push_back(check.Check);
  }
  return started;
}

std::vector<TNDSignInQueue::TTryId> TNDSignInQueue::Finish(TCheckId id)
{
  const auto found = FChecks.find(id);
  if (found == FChecks.end()) return {};
  // Tries withdrawn while the check ran were already erased from this list by Withdraw.
  std::vector<TTryId> tries = std::move(found->second.Tries);
  FRunningLogins.erase(found->second.Check.Login);
  FChecks.erase(found);
  // Only the tries still attached were counted, so this frees exactly their places before
  // AdmitParked refills.
  FQueued -= tries.size();
  for (TTryId tryId : tries)
    FPlaces.erase(tryId);
  AdmitParked();
  return tries;
}
