// What becomes of a student's work at the end of a test, when the connection breaks, and when it
// cannot be kept where a sign-in finds it. Over real sockets on 127.0.0.1.
#include "tests/collab/SessionTestUtil.h"

#include "collab/FrameDecoder.h"
#include "collab/KeptCopy.h"
#include "collab/ProtocolCodec.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RowNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <map>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

  // Points each of VARIABLES (a folder the work may go to) under a plain file, where nobody, root
  // included, can make a folder or write a file, while the result lives.
  std::vector<std::unique_ptr<NodrelTest::TScopedEnvironmentVariable>>
  Blocked(const std::vector<const char*>& variables)
  {
    const QString plain = FTemp.filePath(QStringLiteral("plain"));
    if (!QFileInfo::exists(plain)) MakePlainFile(plain);
    std::vector<std::unique_ptr<NodrelTest::TScopedEnvironmentVariable>> blocked;
    for (const char* variable : variables)
      blocked.push_back(std::make_unique<NodrelTest::TScopedEnvironmentVariable>(
          variable, (plain + QLatin1Char('/') + QString::fromLatin1(variable)).toUtf8()));
    return blocked;
  }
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
      KeptFiles().Remove(taken[0], KeptFiles().CopyDigest(taken[0]));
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
  const QString fallback = FTemp.filePath(QStringLiteral("nodrel-data"));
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

TEST_F(SessionKeptWorkTest, TheSameWorkKeptAgainOutsideTheKeptFolderIsToldOfWhereItIsNotWrittenOnceMore)
{
  MakePlainFile(KeptFolder());
  TStudent& anna = Anna();
  AddBlock(anna, "mine := 42");
  Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  const QString fallback = FTemp.filePath(QStringLiteral("nodrel-data"));
  const auto notHandedIn = [&] {
    return QDir(fallback).entryList({QStringLiteral("*.not-handed-in-*.ndproj")}, QDir::Files, QDir::Name);
  };
  ASSERT_EQ(notHandedIn().size(), 1);
  const QString first = fallback + QLatin1Char('/') + notHandedIn()[0];

  // Log Out after the cut, seconds later, hands in what did not change: the student is told the
  // same file again, although saving his copy once more would have written another date in it.
  const qint64 keptAt = QDateTime::currentSecsSinceEpoch();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() != keptAt; }, 5000));
  Errors.clear();
  anna.Session.SubmitProject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  EXPECT_TRUE(Errors.back().contains(first)) << Errors.back().toStdString();
  EXPECT_EQ(notHandedIn().size(), 1);

  // Work that changed, or a file that no longer holds it, gets a file of its own.
  AddBlock(anna, "more := 43");
  Errors.clear();
  anna.Session.SubmitProject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  ASSERT_EQ(notHandedIn().size(), 2);
  const QString second = fallback + QLatin1Char('/') + notHandedIn()[1];
  EXPECT_TRUE(Errors.back().contains(second)) << Errors.back().toStdString();
  EXPECT_TRUE(HasBlock(FileBytes(second), "more := 43"));
  ASSERT_TRUE(QFile::remove(second));
  Errors.clear();
  anna.Session.SubmitProject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  ASSERT_EQ(notHandedIn().size(), 2) << "written anew";
  EXPECT_TRUE(Errors.back().contains(second)) << Errors.back().toStdString();
  EXPECT_TRUE(HasBlock(FileBytes(second), "more := 43"));
  EXPECT_TRUE(HasBlock(FileBytes(first), "mine := 42")) << "the earlier work stays as it was";
  EXPECT_FALSE(HasBlock(FileBytes(first), "more := 43"));
}

TEST_F(SessionKeptWorkTest, WorkThatCannotBeWrittenAnywhereIsSaidToBeOnlyInTheWindow)
{
  TStudent& anna = Anna();
  // The data folder (and so its kept folder), the home folder and the temporary folder all lie
  // under a plain file.
  const auto blocked = Blocked({"APPDATA", "HOME", "TEMP"});
  Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  const QStringList lines = Errors.back().split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0],
            QStringLiteral("The connection to the teacher has ended. Your work was not handed in, and it could "
                           "not be saved anywhere on this computer: it is only in this window. Do not close "
                           "the window; call your teacher."));
  EXPECT_EQ(lines.size(), 5) << "the kept folder, the data folder, the home folder and the temporary folder, each "
                                "on a line of its own: "
                             << Errors.back().toStdString();
  EXPECT_FALSE(Errors.back().contains(QStringLiteral(".ndproj"))) << "no file is named that was not written";
  EXPECT_TRUE(anna.Session.WorkOnlyInWindow());
}

// What a copy of the program leaves in the lock file while it holds it.
QByteArray HeldLockBytes(const QString& fileName)
{
  QLockFile lock(fileName);
  EXPECT_TRUE(lock.tryLock(0));
  return FileBytes(fileName);
}

// The id of a process that has ended.
QByteArray EndedProcessId()
{
  QProcess process;
  process.start(QStringLiteral("true"), {});
  EXPECT_TRUE(process.waitForStarted());
  const qint64 id = process.processId();
  EXPECT_TRUE(process.waitForFinished());
  return QByteArray::number(id);
}

TEST_F(SessionKeptWorkTest, ALockLeftBehindDoesNotStopKeepingAndOneHeldSendsTheWorkOutsideTheKeptFolder)
{
  enum TLock { lkProcessEnded, lkOld, lkHeld };
  const struct {
    const char* Case;
    TLock Lock;
  } rows[] = {{"left by a copy of the program that ended", lkProcessEnded},
              {"older than a few seconds", lkOld},
              {"held by another copy of the program", lkHeld}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    Errors.clear();
    TStudent& anna = Anna();
    AddBlock(anna, "older := 1");
    Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
    ASSERT_EQ(KeptFiles().Slots(), std::vector<int>{1});
    const QByteArray older = FileBytes(KeptFiles().FileName(1));

    const QString lockName = KeptFiles().LockFileName();
    EXPECT_FALSE(lockName.endsWith(QStringLiteral(".ndproj")) || lockName.endsWith(QStringLiteral(".note")));
    std::optional<QLockFile> held;
    const bool stale = row.Lock != lkHeld;
    if (stale) {
      QByteArray bytes = HeldLockBytes(lockName);
      ASSERT_FALSE(QFileInfo::exists(lockName));
      if (row.Lock == lkProcessEnded) bytes = EndedProcessId() + bytes.mid(bytes.indexOf('\n'));
      QFile lock(lockName);
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
      ASSERT_EQ(lock.write(bytes), bytes.size());
      ASSERT_TRUE(lock.flush());
      if (row.Lock == lkOld) {
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
      }
    } else {
      held.emplace(lockName);
      ASSERT_TRUE(held->tryLock(0));
    }

    // Sync Changes while cut off keeps the newer work.
    AddBlock(anna, "newer := 2");
    anna.Session.SubmitProject();
    if (stale) {
      EXPECT_EQ(KeptFiles().Slots(), std::vector<int>{1}) << "its own copy replaced";
      EXPECT_TRUE(HasBlock(FileBytes(KeptFiles().FileName(1)), "newer := 2"));
    } else {
      // No slot is made while another window may be acting on these files: the work goes where
      // it is kept outside them, and nothing in the kept folder changes.
      EXPECT_EQ(KeptFiles().Slots(), std::vector<int>{1}) << "never a new slot without the lock";
      EXPECT_FALSE(QFileInfo::exists(KeptFiles().NoteFileName(2)));
      EXPECT_EQ(FileBytes(KeptFiles().FileName(1)), older);
      EXPECT_TRUE(KeptFiles().Read(1).has_value());
      const QString fallback = FTemp.filePath(QStringLiteral("nodrel-data/"))
                               + StudentFileBaseName("Loops 1", QStringLiteral("anowak"), AnnaId)
                               + QStringLiteral(".not-handed-in-1.ndproj");
      EXPECT_TRUE(HasBlock(FileBytes(fallback), "newer := 2"));
      const QStringList lines = Errors.back().split(QStringLiteral("\r\n"));
      ASSERT_EQ(lines.size(), 2) << Errors.back().toStdString();
      EXPECT_TRUE(lines[0].contains(fallback)) << lines[0].toStdString();
      EXPECT_TRUE(lines[1].contains(QStringLiteral("another copy of the program"))) << lines[1].toStdString();
    }
    held.reset();
    for (int slot : KeptFiles().Slots())
      ASSERT_TRUE(KeptFiles().Remove(slot, KeptFiles().CopyDigest(slot)));
    anna.Session.Reset();
  }
}

struct TFallbackRow {
  const char* Case;
  // The environment variables pointed under a plain file; the kept folder itself is always one.
  std::vector<const char*> Blocked;
  // Where the work goes: "data", "home" or "temp".
  const char* Place;
  // The lines of reasons after the sentence: one for each place that failed.
  int Reasons;
};

void PrintTo(const TFallbackRow& row, std::ostream* out) { *out << row.Case; }

class KeptWorkFallbackTest : public SessionKeptWorkTest, public ::testing::WithParamInterface<TFallbackRow> {};

TEST_P(KeptWorkFallbackTest, WorkIsKeptInTheFirstPlaceThatCanBeWrittenAndTheNoticeNamesThatFile)
{
  const TFallbackRow& row = GetParam();
  MakePlainFile(KeptFolder());
  TStudent& anna = Anna();
  AddBlock(anna, "mine := 42");
  const auto blocked = Blocked(row.Blocked);
  const std::map<std::string, QString> folders = {
      {"data", FTemp.filePath(QStringLiteral("nodrel-data"))},
      {"home", FTemp.filePath(QStringLiteral("home"))},
      {"temp", FTemp.filePath(QStringLiteral("tmp/nodrel-%1").arg(getuid()))},
  };
  Teacher.Summary.GetItem(AnnaId).Socket->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));

  const QString folder = folders.at(row.Place);
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.not-handed-in-*.ndproj")}, QDir::Files);
  ASSERT_EQ(files.size(), 1) << folder.toStdString();
  const QString kept = folder + QLatin1Char('/') + files[0];
  EXPECT_EQ(files[0], StudentFileBaseName("Loops 1", QStringLiteral("anowak"), AnnaId)
                          + QStringLiteral(".not-handed-in-1.ndproj"));
  EXPECT_TRUE(HasBlock(FileBytes(kept), "mine := 42"));
  struct stat status {};
  ASSERT_EQ(stat(QFile::encodeName(kept).constData(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u) << "readable by its owner only";

  const QStringList lines = Errors.back().split(QStringLiteral("\r\n"));
  const bool temporary = std::string(row.Place) == "temp";
  const QString sentence =
      temporary ? QStringLiteral("It is saved in the temporary folder, in \"%1\", and this file does not survive a "
                                 "restart of the computer: show it to your teacher before the computer is restarted.")
                : QStringLiteral("It is saved in \"%1\": show this file to your teacher.");
  EXPECT_EQ(lines[0],
            QStringLiteral("The connection to the teacher has ended. Your work was not handed in, and it could "
                           "not be kept where signing in again finds it. ")
                + sentence.arg(kept));
  EXPECT_EQ(lines.size(), 1 + row.Reasons) << Errors.back().toStdString();
  for (const QString& reason : lines.mid(1))
    EXPECT_FALSE(reason.contains(QStringLiteral(".ndproj"))) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, KeptWorkFallbackTest,
                         ::testing::Values(TFallbackRow{"kept folder a plain file", {}, "data", 1},
                                           TFallbackRow{"data folder unwritable", {"APPDATA"}, "home", 2},
                                           TFallbackRow{"home folder unwritable too", {"APPDATA", "HOME"}, "temp", 3}),
                         [](const auto& info) { return NodrelTest::RowName(info.param.Case); });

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
    int slot = 0;
    ASSERT_EQ(a.WriteNew(copy, slot, nullptr), TNDKeptCopies::wrWritten);
    ASSERT_EQ(slot, 1);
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
  int slot = 0;
  ASSERT_EQ(copies.WriteNew(first, slot, nullptr), TNDKeptCopies::wrWritten);
  ASSERT_EQ(slot, 1);

  // The note cannot be replaced (a folder has its name): the new copy is there, but no note names it.
  const QByteArray note = FileBytes(copies.NoteFileName(1));
  ASSERT_TRUE(QFile::remove(copies.NoteFileName(1)));
  ASSERT_TRUE(QDir().mkpath(copies.NoteFileName(1)));
  TNDKeptCopy second = first;
  second.Project = "<nodrel-project name=\"second\"/>";
  QString error;
  EXPECT_EQ(copies.Replace(1, KeptCopyDigest(QByteArray::fromStdString(first.Project)), second, &error),
            TNDKeptCopies::wrCopyWithoutNote);
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(QDir(copies.NoteFileName(1)).removeRecursively());
  QFile restored(copies.NoteFileName(1));
  ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
  restored.write(note);
  restored.close();
  EXPECT_FALSE(copies.Read(1).has_value()) << "the old note does not vouch for the new copy";

  // Told of, it gets a note of its own that belongs to no start.
  ASSERT_TRUE(copies.MarkTold(1, KeptCopyDigest(QByteArray::fromStdString(second.Project))));
  ASSERT_TRUE(copies.Read(1).has_value());
  EXPECT_TRUE(copies.Read(1)->Told);
  EXPECT_FALSE(copies.Read(1)->Belongs("aa"));
  ASSERT_EQ(copies.WriteNew(first, slot, nullptr), TNDKeptCopies::wrWritten);
  EXPECT_EQ(slot, 2);
}

// A disk that fills while a kept copy is written keeps the one written before whole.
TEST(KeptCopies, ACopyCutShortByAFullDiskLeavesThePreviousOne)
{
  QTemporaryDir folder;
  const QString fileName = folder.filePath(QStringLiteral("copy.ndproj"));
  ASSERT_TRUE(WriteWholeFile(fileName, "<nodrel-project/>", nullptr));
  QString error;
  {
    const NodrelTest::TFileSizeLimit full(1024);
    ASSERT_TRUE(full.Set());
    EXPECT_FALSE(WriteWholeFile(fileName, QByteArray(3000, 'x'), &error));
  }
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(FileBytes(fileName), QByteArray("<nodrel-project/>"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("copy.ndproj")});
}

// A second window of the same student marks the copies it told of while this one makes a new
// slot: with the slot made under the lock, it never meets the copy without its note, so it can
// never give it a note of its own that drops the copy's line of work.
TEST(KeptCopies, ANewSlotIsMadeOnlyUnderTheLockAndItsNoteIsNeverLostToAnotherWindow)
{
  QTemporaryDir folder;
  const TNDKeptCopies mine(folder.path(), "Quiz", QStringLiteral("anowak"), 5);
  const TNDKeptCopies other(folder.path(), "Quiz", QStringLiteral("anowak"), 5);
  TNDKeptCopy copy;
  copy.Project = "<nodrel-project name=\"work\"/>";
  copy.Line = {"aa", "bb"};
  const QByteArray digest = KeptCopyDigest(QByteArray::fromStdString(copy.Project));
  const auto files = [&] {
    return QDir(folder.path()).entryList({QStringLiteral("*.ndproj"), QStringLiteral("*.note*")});
  };

  // The other window holds the lock, as it does while it marks a copy told: nothing is made.
  {
    QLockFile held(other.LockFileName());
    ASSERT_TRUE(held.tryLock(0));
    int slot = 0;
    QString error;
    EXPECT_EQ(mine.WriteNew(copy, slot, &error), TNDKeptCopies::wrNothingWritten);
    EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder.path()))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("another copy of the program"))) << error.toStdString();
    EXPECT_FALSE(other.MarkTold(1, digest));
  }

  // Once it is free the slot is made whole; the other window's mark then keeps the line of work.
  int slot = 0;
  ASSERT_EQ(mine.WriteNew(copy, slot, nullptr), TNDKeptCopies::wrWritten);
  ASSERT_EQ(slot, 1);
  ASSERT_TRUE(other.MarkTold(1, digest));
  const std::optional<TNDKeptCopy> read = mine.Read(1);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->Told);
  EXPECT_EQ(read->Line, copy.Line);
  EXPECT_TRUE(read->Belongs("bb"));
  EXPECT_EQ(files(), (QStringList{QFileInfo(mine.FileName(1)).fileName(), QFileInfo(mine.NoteFileName(1)).fileName()}))
      << "nothing left aside";
}

TEST(KeptCopies, TheNameKeepsItsHashForEveryPairWithoutAZeroByteAndTellsApartPairsWithOne)
{
  // Names given by earlier versions: a student's copies under them are still found.
  const struct {
    const char* Test;
    const char* Login;
    std::uint32_t Id;
    const char* Name;
  } unchanged[] = {
      {"Loops 1", "anowak", 13, "Loops_1_anowak_13_40c82faaac157697"},
      {"Sprawdzian 3a", "łukasz", 7, "Sprawdzian_3a___ukasz_7_6a96c80733dc514d"},
      {"Quiz", "jan.kowalski", 5, "Quiz_jan_kowalski_5_c6e01600c5de0cef"},
  };
  for (const auto& row : unchanged)
    EXPECT_EQ(StudentFileBaseName(row.Test, QString::fromUtf8(row.Login), row.Id), QString::fromLatin1(row.Name))
        << row.Login;

  // Joined at a zero byte, each pair of a row gives the same bytes.
  using namespace std::string_literals;
  const struct {
    std::string TestA;
    QString LoginA;
    std::string TestB;
    QString LoginB;
  } colliding[] = {
      {"a\0b"s, QStringLiteral("c"), "a"s, QString::fromUtf8("b\0c", 3)},
      {"Quiz\0"s, QStringLiteral("anowak"), "Quiz"s, QString::fromUtf8("\0anowak", 7)},
      {"Quiz"s, QString::fromUtf8("ano\0wak", 7), "Quiz\0ano"s, QStringLiteral("wak")},
  };
  for (const auto& row : colliding) {
    SCOPED_TRACE(row.LoginB.toStdString());
    EXPECT_NE(StudentFileBaseName(row.TestA, row.LoginA, 5), StudentFileBaseName(row.TestB, row.LoginB, 5));
  }
}
