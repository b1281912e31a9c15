// A student who signs in again to the test he was in: the end the teacher keeps for him, the copy
// kept on his computer whose hand-in did not go out, and what he is told when the teacher's side
// closes his connection. All over real sockets on 127.0.0.1.
#include "tests/collab/SessionTestUtil.h"

#include "collab/KeptCopy.h"
#include "collab/NetworkFailure.h"
#include "collab/ProtocolServer.h"
#include "flowchart/model/AlgorithmProject.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr double SecondsPerDay = 86400.0;

bool HasBlock(const std::string& project, const char* text) { return project.find(text) != std::string::npos; }

}  // namespace

class SessionResignInTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    StartTest();
  }

  void StartTest()
  {
    Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
  }

  // A copy of the program on Anna's computer signed in and showing what it is to start from.
  TStudent& Anna()
  {
    TStudent& anna = LogIn("anowak");
    EXPECT_TRUE(anna.Session.Accepted) << anna.Session.LastError.toStdString();
    anna.Session.Application.ShowError = [this](const QString& caption, const QString& title, const QString& text) {
      Shown.push_back({caption, title, text});
    };
    anna.Editor.Project()->LoadFromString(anna.Session.ProjectToStartFrom());
    return anna;
  }

  static void AddBlock(TStudent& student, const char* text)
  {
    student.Editor.Project()->Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign(text));
  }

  // The end an acceptance gives, on the teacher's clock, in seconds.
  static double EndOf(const TStudent& student)
  {
    return student.Session.ServerTime * SecondsPerDay + static_cast<double>(student.Session.TimeLimit);
  }

  // The teacher's side closes Anna's connection, as a forced end or a sign-in elsewhere does.
  void TeacherClosesAnna(TStudent& anna)
  {
    TNDProtocolConnection* connection = Teacher.Summary.GetItem(AnnaId).Socket;
    ASSERT_NE(connection, nullptr);
    connection->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !anna.Session.Tcp.Client || !anna.Session.Tcp.Client->IsOpen(); }, 5000));
  }

  void LogOut(TStudent& student)
  {
    student.Session.Reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
  }

  TNDKeptCopies KeptFiles() const { return TNDKeptCopies("Loops 1", QStringLiteral("anowak"), AnnaId); }
  void RemoveKeptCopies() const
  {
    for (int slot : KeptFiles().Slots())
      KeptFiles().Remove(slot, KeptFiles().CopyDigest(slot));
  }

  struct TShown {
    QString Caption, Title, Text;
  };
  std::vector<TShown> Shown;
};

TEST_F(SessionResignInTest, ALaterSignInKeepsTheEndOfTheFirstWithTheTimeAddedMeanwhile)
{
  TStudent& first = Anna();
  EXPECT_EQ(first.Session.TimeLimit, 600) << "the first acceptance carries the test's duration";
  const double end = EndOf(first);
  LogOut(first);

  // Added while Anna's connection is down: her end moves all the same.
  Teacher.AddTime(120);
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, 720);
  EXPECT_EQ(Teacher.Summary.GetItem(BobId).Info.TimeLimit, 600) << "Bob has not started";
  TStudent& again = Anna();
  EXPECT_LE(again.Session.TimeLimit, 720);
  EXPECT_NEAR(EndOf(again), end + 120, 1.0) << "the time left until the same end, rounded up";

  // Added while she is connected, then signed in once more.
  Teacher.AddTime(30);
  ASSERT_TRUE(QTest::qWaitFor([&] { return again.Session.TimeLimit > 720 || EndOf(again) > end + 149; }, 5000));
  LogOut(again);
  EXPECT_NEAR(EndOf(Anna()), end + 150, 1.0);

  // A new start of the test starts every end afresh.
  Teacher.StopTest();
  StartTest();
  EXPECT_EQ(Anna().Session.TimeLimit, 600);
}

TEST_F(SessionResignInTest, AStudentWhoseEndHasPassedIsAcceptedWithNoTimeLeft)
{
  LogOut(Anna());
  Teacher.AddTime(-3600);
  TStudent& late = Anna();
  EXPECT_TRUE(late.Session.Accepted);
  EXPECT_EQ(late.Session.TimeLimit, 0);
}

TEST_F(SessionResignInTest, SigningInAgainBringsBackTheCopyWhoseHandInDidNotGoOut)
{
  TStudent& anna = Anna();
  AddBlock(anna, "mine := 42");
  TeacherClosesAnna(anna);
  QString kept;
  bool delivered = true;
  QObject::connect(&anna.Session, &TNDSession::ProjectSubmitted, [&](const QString& file, bool d) {
    kept = file;
    delivered = d;
  });
  // Sync Changes fails: the copy goes to the data folder, where a restart does not remove it.
  anna.Session.SubmitProject();
  ASSERT_FALSE(delivered);
  EXPECT_EQ(kept, KeptFiles().FileName(1));
  EXPECT_TRUE(kept.startsWith(FTemp.filePath("nodrel-data/kept/"))) << kept.toStdString();
  EXPECT_TRUE(HasBlock(FileBytes(kept).toStdString(), "mine := 42"));
  LogOut(anna);

  TStudent& again = Anna();
  EXPECT_TRUE(HasBlock(again.Session.ProjectToStartFrom(), "mine := 42")) << "he goes on from his own work";
  EXPECT_FALSE(HasBlock(again.Session.StartProject, "mine := 42")) << "the teacher never had it";
  // Handed in at the next synchronise; the kept copy has then done its work.
  again.Session.SubmitProject();
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "mine := 42"); }, 5000));
  EXPECT_FALSE(QFileInfo::exists(KeptFiles().FileName(1)));
}

TEST_F(SessionResignInTest, AKeptCopyIsNotOfferedWhenTheTeacherHoldsNewerWorkOrItIsFromAnEarlierTest)
{
  const struct {
    const char* Case;
    bool NewerFromElsewhere;
    bool EarlierTest;
    bool TimeRanOut;
  } rows[] = {
      {"a hand-in from another computer since", true, false, false},
      {"an earlier test of the same name", false, true, true},
      // The teacher ended the test and started it again before the first one's end.
      {"an earlier start of this test, within its time", false, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Teacher.StopTest();
    StartTest();
    RemoveKeptCopies();
    TStudent& anna = Anna();
    AddBlock(anna, "old := 1");
    // In the earlier test her time ran out long ago.
    if (row.TimeRanOut) Teacher.AddTime(-3600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return anna.Session.TimeLimit < 0 || !row.TimeRanOut; }, 5000));
    TeacherClosesAnna(anna);
    anna.Session.SubmitProject();
    ASSERT_TRUE(QFileInfo::exists(KeptFiles().FileName(1)));
    LogOut(anna);
    if (row.NewerFromElsewhere) {
      TRawStudent elsewhere{"anowak", QStringLiteral("secret1"), DistinctProject(7, 0)};
      elsewhere.Start(Teacher.Tcp.Port());
      ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.HandInsSent == 1; }, 5000));
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return Teacher.Summary.GetItem(AnnaId).Info.Project == elsewhere.Project; }, 5000));
      elsewhere.Connection->Socket()->disconnectFromHost();
      ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
    }
    if (row.EarlierTest) {
      Teacher.StopTest();
      StartTest();
    }
    TStudent& again = Anna();
    EXPECT_TRUE(again.Session.ResumedProject.empty());
    EXPECT_FALSE(HasBlock(again.Session.ProjectToStartFrom(), "old := 1"));
    EXPECT_TRUE(QFileInfo::exists(KeptFiles().FileName(1))) << "not offered, but still there";
    LogOut(again);
  }
}

TEST_F(SessionResignInTest, ACopyFromAnotherStartIsToldOfOnceAndNeverWrittenOver)
{
  // A copy left from an earlier start, whose hand-in never went out.
  TNDKeptCopy earlier;
  earlier.Project = DistinctProject(3, 0);
  earlier.Line = {KeptCopyDigest("something else")};
  int slot = 0;
  ASSERT_EQ(KeptFiles().WriteNew(earlier, slot, nullptr), TNDKeptCopies::wrWritten);
  ASSERT_EQ(slot, 1);

  TStudent& anna = Anna();
  EXPECT_TRUE(anna.Session.ResumedProject.empty()) << "a new start is a new start";
  const QStringList notices = anna.Session.TakeSignInNotices();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(KeptFiles().FileName(1))) << notices[0].toStdString();
  EXPECT_TRUE(notices[0].contains(QStringLiteral("was not handed in"))) << notices[0].toStdString();
  ASSERT_TRUE(KeptFiles().Read(1).has_value());
  EXPECT_TRUE(KeptFiles().Read(1)->Told) << "the note records that he was told";

  // Cut off: this start's work goes beside the earlier copy, which stays as it was.
  TeacherClosesAnna(anna);
  ASSERT_TRUE(QFileInfo::exists(KeptFiles().FileName(2)));
  EXPECT_EQ(FileBytes(KeptFiles().FileName(1)).toStdString(), earlier.Project);
  AddBlock(anna, "later := 2");
  anna.Session.SubmitProject();
  EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(2)).toStdString(), "later := 2")) << "its own copy is replaced";
  EXPECT_EQ(FileBytes(KeptFiles().FileName(1)).toStdString(), earlier.Project);
  LogOut(anna);

  // Signing in again to this start brings back this start's copy and says nothing more of the other.
  TStudent& again = Anna();
  EXPECT_TRUE(HasBlock(again.Session.ResumedProject, "later := 2"));
  EXPECT_TRUE(again.Session.TakeSignInNotices().isEmpty());
  EXPECT_EQ(FileBytes(KeptFiles().FileName(1)).toStdString(), earlier.Project);
}

TEST_F(SessionResignInTest, ASecondWindowOfTheSameStudentNeverDeletesTheNewerWorkOfTheFirst)
{
  // Window A is cut off and keeps its work.
  TStudent& a = Anna();
  AddBlock(a, "first := 1");
  TeacherClosesAnna(a);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown.empty(); }, 5000));
  ASSERT_EQ(KeptFiles().Slots(), std::vector<int>{1});

  // Window B, a second copy of the program under the same login, signs in and takes it back.
  TStudent& b = Anna();
  ASSERT_TRUE(HasBlock(b.Session.ResumedProject, "first := 1"));

  // The student goes back to A, works on and closes it: the hand-in of the close cannot go out.
  AddBlock(a, "newer := 2");
  QString toldOf;
  QObject::connect(&a.Session, &TNDSession::ProjectSubmitted, [&](const QString& file, bool delivered) {
    if (!delivered) toldOf = file;
  });
  a.Session.SubmitProject();
  a.Session.Reset();
  ASSERT_FALSE(toldOf.isEmpty());
  EXPECT_TRUE(HasBlock(FileBytes(toldOf).toStdString(), "newer := 2"));

  // B's next hand-in goes out.
  bool left = false;
  QObject::connect(&b.Session, &TNDSession::ProjectSubmitted, [&](const QString&, bool delivered) { left = delivered; });
  b.Session.SubmitProject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return left; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([this] { return HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "first := 1"); },
                              5000));
  LogOut(b);

  // A's newer work is where A said it is, and the next sign-in says so again.
  EXPECT_TRUE(HasBlock(FileBytes(toldOf).toStdString(), "newer := 2")) << "the teacher never had it";
  const QStringList notices = Anna().Session.TakeSignInNotices();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(toldOf)) << notices[0].toStdString();
}

TEST_F(SessionResignInTest, AfterTheTeachersProgramRestartsTheWorkKeptFromTheFirstStartIsToldOfNotTakenBack)
{
  TStudent& anna = Anna();
  AddBlock(anna, "first := 1");
  // The teacher's program ends mid-test: every connection closes.
  Teacher.Tcp.Server.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown.empty(); }, 5000));
  ASSERT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(1)).toStdString(), "first := 1"));
  EXPECT_TRUE(Shown[0].Text.contains(QStringLiteral("While the same test goes on"))) << Shown[0].Text.toStdString();
  anna.Session.Reset();

  // Hosted again: a new start, from the section's project.
  StartTest();
  TStudent& again = Anna();
  EXPECT_TRUE(again.Session.ResumedProject.empty());
  EXPECT_FALSE(HasBlock(again.Session.ProjectToStartFrom(), "first := 1"));
  const QStringList notices = again.Session.TakeSignInNotices();
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].contains(KeptFiles().FileName(1)));
  LogOut(again);
  EXPECT_TRUE(Anna().Session.TakeSignInNotices().isEmpty()) << "told once";
  EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(1)).toStdString(), "first := 1")) << "never deleted";
}

TEST_F(SessionResignInTest, CopiesUnderTheOldNamesAreToldOfAndLeftAlone)
{
  // The names earlier versions gave: the test name and the login made an identifier.
  const QString folder = FTemp.filePath(QStringLiteral("nodrel-data/kept"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QStringList old = {folder + QStringLiteral("/Loops_1_anowak.ndproj"),
                           folder + QStringLiteral("/Loops_1_anowak.earlier-not-handed-in.ndproj"),
                           folder + QStringLiteral("/Loops_1_bkowal.ndproj")};
  const QByteArray bytes = QByteArray::fromStdString(DistinctProject(9, 0));
  for (const QString& name : old) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  TStudent& anna = Anna();
  EXPECT_TRUE(anna.Session.ResumedProject.empty());
  const QStringList notices = anna.Session.TakeSignInNotices();
  ASSERT_EQ(notices.size(), 2) << "Bob's is not hers";
  EXPECT_TRUE(notices[0].contains(old[0]));
  EXPECT_TRUE(notices[1].contains(old[1]));
  TeacherClosesAnna(anna);
  LogOut(anna);
  EXPECT_TRUE(Anna().Session.TakeSignInNotices().isEmpty());
  for (const QString& name : old)
    EXPECT_EQ(FileBytes(name), bytes) << name.toStdString();
}

TEST_F(SessionResignInTest, WhenTheTeachersSideClosesTheConnectionTheStudentIsToldOnceAndTheWorkKept)
{
  TStudent& anna = Anna();
  AddBlock(anna, "kept := 5");
  TeacherClosesAnna(anna);
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Shown.empty(); }, 5000));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Caption, QStringLiteral("Error"));
  EXPECT_EQ(Shown[0].Title, QStringLiteral("Not connected to the teacher"));
  EXPECT_TRUE(Shown[0].Text.contains(KeptFiles().FileName(1))) << Shown[0].Text.toStdString();
  EXPECT_TRUE(Shown[0].Text.contains(QStringLiteral("sign in again"))) << Shown[0].Text.toStdString();
  EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(1)).toStdString(), "kept := 5"));
  LogOut(anna);

  // The end of the test is no lost connection.
  TStudent& again = Anna();
  Shown.clear();
  Teacher.StopTest();
  EXPECT_FALSE(again.Session.Tcp.Client && again.Session.Tcp.Client->IsOpen());
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Shown.empty()) << Shown[0].Text.toStdString();
}

TEST(NetworkFailure, EachClassroomFailureHasItsOwnText)
{
  const struct {
    QAbstractSocket::SocketError Error;
    int Code;
    std::uint64_t Text;
  } rows[] = {
      {QAbstractSocket::NetworkError, ECONNRESET, 2240},   {QAbstractSocket::NetworkError, ECONNABORTED, 2240},
      {QAbstractSocket::RemoteHostClosedError, 0, 2241},   {QAbstractSocket::NetworkError, EPIPE, 2241},
      {QAbstractSocket::SocketTimeoutError, 0, 2242},      {QAbstractSocket::NetworkError, ETIMEDOUT, 2242},
      {QAbstractSocket::NetworkError, EHOSTUNREACH, 2243}, {QAbstractSocket::NetworkError, ENETUNREACH, 2243},
      {QAbstractSocket::NetworkError, EACCES, 2244},       {QAbstractSocket::UnknownSocketError, 0, 2244},
  };
  for (const auto& row : rows) {
    const QString text = row.Code != 0 ? QString::fromLocal8Bit(std::strerror(row.Code)) : QStringLiteral("whatever");
    EXPECT_EQ(NetworkFailureTextId(ClassifyNetworkFailure(row.Error, text)), row.Text) << text.toStdString();
  }
}
