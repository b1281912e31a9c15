// Ending a test while students are still arriving.

#include "tests/collab/SessionTestUtil.h"

#include "collab/FrameDecoder.h"
#include "collab/KeptCopy.h"
#include "flowchart/model/AlgorithmProject.h"
#include "tests/collab/ProtocolTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <map>
#include <optional>

#include <sys/socket.h>

namespace {

bool ProjectHolds(const std::string& project, const char* text) { return project.find(text) != std::string::npos; }

// What a bare student's copy was sent after its sign-in, in order.
enum TSent { stAccept, stCollect, stEnd };

}  // namespace

class SessionStopTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      ++SaveCount[id];
      Saved[id] = file;
    });
  }

  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  std::unique_ptr<TRawStudent> Student(const char* login, int seed)
  {
    auto student = std::make_unique<TRawStudent>();
    student->Login = login;
    student->Password = QStringLiteral("secret1");
    student->Project = DistinctProject(seed, 2048);
    return student;
  }

  // Anna signs in, has handed in, and keeps her connection open when she is sent the end, so
  // that End Test's wait runs on for her.
  std::unique_ptr<TRawStudent> AnnaHoldingTheEnd()
  {
    std::unique_ptr<TRawStudent> anna = Student("anowak", 1);
    anna->CloseOnEnd = false;
    anna->Start(Teacher.Tcp.Port());
    QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000);
    return anna;
  }

  // A new round of a test of rows: the test started again where a row ended it, and Anna holding
  // its end.
  std::unique_ptr<TRawStudent> AnnaHoldingANewEnd()
  {
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    Saved.clear();
    return AnnaHoldingTheEnd();
  }

  // A student who neither hands in nor closes unless his test tells him to.
  std::unique_ptr<TRawStudent> HeldStudent(const char* login, int seed)
  {
    std::unique_ptr<TRawStudent> student = Student(login, seed);
    student->HandsIn = false;
    student->CloseOnEnd = false;
    return student;
  }

  // Notes what STUDENT is sent, and the duration of his acceptance.
  void Watch(TRawStudent& student, std::vector<TSent>& sent, std::int64_t& duration)
  {
    QObject::connect(student.Connection.get(), &TNDProtocolConnection::MessageReceived,
                     [&sent, &duration](const TNDProtocolMessage& message) {
                       if (const auto* accept = std::get_if<TNDAcceptMessage>(&message)) {
                         sent.push_back(stAccept);
                         duration = accept->Duration;
                       }
                       if (std::holds_alternative<TNDCollectMessage>(message)) sent.push_back(stCollect);
                       if (std::holds_alternative<TNDEndTestMessage>(message)) sent.push_back(stEnd);
                     });
  }

  QString AnswerOf(std::uint32_t id, const char* login) const
  {
    return Teacher.HandInFolder() + QStringLiteral("/%1_%2.ndproj").arg(id).arg(QString::fromLatin1(login));
  }
  QString BesideOf(std::uint32_t id, const char* login, int n) const
  {
    return Teacher.HandInFolder()
           + QStringLiteral("/%1_%2.after-end-%3.ndproj").arg(id).arg(QString::fromLatin1(login)).arg(n);
  }

  std::map<std::uint32_t, int> SaveCount;
  std::map<std::uint32_t, QString> Saved;
};

// A sign-in while End Test waits for the hand-ins is accepted with no time left: the end follows
// the acceptance, with no collect, and the wait reads his connection to its close like the
// others'. His hand-in is his answer, unless an older connection of his is still being read; then
// it lies beside it.
TEST_F(SessionStopTest, ASignInDuringTheEndIsAcceptedWithNoTimeAndReadToItsClose)
{
  const struct {
    const char* Name;
    bool OlderConnectionRead;
  } rows[] = {{"his first sign-in", false}, {"his older connection is still read", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
    Saved.clear();
    // Anna answers the end with her hand-in and stays until Bob's new copy has closed, so that
    // the end waits for her meanwhile.
    std::unique_ptr<TRawStudent> anna = Student("anowak", 1);
    anna->CloseOnEnd = false;
    anna->Start(Teacher.Tcp.Port());
    std::unique_ptr<TRawStudent> older = Student("bkowal", 2);
    older->CloseOnEnd = false;
    if (row.OlderConnectionRead) older->Start(Teacher.Tcp.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000));
    if (row.OlderConnectionRead) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(BobId) != 0; }, 5000));
    }

    // Bob's new copy signs in once Anna has been sent the end.
    std::unique_ptr<TRawStudent> bob = Student("bkowal", 3);
    std::vector<TSent> sent;
    std::int64_t duration = -1;
    QObject guard;
    QObject::connect(anna->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                     [&](const TNDProtocolMessage& message) {
                       if (!std::holds_alternative<TNDEndTestMessage>(message) || bob->Connection) return;
                       bob->Start(Teacher.Tcp.Port());
                       Watch(*bob, sent, duration);
                     });
    // The others close once Bob's new copy has closed, or was refused.
    QTimer others;
    QObject::connect(&others, &QTimer::timeout, &guard, [&] {
      if (!bob->Closed && !bob->Rejected) return;
      others.stop();
      anna->Connection->Socket()->disconnectFromHost();
      if (older->Connection) older->Connection->Socket()->disconnectFromHost();
    });
    others.start(10);
    // Only the students' closes can end this wait within the test's run.
    Teacher.StopWaitMs = 3600000;
    Teacher.StopTest();

    EXPECT_FALSE(Teacher.Running);
    ASSERT_TRUE(bob->Connection);
    EXPECT_TRUE(bob->Accepted) << "refused: " << bob->Rejected;
    EXPECT_EQ(duration, 0) << "no time left";
    EXPECT_EQ(sent, (std::vector<TSent>{stAccept, stEnd})) << "the end after the acceptance, and no collect";
    EXPECT_TRUE(bob->Closed);
    const QByteArray work = QByteArray::fromStdString(bob->Project);
    if (row.OlderConnectionRead) {
      EXPECT_EQ(FileBytes(AnswerOf(BobId, "bkowal")), QByteArray::fromStdString(older->Project));
      EXPECT_EQ(FileBytes(BesideOf(BobId, "bkowal", 1)), work);
    } else {
      EXPECT_EQ(FileBytes(AnswerOf(BobId, "bkowal")), work) << "written before the wait ended";
      EXPECT_FALSE(QFileInfo::exists(BesideOf(BobId, "bkowal", 1)));
    }
    // After the wait nobody is listening.
    EXPECT_FALSE(Teacher.Tcp.Listening());
  }
}

// The student's program, cut off during the test, works on and signs in while End Test waits:
// his sign-in is accepted with no time left, the end that follows the acceptance does not undo
// it, and the work he did while away reaches the teacher as his answer.
TEST_F(SessionStopTest, AStudentsProgramSigningInDuringTheEndHandsInHisWorkKeptMeanwhile)
{
  TStudent& bob = LogIn("bkowal");
  ASSERT_TRUE(bob.Session.Accepted) << bob.Session.LastError.toStdString();
  bob.Editor.Project()->LoadFromString(bob.Session.ProjectToStartFrom());
  // The teacher's side breaks his connection; his program keeps his work.
  Teacher.Summary.GetItem(BobId).Socket->Socket()->abort();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !bob.Session.Tcp.Client || !bob.Session.Tcp.Client->IsOpen(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.Summary.GetItem(BobId).Socket.isNull(); }, 5000));
  bob.Editor.Project()->Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign("x := 852"));
  // His Log Out hands in; with no connection his work is kept.
  bob.Session.SubmitProject();
  bob.Session.Reset();

  std::unique_ptr<TRawStudent> anna = AnnaHoldingTheEnd();
  ASSERT_TRUE(Saved.count(AnnaId) != 0);
  // Signed in once Anna was sent the end, from a program started afresh, as the welcome window
  // does it: no time left, so what he goes on from is handed in at once and he is signed out.
  std::optional<bool> signedIn;
  std::int64_t timeLeft = -1;
  QObject guard;
  QObject::connect(anna->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                   [&](const TNDProtocolMessage& message) {
                     if (!std::holds_alternative<TNDEndTestMessage>(message) || signedIn) return;
                     QTimer::singleShot(0, &guard, [&] {
                       TStudent& again = LogIn("bkowal");
                       signedIn = again.Session.Accepted;
                       timeLeft = again.Session.TimeLimit;
                       if (*signedIn) {
                         again.Editor.Project()->LoadFromString(again.Session.ProjectToStartFrom());
                         if (again.Session.TimeLimit <= 0) {
                           again.Session.SubmitProject();
                           again.Session.Reset();
                         }
                       }
                       anna->Connection->Socket()->disconnectFromHost();
                     });
                   });
  Teacher.StopWaitMs = 3600000;
  Teacher.StopTest();

  ASSERT_TRUE(signedIn.has_value());
  EXPECT_TRUE(*signedIn) << Students.back()->Session.LastError.toStdString();
  EXPECT_EQ(timeLeft, 0);
  EXPECT_TRUE(ProjectHolds(FileBytes(AnswerOf(BobId, "bkowal")).toStdString(), "x := 852"));
  EXPECT_TRUE(ProjectHolds(Teacher.Summary.GetItem(BobId).Info.Project, "x := 852"));
  EXPECT_EQ(SaveCount[BobId], 1) << "only the work he brought back";
}

// The end still waits at most its time, whatever signs in during it: a sign-in whose check has
// not ended then is closed with the others.
TEST_F(SessionStopTest, ASignInStillBeingCheckedAtTheCapIsClosedWithTheOthers)
{
  std::unique_ptr<TRawStudent> bob = Student("bkowal", 2);
  Teacher.HoldSignIns(true);
  bob->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.SignInQueue().QueuedTries() == 1; }, 5000));
  Teacher.StopWaitMs = 200;
  Teacher.StopTest();
  EXPECT_FALSE(Teacher.Running);
  EXPECT_TRUE(QTest::qWaitFor([&] { return bob->Closed; }, 5000));
  EXPECT_FALSE(bob->Accepted);
  EXPECT_FALSE(Teacher.Tcp.Listening());
}

namespace {

// What made a student's copy, signed in during the end, hand in.
enum THandInAfter { haTheCapClosedAnother, haTheEnd };

}  // namespace

// A student accepted during End Test's wait has time to hand in after his acceptance: he is read
// until the wait's cap or, when later, until that time is up. Anna keeps her connection open, so
// the wait runs to its cap. Bob, who signed in during the wait, hands in only once the cap has
// closed Anna's connection, with his time running on; or, his own time over at once, as soon as
// the end comes, which is still within the wait: his hand-in is his answer, named before the end.
TEST_F(SessionStopTest, ASignInDuringTheEndIsReadUntilTheCapOrItsOwnTimeToHandInWhicheverIsLater)
{
  const struct {
    const char* Name;
    int LateHandInMs;
    THandInAfter After;
  } rows[] = {{"his time runs past the cap", 3600000, haTheCapClosedAnother},
              {"his time ends before the cap", 0, haTheEnd}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    std::unique_ptr<TRawStudent> anna = AnnaHoldingANewEnd();
    ASSERT_TRUE(Saved.count(AnnaId) != 0);

    std::unique_ptr<TRawStudent> bob = HeldStudent("bkowal", 4);
    const auto handIn = [&bob] {
      bob->HandIn();
      bob->Connection->Socket()->disconnectFromHost();
    };
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      bob->Start(Teacher.Tcp.Port());
      QObject::connect(bob->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                       [&](const TNDProtocolMessage& message) {
                         if (row.After == haTheEnd && std::holds_alternative<TNDEndTestMessage>(message)) handIn();
                       });
    });
    QObject::connect(anna->Connection.get(), &TNDProtocolConnection::Closed, &guard, [&] {
      if (row.After == haTheCapClosedAnother && bob->Accepted) handIn();
    });
    std::vector<QString> told;
    QObject::connect(&Teacher, &TNDSession::HandInSaved, &guard, [&](std::uint32_t id, const QString& file) {
      if (id == BobId) told.push_back(file);
    });
    // Long enough for one sign-in's check; Anna's connection holds the wait to it.
    Teacher.StopWaitMs = 3000;
    Teacher.LateHandInMs = row.LateHandInMs;
    Teacher.StopTest();
    told.push_back(QStringLiteral("ended"));

    EXPECT_TRUE(bob->Accepted) << "signed in before the cap";
    EXPECT_EQ(bob->HandInsSent, 1);
    EXPECT_EQ(FileBytes(AnswerOf(BobId, "bkowal")), QByteArray::fromStdString(bob->Project));
    EXPECT_EQ(told, (std::vector<QString>{AnswerOf(BobId, "bkowal"), QStringLiteral("ended")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return anna->Closed && bob->Closed; }, 5000));
  }
}

// A student accepted during the wait who never hands in is closed by the teacher, at the cap or
// when his own time to hand in is up, and the wait ends then: it does not wait for him.
TEST_F(SessionStopTest, ASignInDuringTheEndThatNeverHandsInIsClosedWhenItsTimeIsUp)
{
  // Accepted after End Test, so a time to hand in longer than the wait runs past its cap.
  const int stopWaitMs = 3000;
  const struct {
    const char* Name;
    int LateHandInMs;
  } rows[] = {{"his time ends before the cap", 0}, {"his time runs past the cap", stopWaitMs + 2000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    std::unique_ptr<TRawStudent> anna = AnnaHoldingANewEnd();
    ASSERT_TRUE(Saved.count(AnnaId) != 0);
    std::unique_ptr<TRawStudent> bob = HeldStudent("bkowal", 5);
    std::vector<std::string> closes;
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      bob->Start(Teacher.Tcp.Port());
      QObject::connect(bob->Connection.get(), &TNDProtocolConnection::Closed, &guard, [&] { closes.push_back("bob"); });
    });
    QObject::connect(anna->Connection.get(), &TNDProtocolConnection::Closed, &guard, [&] { closes.push_back("anna"); });
    Teacher.StopWaitMs = stopWaitMs;
    Teacher.LateHandInMs = row.LateHandInMs;
    Teacher.StopTest();

    EXPECT_TRUE(bob->Accepted);
    EXPECT_TRUE(Teacher.Tcp.Connections().empty()) << "all closed by the teacher when the wait ended";
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes.size() == 2; }, 5000));
    if (row.LateHandInMs > 0) EXPECT_EQ(closes, (std::vector<std::string>{"anna", "bob"}));
    EXPECT_EQ(bob->HandInsSent, 0);
    EXPECT_FALSE(Teacher.Tcp.Listening());
  }
}

// End Test runs to its cap while the writes of a student's hand-ins are held back: the one being
// written and the newest queued behind it are finished and named before the end is told, so every
// file in the folder has its line.
TEST_F(SessionStopTest, HandInsStillBeingWrittenAtTheCapAreNamedBeforeTheEnd)
{
  std::unique_ptr<TRawStudent> anna = AnnaHoldingTheEnd();
  ASSERT_TRUE(Saved.count(AnnaId) != 0);
  // Her collect and her end each bring other work.
  const std::string atTheEnd = DistinctProject(7, 2048);
  QObject guard;
  QObject::connect(anna->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                   [&](const TNDProtocolMessage& message) {
                     if (std::holds_alternative<TNDCollectMessage>(message)) anna->Project = atTheEnd;
                   });
  // The writes wait until the cap has closed her connection. The gate outlives the test for a
  // write that still runs after it.
  struct TGate {
    QSemaphore Open;
    std::atomic<bool> Held{true};
    void Release()
    {
      Held = false;
      Open.release(2);
    }
  };
  const auto gate = std::make_shared<TGate>();
  Teacher.BeforeHandInWrite = [gate](const QString&) {
    if (gate->Held) gate->Open.acquire();
  };
  QObject::connect(anna->Connection.get(), &TNDProtocolConnection::Closed, &guard, [gate] { gate->Release(); });
  std::vector<QString> told;
  QObject::connect(&Teacher, &TNDSession::HandInSaved, &guard, [&](std::uint32_t, const QString& file) {
    told.push_back(QStringLiteral("handin ") + QFileInfo(file).fileName());
  });
  QObject::connect(&Teacher, &TNDSession::ErrorReported, &guard,
                   [&](const QString& error) { told.push_back(QStringLiteral("error ") + error); });
  Teacher.StopWaitMs = 500;
  Teacher.StopTest();
  told.push_back(QStringLiteral("ended"));
  Teacher.BeforeHandInWrite = nullptr;
  gate->Release();

  const QString answer = QFileInfo(AnswerOf(AnnaId, "anowak")).fileName();
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.back(), QStringLiteral("ended"));
  EXPECT_EQ(told[told.size() - 2], QStringLiteral("handin ") + answer) << "the newest, named before the end";
  for (const QString& file : QDir(Teacher.HandInFolder()).entryList(QDir::Files))
    EXPECT_NE(std::find(told.begin(), told.end(), QStringLiteral("handin ") + file), told.end()) << file.toStdString();
  EXPECT_EQ(FileBytes(AnswerOf(AnnaId, "anowak")), QByteArray::fromStdString(atTheEnd));
}

namespace {

// A teacher's copy on a bare server that takes a sign-in with no time left, sends the end and
// closes, at once or when told: what a student whose program stalled past his time to hand in
// meets.
struct TClosingTeacher {
  QTcpServer Server;
  TNDAcceptMessage Accept;
  bool CloseAtOnce = true;
  QPointer<QTcpSocket> Answered;

  void Close()
  {
    if (Answered) Answered->disconnectFromHost();
  }

  bool Listen()
  {
    QObject::connect(&Server, &QTcpServer::newConnection, &Server, [this] {
      QTcpSocket* socket = Server.nextPendingConnection();
      auto decoder = std::make_shared<TNDFrameDecoder>(TNDProtocolReceiver::Teacher);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, decoder] {
        decoder->Feed(socket->readAll());
        while (auto frame = decoder->Next()) {
          if (!std::holds_alternative<TNDLoginMessage>(frame->Message)) continue;
          socket->write(Encoded(Accept) + Encoded(TNDEndTestMessage{}));
          socket->flush();
          Answered = socket;
          if (CloseAtOnce) Close();
          return;
        }
      });
    });
    return Server.listen(QHostAddress::LocalHost, 0);
  }
};

}  // namespace

// The student's program signs in during End Test's wait, is accepted with no time left and sent
// the end, and stalls: the teacher closes before his hand-in arrived. He goes on from the work
// kept on his computer; whether his window hands in at once or the end is handled first, he is
// told that his test has ended and his work was not handed in and where it is kept; not that it
// was handed in, nor to sign in again. The kept copy stays.
TEST_F(SessionStopTest, AStudentClosedAfterTheEndBeforeHisHandInArrivedIsToldHisWorkIsKeptAndNotToSignInAgain)
{
  const std::string start = DistinctProject(8, 1024);
  TTVCBHeadlessEditor away;
  away.Project()->LoadFromString(start);
  TTVCBFunctionFlowchart& main = *away.Project()->Flowcharts->MainFlowchart();
  main.Root->Body->Add(new TTVCBProjectObjectAssign("x := 852"));
  main.Root->SetEditor(&away);
  const std::string work = away.Project()->SaveToString();
  // The close has come before his program goes on; it has read it, or it has not yet.
  const struct {
    const char* Name;
    bool EndHandledFirst;
    bool CloseRead;
  } rows[] = {{"the window hands in at once", false, true},
              {"the end is handled first", true, true},
              {"the window hands in before it read the close", false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const TNDKeptCopies kept("Loops 1", QStringLiteral("bkowal"), BobId);
    for (int slot : kept.Slots()) {
      QFile::remove(kept.FileName(slot));
      QFile::remove(kept.NoteFileName(slot));
    }
    TNDKeptCopy copy;
    copy.Project = work;
    copy.Line = {KeptCopyDigest(QByteArray::fromStdString(start))};
    int slot = 0;
    QString error;
    ASSERT_EQ(kept.WriteNew(copy, slot, &error), TNDKeptCopies::wrWritten) << error.toStdString();

    TClosingTeacher teacher;
    teacher.Accept.UserId = BobId;
    teacher.Accept.ServerTime = DateTimeToDayCount(QDateTime::currentDateTime());
    teacher.Accept.Duration = 0;
    teacher.Accept.StartProject = QString::fromStdString(start);
    teacher.Accept.TestName = QStringLiteral("Loops 1");
    teacher.Accept.Login = QStringLiteral("bkowal");
    teacher.Accept.DisplayName = QStringLiteral("Bob Kowal");
    teacher.CloseAtOnce = row.CloseRead;
    ASSERT_TRUE(teacher.Listen());

    TStudent& bob = NewStudent();
    QStringList told;
    QObject::connect(&bob.Session, &TNDSession::ErrorReported, [&told](const QString& text) { told << text; });
    QObject::connect(&bob.Session, &TNDSession::NoticeReported, [&told](const QString& text) { told << text; });
    ASSERT_TRUE(bob.Session.StudentConnect(QStringLiteral("bkowal"), QStringLiteral("secret1"),
                                           QStringLiteral("127.0.0.1"), teacher.Server.serverPort()))
        << bob.Session.LastError.toStdString();
    const QPointer<TNDProtocolConnection> client = bob.Session.Tcp.Client;
    if (row.CloseRead) {
      if (client && client->IsOpen()) client->Socket()->waitForDisconnected(5000);
      ASSERT_TRUE(!client || !client->IsOpen());
    } else {
      // Closed while his program stood still: the end of stream waits in his system, unread.
      ASSERT_TRUE(client && client->IsOpen());
      teacher.Close();
      const int descriptor = static_cast<int>(client->Socket()->socketDescriptor());
      char byte = 0;
      QDeadlineTimer patience(5000);
      while (::recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0 && !patience.hasExpired())
        QThread::yieldCurrentThread();
      ASSERT_TRUE(client->IsOpen());
    }
    // As the welcome window puts the project in his window.
    bob.Editor.Project()->LoadFromString(bob.Session.ProjectToStartFrom());
    ASSERT_TRUE(ProjectHolds(bob.Editor.Project()->SaveToString(), "x := 852"));
    if (row.EndHandledFirst) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return bob.Session.TestEndedByTeacher(); }, 5000));
    } else {
      // No time left: as the main window does, his kept work is handed in and he is signed out.
      ASSERT_LE(bob.Session.TimeLimit, 0);
      bob.Session.SubmitProject();
    }
    bob.Session.Reset();
    QCoreApplication::processEvents();

    EXPECT_FALSE(bob.Session.LastHandInLeft()) << "never told that it was handed in";
    EXPECT_FALSE(bob.Session.HandedInAtEnd());
    const QString file = QDir::toNativeSeparators(kept.FileName(slot));
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Your test has ended. Your work was not handed in")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(file)) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("sign in again"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("connection to the teacher has ended"))) << told[0].toStdString();
    EXPECT_TRUE(ProjectHolds(FileBytes(kept.FileName(slot)).toStdString(), "x := 852")) << "the kept copy stays";
  }
}

// A hand-in half received when its time is up (End Test's cap, or the end of a late sign-in's time
// to hand in) is dropped, and the log names the student: he may have been told that it went out.
TEST_F(SessionStopTest, AHandInHalfReceivedWhenItsTimeIsUpIsDroppedWithALogLine)
{
  const struct {
    const char* Name;
    bool LateSignIn;
  } rows[] = {{"at End Test's cap", false}, {"at a late sign-in's time to hand in", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    Saved.clear();
    // Sends the first half of a hand-in when the end comes, and nothing more.
    std::unique_ptr<TRawStudent> late = HeldStudent(row.LateSignIn ? "bkowal" : "anowak", 9);
    const std::uint32_t lateId = row.LateSignIn ? BobId : AnnaId;
    const QByteArray frame = Encoded(TNDSolutionMessage{lateId, QString::fromStdString(DistinctProject(9, 200000))});
    std::unique_ptr<TRawStudent> anna;
    QObject guard;
    const auto sendHalf = [&] {
      QObject::connect(late->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                       [&](const TNDProtocolMessage& message) {
                         if (std::holds_alternative<TNDEndTestMessage>(message))
                           late->Connection->Socket()->write(frame.left(frame.size() / 2));
                       });
    };
    if (row.LateSignIn) {
      // Anna holds the wait; Bob signs in during it.
      anna = AnnaHoldingTheEnd();
      QTimer::singleShot(0, &guard, [&] {
        late->Start(Teacher.Tcp.Port());
        sendHalf();
      });
    } else {
      late->Start(Teacher.Tcp.Port());
      sendHalf();
      ASSERT_TRUE(QTest::qWaitFor([&] { return late->Accepted; }, 5000));
    }
    std::vector<TNDPeerEvent> logged;
    QObject::connect(&Teacher, &TNDSession::PeerEventLogged, &guard,
                     [&](const TNDPeerEvent& event) { logged.push_back(event); });
    Teacher.StopWaitMs = 3000;
    // The late sign-in's own time runs past the cap.
    Teacher.LateHandInMs = row.LateSignIn ? 5000 : 0;
    Teacher.StopTest();

    EXPECT_TRUE(late->Accepted);
    EXPECT_EQ(Saved.count(lateId), 0u) << "no cut file";
    const QString login = QString::fromLatin1(late->Login);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [&](const TNDPeerEvent& event) {
                              return event.Login == login && event.Text.contains(QStringLiteral("was dropped"))
                                     && event.Text.contains(QStringLiteral("(user %1)").arg(lateId));
                            }),
              1);
  }
}

// A student accepted during the wait and still read after the cap signs in again on that same
// connection; the check of that second sign-in is held and let go after the cap has passed: no
// acceptance goes out, for nobody is accepted after the cap. Let go before the cap, it is answered.
TEST_F(SessionStopTest, ASecondSignInCheckedPastTheCapIsNotAnswered)
{
  const struct {
    const char* Name;
    bool PastTheCap;
  } rows[] = {{"let go after the cap", true}, {"let go before the cap", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    std::unique_ptr<TRawStudent> anna = AnnaHoldingANewEnd();
    std::unique_ptr<TRawStudent> bob = HeldStudent("bkowal", 10);
    int accepted = 0;
    bool letGo = false;
    QObject guard;
    QObject::connect(&Teacher, &TNDSession::StudentAccepted, &guard, [&](std::uint32_t id) {
      if (id != BobId || ++accepted != 1) return;
      // His second sign-in waits for its check until it is let go.
      Teacher.HoldSignIns(true);
      bob->Send(TNDLoginMessage{"bkowal", PasswordHash(QStringLiteral("secret1"))});
    });
    QTimer::singleShot(0, &guard, [&] { bob->Start(Teacher.Tcp.Port()); });
    const auto letItGo = [&] {
      letGo = true;
      Teacher.HoldSignIns(false);
    };
    // After the cap: once it has closed Anna's connection (the cap is marked before that).
    QObject::connect(anna->Connection.get(), &TNDProtocolConnection::Closed, &guard, [&] {
      if (row.PastTheCap && accepted == 1) letItGo();
    });
    // Before it: as soon as the sign-in is queued. Bob closes once its check is over, answered or not.
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, &guard, [&] {
      const bool queued = Teacher.SignInQueue().QueuedTries() > 0;
      if (!letGo && !row.PastTheCap && accepted == 1 && queued) letItGo();
      if (letGo && !queued && Teacher.SignInQueue().RunningChecks() == 0 && bob->IsOpen())
        bob->Connection->Socket()->disconnectFromHost();
    });
    steps.start(5);
    Teacher.StopWaitMs = 3000;
    // Past the cap he is read on until he closes.
    Teacher.LateHandInMs = 3600000;
    Teacher.StopTest();
    Teacher.HoldSignIns(false);

    EXPECT_TRUE(letGo);
    EXPECT_EQ(accepted, row.PastTheCap ? 1 : 2);
  }
}

// A hand-in write that does not return (a hand-in folder on a hung network home) holds End Test
// only for its bound: the log names the student whose hand-in is still being written, the end is
// told, and the file is named in the log once its write ends.
TEST_F(SessionStopTest, AHandInWriteThatHangsHoldsTheEndOnlyForItsBound)
{
  std::unique_ptr<TRawStudent> anna = AnnaHoldingTheEnd();
  ASSERT_TRUE(Saved.count(AnnaId) != 0);
  anna->Project = DistinctProject(11, 2048);
  struct TGate {
    QSemaphore Open;
    std::atomic<bool> Held{true};
    void Release()
    {
      Held = false;
      Open.release(8);
    }
  };
  const auto gate = std::make_shared<TGate>();
  Teacher.BeforeHandInWrite = [gate](const QString&) {
    if (gate->Held) gate->Open.acquire();
  };
  std::vector<QString> told;
  QObject guard;
  QObject::connect(&Teacher, &TNDSession::HandInSaved, &guard,
                   [&](std::uint32_t, const QString& file) { told.push_back(QStringLiteral("handin ") + file); });
  QObject::connect(&Teacher, &TNDSession::PeerEventLogged, &guard,
                   [&](const TNDPeerEvent& event) { told.push_back(QStringLiteral("log ") + event.Text); });
  // Her connection closes when the end comes, after her hand-ins; their writes hang.
  QObject::connect(anna->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                   [&](const TNDProtocolMessage& message) {
                     if (std::holds_alternative<TNDEndTestMessage>(message))
                       anna->Connection->Socket()->disconnectFromHost();
                   });
  // Only a failing end waits this long: the test then fails rather than hangs.
  QTimer::singleShot(60000, &guard, [gate] { gate->Release(); });
  Teacher.StopWaitMs = 3000;
  Teacher.HandInWriteWaitMs = 100;
  Teacher.StopTest();
  told.push_back(QStringLiteral("ended"));
  EXPECT_TRUE(Teacher.WritingHandIns());
  gate->Release();
  Teacher.BeforeHandInWrite = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Teacher.WritingHandIns(); }, 10000));

  const QString answer = AnswerOf(AnnaId, "anowak");
  const QString file = QDir::toNativeSeparators(answer);
  // The write held and the newest queued behind it each name the file; the log names it once.
  ASSERT_GE(told.size(), 4u) << QStringList(told.begin(), told.end()).join(" / ").toStdString();
  for (std::size_t i = 3; i + 1 < told.size(); ++i)
    EXPECT_EQ(told[i], QStringLiteral("handin ") + answer);
  EXPECT_EQ(told[0],
            QStringLiteral("log The hand-in of anowak (user %1) is still being written to \"%2\" after 0 s; the test "
                           "ends without waiting for it. The log names the file when the write ends.")
                .arg(AnnaId)
                .arg(file));
  EXPECT_EQ(told[1], QStringLiteral("ended"));
  EXPECT_EQ(told[2], QStringLiteral("handin ") + answer);
  EXPECT_EQ(told.back(), QStringLiteral("log The hand-in of anowak (user %1), still being written when the test ended, "
                                        "is now in \"%2\".")
                             .arg(AnnaId)
                             .arg(file));
  EXPECT_EQ(FileBytes(answer), QByteArray::fromStdString(anna->Project)) << "her newest work";
}
