#include "collab/SignInQueue.h"

#include <algorithm>

TNDSignInQueue::TNDSignInQueue(int slotCount, std::size_t maxQueuedTries)
    : FSlots(std::max(1, slotCount)), FMaxQueued(std::max<std::size_t>(1, maxQueuedTries))
{
}

void TNDSignInQueue::SetSlots(int slotCount) { FSlots = std::max(1, slotCount); }

bool TNDSignInQueue::IsParked(TTryId id) const
{
  const auto found = FPlaces.find(id);
  return found != FPlaces.end() && found->second.Place == TPlace::Parked;
}

TNDSignInQueue::TAdded TNDSignInQueue::Add(const TTry& attempt)
{
  if (Contains(attempt.Id)) return TAdded::AlreadyThere;
  // Waiting unanswered, not refused: a refusal would count against the login.
  if (FQueued >= FMaxQueued) {
    FParked.Push(attempt.Address, attempt);
    FPlaces[attempt.Id] = {TPlace::Parked, 0, {}};
    return TAdded::Parked;
  }
  const auto login = FLogins.find(attempt.Login);
  const bool joins = login != FLogins.end() && login->second.Current
                     && FChecks.at(*login->second.Current).Check.Digest == attempt.Digest;
  Admit(attempt);
  return joins ? TAdded::Joined : TAdded::Queued;
}

void TNDSignInQueue::Admit(const TTry& attempt)
{
  ++FQueued;
  TLoginState& login = FLogins[attempt.Login];
  if (login.Current) {
    TCheckState& check = FChecks.at(*login.Current);
    if (check.Check.Digest == attempt.Digest) {
      check.Tries.push_back(attempt.Id);
      FPlaces[attempt.Id] = {TPlace::Check, check.Check.Id, {}};
    } else {
      login.Waiting.Push(attempt.Address, attempt);
      FPlaces[attempt.Id] = {TPlace::Login, 0, attempt.Login};
    }
    return;
  }
  const TCheckId id = ++FNextCheck;
  FChecks[id] = {{id, attempt.Login, attempt.Digest, attempt.Address}, {attempt.Id}, false};
  FPlaces[attempt.Id] = {TPlace::Check, id, {}};
  login.Current = id;
  login.CurrentAddress = attempt.Address;
  FWaiting.Push(attempt.Address, id);
}

void TNDSignInQueue::NextForLogin(const QByteArray& loginKey)
{
  const auto found = FLogins.find(loginKey);
  if (found == FLogins.end()) return;
  TLoginState& login = found->second;
  login.Waiting.MoveToBack(login.CurrentAddress);
  const std::optional<TTry> next = login.Waiting.Pop();
  if (!next) {
    if (!login.Current) FLogins.erase(found);
    return;
  }
  const TCheckId id = ++FNextCheck;
  TCheckState& check = FChecks[id];
  check.Check = {id, next->Login, next->Digest, next->Address};
  check.Tries.push_back(next->Id);
  // Every other try with the same password takes this check's result.
  login.Waiting.RemoveIf([&](const TTry& other) {
    if (other.Digest != next->Digest) return false;
    check.Tries.push_back(other.Id);
    return true;
  });
  for (TTryId tryId : check.Tries)
    FPlaces[tryId] = {TPlace::Check, id, {}};
  login.Current = id;
  login.CurrentAddress = next->Address;
  FWaiting.Push(next->Address, id);
}

void TNDSignInQueue::AdmitParked()
{
  while (FQueued < FMaxQueued) {
    const std::optional<TTry> next = FParked.Pop();
    if (!next) return;
    FPlaces.erase(next->Id);
    Admit(*next);
  }
}

void TNDSignInQueue::Withdraw(TTryId id)
{
  const auto found = FPlaces.find(id);
  if (found == FPlaces.end()) return;
  const TWhere where = found->second;
  FPlaces.erase(found);
  switch (where.Place) {
    case TPlace::Parked: FParked.RemoveIf([id](const TTry& attempt) { return attempt.Id == id; }); return;
    case TPlace::Login:
      FLogins.at(where.Login).Waiting.RemoveIf([id](const TTry& attempt) { return attempt.Id == id; });
      --FQueued;
      break;
    case TPlace::Check: {
      TCheckState& check = FChecks.at(where.Check);
      std::erase(check.Tries, id);
      --FQueued;
      // A started check runs on: what it finds (a re-derived entry) is kept even with nobody left.
      if (check.Tries.empty() && !check.Started) {
        const QByteArray login = check.Check.Login;
        FWaiting.RemoveIf([&](TCheckId waiting) { return waiting == where.Check; });
        FChecks.erase(where.Check);
        FLogins.at(login).Current.reset();
        NextForLogin(login);
      }
      break;
    }
  }
  AdmitParked();
}

std::vector<TNDSignInQueue::TCheck> TNDSignInQueue::TakeStartable()
{
  std::vector<TCheck> checks;
  while (FRunning < FSlots) {
    const std::optional<TCheckId> id = FWaiting.Pop();
    if (!id) break;
    TCheckState& check = FChecks.at(*id);
    check.Started = true;
    ++FRunning;
    checks.push_back(check.Check);
  }
  return checks;
}

std::vector<TNDSignInQueue::TTryId> TNDSignInQueue::Finish(TCheckId id)
{
  const auto found = FChecks.find(id);
  if (found == FChecks.end() || !found->second.Started) return {};
  std::vector<TTryId> tries = std::move(found->second.Tries);
  const QByteArray login = found->second.Check.Login;
  FChecks.erase(found);
  --FRunning;
  FQueued -= tries.size();
  for (TTryId tryId : tries)
    FPlaces.erase(tryId);
  FLogins.at(login).Current.reset();
  NextForLogin(login);
  AdmitParked();
  return tries;
}
