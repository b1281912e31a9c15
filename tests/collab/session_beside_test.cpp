// Work that lies beside a student's answer, over real sockets on 127.0.0.1: a copy that signs in
// while an older copy of the same login is still being read, a copy whose hand-ins go beside cut
// by a newer sign-in, and the after-end file that appears only with its bytes.
#include "tests/collab/SessionTestUtil.h"

#include "collab/Credentials.h"
#include "tests/collab/ProtocolTestUtil.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A student's copy on a plain socket: unlike a Qt socket it can still send after it has read the
// teacher's end of stream, and it tells that end from a reset.
struct TPlainStudent {
  int Fd = -1;
  std::unique_ptr<QSocketNotifier> Readable;
  TNDFrameDecoder Decoder{TNDProtocolReceiver::Student};
  bool Accepted = false;
  // What ended its reading first: the teacher's end of stream, or a reset.
  bool SawEndOfStream = false;
  bool SawReset = false;
  std::function<void()> OnAccepted;
  std::function<void()> OnEndOfStream;

  ~TPlainStudent() { Close(); }

  bool SignIn(quint16 port, const QByteArray& login)
  {
    Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (Fd < 0 || ::connect(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    Readable = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
    QObject::connect(Readable.get(), &QSocketNotifier::activated, [this] { Read(); });
    return SendAll(Encoded(TNDLoginMessage{login, PasswordHash(QStringLiteral("secret1"))}));
  }

  void Read()
  {
    char buffer[4096];
    const ssize_t n = ::recv(Fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      Decoder.Feed(buffer, n);
      while (auto frame = Decoder.Next())
        if (std::holds_alternative<TNDAcceptMessage>(frame->Message) && !Accepted) {
          Accepted = true;
          if (OnAccepted) OnAccepted();
        }
      return;
    }
    if (Readable) Readable->setEnabled(false);
    SawEndOfStream = n == 0;
    SawReset = n < 0;
    if (SawEndOfStream && OnEndOfStream) OnEndOfStream();
  }

  bool SendAll(const QByteArray& bytes) const
  {
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(Fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }

  // Also from inside its own notifier's signal, which is therefore only disabled and freed later.
  void Close()
  {
    if (Readable) {
      Readable->setEnabled(false);
      Readable.release()->deleteLater();
    }
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
};

// A raw student of the session fixture that signs in as anowak with PROJECT.
std::unique_ptr<TRawStudent> AnnaCopy(const std::string& project, bool closeOnEnd = true)
{
  auto copy = std::make_unique<TRawStudent>();
  copy->Login = "anowak";
  copy->Password = QStringLiteral("secret1");
  copy->Project = project;
  copy->CloseOnEnd = closeOnEnd;
  return copy;
}

}  // namespace

class SessionBesideTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    // The teacher's boot-time clock, stepped by the tests; static, since it may still be read
    // while the teacher goes, after a test's body.
    Monotonic = 1'000'000;
    Teacher.Clock.Monotonic = [] { return Monotonic; };
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      Written.push_back({id, file});
    });
    QObject::connect(&Teacher, &TNDSession::PeerEventLogged, [this](const TNDPeerEvent& event) { Logged << event; });
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& error) { Errors << error; });
    Teacher.Application.ShowError = [this](const QString&, const QString&, const QString& message) {
      Boxes << message;
    };
  }

  // ERROR is told in the log with the student's login, and in no box.
  void ExpectLoggedNotBoxed(const QString& error)
  {
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(" / ").toStdString();
    EXPECT_TRUE(std::any_of(Logged.begin(), Logged.end(), [&error](const TNDPeerEvent& event) {
      return event.Login == QStringLiteral("anowak") && event.Text == error;
    })) << error.toStdString();
  }

  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  QString Answer() const { return Teacher.HandInFolder() + QStringLiteral("/%1_anowak.ndproj").arg(AnnaId); }
  QString Beside(int n) const
  {
    return Teacher.HandInFolder() + QStringLiteral("/%1_anowak.after-end-%2.ndproj").arg(AnnaId).arg(n);
  }
  bool WrittenTo(const QString& file) const
  {
    return std::any_of(Written.begin(), Written.end(), [&file](const auto& entry) { return entry.second == file; });
  }
  // The files of her work that lie beside her answer.
  QStringList BesideFiles() const
  {
    return QDir(Teacher.HandInFolder()).entryList({QStringLiteral("*.after-end-*")}, QDir::Files, QDir::Name);
  }

  static inline std::int64_t Monotonic = 0;
  std::vector<std::pair<std::uint32_t, QString>> Written;
  QList<TNDPeerEvent> Logged;
  QStringList Errors;
  QStringList Boxes;
};

// Copy A is force-ended after Anna's own time had run out, so her work on it is her answer, and A
// is read until it closes. Copy B signs in meanwhile (beside), then copy C: C goes beside as well
// while A is read, whichever connection the teacher last held; B, still sending a hand-in, is not
// cut: it is told that nothing more comes and read to its close, and all of its hand-in is kept.
TEST_F(SessionBesideTest, AThirdCopyWhileTheFirstIsReadGoesBesideAndTheSecondIsReadToItsClose)
{
  const struct {
    const char* Name;
    bool SecondClosesFirst;  // B closes before C signs in
  } rows[] = {{"B still sending when C signs in", false}, {"B closed before C signs in", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
    Written.clear();
    const std::string workOfA = DistinctProject(11, 3000);
    const std::string firstOfB = DistinctProject(12, 3000);
    const std::string secondOfB = DistinctProject(13, 3000);
    const std::string workOfC = DistinctProject(14, 3000);
    std::unique_ptr<TRawStudent> a = AnnaCopy(workOfA, false);
    a->Start(Teacher.Tcp.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
    // Her time runs out while she works on; the forced end comes after it.
    Monotonic += 601'000;

    TPlainStudent b;
    std::unique_ptr<TRawStudent> c = AnnaCopy(workOfC);
    const QByteArray secondFrame = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(secondOfB)});
    int closes = 0;
    QObject guard;
    QObject::connect(&Teacher, &TNDSession::StudentClosed, &guard, [&closes](std::uint32_t) { ++closes; });
    // A answers the end with its work (the raw student's own handler) and stays open; then B signs in.
    QObject::connect(a->Connection.get(), &TNDProtocolConnection::MessageReceived, &guard,
                     [&](const TNDProtocolMessage& message) {
                       if (std::holds_alternative<TNDEndTestMessage>(message))
                         ASSERT_TRUE(b.SignIn(Teacher.Tcp.Port(), "anowak"));
                     });
    b.OnAccepted = [&] {
      b.SendAll(Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(firstOfB)}));
      if (row.SecondClosesFirst) {
        b.Close();
        return;
      }
      b.SendAll(secondFrame.left(secondFrame.size() / 2));
    };
    // The rest of B's hand-in only once the teacher has told B that nothing more comes.
    b.OnEndOfStream = [&] {
      b.SendAll(secondFrame.mid(secondFrame.size() / 2));
      b.Close();
    };
    // Step by step, each on what the teacher has done: C signs in once B's first hand-in is written
    // (and B has closed, in the second row); A closes once C's work is written somewhere and B is
    // done and closed at the teacher's.
    const auto writtenSomewhere = [&](const std::string& work) {
      return std::any_of(Written.begin(), Written.end(), [&work](const auto& entry) {
        return FileBytes(entry.second) == QByteArray::fromStdString(work);
      });
    };
    int step = 0;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, &guard, [&] {
      if (step == 0 && WrittenTo(Beside(1)) && (!row.SecondClosesFirst || closes == 1)) {
        step = 1;
        c->Start(Teacher.Tcp.Port());
      } else if (step == 1 && writtenSomewhere(workOfC) && (b.Fd < 0 || b.SawReset) && closes == 1) {
        step = 2;
        a->Connection->Socket()->disconnectFromHost();
      }
    });
    steps.start(10);
    Teacher.ForceEndWaitMs = 3600000;
    Teacher.StopWaitMs = 3600000;
    ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
    steps.stop();

    EXPECT_EQ(step, 2);
    EXPECT_FALSE(b.SawReset) << "B was cut off";
    EXPECT_EQ(b.SawEndOfStream, !row.SecondClosesFirst);
    EXPECT_EQ(FileBytes(Answer()), QByteArray::fromStdString(workOfA)) << "A's end-of-test work is the answer";
    EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Info.Project == workOfA);
    EXPECT_EQ(FileBytes(Beside(1)), QByteArray::fromStdString(row.SecondClosesFirst ? firstOfB : secondOfB));
    EXPECT_EQ(FileBytes(Beside(2)), QByteArray::fromStdString(workOfC));
    EXPECT_EQ(BesideFiles().size(), 2);
    Teacher.StopTest();
  }
}

// A copy whose hand-ins go beside, cut by a newer sign-in, is read for at most the cap after that
// sign-in: what is still half-way then is dropped, and the log names the student.
TEST_F(SessionBesideTest, ACopyReadOnAfterANewerSignInIsClosedAtItsCap)
{
  // Forced with time left: every later copy of hers goes beside.
  std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(21, 3000));
  a->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));

  TPlainStudent b;
  ASSERT_TRUE(b.SignIn(Teacher.Tcp.Port(), "anowak"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return b.Accepted; }, 5000));
  const QByteArray frame = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(DistinctProject(22, 3000))});
  ASSERT_TRUE(b.SendAll(frame.left(frame.size() / 2)));
  const QPointer<TNDProtocolConnection> teacherSideOfB = Teacher.Summary.GetItem(AnnaId).Socket;
  ASSERT_TRUE(teacherSideOfB);
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacherSideOfB->ReceivingFrame(); }, 5000));

  Teacher.StopWaitMs = 100;
  // Whether B is still open when the teacher has taken C in: not cut by the newer sign-in.
  std::optional<bool> openAtTheNewerSignIn;
  QObject guard;
  QObject::connect(&Teacher, &TNDSession::StudentAccepted, &guard, [&](std::uint32_t, const QString&) {
    openAtTheNewerSignIn = teacherSideOfB && teacherSideOfB->IsOpen();
  });
  std::unique_ptr<TRawStudent> c = AnnaCopy(DistinctProject(23, 3000));
  c->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return c->Accepted; }, 5000));
  EXPECT_EQ(openAtTheNewerSignIn, std::optional<bool>(true));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !teacherSideOfB || !teacherSideOfB->IsOpen(); }, 5000))
      << "closed by the teacher at the cap";
  EXPECT_TRUE(b.SawEndOfStream) << "told that nothing more comes before the close";
  EXPECT_TRUE(c->IsOpen()) << "the newest copy stays";
  EXPECT_TRUE(std::any_of(Logged.begin(), Logged.end(), [](const TNDPeerEvent& event) {
    return event.Login == QStringLiteral("anowak") && event.Text.contains(QStringLiteral("was dropped"));
  }));
  // Nothing whole came of B's half: C's work is the first beside her answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Beside(1)); }, 5000));
  EXPECT_EQ(FileBytes(Beside(1)), QByteArray::fromStdString(c->Project));
  EXPECT_EQ(BesideFiles().size(), 1);
}

// The first write of an after-end file fails (the disk is full): no empty file is left behind,
// and the log says whose hand-in was not kept. The next hand-in of that copy takes the name.
TEST_F(SessionBesideTest, AnAfterEndFileAppearsOnlyWithItsBytes)
{
  std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(31, 3000));
  a->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  Errors.clear();

  std::unique_ptr<TRawStudent> b = AnnaCopy(DistinctProject(32, 3000));
  {
    const NodrelTest::TFileSizeLimit full(1024);  // less than a hand-in
    ASSERT_TRUE(full.Set());
    b->Start(Teacher.Tcp.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  }

  EXPECT_TRUE(BesideFiles().isEmpty()) << BesideFiles().join(", ").toStdString();
  const QString error = Errors.first();
  EXPECT_TRUE(error.contains(QStringLiteral("anowak"))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("was not kept"))) << error.toStdString();
  EXPECT_FALSE(error.contains(QStringLiteral("previous file stays"))) << error.toStdString();
  ExpectLoggedNotBoxed(error);

  b->Project = DistinctProject(33, 3000);
  b->HandIn();
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Beside(1)); }, 5000));
  EXPECT_EQ(FileBytes(Beside(1)), QByteArray::fromStdString(b->Project));
  EXPECT_EQ(BesideFiles(), QStringList{QFileInfo(Beside(1)).fileName()});
  // Named once as the file of her work beside the answer; the line of the failed write said that
  // hand-in was not kept.
  EXPECT_EQ(std::count_if(Logged.begin(), Logged.end(),
                          [](const TNDPeerEvent& event) {
                            return event.Text.contains(QStringLiteral("after-end-1"))
                                   && !event.Text.contains(QStringLiteral("was not kept"));
                          }),
            1);
}

// A later hand-in of the answer that cannot be written whole (the disk is full) leaves the previous
// answer as it was, and the log says so.
TEST_F(SessionBesideTest, AnAnswerThatCannotBeWrittenWholeLeavesThePreviousOne)
{
  std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(41, 3000));
  a->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
  const QByteArray previous = FileBytes(Answer());
  ASSERT_EQ(previous, QByteArray::fromStdString(a->Project));
  Written.clear();
  Errors.clear();
  a->Project = DistinctProject(42, 3000);
  {
    const NodrelTest::TFileSizeLimit full(1024);  // less than a hand-in
    ASSERT_TRUE(full.Set());
    a->HandIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty() || !Written.empty(); }, 5000));
  }
  EXPECT_TRUE(Written.empty());
  EXPECT_EQ(FileBytes(Answer()), previous);
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors.first().contains(QStringLiteral("anowak"))) << Errors.first().toStdString();
  EXPECT_TRUE(Errors.first().contains(QStringLiteral("previous file stays"))) << Errors.first().toStdString();
  ExpectLoggedNotBoxed(Errors.first());
}

// A test whose hand-ins folder could not be made keeps a hand-in in memory only; the log says so.
TEST_F(SessionBesideTest, AHandInWithoutAFolderIsToldInTheLog)
{
  Teacher.StopTest();
  // Where the folders of the hand-ins go stands a file.
  const QString root = QFileInfo(Teacher.HandInFolder()).absolutePath();
  ASSERT_TRUE(QDir(root).removeRecursively());
  QFile blocker(root);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  Teacher.StartTest(SetupFor({GroupId}));
  ASSERT_TRUE(Teacher.Running);
  ASSERT_TRUE(Teacher.HandInFolder().isEmpty());

  std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(34, 3000));
  a->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  EXPECT_TRUE(Errors.first().contains(QStringLiteral("in memory only"))) << Errors.first().toStdString();
  ExpectLoggedNotBoxed(Errors.first());
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.Project, a->Project);
}

// An after-end file is created as an answer is, with the permissions the umask leaves of a new
// file's, so a copy of the folder shows it as it shows the answers.
TEST_F(SessionBesideTest, AnAfterEndFileHasThePermissionsOfAnAnswer)
{
  const struct {
    mode_t Umask;
    mode_t Mode;
  } rows[] = {{022, 0644}, {027, 0640}};
  const mode_t before = ::umask(022);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Umask);
    ::umask(row.Umask);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    Written.clear();
    std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(51, 3000));
    a->Start(Teacher.Tcp.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
    ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
    std::unique_ptr<TRawStudent> b = AnnaCopy(DistinctProject(52, 3000));
    b->Start(Teacher.Tcp.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Beside(1)); }, 5000));

    struct stat answer {};
    struct stat beside {};
    ASSERT_EQ(::stat(QFile::encodeName(Answer()).constData(), &answer), 0);
    ASSERT_EQ(::stat(QFile::encodeName(Beside(1)).constData(), &beside), 0);
    EXPECT_EQ(answer.st_mode & 07777, row.Mode);
    EXPECT_EQ(beside.st_mode & 07777, row.Mode);
    EXPECT_EQ(FileBytes(Beside(1)), QByteArray::fromStdString(b->Project));
    // Nothing else, no temporary file, in the folder.
    QStringList files = QDir(Teacher.HandInFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    QStringList expected{QFileInfo(Answer()).fileName(), QFileInfo(Beside(1)).fileName()};
    expected.sort();
    EXPECT_EQ(files, expected);
    Teacher.StopWaitMs = 100;
    Teacher.StopTest();
  }
  ::umask(before);
}

// When every numbered after-end name of a student is taken, the log says so wholly in the
// interface language.
TEST_F(SessionBesideTest, WhenNoAfterEndNameIsFreeTheReasonIsInTheInterfaceLanguage)
{
  const std::map<std::uint64_t, QString> texts = {
      {2339, QStringLiteral("Nie zapisano %1 (%2) w „%3”: %4.")},
      {2360, QStringLiteral("żadna numerowana nazwa nie jest wolna")},
  };
  Teacher.Application.Text = [&texts](std::uint64_t id) {
    const auto found = texts.find(id);
    return found != texts.end() ? found->second : QString();
  };
  std::unique_ptr<TRawStudent> a = AnnaCopy(DistinctProject(61, 3000));
  a->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return WrittenTo(Answer()); }, 5000));
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  for (int n = 1; n <= 1000; ++n) {
    QFile taken(Beside(n));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  }
  Errors.clear();
  std::unique_ptr<TRawStudent> b = AnnaCopy(DistinctProject(62, 3000));
  b->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));
  EXPECT_EQ(Errors.first(), QStringLiteral("Nie zapisano anowak (%1) w „%2”: żadna numerowana nazwa nie jest wolna.")
                                .arg(AnnaId)
                                .arg(QDir::toNativeSeparators(Teacher.HandInFolder())));
  ExpectLoggedNotBoxed(Errors.first());
}
