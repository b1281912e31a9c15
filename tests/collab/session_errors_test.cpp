/*
 * Checks where session errors are shown. A test that cannot start goes to the error dialog with
 * LastError as its message. A bad frame from a peer goes only to the peer-event log, with its
 * address. On the student's side, a bad frame after the sign-in is answered is shown once, after
 * the network handler returns; one before only makes StudentConnect fail. Dialogs are recorded
 * through Application.ShowError into Shown and never opened, and SetUp signs the teacher in before
 * each test body.
 */
#include "tests/collab/SessionTestUtil.h"

#include "collab/ProtocolConnection.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// One recorded ShowError call, its three arguments kept apart so caption, title and message can be
// compared one by one.
struct TShownError {
  QString Caption;
  QString Title;
  QString Message;
};

}  // namespace

class SessionErrorsTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    // Dialogs may come from a later event, so the tests wait for Shown to fill rather than read it
    // right after the call.
    Teacher.Application.ShowError = [this](const QString& caption, const QString& title, const QString& message) {
      Shown.push_back({caption, title, message});
    };
    // A failed teacher login stops the test here, before its body runs.
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
  }

  std::vector<TShownError> Shown;
};

TEST_F(SessionErrorsTest, TestThatCannotStartIsReportedInTheErrorDialog)
{
  // Holding a listening port on localhost makes the teacher's own listen on that port fail.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost));
  TNDSessionTestSetup busyPort = SetupFor({AnnaId});
  busyPort.Port = taken.serverPort();
  TNDSessionTestSetup longName = SetupFor({AnnaId});
  // Shown is cleared on each pass, so after the loop Shown[0] holds the long name's message; that
  // is why the check for "test name" comes after the loop.
  longName.Name = std::string(5000, 'x');

  for (const TNDSessionTestSetup& setup : {busyPort, longName}) {
    Shown.clear();
    Teacher.StartTest(setup);
    EXPECT_FALSE(Teacher.Running);
    EXPECT_FALSE(Teacher.LastError.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown.empty(); }, 10000));
    EXPECT_EQ(Shown[0].Caption, QStringLiteral("Error"));
    EXPECT_EQ(Shown[0].Title, QStringLiteral("Unexpected error occurred"));
    EXPECT_EQ(Shown[0].Message, Teacher.LastError);
  }
  EXPECT_TRUE(Shown[0].Message.contains(QStringLiteral("test name")));
}

TEST_F(SessionErrorsTest, APeersBadFrameIsLoggedWithItsAddressAndNeverShown)
{
  Teacher.StartTest(SetupFor({AnnaId}));
  ASSERT_TRUE(Teacher.Running);
  std::vector<TNDPeerEvent> logged;
  QObject::connect(&Teacher, &TNDSession::PeerEventLogged, [&](const TNDPeerEvent& e) { logged.push_back(e); });
  QTcpSocket peer;
  peer.connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
  ASSERT_TRUE(peer.waitForConnected(5000));
  const quint16 port = peer.localPort();
  // A login frame claiming four gigabytes breaks the protocol's limits.
  peer.write(QByteArray::fromHex("0500ffffffff"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !logged.empty(); }, 5000));
  // A short wait lets a dialog posted after the log line show up before Shown and the log's size
  // are checked.
  QTest::qWait(50);
  EXPECT_TRUE(Shown.empty()) << "a peer's misdeed is no dialog";
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].Address, QStringLiteral("127.0.0.1:%1").arg(port));
  EXPECT_TRUE(logged[0].Login.isEmpty()) << "it never signed in";
  EXPECT_EQ(logged[0].Text, QStringLiteral("Sent data that is not a classroom message; the connection was closed."));
  EXPECT_FALSE(logged[0].Detail.isEmpty());
  EXPECT_TRUE(logged[0].Time.isValid());
}

// A frame that breaks the limits before the sign-in is answered only fails the sign-in (the
// welcome window says so once); after it, the student is told, outside the network handler.
TEST_F(SessionErrorsTest, AStudentsNetworkErrorIsShownAfterTheHandlerReturns)
{
  // A "teacher" that accepts the login and then sends a frame beyond the limits.
  QTcpServer teacher;
  ASSERT_TRUE(teacher.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&teacher, &QTcpServer::newConnection, [&] {
    auto* connection =
        new TNDProtocolConnection(teacher.nextPendingConnection(), TNDProtocolReceiver::Teacher, &teacher);
    // Only a login is answered: an acceptance with 600 seconds, then the bad frame 100 ms later,
    // so the sign-in is already answered when that frame arrives.
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, [connection](const TNDProtocolMessage& m) {
      if (!std::holds_alternative<TNDLoginMessage>(m)) return;
      TNDAcceptMessage accept;
      accept.UserId = 7;
      accept.ServerTime = DateTimeToDayCount(QDateTime::currentDateTime());
      accept.Duration = 600;
      accept.Login = QStringLiteral("anowak");
      QString error;
      connection->Send(accept, error);
      QTimer::singleShot(100, connection,
                         [connection] { connection->Socket()->write(QByteArray::fromHex("0300ffffffff")); });
    });
  });
  TNDSession student;
  student.LoginWaitMs = 5000;
  student.Application.ShowError = [this](const QString& caption, const QString& title, const QString& message) {
    Shown.push_back({caption, title, message});
  };
  bool shownInsideHandler = false;
  bool reported = false;
  // Notes whether a dialog was already recorded when ErrorReported fired; had the dialog run
  // inside the handler, Shown would not be empty here.
  QObject::connect(&student, &TNDSession::ErrorReported, [&] {
    reported = true;
    shownInsideHandler = !Shown.empty();
  });
  ASSERT_TRUE(student.StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"), QStringLiteral("127.0.0.1"),
                                     teacher.serverPort()))
      << student.LastError.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return reported; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown.empty(); }, 5000));
  EXPECT_FALSE(shownInsideHandler) << "the dialog's event loop must not run inside the network handler";
  EXPECT_TRUE(Shown[0].Message.startsWith(QStringLiteral("The connection to the teacher failed: ")))
      << Shown[0].Message.toStdString();
  EXPECT_EQ(Shown[0].Caption, QStringLiteral("Error"));
  EXPECT_EQ(Shown[0].Title, QStringLiteral("Unexpected error occurred"));
  // The failure is told once: the close that follows it adds nothing, and its technical reason
  // goes to the log only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !student.Tcp.Client || !student.Tcp.Client->IsOpen(); }, 5000));
  // Runs what the close posted, so a second dialog from it would be counted before Shown's size is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Message, QStringLiteral("The connection to the teacher failed: a network error occurred."));
}

// Before the sign-in is answered, such a frame fails the sign-in and shows nothing of its own.
TEST_F(SessionErrorsTest, ABadFrameBeforeTheSignInIsAnsweredOnlyFailsTheSignIn)
{
  QTcpServer teacher;
  ASSERT_TRUE(teacher.listen(QHostAddress::LocalHost, 0));
  QObject::connect(&teacher, &QTcpServer::newConnection, [&] {
    // A bare socket that sends the bad frame at once, before any acceptance; its parent is the
    // server, which frees it at the test's end.
    QTcpSocket* socket = teacher.nextPendingConnection();
    socket->setParent(&teacher);
    socket->write(QByteArray::fromHex("0300ffffffff"));
  });
  TNDSession student;
  student.LoginWaitMs = 5000;
  student.Application.ShowError = [this](const QString& caption, const QString& title, const QString& message) {
    Shown.push_back({caption, title, message});
  };
  EXPECT_FALSE(student.StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"), QStringLiteral("127.0.0.1"),
                                      teacher.serverPort()));
  EXPECT_FALSE(student.LastError.isEmpty());
  // Gives a dialog posted after StudentConnect returned time to appear before Shown is checked.
  QTest::qWait(100);
  EXPECT_TRUE(Shown.empty());
}
