#include "collab/Database.h"
#include "collab/DatabaseMessage.h"
#include "collab/DayCountDateTime.h"
#include "collab/PasswordEntry.h"
#include "collab/ProtocolCodec.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"
#include "collab/Session.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// TEXT cut to at most MAXBYTES bytes of UTF-8 without splitting a character.
QString CutToBytes(const QString& text, qsizetype maxBytes)
{
  if (text.toUtf8().size() <= maxBytes) return text;
  QString cut;
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const qsizetype size = text.mid(i, length).toUtf8().size();
    if (bytes + size > maxBytes) break;
    cut += text.mid(i, length);
    bytes += size;
    i += length;
  }
  return cut;
}

void RunHook(const std::function<void(bool)>& hook, bool value)
{
  if (hook) hook(value);
}

void RunHook(const std::function<void()>& hook)
{
  if (hook) hook();
}

// An XML comment the project reader skips: the moment of the start and a random number, so two
// starts of one test never hand over the same bytes, even within one second or across restarts.
std::string StartMarkComment()
{
  const QString when = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  const quint64 nonce = QRandomGenerator::system()->generate64();
  return QStringLiteral("<!-- test started %1 %2 -->\n").arg(when).arg(nonce, 16, 16, QLatin1Char('0')).toStdString();
}

}  // namespace

void TNDSession::StartTest(const TNDSessionTestSetup& setup)
{
  Running = false;
  RunHook(TestManager.SetTestTimer, false);
  Setup = setup;
  // Every student's end starts afresh with his first acceptance in this test.
  FStudentEnds.Clear();
  FSignedInOrder.clear();
  // Files beside the answers are counted afresh in the new start's folder.
  FBesideFiles.clear();
  FBesideLogged.clear();
  FStartMark = StartMarkComment();
  BuildSummary();
  BlockedActions.Clear();
  for (std::int32_t index : Setup.BlockedActions)
    BlockedActions.Add(index);

  // Every starting project must fit one acceptance message, or that student could never start.
  QString problem;
  if (static_cast<qsizetype>(Setup.Name.size()) > ProtocolLimits::NameBytes)
    problem = Text(2221).arg(ProtocolLimits::NameBytes);
  for (const auto& entry : Summary)
    if (static_cast<qsizetype>(entry.Value.Info.Project.size()) > ProtocolLimits::ProjectBytes)
      problem = Text(2222).arg(entry.Key).arg(ProtocolLimits::ProjectBytes / (1024 * 1024));
  if (problem.isEmpty()) {
    // A new server for every test: the students of an earlier one are flushed and closed first.
    Tcp.Server.reset();
    ForgetPeers();
    Tcp.Server = std::make_unique<TNDProtocolServer>();
    connect(Tcp.Server.get(), &TNDProtocolServer::NewConnection, this, &TNDSession::TcpAccept);
    connect(Tcp.Server.get(), &TNDProtocolServer::ConnectionClosed, this, &TNDSession::TcpClosed);
    GuardOpenFiles();
    Running = Tcp.Server->Listen(problem, Setup.Port, ListenAddress);
    if (!Running) problem = Text(2224).arg(Setup.Port).arg(problem);
    if (Running) {
      FHandInFolder = MakeHandInFolder();
      TimePasswordCheck();
    }
  }
  if (!Running) ReportError(problem, true);
  RunHook(TestManager.UpdateLogged);
  RunHook(TestManager.SetTestTimer, true);
}

void TNDSession::StopTest()
{
  // The wait below runs the event loop, where a second click could start another stop.
  if (FStopping) return;
  FStopping = true;
  RunHook(TestManager.SetTestTimer, false);
  // The signed-in students: a collect, then the end. One still signing in is not sent them: his
  // acceptance comes with no time left and the end after it. One whose forced end is awaited was
  // sent the end already, and nothing more goes to one that a newer sign-in of his cut.
  for (TNDProtocolConnection* connection : Tcp.Connections()) {
    TPeer* peer = Peer(connection);
    if (peer == nullptr || !peer->SignedIn || BeingRead(*peer)) continue;
    SendCommand(scCollect, connection);
    peer->EndAwaited = true;
    SendCommand(scEndTest, connection);
  }
  // Each student hands in and closes; their projects arrive while this waits, and so do students
  // who sign in meanwhile.
  const bool allClosed = WaitUntil(
      [this] {
        // An older connection of a student that is still read counts as well as his newer one, and
        // a sign-in being checked as the student it may be.
        for (TNDProtocolConnection* connection : Tcp.Connections()) {
          if (!connection->IsOpen()) continue;
          if (StudentOn(connection) != 0) return false;
          if (const TPeer* peer = Peer(connection); peer != nullptr && peer->Checking) return false;
        }
        for (const auto& entry : Summary)
          if (entry.Value.Socket && entry.Value.Socket->IsOpen()) return false;
        return FHandInWrites.empty();
      },
      StopWaitMs);
  if (!allClosed) CloseAtTheCap();
  Running = false;
  if (Tcp.Server) Tcp.Server->CloseAll();
  // Nothing is read any more. The hand-ins that came whole are written out, and named, before the
  // end is told: a write still running, and the newest one queued behind it.
  if (!WaitUntil([this] { return FHandInWrites.empty(); }, HandInWriteWaitMs)) LogWritesPastTheEnd();
  FStopCapPassed = false;
  ForgetPeers();
  if (FDatabaseChanged) {
    FDatabaseChanged = false;
    try {
      Db().Save();
    } catch (const std::exception& e) {
      ReportError(DatabaseErrorMessage(e, Application.Text), true);
    }
  }
  RunHook(TestManager.UpdateLogged);
  FStopping = false;
}

void TNDSession::CloseAtTheCap()
{
  FStopCapPassed = true;
  if (Tcp.Server) Tcp.Server->StopListening();
  // A sign-in still being checked is closed unanswered, like every connection whose time is up.
  // Collected first: a close may forget its peer at once.
  std::vector<QPointer<TNDProtocolConnection>> timeUp;
  for (TNDProtocolConnection* connection : Tcp.Connections()) {
    const TPeer* peer = Peer(connection);
    if (peer == nullptr || !peer->HandInUntil || peer->HandInUntil->hasExpired()) timeUp.push_back(connection);
  }
  for (const QPointer<TNDProtocolConnection>& connection : timeUp)
    if (connection) CloseAtItsBound(connection);
  ReadLateSignInsToTheirEnd();
}

void TNDSession::ReadLateSignInsToTheirEnd()
{
  for (;;) {
    std::optional<QDeadlineTimer> next;
    // Closed after the walk: a close may forget its peer at once.
    std::vector<QPointer<TNDProtocolConnection>> timeUp;
    for (const auto& [key, peer] : FPeers) {
      if (!peer.Connection || !peer.Connection->IsOpen() || !peer.HandInUntil) continue;
      if (peer.HandInUntil->hasExpired())
        timeUp.push_back(peer.Connection);
      else if (!next || *peer.HandInUntil < *next)
        next = peer.HandInUntil;
    }
    for (const QPointer<TNDProtocolConnection>& connection : timeUp)
      if (connection) CloseAtItsBound(connection);
    if (!next) return;
    // Ends as each closes, or when the first time is up (as precisely as the cap).
    WaitUntil(
        [this] {
          for (const auto& [key, peer] : FPeers)
            if (peer.Connection && peer.Connection->IsOpen() && peer.HandInUntil) return false;
          return true;
        },
        static_cast<int>(std::max<qint64>(0, next->remainingTime())));
  }
}

void TNDSession::CloseAtItsBound(TNDProtocolConnection* connection)
{
  // What came of a frame by now is all there is of it. The student may have been told that his
  // work went out: the log is the teacher's only trace of it.
  if (connection->ReceivingFrame())
    if (const std::uint32_t id = StudentOn(connection)) {
      const TNDDatabaseNode* user = Db().Node(id);
      const QString login = user != nullptr ? Db().UserProperty(*user, "login").AsText() : QString();
      ReportPeerEvent(connection, Text(2322).arg(login).arg(id));
    }
  connection->Socket()->disconnectFromHost();
}

void TNDSession::RequestSubmissions()
{
  // A connection that was sent the end of the test hands in of itself, and one a newer sign-in cut
  // is sent nothing more.
  for (TNDProtocolConnection* connection : Tcp.Connections())
    if (const TPeer* peer = Peer(connection); peer == nullptr || !BeingRead(*peer)) SendCommand(scCollect, connection);
}

void TNDSession::AddTime(std::int64_t seconds)
{
  // A student whose test was ended for good gets none, even while his hand-in is awaited, and
  // nothing goes to a connection that a newer sign-in of his cut.
  for (TNDProtocolConnection* connection : Tcp.Connections())
    if (const TPeer* peer = Peer(connection);
        (peer == nullptr || !peer->ReadOn) && !FStudentEnds.EndedForGood(StudentOn(connection)))
      SendMessage(connection, TNDAddTimeMessage{seconds});
  // Also for a student whose connection is down just now: his end moves all the same, and the
  // acceptance of his next sign-in carries it.
  FStudentEnds.AddTime(seconds);
  std::vector<std::uint32_t> started;
  for (const auto& entry : Summary)
    if (FStudentEnds.Known(entry.Key) && !FStudentEnds.EndedForGood(entry.Key)) started.push_back(entry.Key);
  for (std::uint32_t id : started) {
    TNDSessionTestStudent student;
    Summary.TryGetValue(id, student);
    student.Info.AddTime(seconds);
    Summary.SetItem(id, student);
  }
}

bool TNDSession::ForceEnd(std::uint32_t userId)
{
  TNDSessionTestStudent student;
  if (Mode != smTeacher || !Running || !Summary.TryGetValue(userId, student)) return false;
  // Ended for good already: his end stays where it was, and there is nothing new to log.
  if (FStudentEnds.EndedForGood(userId)) return false;
  FStudentEnds.EndNow(userId, Clock.MonotonicMs());
  const QPointer<TNDProtocolConnection> connection = student.Socket;
  const bool connected = connection && connection->IsOpen();

  TNDPeerEvent event;
  event.Time = Clock.Now();
  if (connected) event.Address = connection->PeerText();
  if (const TNDDatabaseNode* user = Db().Node(userId)) event.Login = Db().UserProperty(*user, "login").AsText();
  event.Text = Text(2270).arg(event.Login).arg(userId);
  emit PeerEventLogged(event);
  // His line now says that his test has ended.
  RunHook(TestManager.UpdateLogged);
  if (!connected) return true;

  // The end of the test, not a collect: his copy hands in and ends as at the end of the test.
  if (TPeer* peer = Peer(connection)) peer->EndAwaited = true;
  SendCommand(scEndTest, connection);
  // A hand-in already on its way when the end went out arrives first, so none is taken for his
  // answer: every one is written, the newest last, until his copy closes the connection right
  // after its final hand-in. Once ForceEndWaitMs has passed with no frame half-read, this side
  // tells his copy that nothing more comes (its sending side is shut) and reads on: whatever his
  // system took before it saw that still arrives, up to his close or at the latest StopWaitMs
  // (as long as the end of the whole test waits). A close from here with bytes unread would have
  // them answered with a reset.
  QElapsedTimer waited;
  waited.start();
  bool finishedSending = false;
  WaitUntil(
      [&] {
        if (!connection || !connection->IsOpen()) return !HandInsBeingWritten(userId);
        if (!finishedSending && waited.elapsed() >= ForceEndWaitMs && !connection->ReceivingFrame())
          finishedSending = connection->FinishSending();
        return false;
      },
      std::max(ForceEndWaitMs, StopWaitMs));
  if (connection && connection->IsOpen()) {
    // What came of a frame by now is all there is of it.
    if (connection->ReceivingFrame()) ReportPeerEvent(connection, Text(2322).arg(event.Login).arg(userId));
    connection->CloseGracefully();
  }
  return true;
}

const TNDProtocolConnection* TNDSession::OpenConnectionOf(std::uint32_t userId) const
{
  TNDSessionTestStudent student;
  if (Summary.TryGetValue(userId, student) && student.Socket && student.Socket->IsOpen()) return student.Socket;
  // His newest connection has closed while an older one is still read.
  const TPeer* newest = nullptr;
  for (const auto& [key, peer] : FPeers)
    if (peer.Connection && peer.Connection->IsOpen() && peer.Student == userId
        && (newest == nullptr || peer.Order > newest->Order))
      newest = &peer;
  return newest != nullptr ? newest->Connection.data() : nullptr;
}

std::uint32_t TNDSession::StudentIdBySocket(const TNDProtocolConnection* connection) const
{
  if (connection == nullptr) return 0;
  for (const auto& entry : Summary)
    if (entry.Value.Socket == connection) return entry.Value.Info.UserId;
  return 0;
}

void TNDSession::TcpAccept(TNDProtocolConnection* connection)
{
  connect(connection, &TNDProtocolConnection::MessageReceived, this,
          [this, connection](const TNDProtocolMessage& message) { TcpReceive(connection, message); });
  // A peer's broken frame or failed socket is logged for the teacher, never put up as a dialog.
  connect(connection, &TNDProtocolConnection::ErrorOccurred, this,
          [this, connection](const QString& error, bool violation) {
            ReportPeerEvent(connection, Text(violation ? 2214 : 2215), error);
          });
  if (!Running) {
    Drop(connection);
    return;
  }
  AddPeer(connection);
  RunHook(TestManager.UpdateLogged);
}

void TNDSession::TcpClosed(TNDProtocolConnection* connection)
{
  // An older connection that was read to its end closes for its student too; his newer one, if
  // any, stays his.
  const std::uint32_t speaker = StudentOn(connection);
  ForgetPeer(connection);
  const std::uint32_t holder = StudentIdBySocket(connection);
  if (holder != 0) {
    TNDSessionTestStudent student;
    Summary.TryGetValue(holder, student);
    student.SetSocket(nullptr);
    Summary.SetItem(holder, student);
  }
  emit StudentClosed(speaker != 0 ? speaker : holder);
  if (Running) RunHook(TestManager.UpdateLogged);
}

void TNDSession::HandleTeacherMessage(TNDProtocolConnection* connection, const TNDProtocolMessage& message)
{
  if (const auto* login = std::get_if<TNDLoginMessage>(&message))
    BeginStudentLogin(connection, *login);
  else if (const auto* solution = std::get_if<TNDSolutionMessage>(&message))
    ReceiveHandIn(connection, *solution);
}

void TNDSession::ReadOnUntilClosed(TNDProtocolConnection* connection)
{
  TPeer* peer = Peer(connection);
  if (peer == nullptr || peer->ReadOn) return;
  peer->ReadOn = true;
  // His copy learns that nothing more comes once what is queued for it has been written; it hands
  // in what it has and closes, and every hand-in whose bytes arrive is taken.
  const QPointer<TNDProtocolConnection> guarded(connection);
  if (!connection->FinishSending())
    connect(
        connection, &TNDProtocolConnection::AllWritten, connection,
        [guarded] {
          if (guarded) guarded->FinishSending();
        },
        Qt::SingleShotConnection);
  // At most as long as the end of a test waits; what came of a frame by then is all there is of it.
  // As precisely as the waits of End Test and Force End: a coarse timer may fire 5 % late.
  QTimer::singleShot(StopWaitMs, Qt::PreciseTimer, connection, [this, guarded] {
    if (guarded && guarded->IsOpen()) CloseAtItsBound(guarded);
  });
}

void TNDSession::FinishStudentLogin(TNDProtocolConnection* connection, const QByteArray& login,
                                    const TLoginResult& result)
{
  TNDDatabaseNode* user = result.UserId != 0 ? Db().Node(result.UserId) : nullptr;
  TNDSessionTestStudent student;
  if (user == nullptr || !Summary.TryGetValue(result.UserId, student)) {
    RefuseLogin(connection, login, 0);
    return;
  }
  FThrottle.NoteSuccess(login);
  const QString receivedLogin = QString::fromUtf8(login);
  TNDAcceptMessage accept;
  accept.UserId = result.UserId;
  // The wall clock is only told; the end is kept on the boot-time one.
  accept.ServerTime = DateTimeToDayCount(Clock.Now());
  const std::int64_t nowMs = Clock.MonotonicMs();
  // A later sign-in keeps the end of the first: it carries the time left, not the whole test. While
  // End Test waits for the hand-ins there is none: his program hands in at once, and the end
  // follows the acceptance as it went to the others.
  const bool first = !FStudentEnds.Known(result.UserId);
  const bool ending = FStopping;
  accept.Duration = ending ? 0 : first ? Setup.Duration : FStudentEnds.SecondsLeft(result.UserId, nowMs);
  accept.StartProject = QString::fromStdString(student.Info.Project);
  accept.TestName = QString::fromStdString(Setup.Name);
  accept.Login = receivedLogin;
  accept.DisplayName = CutToBytes(UserDisplayName(*user, receivedLogin), ProtocolLimits::NameBytes);
  accept.BlockedActions = BlockedActions.Items();
  // Taken from the moment the acceptance is out, when the student may hand in.
  connection->SetHandInsAllowed(true);
  if (!SendMessage(connection, accept)) return;
  if (first) FStudentEnds.NoteAccepted(result.UserId, nowMs, Setup.Duration);
  TPeer* peer = Peer(connection);
  if (peer != nullptr) peer->SignedIn = true;
  connection->EnableKeepAlive();
  // A connection speaks for one student: logging in again as another lets go of the first.
  while (const std::uint32_t previous = StudentIdBySocket(connection)) {
    TNDSessionTestStudent earlier;
    Summary.TryGetValue(previous, earlier);
    earlier.SetSocket(nullptr);
    Summary.SetItem(previous, earlier);
  }
  // One session per student: signing in again (after a restart, or from a second copy) closes his
  // older connections at once, so no hand-in of an older copy can take the place of a newer one.
  // Those still read to their end are not cut: one on which the end of the test is awaited carries
  // his answer, and one whose hand-ins went beside is told that nothing more comes and read until
  // it closes. While any of them is read, what this one brings goes beside his answer.
  std::vector<QPointer<TNDProtocolConnection>> olders;
  for (const auto& [key, other] : FPeers)
    if (other.Connection && other.Connection != connection && other.Student == result.UserId)
      olders.push_back(other.Connection);
  if (TNDProtocolConnection* last = student.Socket;
      last != nullptr && last != connection && std::find(olders.begin(), olders.end(), last) == olders.end())
    olders.push_back(last);
  bool olderRead = false;
  for (const QPointer<TNDProtocolConnection>& older : olders) {
    if (!older || !older->IsOpen()) continue;
    TPeer* olderPeer = Peer(older);
    if (olderPeer == nullptr || (!BeingRead(*olderPeer) && !olderPeer->Beside)) {
      ReportPeerEvent(older, Text(2229).arg(receivedLogin).arg(result.UserId));
      // Closed, not cut: an acceptance still queued on it goes out first, so its copy learns that
      // its connection ended rather than that it could not connect. Nothing more is read from it.
      older->Socket()->disconnectFromHost();
      continue;
    }
    olderRead = true;
    if (!BeingRead(*olderPeer)) ReadOnUntilClosed(older);
    TNDPeerEvent event;
    event.Time = Clock.Now();
    event.Address = older->PeerText();
    event.Login = receivedLogin;
    event.Text = Text(2321).arg(receivedLogin).arg(result.UserId);
    emit PeerEventLogged(event);
  }
  // A close above may have cleared his record's connection.
  Summary.TryGetValue(result.UserId, student);
  if (peer != nullptr) {
    // Signed in again as another student: nothing of the first one's stays with it.
    if (peer->Student != result.UserId) {
      peer->Beside = false;
      peer->BesideFile.clear();
    }
    peer->Student = result.UserId;
    // Work on a connection made after a forced end cut his time short was done after his end.
    peer->Beside = peer->Beside || olderRead || FStudentEnds.CutShort(result.UserId);
  }
  student.SetSocket(connection);
  Summary.SetItem(result.UserId, student);
  if (std::find(FSignedInOrder.begin(), FSignedInOrder.end(), result.UserId) == FSignedInOrder.end())
    FSignedInOrder.push_back(result.UserId);
  if (ending && peer != nullptr && !peer->EndAwaited) {
    peer->EndAwaited = true;
    SendCommand(scEndTest, connection);
  }
  // His program needs a moment to hand in, however late in the wait he came.
  if (ending && peer != nullptr && !peer->HandInUntil)
    peer->HandInUntil = QDeadlineTimer(LateHandInMs, Qt::PreciseTimer);
  emit StudentAccepted(result.UserId, receivedLogin);
  RunHook(TestManager.UpdateLogged);
}
