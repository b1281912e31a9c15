#include "tests/collab/SessionTestUtil.h"

#include "collab/ProtocolConnection.h"
#include "tests/collab/ProtocolTestUtil.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <memory>

TEST_F(SessionTest, TeacherLoginAcceptsOnlyATeachersOwnDetails)
{
  struct TCase {
    const char* Login;
    const char* Password;
    bool Accepted;
  };
  const TCase cases[] = {
      {"teacher", "teach123", true},
      {"anowak", "secret1", false},  // a student account
      {"teacher", "teach124", false},
      {"nobody", "teach123", false},
  };
  for (const TCase& test : cases) {
    TNDSession session;
    Prepare(session);
    const bool accepted = session.TeacherLogin(QString::fromLatin1(test.Login), QString::fromLatin1(test.Password));
    EXPECT_EQ(accepted, test.Accepted) << test.Login << " " << test.Password;
    if (accepted) {
      EXPECT_EQ(session.Mode, smTeacher);
      EXPECT_EQ(session.DisplayName, QStringLiteral("Tom Teacher"));
      EXPECT_EQ(session.Login, QStringLiteral("teacher"));
      EXPECT_TRUE(session.LastError.isEmpty());
    } else {
      EXPECT_EQ(session.Mode, smNone);
      EXPECT_EQ(session.LastError, QStringLiteral("The login details are not correct."));
    }
  }
}

TEST_F(SessionTest, TeacherLoginReportsADamagedDatabase)
{
  QFile file(DatabaseFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a database");
  file.close();
  TNDDatabase other;
  TNDSession session;
  session.SetDatabase(&other);
  EXPECT_FALSE(session.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
  EXPECT_EQ(session.Mode, smNone);
  EXPECT_TRUE(session.LastError.contains(DatabaseFile())) << session.LastError.toStdString();
  EXPECT_FALSE(session.LastError.isEmpty());
}

TEST_F(SessionTest, StudentIsAcceptedWithTheTestData)
{
  ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}, 900));
  ASSERT_NE(Teacher.Tcp.Port(), 0);

  std::uint32_t acceptedId = 0;
  QObject::connect(&Teacher, &TNDSession::StudentAccepted, [&](std::uint32_t id, const QString&) { acceptedId = id; });
  const double before = DateTimeToDayCount(QDateTime::currentDateTime());
  const std::int64_t monotonicBefore = TNDSessionClock().MonotonicMs();
  TNDSession& anna = LogIn("anowak").Session;
  ASSERT_TRUE(anna.Accepted) << anna.LastError.toStdString();
  EXPECT_EQ(anna.Mode, smStudent);
  EXPECT_EQ(anna.UserId, AnnaId);
  EXPECT_EQ(anna.TimeLimit, 900);
  EXPECT_GE(anna.ServerTime, before);
  // Marked on the monotonic clock the countdown runs on.
  EXPECT_GE(anna.AcceptedAt, monotonicBefore);
  EXPECT_LE(anna.AcceptedAt, TNDSessionClock().MonotonicMs());
  EXPECT_EQ(anna.DisplayName, QStringLiteral("Anna Nowak"));
  EXPECT_EQ(anna.Login, QStringLiteral("anowak"));
  EXPECT_EQ(anna.Setup.Name, "Loops 1");
  EXPECT_EQ(anna.BlockedActions.Items(), (std::vector<std::int32_t>{3, 17}));
  EXPECT_EQ(anna.StartProject, Teacher.Summary.GetItem(AnnaId).Info.Project);
  EXPECT_EQ(acceptedId, AnnaId);
  EXPECT_EQ(Teacher.StudentIdBySocket(Teacher.Tcp.Connections().front()), AnnaId);
}

// A refusal is told as one, whatever the teacher refused (he does not tell the causes apart); a
// teacher who cannot be reached, closes before he answers or does not answer within the wait is
// told as a failed connection.
TEST_F(SessionTest, StudentLoginFailsWithTheRefusalOrTheConnectionText)
{
  ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
  // A port where nothing listens: taken, then given back.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const quint16 closedPort = probe.serverPort();
  probe.close();
  // Peers that read the sign-in and then refuse it, close, or say nothing; each keeps its
  // connection open otherwise.
  enum TPeer { pTeacher, pNobody, pRefuses, pCloses, pSilent };
  std::map<TPeer, std::unique_ptr<QTcpServer>> peers;
  for (TPeer kind : {pRefuses, pCloses, pSilent}) {
    auto server = std::make_unique<QTcpServer>();
    ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    QTcpServer* raw = server.get();
    QObject::connect(raw, &QTcpServer::newConnection, raw, [raw, kind] {
      while (QTcpSocket* socket = raw->nextPendingConnection()) {
        socket->setParent(raw);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, kind] {
          socket->readAll();
          if (kind == pRefuses) socket->write(Encoded(TNDRejectMessage{}));
          if (kind == pCloses) socket->disconnectFromHost();
        });
      }
    });
    peers[kind] = std::move(server);
  }
  const QString refused = QStringLiteral(
      "The teacher did not accept this sign-in: the login or the password is not correct, or this login takes no part "
      "in this test.");
  const QString noConnection = QStringLiteral("Cannot connect to the remote database.");

  struct TCase {
    const char* Name;
    const char* Login;
    const char* Password;
    TPeer Peer;
    bool Refused;
  };
  const TCase cases[] = {
      {"wrong password", "anowak", "secret2", pTeacher, true},
      {"not in the test", "cwolny", "secret1", pTeacher, true},
      {"unknown login", "zzz1", "secret1", pTeacher, true},
      {"a refusal on a connection left open", "anowak", "secret1", pRefuses, true},
      {"nothing listens", "anowak", "secret1", pNobody, false},
      {"closed before an answer", "anowak", "secret1", pCloses, false},
      {"no answer within the wait", "anowak", "secret1", pSilent, false},
  };
  for (const TCase& test : cases) {
    TStudent& student = NewStudent();
    // A wait that runs out is told as a failed connection, so the refusal's text shows that the
    // refusal ended the wait; the silent peer is waited out, over a short wait.
    student.Session.LoginWaitMs = test.Peer == pSilent ? 300 : 600000;
    const quint16 port = test.Peer == pTeacher  ? Teacher.Tcp.Port()
                         : test.Peer == pNobody ? closedPort
                                                : peers[test.Peer]->serverPort();
    const bool accepted = student.Session.StudentConnect(
        QString::fromLatin1(test.Login), QString::fromLatin1(test.Password), QStringLiteral("127.0.0.1"), port);
    EXPECT_FALSE(accepted) << test.Name;
    EXPECT_EQ(student.Session.Mode, smNone) << test.Name;
    EXPECT_FALSE(student.Session.Accepted) << test.Name;
    EXPECT_EQ(student.Session.LastError, test.Refused ? refused : noConnection) << test.Name;
    EXPECT_FALSE(student.Session.Tcp.Client) << test.Name;
  }
  EXPECT_TRUE(QTest::qWaitFor([this] { return Teacher.Tcp.Connections().empty(); }, 5000))
      << "refused students leave no connection behind";

  // A sign-in after a refusal starts afresh: the right password is accepted.
  TStudent& again = NewStudent();
  EXPECT_TRUE(again.Session.StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"),
                                           QStringLiteral("127.0.0.1"), Teacher.Tcp.Port()))
      << again.Session.LastError.toStdString();
}

TEST_F(SessionTest, ConnectionWhileNoTestRunsIsClosedAtOnce)
{
  ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
  Teacher.StartTest(SetupFor({GroupId}));
  const quint16 port = Teacher.Tcp.Port();
  Teacher.Reset();
  ASSERT_TRUE(Teacher.Tcp.Listening()) << "the server stays open after a log-out";
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

// A student whose login has not been accepted takes no part in the test: a collect sent to every
// connection while his answer is pending must not save his open project or report a hand-in.
TEST_F(SessionTest, ACollectBeforeTheAcceptanceIsIgnored)
{
  ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
  TStudent& student = NewStudent();
  student.Editor.Project()->Modified = true;
  int submitted = 0;
  QStringList errors;
  QObject::connect(&student.Session, &TNDSession::ProjectSubmitted, [&](const QString&, bool) { ++submitted; });
  QObject::connect(&student.Session, &TNDSession::ErrorReported, [&](const QString& e) { errors << e; });
  // Sent while the refused student still waits for an answer.
  QTimer::singleShot(1000, &Teacher, [this] { Teacher.RequestSubmissions(); });
  EXPECT_FALSE(student.Session.StudentConnect(QStringLiteral("anowak"), QStringLiteral("wrong1"),
                                              QStringLiteral("127.0.0.1"), Teacher.Tcp.Port()));
  EXPECT_EQ(submitted, 0);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_TRUE(student.Editor.Project()->Modified) << "the student's own unsaved work was marked saved";
  EXPECT_EQ(student.Editor.Project()->FileName, "") << "and now points into the temporary folder";
}
