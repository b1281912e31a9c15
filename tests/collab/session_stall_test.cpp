// A student's program that stands still (a laptop's lid shut) while the teacher ends his test, and
// goes on afterwards: his hand-in counts only when the teacher's side still took it.

#include "tests/collab/SessionTestUtil.h"

#include "collab/KeptCopy.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// Whether the teacher's end of stream has reached the system of the socket DESCRIPTOR.
bool EndOfStreamArrived(int descriptor)
{
  tcp_info info{};
  socklen_t size = sizeof info;
  if (descriptor < 0 || ::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
  return info.tcpi_state == TCP_CLOSE_WAIT || info.tcpi_state == TCP_LAST_ACK || info.tcpi_state == TCP_CLOSE;
}

// A student's program on a thread of its own, so that it can stand still while the teacher's runs:
// it signs in, makes an edit, and then runs nothing until it is resumed; then it handles what came
// meanwhile and logs out.
class TStallingStudent : public QThread {
public:
  TStallingStudent(quint16 port, const char* login) : FPort(port), FLogin(QString::fromLatin1(login)) {}
  // A test that gave up early still lets the thread end.
  ~TStallingStudent() override
  {
    if (!isFinished()) Resume.release();
    wait();
  }

  QSemaphore SignedIn;
  QSemaphore Resume;
  std::atomic<int> Descriptor{-1};
  std::atomic<bool> Accepted{false};
  // Read once the thread has finished.
  QStringList Told;
  bool LastHandInLeft = false;
  bool HandedInAtEnd = false;
  int Delivered = 0;
  int NotDelivered = 0;

protected:
  void run() override
  {
    {
      TNDSession session;
      TTVCBHeadlessEditor editor;
      session.LoginWaitMs = 5000;
      session.ConnectTimeoutMs = 5000;
      session.Application.ProjectEditor = [&editor]() -> ITVCBAlgorithmEditor* { return &editor; };
      QObject::connect(&session, &TNDSession::ErrorReported, [this](const QString& text) { Told << text; });
      QObject::connect(&session, &TNDSession::NoticeReported, [this](const QString& text) { Told << text; });
      QObject::connect(&session, &TNDSession::ProjectSubmitted,
                       [this](const QString&, bool delivered) { ++(delivered ? Delivered : NotDelivered); });
      Accepted = session.StudentConnect(FLogin, QStringLiteral("secret1"), QStringLiteral("127.0.0.1"), FPort);
      if (Accepted) {
        // As the welcome window puts his project in the window; then his edit, not handed in.
        editor.Project()->LoadFromString(session.ProjectToStartFrom());
        TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
        main.Root->Body->Add(new TTVCBProjectObjectAssign("x := 2002"));
        main.Root->SetEditor(&editor);
        QCoreApplication::processEvents();
        Descriptor = static_cast<int>(session.Tcp.Client->Socket()->socketDescriptor());
      }
      SignedIn.release();
      if (!Accepted) return;
      // Stopped: nothing of this program runs until the test resumes it.
      Resume.acquire();
      QTest::qWaitFor([&session] { return session.TestEndedByTeacher(); }, 30000);
      LastHandInLeft = session.LastHandInLeft();
      HandedInAtEnd = session.HandedInAtEnd();
      session.Reset();
      QCoreApplication::processEvents();
    }
  }

private:
  quint16 FPort;
  QString FLogin;
};

bool Holds(const QByteArray& bytes, const char* text) { return bytes.contains(text); }

}  // namespace

class SessionStallTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    RecordSavedHandIns(Saved);
  }

  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  std::map<std::uint32_t, QString> Saved;
};

// Bob's program stops right before the teacher ends his test and goes on once the teacher has
// closed (End Test's cap, or a forced end's read-on over), or while a forced end still reads on.
// What he wrote after the teacher's end of stream counts as handed in only in the last case; then
// it is the teacher's file and he is told so. Otherwise he is told once, truly, that it was not
// handed in and which file keeps it, and that file stays.
TEST_F(SessionStallTest, AHandInWrittenAfterTheTeachersEndOfStreamCountsOnlyWhenTheTeacherStillReads)
{
  const struct {
    const char* Name;
    bool Forced;
    bool ResumedWhileRead;
  } rows[] = {{"End Test, resumed after its cap", false, false},
              {"Force End, resumed while it reads on", true, true},
              {"Force End, resumed after it closed", true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
    Saved.clear();
    const TNDKeptCopies kept("Loops 1", QStringLiteral("bkowal"), BobId);
    for (int slot : kept.Slots()) {
      QFile::remove(kept.FileName(slot));
      QFile::remove(kept.NoteFileName(slot));
    }

    TStallingStudent bob(Teacher.Tcp.Port(), "bkowal");
    bob.start();
    ASSERT_TRUE(QTest::qWaitFor([&bob] { return bob.SignedIn.available() > 0; }, 10000));
    ASSERT_TRUE(bob.Accepted);
    const int descriptor = bob.Descriptor;
    if (row.Forced) {
      Teacher.ForceEndWaitMs = 100;
      // A forced end reads on until his close, or as long as the end of a test waits.
      Teacher.StopWaitMs = row.ResumedWhileRead ? 3600000 : 300;
      QTimer resumer;
      if (row.ResumedWhileRead) {
        // Resumed once the teacher has told him that nothing more comes, while it still reads.
        QObject::connect(&resumer, &QTimer::timeout, [&] {
          if (!EndOfStreamArrived(descriptor)) return;
          resumer.stop();
          bob.Resume.release();
        });
        resumer.start(5);
      }
      ASSERT_TRUE(Teacher.ForceEnd(BobId));
      if (!row.ResumedWhileRead) EXPECT_TRUE(EndOfStreamArrived(descriptor)) << "he was stopped all along";
    } else {
      Teacher.StopWaitMs = 300;
      Teacher.StopTest();
      EXPECT_TRUE(EndOfStreamArrived(descriptor)) << "he was stopped all along";
    }
    if (bob.Resume.available() == 0 && !row.ResumedWhileRead) bob.Resume.release();
    ASSERT_TRUE(QTest::qWaitFor([&bob] { return bob.isFinished(); }, 40000));
    if (Teacher.Running) Teacher.StopTest();

    ASSERT_EQ(bob.Told.size(), 1) << bob.Told.join(QStringLiteral(" / ")).toStdString();
    const std::vector<int> copies = kept.Slots();
    if (row.ResumedWhileRead) {
      EXPECT_EQ(bob.Told[0], QStringLiteral("The teacher has ended the test. Your work was handed in."));
      EXPECT_TRUE(bob.LastHandInLeft);
      EXPECT_TRUE(bob.HandedInAtEnd);
      EXPECT_GE(bob.Delivered, 1);
      EXPECT_EQ(bob.NotDelivered, 0);
      ASSERT_EQ(Saved.count(BobId), 1u) << "the teacher took it";
      EXPECT_TRUE(Holds(FileBytes(Saved[BobId]), "x := 2002"));
      EXPECT_TRUE(copies.empty()) << "nothing is kept of work the teacher holds";
    } else {
      EXPECT_TRUE(bob.Told[0].startsWith(QStringLiteral("Your test has ended. Your work was not handed in")))
          << bob.Told[0].toStdString();
      EXPECT_FALSE(bob.LastHandInLeft);
      EXPECT_FALSE(bob.HandedInAtEnd);
      EXPECT_EQ(bob.Delivered, 0);
      EXPECT_EQ(Saved.count(BobId), 0u);
      ASSERT_EQ(copies.size(), 1u) << "the kept copy he is told of stays";
      EXPECT_TRUE(bob.Told[0].contains(QDir::toNativeSeparators(kept.FileName(copies[0]))))
          << bob.Told[0].toStdString();
      EXPECT_TRUE(Holds(FileBytes(kept.FileName(copies[0])), "x := 2002"));
    }
  }
}
