// The teacher's guard over the connections of a hosted test that have not signed in yet: how many
// there may be, how long they may stay silent, and how refused sign-ins are answered.
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "collab/Session.h"

#include <QFutureWatcher>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

int TNDSession::StrangerCount() const
{
  return static_cast<int>(std::count_if(FPeers.begin(), FPeers.end(), [](const auto& entry) {
    const TPeer& peer = entry.second;
    return peer.Connection && !peer.SignedIn && !peer.Checking;
  }));
}

TNDSession::TPeer* TNDSession::Peer(const TNDProtocolConnection* connection)
{
  const auto found = FPeers.find(connection);
  return found != FPeers.end() && found->second.Connection ? &found->second : nullptr;
}

void TNDSession::AddPeer(TNDProtocolConnection* connection)
{
  TPeer& peer = FPeers[connection];
  peer.Connection = connection;
  peer.Order = ++FPeerOrder;
  peer.Since.start();
  // Nothing but a sign-in is read from a stranger: a hand-in's header closes the connection
  // before any of its body is kept.
  connection->SetHandInsAllowed(false);
  if (!FSignInSweep.isActive()) {
    connect(&FSignInSweep, &QTimer::timeout, this, &TNDSession::CloseSilentStrangers, Qt::UniqueConnection);
    FSignInSweep.start(std::clamp(SignInTimeoutMs / 4, 10, 1000));
  }
  CloseStrangersOverCap();
}

void TNDSession::ForgetPeers()
{
  FPeers.clear();
  FSignInSweep.stop();
}

void TNDSession::CloseStrangersOverCap()
{
  // Closing the oldest keeps room for a student who has just connected and is about to sign in;
  // once his sign-in is being checked he no longer counts.
  while (StrangerCount() > StrangerCap) {
    const TPeer* oldest = nullptr;
    for (const auto& [key, peer] : FPeers)
      if (peer.Connection && !peer.SignedIn && !peer.Checking && (oldest == nullptr || peer.Order < oldest->Order))
        oldest = &peer;
    TNDProtocolConnection* connection = oldest->Connection;
    FPeers.erase(connection);
    Drop(connection);
  }
}

void TNDSession::CloseSilentStrangers()
{
  if (FPeers.empty()) {
    FSignInSweep.stop();
    return;
  }
  std::vector<QPointer<TNDProtocolConnection>> expired;
  for (auto it = FPeers.begin(); it != FPeers.end();) {
    const TPeer& peer = it->second;
    if (!peer.Connection) {
      it = FPeers.erase(it);
      continue;
    }
    // One whose password is being checked waits for the answer; a refusal brings it back here.
    if (!peer.SignedIn && !peer.Checking && peer.Since.elapsed() >= SignInTimeoutMs) expired.push_back(peer.Connection);
    ++it;
  }
  for (const QPointer<TNDProtocolConnection>& connection : expired) {
    FPeers.erase(connection.data());
    if (connection) Drop(connection);
  }
}

void TNDSession::RefuseLogin(TNDProtocolConnection* connection, const QByteArray& login, int waitMs)
{
  TPeer* peer = Peer(connection);
  if (peer == nullptr) return;
  // A login that failed before waits longer, whoever tries it; the right password is never kept
  // waiting, so nobody can keep a classmate from signing in.
  const int wait = waitMs + FThrottle.RefusalDelayMs(login);
  FThrottle.NoteFailure(login);
  peer->Answering = true;
  QPointer<TNDProtocolConnection> guarded(connection);
  QTimer::singleShot(wait, this, [this, guarded] {
    TPeer* peer = guarded ? Peer(guarded) : nullptr;
    if (peer == nullptr) return;
    peer->Answering = false;
    if (!guarded->IsOpen() || Mode != smTeacher) return;
    SendCommand(scReject, guarded);
    // The refusal is flushed before the close.
    if (++peer->Failures >= FailuresPerConnection) guarded->Socket()->disconnectFromHost();
  });
  CloseStrangersOverCap();
}

void TNDSession::TimePasswordCheck()
{
  auto* watcher = new QFutureWatcher<qint64>(this);
  connect(watcher, &QFutureWatcher<qint64>::finished, this, [this, watcher] {
    if (const qint64 ms = watcher->result(); ms >= 0) FThrottle.NoteCheckTime(ms);
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run([iterations = Db().PasswordIterations]() -> qint64 {
    qint64 ms = -1;
    try {
      const QString digest = PasswordHash(QStringLiteral("timing"));
      const QByteArray entry = MakePasswordEntry(digest, iterations);
      QElapsedTimer clock;
      clock.start();
      CheckPasswordEntry(entry, digest, iterations);
      ms = clock.elapsed();
    } catch (const std::exception&) {
      // Untimed: the estimate stays as it is.
    }
    ReleasePasswordThreadState();
    return ms;
  }));
}
