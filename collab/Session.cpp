/*
 * Gives the program one session object and the plumbing around it: English fallback texts, error
 * and notice reporting, a bounded wait on the event loop, the teacher's sign-in, and sending to
 * and receiving from classroom connections. TNDSessionModule creates the single TNDSession and
 * publishes it through the global Session pointer. Incoming messages arrive at TcpReceive, which
 * hands them to the teacher's or the student's handler according to Mode. Reset, CloseClient and
 * the destructor share the shutdown order: a student's client is flushed before it is released,
 * and a hosted server is destroyed only after Reset.
 */
#include "collab/Session.h"

#include "collab/Credentials.h"
#include "collab/Database.h"
#include "collab/DatabaseMessage.h"
#include "collab/ProtocolConnection.h"
#include "collab/ProtocolServer.h"
#include "flowchart/model/HeadlessEditor.h"
#include "platform/DefaultAdminPassword.h"

#include "ui/text/DisplayText.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

// The program's one session; TNDSessionModule sets it and clears it, so it is null outside that
// module's lifetime.
TNDSession* Session = nullptr;

namespace {

// The texts the session shows, in English, for a session without a language pack.
QString DefaultSessionText(std::uint64_t id)
{
  // Callers fill the %1, %2… placeholders with arg; an id with no case here comes back bracketed,
  // so id 7 gives "<7>" rather than an empty text.
  switch (id) {
    case 200: return QStringLiteral("Unexpected error occurred");
    case 201: return QStringLiteral("Error");
    case 208: return QStringLiteral("Cannot connect to the remote database.");
    case 209: return QStringLiteral("The login details are not correct.");
    case 2212:
      return QStringLiteral("The project was saved to \"%s\", but it could not be handed in: the connection to "
                            "the teacher is closed.");
    case 2214: return QStringLiteral("Sent data that is not a classroom message; the connection was closed.");
    case 2215: return QStringLiteral("The connection broke off.");
    case 2216:
      return QStringLiteral("A hand-in for user %1 came over a connection that never logged in; it was refused and "
                            "the connection closed.");
    case 2217:
      return QStringLiteral("A hand-in for user %1 came over the connection of user %2; it was refused and the "
                            "connection closed.");
    case 2218:
      return QStringLiteral("The project handed in by %1 (user %2) cannot be read, so the previous hand-in is kept.");
    case 2219:
      return QStringLiteral("The hand-in of %1 (user %2) is kept in memory only: the folder for this test's "
                            "hand-ins could not be created in \"%3\".");
    case 2220:
      return QStringLiteral("The hand-in of %1 (user %2) could not be written to \"%3\": %4. The previous file "
                            "stays.");
    case 2221: return QStringLiteral("The test name is longer than %1 bytes.");
    case 2222: return QStringLiteral("The starting project of user %1 is larger than %2 MiB and cannot be sent.");
    case 2223: return QStringLiteral("The teacher's answer carries no valid time; the connection was closed.");
    case 2224: return QStringLiteral("The test cannot be hosted on port %1: %2");
    case 2225: return QStringLiteral("The connection to the teacher failed: %1");
    case 2229: return QStringLiteral("%1 (user %2) signed in again; the older connection was closed.");
    case 2239: return QStringLiteral("Your work could not be saved for handing in: %1");
    case 2240:
      return QStringLiteral("The connection to the teacher failed: it was broken off on the way (by the network or by "
                            "the teacher's computer).");
    case 2241: return QStringLiteral("The connection to the teacher failed: the teacher's computer closed it.");
    case 2242: return QStringLiteral("The connection to the teacher failed: the teacher's computer stopped answering.");
    case 2243:
      return QStringLiteral(
          "The connection to the teacher failed: the teacher's computer cannot be reached over the network.");
    case 2244: return QStringLiteral("The connection to the teacher failed: a network error occurred.");
    case 2245: return QStringLiteral("The connection to the teacher has ended.");
    case 2246: return QStringLiteral("Not connected to the teacher");
    case 2247:
      return QStringLiteral("Your work was not handed in, and it could not be kept where signing in again finds it. "
                            "It is saved in the temporary folder, in \"%1\", and this file does not survive a restart "
                            "of the computer: show it to your teacher before the computer is restarted.");
    case 2250:
      return QStringLiteral("Your work is kept on this computer in \"%1\". While the same test goes on, sign in again: "
                            "you go on from your work and it is handed in.");
    case 2251: return QStringLiteral("Your latest work had already reached the teacher.");
    case 2252: return QStringLiteral("The teacher has ended the test. Your work was handed in.");
    case 2253: return QStringLiteral("Test ended");
    case 2254: return QStringLiteral("Your test has ended.");
    case 2255: return QStringLiteral("Your work kept on this computer was handed in.");
    case 2256:
      return QStringLiteral("Your work was not handed in, and it could not be kept where signing in again finds it. "
                            "It is saved in \"%1\": show this file to your teacher.");
    case 2257:
      return QStringLiteral("Your work was not handed in, and it could not be saved anywhere on this computer: it is "
                            "only in this window. Do not close the window; call your teacher.");
    case 2258:
      return QStringLiteral(
          "Your earlier work in this test was not handed in. It is kept in \"%1\": show this file to your teacher.");
    case 2320:
      return QStringLiteral("%1 (user %2) handed in work made after the end of the test; it is kept beside the answer, "
                            "in \"%3\".");
    case 2321: return QStringLiteral("%1 (user %2) signed in again; the older connection is read until it closes.");
    case 2322:
      return QStringLiteral("The wait for the hand-in of %1 (user %2) is over: the part of a message still on its way "
                            "was dropped and the connection closed.");
    case 2339:
      return QStringLiteral("The hand-in of %1 (user %2) could not be written to \"%3\": %4. This hand-in was not "
                            "kept.");
    case 2360: return QStringLiteral("no numbered name is free");
    case 2361:
      return QStringLiteral("Your test has ended. Your work was not handed in: the connection to the teacher closed "
                            "before it arrived. It is kept on this computer in \"%1\": show this file to your "
                            "teacher.");
    case 2362:
      return QStringLiteral("The hand-in of %1 (user %2) is still being written to \"%3\" after %4 s; the test ends "
                            "without waiting for it. The log names the file when the write ends.");
    case 2363:
      return QStringLiteral("The hand-in of %1 (user %2), still being written when the test ended, is now in \"%3\".");
    case 2340:
      return QStringLiteral("The teacher did not accept this sign-in: the login or the password is not correct, or "
                            "this login takes no part in this test.");
    case 2270:
      return QStringLiteral("Force End: the test of %1 (user %2) is over; a later sign-in finds no time left.");
    default: return QStringLiteral("<%1>").arg(id);
  }
}

}  // namespace

std::vector<TNDProtocolConnection*> TNDSessionTcp::Connections() const
{
  // A session without a server gives an empty list, so callers need no null check.
  return Server ? Server->Connections() : std::vector<TNDProtocolConnection*>{};
}

// The server's port reads 0 while it is not bound, so a server that failed to listen or has
// stopped counts as not listening.
bool TNDSessionTcp::Listening() const { return Server && Server->Port() != 0; }

quint16 TNDSessionTcp::Port() const { return Server ? Server->Port() : 0; }

TNDSession::TNDSession() = default;

TNDSession::~TNDSession()
{
  // Reset runs first; in student mode it already closes the client, and it leaves Mode at smNone.
  Reset();
  // A hosted test's students are flushed and closed before the server goes.
  Tcp.Server.reset();
  // A client still set while Mode was not smStudent is closed here; CloseClient returns at once
  // when there is none.
  CloseClient();
}

// A database set in FDatabase takes the place of the program's Database().
TNDDatabase& TNDSession::Db() const { return FDatabase != nullptr ? *FDatabase : Database(); }

QString TNDSession::Text(std::uint64_t id) const
{
  // An empty text from the language pack counts as missing, so the English default is used
  // instead.
  if (Application.Text) {
    const QString text = Application.Text(id);
    if (!text.isEmpty()) return text;
  }
  return DefaultSessionText(id);
}

QString TNDSession::DatabaseProblemText(const TNDDatabase& database) const
{
  // In the user's words: which file, what is wrong with it, and the copy of the last save beside it.
  const QString message = DatabaseProblemMessage(database.LastProblem, database.LastProblemArgs, Application.Text);
  // When no message can be built from the recorded problem, the database's own LastError is shown.
  return message.isEmpty() ? database.LastError : message;
}

QString TNDSession::UserDisplayName(const TNDDatabaseNode& user, const QString& fallback) const
{
  // First and last name joined by a space and trimmed of control characters; when nothing is left,
  // FALLBACK (TeacherLogin passes the login) is used.
  const QString name = TrimControls(Db().UserProperty(user, "first_name").AsText() + QLatin1Char(' ')
                                    + Db().UserProperty(user, "last_name").AsText());
  return name.isEmpty() ? fallback : name;
}

void TNDSession::ReportError(const QString& message, bool show, std::uint64_t titleId)
{
  // LastError and ErrorReported are set even when SHOW is false, so a caller that hides the dialog
  // still sees the message.
  LastError = message;
  emit ErrorReported(message);
  if (!show || !Application.ShowError) return;
  // Never inside a network handler: the dialog's own event loop would deliver more network
  // events into the handler that is still running.
  const QString caption = Text(201);
  const QString title = Text(titleId);
  QMetaObject::invokeMethod(
      this, [this, caption, title, message] { Application.ShowError(caption, title, message); }, Qt::QueuedConnection);
}

void TNDSession::ReportNotice(const QString& message, std::uint64_t titleId)
{
  emit NoticeReported(message);
  if (!Application.ShowInformation) return;
  const QString caption = Text(titleId);
  const QString title = Text(titleId);
  QMetaObject::invokeMethod(
      this, [this, caption, title, message] { Application.ShowInformation(caption, title, message); },
      Qt::QueuedConnection);
}

void TNDSession::ReportPeerEvent(const TNDProtocolConnection* connection, const QString& text, const QString& detail)
{
  // LastError becomes "TEXT (DETAIL)", or just TEXT without a detail: "closed" with detail "reset"
  // gives "closed (reset)".
  TNDPeerEvent event;
  event.Time = QDateTime::currentDateTime();
  event.Text = text;
  event.Detail = detail;
  if (connection != nullptr) {
    // PeerText is kept from when the connection was accepted, so the address is known even after
    // the socket closed; the login is added only for a connection with a signed-in student whose
    // node is in the database.
    event.Address = connection->PeerText();
    if (const std::uint32_t id = StudentOn(connection))
      if (const TNDDatabaseNode* user = Db().Node(id)) event.Login = Db().UserProperty(*user, "login").AsText();
  }
  LastError = detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
  emit ErrorReported(LastError);
  emit PeerEventLogged(event);
}

bool TNDSession::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
  // Already done: returns true without running an event loop, so no other events are delivered.
  if (done()) return true;
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  // A coarse timer may fire up to 5 % early; a wait promised to last its time must not.
  timeout.setTimerType(Qt::PreciseTimer);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Checked often enough to end the wait promptly, whatever event changed the state.
  QTimer poll;
  // DONE is checked every 10 ms rather than on a signal, so any change of state ends the wait
  // within about that time.
  connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  // A negative time: no cap, only DONE ends the wait.
  if (timeoutMs >= 0) timeout.start(timeoutMs);
  poll.start(10);
  loop.exec();
  // The result is DONE itself, checked after the loop, so a wait that timed out still returns true
  // if the condition just came true.
  return done();
}

bool TNDSession::TeacherLogin(const QString& login, const QString& password)
{
  // Any earlier session is dropped first, a student's connection included.
  Reset();
  LastError.clear();
  DisplayName.clear();
  TNDDatabase& database = Db();
  // The database is opened with the application's initial admin password, or the built-in default
  // when the application gives none.
  const QString adminPassword =
      Application.InitialAdminPassword ? Application.InitialAdminPassword() : QString::fromLatin1(DefaultAdminPassword);
  if (!database.Open(adminPassword)) {
    LastError = DatabaseProblemText(database);
    return false;
  }
  bool upgraded = false;
  const TNDDatabaseNode* user = database.Login(login, password, &upgraded);
  // Only role 1 signs in here; an unknown login, a wrong password and any other role all give the
  // same text, 209.
  if (user == nullptr || database.UserProperty(*user, "role").AsInt64() != 1) {
    LastError = Text(209);
    return false;
  }
  // Login changed the stored entry; a failed save is not an error for the sign-in.
  if (upgraded) {
    try {
      database.Save();
    } catch (const std::exception&) {
      // The entry works in memory and is written with the next save of the database.
    }
  }
  Login = login;
  DisplayName = UserDisplayName(*user, login);
  Mode = smTeacher;
  return true;
}

void TNDSession::Reset()
{
  LastError.clear();
  DisplayName.clear();
  Running = false;
  Accepted = false;
  // Only a student's connection is closed here; a hosted server is left to the destructor.
  if (Mode == smStudent) CloseClient();
  Mode = smNone;
  BlockedActions.Clear();
}

void TNDSession::CloseClient()
{
  if (!Tcp.Client) return;
  // Tcp.Client is cleared before the flush, so while CloseGracefully runs its event loop
  // TcpReceive drops whatever that connection still delivers; QPointer shows whether the
  // connection was deleted during the loop.
  QPointer<TNDProtocolConnection> client = Tcp.Client;
  Tcp.Client = nullptr;
  // Flushed first: a hand-in sent just before must still reach the teacher.
  client->CloseGracefully();
  // Only a connection that survived the loop is deleted, and only on a later turn of the event
  // loop.
  if (client) client->deleteLater();
  // What the flush did not write out whole did not go out.
  PendingHandInsDidNotLeave();
}

bool TNDSession::SendMessage(TNDProtocolConnection* connection, const TNDProtocolMessage& message)
{
  if (connection == nullptr) return false;
  QString error;
  if (connection->Send(message, error)) return true;
  // The failure goes to LastError and ErrorReported without a dialog.
  ReportError(error, false);
  return false;
}

void TNDSession::SendCommand(TNDSessionCommand code, TNDProtocolConnection* connection)
{
  switch (code) {
    case scCollect: SendMessage(connection, TNDCollectMessage{}); break;
    case scReject: SendMessage(connection, TNDRejectMessage{}); break;
    case scEndTest: SendMessage(connection, TNDEndTestMessage{}); break;
    // Only commands without a payload go through here; any other code throws std::invalid_argument
    // before anything is sent.
    default: throw std::invalid_argument("This command travels with a payload; send its message.");
  }
}

void TNDSession::Drop(TNDProtocolConnection* connection)
{
  // abort closes at once and drops whatever is still queued for writing, unlike CloseGracefully.
  if (connection != nullptr && connection->Socket() != nullptr) connection->Socket()->abort();
}

void TNDSession::TcpReceive(TNDProtocolConnection* connection, const TNDProtocolMessage& message)
{
  // In student mode a message from any connection but the current client, such as one that
  // CloseClient is still flushing, is dropped; in any other mode every message is dropped.
  if (Mode == smTeacher)
    HandleTeacherMessage(connection, message);
  else if (Mode == smStudent && connection == Tcp.Client)
    HandleStudentMessage(message);
}

TNDSessionModule::TNDSessionModule()
{
  // A second module while one is alive throws before it creates a session, so Session never
  // changes under a running module.
  if (Session != nullptr) throw std::logic_error("The session module is already started.");
  FSession = std::make_unique<TNDSession>();
  Session = FSession.get();
}

// The pointer is cleared in the destructor body, before FSession destroys the session, so Session
// never points at a session being destroyed.
TNDSessionModule::~TNDSessionModule() { Session = nullptr; }
