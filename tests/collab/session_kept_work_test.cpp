// What becomes of a student's work at the end of a test, when the connection breaks, and when it
// cannot be kept where a sign-in finds it. Over real sockets on 127.0.0.1.
#include "tests/collab/SessionTestUtil.h"

#include "collab/FrameDecoder.h"
#include "collab/KeptCopy.h"
#include "collab/ProtocolCodec.h"
#include "platform/PrivateTempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray FileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HasBlock(const QByteArray& project, const char* text) { return project.contains(text); }

void MakePlainFile(const QString& path)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

}  // namespace

class SessionKeptWorkTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
  }

  // Anna signed in, working on what she was given, with everything she is told recorded.
  TStudent& Anna()
  {
    TStudent& anna = LogIn("anowak");
    EXPECT_TRUE(anna.Session.Accepted) << anna.Session.LastError.toStdString();
    anna.Editor.Project()->LoadFromString(anna.Session.ProjectToStartFrom());
    QObject::connect(&anna.Session, &TNDSession::ErrorReported, [this](const QString& text) { Errors << text; });
    QObject::connect(&anna.Session, &TNDSession::NoticeReported, [this](const QString& text) { Notices << text; });
    QObject::connect(&anna.Session, &TNDSession::ProjectSubmitted, [this](const QString& file, bool delivered) {
      Submitted.push_back({file, delivered});
    });
    return anna;
  }

  static void AddBlock(TStudent& student, const char* text)
  {
    student.Editor.Project()->Flowcharts->MainFlowchart()->Root->Body->Add(new TTVCBProjectObjectAssign(text));
  }

  TNDKeptCopies KeptFiles() const { return TNDKeptCopies("Loops 1", QStringLiteral("anowak"), AnnaId); }
  QString KeptFolder() const { return FTemp.filePath(QStringLiteral("nodrel-data/kept")); }

  // The teacher's side of Anna's connection ends with a reset, as a broken network ends it.
  void ResetAnnasConnection()
  {
    TNDProtocolConnection* connection = Teacher.Summary.GetItem(AnnaId).Socket;
    ASSERT_NE(connection, nullptr);
    const linger reset{1, 0};
    ASSERT_EQ(setsockopt(static_cast<int>(connection->Socket()->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset,
                         sizeof reset),
              0);
    connection->Socket()->abort();
  }

  struct TSubmitted {
    QString File;
    bool Delivered;
  };
  QStringList Errors;
  QStringList Notices;
  std::vector<TSubmitted> Submitted;
};

TEST_F(SessionKeptWorkTest, AtTheEndOfTheTestTheStudentIsToldHisWorkWasHandedInAndNothingIsKept)
{
  TStudent& anna = Anna();
  AddBlock(anna, "done := 1");
  int ended = 0;
  QObject::connect(&anna.Session, &TNDSession::TestEnded, [&] { ++ended; });
  Teacher.StopTest();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(anna.Session.HandedInAtEnd());
  EXPECT_TRUE(HasBlock(QByteArray::fromStdString(Teacher.Summary.GetItem(AnnaId).Info.Project), "done := 1"));
  ASSERT_EQ(Notices.size(), 1);
  EXPECT_EQ(Notices[0], QStringLiteral("The teacher has ended the test. Your work was handed in."));

  // Synchronise only says so again; nothing is kept and no error is told.
  anna.Session.SubmitProject();
  EXPECT_EQ(Notices.size(), 2);
  anna.Session.Reset();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  EXPECT_TRUE(KeptFiles().Slots().empty());
  ASSERT_FALSE(Submitted.empty());
  EXPECT_TRUE(Submitted.back().Delivered);
}

TEST_F(SessionKeptWorkTest, AtANetworkFailureTheWorkIsKeptAtOnceUnlessTheTeacherHoldsIt)
{
  const struct {
    const char* Case;
    bool ChangedSinceHandIn;
  } rows[] = {{"changed since the last hand-in", true}, {"the last hand-in unchanged", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Errors.clear();
    Submitted.clear();
    TStudent& anna = Anna();
    anna.Session.SubmitProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Submitted.empty() && Submitted.back().Delivered; }, 5000));
    if (row.ChangedSinceHandIn) AddBlock(anna, "after := 3");
    ResetAnnasConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
    const std::vector<int> taken = KeptFiles().Slots();
    if (row.ChangedSinceHandIn) {
      ASSERT_EQ(taken.size(), 1u) << "kept before any button is pressed";
      EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(taken[0])), "after := 3"));
      EXPECT_TRUE(Errors.back().contains(KeptFiles().FileName(taken[0]))) << Errors.back().toStdString();
      KeptFiles().Remove(taken[0]);
    } else {
      EXPECT_TRUE(taken.empty());
      EXPECT_TRUE(Errors.back().contains(QStringLiteral("already reached the teacher"))) << Errors.back().toStdString();
    }
    anna.Session.Reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
  }
}

// A teacher that takes the sign-in, answers it and then reads nothing more, with a receive buffer
// as small as the system allows: a large hand-in sits in the buffers until the teacher resets.
class TSilentTeacher {
public:
  TSilentTeacher()
  {
    FListener = socket(AF_INET, SOCK_STREAM, 0);
    const int small = 1024;
    setsockopt(FListener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(FListener, 1);
    socklen_t length = sizeof address;
    getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
    Port = ntohs(address.sin_port);
  }
  ~TSilentTeacher()
  {
    if (FPeer >= 0) close(FPeer);
    close(FListener);
  }

  // Accepts the student and reads his sign-in; true once it is in.
  bool TakeSignIn()
  {
    if (FPeer < 0) FPeer = accept4(FListener, nullptr, nullptr, SOCK_NONBLOCK);
    if (FPeer < 0) return false;
    char buffer[4096];
    const ssize_t got = recv(FPeer, buffer, sizeof buffer, 0);
    if (got > 0) FSignIn.append(buffer, got);
    TNDFrameDecoder decoder(TNDProtocolReceiver::Teacher);
    decoder.Feed(FSignIn);
    const auto frame = decoder.Next();
    return frame && frame->Kind == TNDDecodedFrame::TKind::Message;
  }

  void Accept(std::uint32_t userId, const std::string& project)
  {
    TNDAcceptMessage accept;
    accept.UserId = userId;
    accept.ServerTime = DateTimeToDayCount(QDateTime::currentDateTime());
    accept.Duration = 600;
    accept.StartProject = QString::fromStdString(project);
    accept.TestName = QStringLiteral("Loops 1");
    accept.Login = QStringLiteral("anowak");
    accept.DisplayName = QStringLiteral("Anna Nowak");
    QByteArray frame;
    QString error;
    ASSERT_TRUE(EncodeFrame(TNDProtocolMessage{accept}, frame, error)) << error.toStdString();
    ASSERT_EQ(send(FPeer, frame.constData(), static_cast<size_t>(frame.size()), 0), frame.size());
  }

  void Reset()
  {
    const linger reset{1, 0};
    setsockopt(FPeer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(FPeer);
    FPeer = -1;
  }

  quint16 Port = 0;

private:
  int FListener = -1;
  int FPeer = -1;
  QByteArray FSignIn;
};

TEST_F(SessionKeptWorkTest, AHandInHasLeftOnlyOnceEveryByteIsWrittenWithTheConnectionOpen)
{
  TSilentTeacher teacher;
  TStudent& anna = NewStudent();
  QObject::connect(&anna.Session, &TNDSession::ErrorReported, [this](const QString& text) { Errors << text; });
  QObject::connect(&anna.Session, &TNDSession::ProjectSubmitted, [this](const QString& file, bool delivered) {
    Submitted.push_back({file, delivered});
  });
  // The sign-in waits in an event loop; the teacher answers from a timer inside it.
  const std::string start = DistinctProject(1, 0);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (!teacher.TakeSignIn()) return;
    answer.stop();
    teacher.Accept(AnnaId, start);
  });
  answer.start(10);
  ASSERT_TRUE(anna.Session.StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"),
                                          QStringLiteral("127.0.0.1"), teacher.Port))
      << anna.Session.LastError.toStdString();
  // Larger than the student's send buffer and the teacher's receive buffer together.
  const int small = 4096;
  setsockopt(static_cast<int>(anna.Session.Tcp.Client->Socket()->socketDescriptor()), SOL_SOCKET, SO_SNDBUF, &small,
             sizeof small);
  anna.Editor.Project()->LoadFromString(DistinctProject(2, 1 << 20));
  anna.Session.SubmitProject();
  // The system takes what its buffers hold, and no more.
  QTest::qWait(200);
  EXPECT_TRUE(Submitted.empty()) << "queued, not gone out";
  teacher.Reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Submitted.empty(); }, 5000));
  EXPECT_FALSE(Submitted[0].Delivered);
  const std::vector<int> taken = KeptFiles().Slots();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(Submitted[0].File, KeptFiles().FileName(taken[0]));
  EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(taken[0])), "v2_0 := 0"));
  ASSERT_FALSE(Errors.isEmpty());
  EXPECT_TRUE(Errors.back().contains(KeptFiles().FileName(taken[0]))) << Errors.back().toStdString();
}

TEST_F(SessionKeptWorkTest, WorkThatCannotBeKeptWhereASignInFindsItIsNeverWrittenOver)
{
  // The kept folder cannot be made: a plain file has its name.
  MakePlainFile(KeptFolder());
  TStudent& anna = Anna();
  AddBlock(anna, "mine := 42");
  Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  const QString told = Errors.back();
  EXPECT_TRUE(told.contains(QStringLiteral("could not be kept where signing in again finds it"))) << told.toStdString();
  EXPECT_FALSE(told.contains(QStringLiteral("sign in again:"))) << "nothing is promised that a sign-in does not do";
  const QString fallback = PrivateTempFolder(nullptr);
  const QStringList files = QDir(fallback).entryList({QStringLiteral("*.not-handed-in-*.ndproj")}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QString kept = fallback + QLatin1Char('/') + files[0];
  EXPECT_TRUE(told.contains(kept)) << told.toStdString();
  const QByteArray work = FileBytes(kept);
  EXPECT_TRUE(HasBlock(work, "mine := 42"));
  anna.Session.Reset();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));

  // Signing in again starts from the section, as told; the hand-ins after it leave the file alone.
  TStudent& again = Anna();
  EXPECT_TRUE(again.Session.ResumedProject.empty());
  again.Session.SubmitProject();
  again.Session.Reset();
  EXPECT_EQ(FileBytes(kept), work);
  EXPECT_FALSE(again.Session.WorkOnlyInWindow());
}

TEST_F(SessionKeptWorkTest, WorkThatCannotBeWrittenAnywhereIsSaidToBeOnlyInTheWindow)
{
  MakePlainFile(KeptFolder());
  TStudent& anna = Anna();
  // Nor the temporary folder: its name is taken by a plain file too.
  ASSERT_TRUE(QDir(FTemp.filePath(QStringLiteral("tmp"))).removeRecursively());
  MakePlainFile(FTemp.filePath(QStringLiteral("tmp")));
  Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  EXPECT_TRUE(Errors.back().contains(QStringLiteral("it is only in this window"))) << Errors.back().toStdString();
  EXPECT_TRUE(anna.Session.WorkOnlyInWindow());
}

TEST(KeptCopies, TwoPairsOfTestNameAndLoginNeverShareAFile)
{
  const struct {
    const char* TestA;
    const char* LoginA;
    std::uint32_t IdA;
    const char* TestB;
    const char* LoginB;
    std::uint32_t IdB;
  } rows[] = {
      {"Quiz", "jan.kowalski", 5, "Quiz", "jan-kowalski", 6},
      {"Quiz", "łukasz", 5, "Quiz", "żukasz", 6},
      {"Quiz", "иван", 5, "Quiz", "олег", 6},
      {"Sprawdzian 3a", "anowak", 5, "Sprawdzian_3a", "anowak", 5},
      {"Test of ninety-nine bytes or more, whose name alone fills the whole readable part of a kept copy's name",
       "anowak", 5,
       "Test of ninety-nine bytes or more, whose name alone fills the whole readable part of a kept copy's name",
       "bkowal", 6},
      {"Quiz", "anowak", 5, "Quiz", "anowak", 6},
  };
  QTemporaryDir folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.LoginA) + " / " + row.LoginB);
    const TNDKeptCopies a(folder.path(), row.TestA, QString::fromUtf8(row.LoginA), row.IdA);
    const TNDKeptCopies b(folder.path(), row.TestB, QString::fromUtf8(row.LoginB), row.IdB);
    EXPECT_NE(a.FileName(1), b.FileName(1));
    EXPECT_LT(QFileInfo(a.FileName(2)).fileName().toUtf8().size(), 120);
    // A copy moved under another student's name is not read as his: the note names its owner.
    TNDKeptCopy copy;
    copy.Project = "<nodrel-project/>";
    ASSERT_EQ(a.Write(1, copy, nullptr), TNDKeptCopies::wrWritten);
    ASSERT_TRUE(a.Read(1).has_value());
    QFile::remove(b.FileName(1));
    QFile::remove(b.NoteFileName(1));
    ASSERT_TRUE(QFile::rename(a.FileName(1), b.FileName(1)));
    ASSERT_TRUE(QFile::rename(a.NoteFileName(1), b.NoteFileName(1)));
    EXPECT_FALSE(b.Read(1).has_value());
  }
}

TEST(KeptCopies, ACopyIsReadOnlyWithANoteOfItsOwn)
{
  QTemporaryDir folder;
  const TNDKeptCopies copies(folder.path(), "Quiz", QStringLiteral("anowak"), 5);
  TNDKeptCopy first;
  first.Project = "<nodrel-project name=\"first\"/>";
  first.Line = {"aa"};
  ASSERT_EQ(copies.Write(1, first, nullptr), TNDKeptCopies::wrWritten);

  // The note cannot be replaced (a folder has its name): the new copy is there, but no note names it.
  const QByteArray note = FileBytes(copies.NoteFileName(1));
  ASSERT_TRUE(QFile::remove(copies.NoteFileName(1)));
  ASSERT_TRUE(QDir().mkpath(copies.NoteFileName(1)));
  TNDKeptCopy second = first;
  second.Project = "<nodrel-project name=\"second\"/>";
  QString error;
  EXPECT_EQ(copies.Write(1, second, &error), TNDKeptCopies::wrCopyWithoutNote);
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(QDir(copies.NoteFileName(1)).removeRecursively());
  QFile restored(copies.NoteFileName(1));
  ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
  restored.write(note);
  restored.close();
  EXPECT_FALSE(copies.Read(1).has_value()) << "the old note does not vouch for the new copy";

  // Told of, it gets a note of its own that belongs to no start.
  ASSERT_TRUE(copies.MarkTold(1));
  ASSERT_TRUE(copies.Read(1).has_value());
  EXPECT_TRUE(copies.Read(1)->Told);
  EXPECT_FALSE(copies.Read(1)->Belongs("aa"));
  EXPECT_EQ(copies.FreeSlot(), 2);
}
