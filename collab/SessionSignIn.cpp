// The teacher's side of a student's sign-in: the sign-in waits its turn in the queue, its password
// is checked on a worker thread, and the result goes to every connection that waits for it.
#include "collab/Database.h"
#include "collab/DatabaseMessage.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The first candidate whose entry accepts the digest; runs on a worker thread and touches nothing
// but its arguments.
TNDSession::TLoginResult CheckCandidates(const std::vector<TNDDatabase::TLoginCandidate>& candidates,
                                         const QString& digest, std::int32_t iterations)
{
  TNDSession::TLoginResult result;
  // Only checks of entries at the current strength are timed: the wait of an unknown login follows
  // them, and an entry of another strength, or its re-derivation, would make that wait differ from
  // a wrong password's and show which logins are in the test.
  std::int64_t timedMs = 0;
  int timed = 0;
  for (const TNDDatabase::TLoginCandidate& candidate : candidates) {
    const TNDPasswordEntryInfo info = PasswordEntryInfo(candidate.Entry);
    const bool current = info.Form == TNDPasswordEntryForm::Pbkdf2 && info.Iterations == iterations;
    QElapsedTimer clock;
    clock.start();
    const TNDPasswordCheck check = CheckPasswordEntry(candidate.Entry, digest, iterations);
    if (current) {
      timedMs += clock.elapsed();
      ++timed;
    }
    if (!check.Accepted) continue;
    result.UserId = candidate.UserId;
    if (check.WantsUpgrade) {
      try {
        result.UpgradedEntry = MakePasswordEntry(digest, iterations);
        result.CheckedEntry = candidate.Entry;
      } catch (const std::exception&) {
        // The old entry keeps working; it is upgraded at a later login.
      }
    }
    break;
  }
  ReleasePasswordThreadState();
  if (timed > 0) result.CheckMs = timedMs / timed;
  return result;
}

}  // namespace

void TNDSession::BeginStudentLogin(TNDProtocolConnection* connection, const TNDLoginMessage& message)
{
  TPeer* peer = Peer(connection);
  // One sign-in at a time per connection: a peer repeating its login cannot queue up work.
  if (peer == nullptr || peer->Checking || peer->Answering) return;
  // Also while End Test waits: a student let in then finds no time left and is sent the end.
  peer->Checking = true;
  peer->LoginInTest = FTestLogins.count(QString::fromUtf8(message.Login)) != 0;
  FSignInTries[peer->Order] = connection;
  FSignInQueue.SetSlots(SignInSlots > 0 ? SignInSlots : FPasswordPool.maxThreadCount());
  FSignInQueue.Add({peer->Order, peer->Address, message.Login, message.Digest});
  ServeSignIns();
  // A sign-in parked beyond the queue's bound still counts among the strangers.
  CloseStrangersOverCap();
}

void TNDSession::HoldSignIns(bool hold)
{
  FSignInsHeld = hold;
  if (hold) return;
  if (SignInSlots > 0) FSignInQueue.SetSlots(SignInSlots);
  ServeSignIns();
}

void TNDSession::ServeSignIns()
{
  // A session logged out (or going) starts no check; those that run finish.
  if (FSignInsHeld || Mode != smTeacher) return;
  for (const TNDSignInQueue::TCheck& check : FSignInQueue.TakeStartable())
    StartSignInCheck(check);
}

void TNDSession::StartSignInCheck(const TNDSignInQueue::TCheck& check)
{
  std::vector<TNDDatabase::TLoginCandidate> candidates = Db().LoginCandidates(QString::fromUtf8(check.Login));
  // Whoever else the password fits, a user without a record is refused all the same.
  std::erase_if(candidates, [this](const auto& candidate) { return Summary.Find(candidate.UserId) == Summary.end(); });
  if (candidates.empty()) {
    // Nothing to check: the turn lasts as long as a check would, so neither the queue nor the
    // answer shows which logins are in the test, and no core is spent on it.
    const int waitMs = FThrottle.CheckTimeMs();
    emit SignInTurnTaken(check.Login, check.Address, false, waitMs);
    QTimer::singleShot(waitMs, this, [this, check] { FinishSignInCheck(check, TLoginResult{}); });
    return;
  }
  emit SignInTurnTaken(check.Login, check.Address, true, -1);
  auto* watcher = new QFutureWatcher<TLoginResult>(this);
  connect(watcher, &QFutureWatcher<TLoginResult>::finished, this, [this, watcher, check] {
    const TLoginResult result = watcher->result();
    watcher->deleteLater();
    FThrottle.NoteCheckTime(result.CheckMs);
    FinishSignInCheck(check, result);
  });
  watcher->setFuture(
      QtConcurrent::run(&FPasswordPool, CheckCandidates, std::move(candidates), check.Digest, Db().PasswordIterations));
}

void TNDSession::FinishSignInCheck(const TNDSignInQueue::TCheck& check, const TLoginResult& result)
{
  // Kept even when nobody waits any more: the student who gave up signs in quickly next time.
  if (!result.UpgradedEntry.isEmpty()) KeepUpgradedEntry(result);
  for (const TNDSignInQueue::TTryId id : FSignInQueue.Finish(check.Id)) {
    // Accepting one connection may close another that waits here (one session per student).
    const auto found = FSignInTries.find(id);
    if (found == FSignInTries.end()) continue;
    const QPointer<TNDProtocolConnection> connection = found->second;
    FSignInTries.erase(found);
    TPeer* peer = connection ? Peer(connection) : nullptr;
    if (peer == nullptr) continue;
    peer->Checking = false;
    // After End Test's cap nothing is accepted, even on a connection still read.
    if (!connection->IsOpen() || Mode != smTeacher || !Running || FStopCapPassed) continue;
    FinishStudentLogin(connection, check.Login, result);
  }
  ServeSignIns();
}

void TNDSession::KeepUpgradedEntry(const TLoginResult& result)
{
  TNDDatabaseNode* user = Db().Node(result.UserId);
  // A password changed while the check ran stays changed.
  if (user == nullptr || Db().UserProperty(*user, "password").AsBytes() != result.CheckedEntry) return;
  Db().StorePasswordEntry(*user, result.UpgradedEntry);
  if (Running || FStopping) {
    FDatabaseChanged = true;
    return;
  }
  try {
    Db().Save();
  } catch (const std::exception& e) {
    ReportError(DatabaseErrorMessage(e, Application.Text), true);
  }
}
