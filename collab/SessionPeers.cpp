// The teacher's guard over the connections of a hosted test that have not signed in yet: how many
// there may be, how long they may stay silent, and how refused sign-ins are answered.
#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"
#include "collab/Session.h"
#include "platform/OpenFileLimit.h"

#include <QFutureWatcher>
#include <QTcpSocket>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <map>
#include <vector>

bool TNDSession::IsStranger(const TPeer& peer) const
{
  return peer.Connection && !peer.SignedIn && (!peer.Checking || FSignInQueue.IsParked(peer.Order));
}

int TNDSession::StrangerCount() const
{
  return static_cast<int>(
      std::count_if(FPeers.begin(), FPeers.end(), [this](const auto& entry) { return IsStranger(entry.second); }));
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
  // Mapped IPv4 addresses count as the IPv4 address they carry.
  const QHostAddress address = connection->Socket()->peerAddress();
  bool ipv4 = false;
  const quint32 v4 = address.toIPv4Address(&ipv4);
  peer.Address = ipv4 ? QHostAddress(v4).toString() : address.toString();
  // Nothing but a sign-in is read from a stranger: a hand-in's header closes the connection
  // before any of its body is kept.
  connection->SetHandInsAllowed(false);
  connect(
      connection->Socket(), &QTcpSocket::readyRead, this,
      [this, connection] {
        if (TPeer* peer = Peer(connection)) peer->Heard = true;
      },
      Qt::SingleShotConnection);
  if (!FSignInSweep.isActive()) {
    connect(&FSignInSweep, &QTimer::timeout, this, &TNDSession::CloseSilentStrangers, Qt::UniqueConnection);
    FSignInSweep.start(std::clamp(SignInTimeoutMs / 4, 10, 1000));
  }
  CloseStrangersOverCap();
}

void TNDSession::ForgetPeer(const TNDProtocolConnection* connection)
{
  const auto found = FPeers.find(connection);
  if (found == FPeers.end()) return;
  const bool queued = found->second.Checking;
  const std::uint64_t order = found->second.Order;
  FPeers.erase(found);
  if (!queued) return;
  // No check starts for a connection that has gone; one that has started runs on.
  FSignInQueue.Withdraw(order);
  FSignInTries.erase(order);
  ServeSignIns();
}

void TNDSession::ForgetPeers()
{
  for (const auto& [key, peer] : FPeers)
    if (peer.Checking) FSignInQueue.Withdraw(peer.Order);
  FSignInTries.clear();
  FPeers.clear();
  FSignInSweep.stop();
}

void TNDSession::CloseStrangersOverCap()
{
  // Closing the oldest keeps room for a student who has just connected and is about to sign in;
  // once his sign-in is queued for its check he no longer counts. The oldest is taken from the
  // address that holds the most, so one address flooding the teacher only pushes out its own.
  // Counting is needed only when there could be too many.
  while (FPeers.size() > static_cast<std::size_t>(FStrangerCap) && StrangerCount() > FStrangerCap) {
    struct TAddressStrangers {
      int Count = 0;
      const TPeer* Oldest = nullptr;
    };
    std::map<QString, TAddressStrangers> byAddress;
    for (const auto& [key, peer] : FPeers) {
      if (!IsStranger(peer)) continue;
      TAddressStrangers& strangers = byAddress[peer.Address];
      ++strangers.Count;
      if (strangers.Oldest == nullptr || peer.Order < strangers.Oldest->Order) strangers.Oldest = &peer;
    }
    const TPeer* victim = nullptr;
    int most = 0;
    for (const auto& [address, strangers] : byAddress)
      if (strangers.Count > most || (strangers.Count == most && strangers.Oldest->Order < victim->Order)) {
        most = strangers.Count;
        victim = strangers.Oldest;
      }
    TNDProtocolConnection* connection = victim->Connection;
    ForgetPeer(connection);
    Drop(connection);
  }
}

void TNDSession::GuardOpenFiles()
{
  // Each connection holds an open file. Under the limit in force the students of the test and the
  // program's own files come first; strangers and queued sign-ins share what is left, a third for
  // the strangers. Under a limit too small even for that, the server closes strangers when it
  // runs out.
  const std::int64_t room = OpenFileLimit() - static_cast<std::int64_t>(Summary.Count()) - OwnFilesReserve;
  FStrangerCap = static_cast<int>(std::clamp<std::int64_t>(room / 3, LeastCap, StrangerCap));
  FSignInQueue.SetMaxQueuedTries(static_cast<std::size_t>(std::clamp<std::int64_t>(
      room - FStrangerCap, LeastCap, static_cast<std::int64_t>(TNDSignInQueue::DefaultMaxQueuedTries))));
  FTestLogins.clear();
  for (const auto& entry : Summary)
    if (const TNDDatabaseNode* user = Db().Node(entry.Key))
      FTestLogins.insert(Db().UserProperty(*user, "login").AsText());
  if (Tcp.Server) Tcp.Server->ConnectionToClose = [this] { return ConnectionToClose(); };
}

TNDProtocolConnection* TNDSession::ConnectionToClose()
{
  // Who gives up his file, in this order: a connection that has sent nothing; one that will be
  // refused whatever happens (a sign-in for a login not in the test, a refusal being waited out,
  // bytes that are no sign-in); the oldest waiting sign-in. In each, the oldest of the address
  // that holds the most, so a flood pushes out its own first. Never a signed-in student, nor a
  // sign-in whose check has started.
  enum TRank { rkSilent, rkRefused, rkWaiting, rkKept };
  const auto rank = [this](const TPeer& peer) {
    if (!peer.Connection || !peer.Connection->IsOpen() || peer.SignedIn) return rkKept;
    if (!peer.Heard && peer.Connection->ReservedBytes() == 0) return rkSilent;
    if (!peer.Checking || !peer.LoginInTest) return rkRefused;
    return FSignInQueue.IsWaiting(peer.Order) ? rkWaiting : rkKept;
  };
  struct TAddressPeers {
    int Count = 0;
    const TPeer* Oldest = nullptr;
  };
  std::map<QString, TAddressPeers> byAddress[rkKept];
  for (const auto& [key, peer] : FPeers) {
    const TRank r = rank(peer);
    if (r == rkKept) continue;
    TAddressPeers& peers = byAddress[r][peer.Address];
    ++peers.Count;
    if (peers.Oldest == nullptr || peer.Order < peers.Oldest->Order) peers.Oldest = &peer;
  }
  for (const auto& addresses : byAddress) {
    const TPeer* victim = nullptr;
    int most = 0;
    for (const auto& [address, peers] : addresses)
      if (peers.Count > most || (peers.Count == most && peers.Oldest->Order < victim->Order)) {
        most = peers.Count;
        victim = peers.Oldest;
      }
    if (victim != nullptr) return victim->Connection;
  }
  return nullptr;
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
      if (peer.Checking) {
        FSignInQueue.Withdraw(peer.Order);
        FSignInTries.erase(peer.Order);
      }
      it = FPeers.erase(it);
      continue;
    }
    // One whose sign-in is queued waits for the answer; a refusal brings it back here.
    if (IsStranger(peer) && peer.Since.elapsed() >= SignInTimeoutMs) expired.push_back(peer.Connection);
    ++it;
  }
  for (const QPointer<TNDProtocolConnection>& connection : expired) {
    ForgetPeer(connection.data());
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
  watcher->setFuture(QtConcurrent::run(&FPasswordPool, [iterations = Db().PasswordIterations]() -> qint64 {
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
