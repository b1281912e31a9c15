// Ending a test while students are still arriving.

#include "tests/collab/SessionTestUtil.h"

#include "flowchart/model/AlgorithmProject.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <map>
#include <optional>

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

  std::unique_ptr<TRawStudent> anna = Student("anowak", 1);
  anna->CloseOnEnd = false;
  anna->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000));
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
