// A forced end over real sockets on 127.0.0.1: what the student is sent, which of his hand-ins the
// teacher keeps, when his connection is closed, and that his end stays where the teacher put it;
// and the ends kept on the session's own clock while the wall clock is stepped.
#include "tests/collab/SessionTestUtil.h"

#include "collab/Credentials.h"
#include "collab/StudentEnds.h"
#include "tests/collab/ProtocolTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QDateTime TenOClock(QDate(2026, 12, 15), QTime(10, 0, 0));

// A plain protocol client of the teacher at PORT that signs in as Anna once connected, and then
// does only what its test says.
std::unique_ptr<TNDProtocolConnection> AnnaSigningIn(quint16 port)
{
  std::unique_ptr<TNDProtocolConnection> client(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port));
  TNDProtocolConnection* connection = client.get();
  QObject::connect(connection, &TNDProtocolConnection::Connected, connection, [connection] {
    QString error;
    connection->Send(TNDLoginMessage{"anowak", PasswordHash(QStringLiteral("secret1"))}, error);
  });
  return client;
}

}  // namespace

class SessionForceEndTest : public SessionTest {
protected:
  // A bare student whose every message from the teacher is noted.
  struct TWatched {
    TRawStudent Raw;
    std::optional<TNDAcceptMessage> Accept;
    int Collects = 0;
    int Ends = 0;
  };

  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    RecordSavedHandIns(Saved);
    QObject::connect(&Teacher, &TNDSession::PeerEventLogged, [this](const TNDPeerEvent& event) { Logged << event; });
  }

  // Signed in as LOGIN; CLOSEONEND off: the end of the test is answered with the hand-in only, and
  // the connection stays open until the teacher closes it.
  TWatched& SignIn(const char* login, bool closeOnEnd = true)
  {
    Watched.push_back(std::make_unique<TWatched>());
    TWatched& student = *Watched.back();
    student.Raw.Login = login;
    student.Raw.Password = QStringLiteral("secret1");
    student.Raw.Project = DistinctProject(static_cast<int>(Watched.size()), 3000);
    student.Raw.CloseOnEnd = closeOnEnd;
    student.Raw.Start(Teacher.Tcp.Port());
    QObject::connect(student.Raw.Connection.get(), &TNDProtocolConnection::MessageReceived,
                     [&student](const TNDProtocolMessage& message) {
                       if (const auto* accept = std::get_if<TNDAcceptMessage>(&message)) student.Accept = *accept;
                       if (std::holds_alternative<TNDCollectMessage>(message)) ++student.Collects;
                       if (std::holds_alternative<TNDEndTestMessage>(message)) ++student.Ends;
                     });
    EXPECT_TRUE(QTest::qWaitFor([&student] { return student.Accept || student.Raw.Rejected; }, 5000));
    EXPECT_TRUE(student.Accept.has_value()) << login;
    return student;
  }

  // The first hand-in of a sign-in arrives with its acceptance; waited for, so that it is not
  // taken for the answer to the end.
  void WaitForFirstHandIn(std::uint32_t id)
  {
    ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(id) != 0; }, 5000));
    Saved.erase(id);
  }

  // The log's lines that say whose test was ended; work kept beside an answer is logged too.
  int ForcedEndLines() const
  {
    return static_cast<int>(std::count_if(Logged.begin(), Logged.end(), [](const TNDPeerEvent& event) {
      return event.Text.startsWith(QStringLiteral("Force End:"));
    }));
  }

  std::vector<std::unique_ptr<TWatched>> Watched;
  std::map<std::uint32_t, QString> Saved;
  QList<TNDPeerEvent> Logged;
};

TEST_F(SessionForceEndTest, TheStudentIsSentTheEndAndItsWaitEndsWhenHisCopyClosesAndNoTimeIsAddedAfter)
{
  TWatched& anna = SignIn("anowak");
  TWatched& bob = SignIn("bkowal");
  WaitForFirstHandIn(AnnaId);
  WaitForFirstHandIn(BobId);
  const QString annaAddress = Teacher.Summary.GetItem(AnnaId).Socket->PeerText();

  // Waits of an hour: only her copy's close can end this one within the test's run, so returning
  // at all shows that the teacher waited for it, and her hand-in was written by then.
  Teacher.ForceEndWaitMs = 3600000;
  Teacher.StopWaitMs = 3600000;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  EXPECT_TRUE(anna.Raw.Closed);
  EXPECT_EQ(anna.Ends, 1);
  EXPECT_EQ(anna.Collects, 0) << "the end of the test, not a collect";
  ASSERT_EQ(Saved.count(AnnaId), 1u) << "written before the wait ended";
  EXPECT_EQ(FileBytes(Saved[AnnaId]), QByteArray::fromStdString(anna.Raw.Project));
  EXPECT_EQ(bob.Ends, 0);
  EXPECT_TRUE(bob.Raw.IsOpen());
  ASSERT_EQ(Logged.size(), 1);
  EXPECT_EQ(Logged[0].Login, QStringLiteral("anowak"));
  EXPECT_EQ(Logged[0].Address, annaAddress);
  EXPECT_TRUE(Logged[0].Text.contains(QStringLiteral("anowak"))) << Logged[0].Text.toStdString();

  // Extra time afterwards reaches Bob and moves Anna's end no more.
  Teacher.AddTime(600);
  EXPECT_EQ(Teacher.Summary.GetItem(BobId).Info.TimeLimit, 1200);
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, 600);
  TWatched& again = SignIn("anowak");
  ASSERT_TRUE(again.Accept.has_value());
  EXPECT_EQ(again.Accept->Duration, 0) << "accepted with no time left";
  EXPECT_EQ(again.Accept->UserId, AnnaId);
}

// A hand-in already on its way when the end goes out (the student synchronised a moment before)
// comes first; the end's own hand-in, his newest work, follows. The teacher keeps reading until
// the student's copy closes, so the newest is what he holds, whether both frames were written
// before the teacher read either or the second came a little later.
TEST_F(SessionForceEndTest, TheNewestOfTwoHandInsThatFollowTheEndIsWhatTheTeacherHolds)
{
  const struct {
    const char* Name;
    int SecondAfterMs;  // -1: written together with the first
  } rows[] = {{"both written before the teacher reads", -1}, {"the second 30 ms after the first", 30}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!Teacher.Running) Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
    Saved.clear();
    Logged.clear();
    // Its project is the older work; the end is answered with it and then with the newer.
    TWatched& anna = SignIn("anowak", false);
    WaitForFirstHandIn(AnnaId);
    const std::string newer = DistinctProject(77, 3000);
    TNDProtocolConnection* raw = anna.Raw.Connection.get();
    const auto sendNewerAndClose = [&anna, raw, newer] {
      anna.Raw.Send(TNDSolutionMessage{anna.Raw.UserId, QString::fromStdString(newer)});
      raw->Socket()->flush();
      raw->Socket()->disconnectFromHost();
    };
    // Connected after the raw student's own handler, which hands the older project in first.
    QObject::connect(raw, &TNDProtocolConnection::MessageReceived, raw, [&](const TNDProtocolMessage& message) {
      if (!std::holds_alternative<TNDEndTestMessage>(message)) return;
      raw->Socket()->flush();
      if (row.SecondAfterMs < 0)
        sendNewerAndClose();
      else
        QTimer::singleShot(row.SecondAfterMs, raw, sendNewerAndClose);
    });

    Teacher.StopWaitMs = 3600000;
    Teacher.ForceEndWaitMs = 3600000;
    ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
    EXPECT_EQ(anna.Raw.HandInsSent, 2) << "the older project, at the sign-in and at the end";
    ASSERT_EQ(Saved.count(AnnaId), 1u);
    EXPECT_TRUE(FileBytes(Saved[AnnaId]) == QByteArray::fromStdString(newer)) << "the newer project is written last";
    EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Info.Project == newer) << "the newer project is held";
    Teacher.StopWaitMs = 10000;
    Teacher.StopTest();
  }
}

// A copy that never closes is closed by the teacher once his wait has passed with nothing of a
// frame left half-read: a hand-in still arriving then is read whole first.
TEST_F(SessionForceEndTest, TheTeacherClosesAfterItsWaitOnlyWithNoFrameHalfRead)
{
  std::unique_ptr<TNDProtocolConnection> client = AnnaSigningIn(Teacher.Tcp.Port());
  // A hand-in on its way when the end goes out.
  const std::string project = DistinctProject(55, 3000);
  const QByteArray frame = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(project)});
  bool accepted = false;
  bool openAfterTheWait = false;
  QObject::connect(client.get(), &TNDProtocolConnection::MessageReceived, client.get(),
                   [&](const TNDProtocolMessage& message) {
                     accepted = accepted || std::holds_alternative<TNDAcceptMessage>(message);
                     if (!std::holds_alternative<TNDEndTestMessage>(message)) return;
                     // The rest comes after the teacher's wait, unless he closed by then: a timer
                     // of this thread started after his, for longer, fires after his does.
                     QTimer::singleShot(Teacher.ForceEndWaitMs * 3, client.get(), [&] {
                       openAfterTheWait = client->IsOpen();
                       if (openAfterTheWait) client->Socket()->write(frame.mid(frame.size() / 2));
                     });
                   });
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));

  // Half of the hand-in has reached the teacher when the end goes out.
  client->Socket()->write(frame.left(frame.size() / 2));
  const QPointer<TNDProtocolConnection> teacherSide = Teacher.Summary.GetItem(AnnaId).Socket;
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacherSide && teacherSide->ReceivingFrame(); }, 5000));
  Teacher.ForceEndWaitMs = 100;
  Teacher.StopWaitMs = 3600000;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  EXPECT_TRUE(openAfterTheWait) << "not closed while half a frame was in";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !client->IsOpen(); }, 5000)) << "closed by the teacher";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000));
  EXPECT_EQ(FileBytes(Saved[AnnaId]), QByteArray::fromStdString(project));
}

// Ended for good once, a student is not ended again: neither his new connection nor the log hears
// of it.
TEST_F(SessionForceEndTest, AForcedEndOfAStudentEndedForGoodDoesNothing)
{
  SignIn("anowak");
  WaitForFirstHandIn(AnnaId);
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  TWatched& again = SignIn("anowak", false);
  ASSERT_EQ(again.Accept->Duration, 0);
  WaitForFirstHandIn(AnnaId);
  ASSERT_EQ(ForcedEndLines(), 1);

  EXPECT_FALSE(Teacher.ForceEnd(AnnaId));
  // Messages keep their order: an end sent by the second Force End would come before this.
  Teacher.RequestSubmissions();
  ASSERT_TRUE(QTest::qWaitFor([&] { return again.Collects == 1; }, 5000));
  EXPECT_EQ(again.Ends, 0);
  EXPECT_TRUE(again.Raw.IsOpen());
  EXPECT_EQ(ForcedEndLines(), 1);
  EXPECT_TRUE(Teacher.EndedForGood(AnnaId));
  EXPECT_FALSE(Teacher.EndedForGood(BobId));
}

TEST_F(SessionForceEndTest, AForcedEndOfAStudentWhoseConnectionIsDownIsRecordedAllTheSame)
{
  TWatched& anna = SignIn("anowak");
  anna.Raw.Connection->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));

  // Nothing to wait for: no event loop runs, so an event posted before stays pending.
  bool eventLoopRan = false;
  QTimer::singleShot(0, [&] { eventLoopRan = true; });
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  EXPECT_FALSE(eventLoopRan);
  ASSERT_EQ(Logged.size(), 1);
  EXPECT_EQ(Logged[0].Login, QStringLiteral("anowak"));
  EXPECT_TRUE(Logged[0].Address.isEmpty());

  Teacher.AddTime(600);
  EXPECT_EQ(SignIn("anowak").Accept->Duration, 0);
  EXPECT_EQ(SignIn("bkowal").Accept->Duration, 600) << "Bob had not started; his test is whole";

  // No test of his, or no test hosted: nothing to end.
  EXPECT_FALSE(Teacher.ForceEnd(CezaryId));
  EXPECT_FALSE(Teacher.ForceEnd(0));
  Teacher.StopTest();
  EXPECT_FALSE(Teacher.ForceEnd(BobId));
  EXPECT_EQ(ForcedEndLines(), 1);
}

// The wall clock stepped forward by hours and back by a day while the monotonic clock runs on:
// the time left that a sign-in carries follows the monotonic clock alone; the wall clock is only
// sent, as the teacher's time.
TEST_F(SessionForceEndTest, TheTimeLeftFollowsTheMonotonicClockWhateverTheWallClockDoes)
{
  std::int64_t monotonic = 5'000'000;
  QDateTime wall = TenOClock;
  Teacher.Clock.Monotonic = [&monotonic] { return monotonic; };
  Teacher.Clock.Wall = [&wall] { return wall; };
  const struct {
    std::int64_t MonotonicSteps;
    std::int64_t WallSteps;
    std::int64_t Duration;
  } rows[] = {
      {0, 0, 600}, {100'000, 3 * 3600, 500}, {50'000, -86400, 450}, {400, 2 * 86400, 450}, {449'600, -600, 0},
  };
  for (const auto& row : rows) {
    monotonic += row.MonotonicSteps;
    wall = wall.addSecs(row.WallSteps);
    TWatched& anna = SignIn("anowak");
    ASSERT_TRUE(anna.Accept.has_value());
    EXPECT_EQ(anna.Accept->Duration, row.Duration) << row.MonotonicSteps << " " << row.WallSteps;
    EXPECT_EQ(DayCountToDateTime(anna.Accept->ServerTime), wall) << "the teacher's wall clock is sent";
  }
}

// Work that reaches the teacher on a connection accepted after a Force End cut the student's time
// short was made after his end: it lies beside his answer, one file per such connection, and the
// log names it once. A student whose own time had run out is handed in as before, forced or not.
TEST_F(SessionForceEndTest, WorkAfterAForcedEndLiesBesideTheAnswerWhileWorkAfterAnEndOfHisOwnIsTheAnswer)
{
  const struct {
    const char* Name;
    bool TimeRunsOut;  // the teacher's boot-time clock steps past his end while he is away
    bool Forced;
    bool Beside;
  } rows[] = {{"forced while away with time left", false, true, true},
              {"his time ran out while away", true, false, false},
              {"his time ran out, then forced", true, true, false}};
  // Static: the clock may still be read while the teacher goes, after this body.
  static std::int64_t monotonic;
  monotonic = 1'000'000;
  Teacher.Clock.Monotonic = [] { return monotonic; };
  std::vector<QString> written;
  QObject guard;
  QObject::connect(&Teacher, &TNDSession::HandInSaved, &guard,
                   [&written](std::uint32_t, const QString& file) { written.push_back(file); });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    Teacher.StopTest();
    Teacher.StartTest(SetupFor({GroupId}));
    ASSERT_TRUE(Teacher.Running);
    Logged.clear();
    Saved.clear();
    TWatched& before = SignIn("anowak");
    WaitForFirstHandIn(AnnaId);
    const QString answer = Teacher.HandInFolder() + QStringLiteral("/%1_anowak.ndproj").arg(AnnaId);
    const QString beside1 = Teacher.HandInFolder() + QStringLiteral("/%1_anowak.after-end-1.ndproj").arg(AnnaId);
    const QString beside2 = Teacher.HandInFolder() + QStringLiteral("/%1_anowak.after-end-2.ndproj").arg(AnnaId);
    const QByteArray first = QByteArray::fromStdString(before.Raw.Project);
    ASSERT_EQ(FileBytes(answer), first);
    before.Raw.Connection->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
    if (row.TimeRunsOut) monotonic += 601'000;
    if (row.Forced) ASSERT_TRUE(Teacher.ForceEnd(AnnaId));

    // Back, with the work he did while away.
    TWatched& back = SignIn("anowak");
    ASSERT_EQ(back.Accept->Duration, 0);
    const QString expected = row.Beside ? beside1 : answer;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Saved[AnnaId] == expected; }, 5000)) << Saved[AnnaId].toStdString();
    const QByteArray later = QByteArray::fromStdString(back.Raw.Project);
    EXPECT_EQ(FileBytes(expected), later);
    const auto besideLines = [this] {
      return std::count_if(Logged.begin(), Logged.end(),
                           [](const TNDPeerEvent& event) { return event.Text.contains(QStringLiteral("after-end-")); });
    };
    if (!row.Beside) {
      EXPECT_EQ(besideLines(), 0);
      EXPECT_FALSE(QFileInfo::exists(beside1));
      EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Info.Project == back.Raw.Project) << "the answer, as before";
      continue;
    }
    EXPECT_EQ(FileBytes(answer), first) << "the answer holds the work from before the end";
    EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Info.Project == before.Raw.Project);
    ASSERT_EQ(besideLines(), 1);
    const TNDPeerEvent line = *std::find_if(Logged.begin(), Logged.end(), [](const TNDPeerEvent& event) {
      return event.Text.contains(QStringLiteral("after-end-"));
    });
    EXPECT_EQ(line.Login, QStringLiteral("anowak"));
    EXPECT_TRUE(line.Text.contains(QDir::toNativeSeparators(beside1))) << line.Text.toStdString();

    // A later hand-in on the same connection replaces that file, and is not logged again.
    back.Raw.Project = DistinctProject(91, 3000);
    written.clear();
    back.Raw.HandIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !written.empty(); }, 5000));
    EXPECT_EQ(written, std::vector<QString>{beside1});
    EXPECT_EQ(FileBytes(beside1), QByteArray::fromStdString(back.Raw.Project));
    EXPECT_EQ(besideLines(), 1);

    // The next sign-in starts from his answer, and its work goes to a file of its own.
    back.Raw.Connection->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
    TWatched& third = SignIn("anowak");
    EXPECT_TRUE(third.Accept->StartProject.toStdString() == before.Raw.Project);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Saved[AnnaId] == beside2; }, 5000)) << Saved[AnnaId].toStdString();
    EXPECT_EQ(FileBytes(answer), first);
    EXPECT_EQ(besideLines(), 2);
  }
}

// Copy A is sent the end and has half of its hand-in on the way when copy B of the same login
// signs in: A is read on until it closes, its hand-in is the answer, its close is reported for
// its student, and B, accepted meanwhile, stays his connected line with its work beside.
TEST_F(SessionForceEndTest, ASecondCopySigningInWhileTheFirstOnesForcedEndWaitsDoesNotCutIt)
{
  std::unique_ptr<TNDProtocolConnection> a = AnnaSigningIn(Teacher.Tcp.Port());
  const std::string workOfA = DistinctProject(61, 3000);
  const QByteArray frame = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(workOfA)});
  bool accepted = false;
  TRawStudent b;
  b.Login = "anowak";
  b.Password = QStringLiteral("secret1");
  b.Project = DistinctProject(62, 3000);
  std::vector<std::uint32_t> closed;
  // Gone before CLOSED: the teacher's connections close after this test's body.
  QObject guard;
  QObject::connect(&Teacher, &TNDSession::StudentClosed, &guard, [&closed](std::uint32_t id) { closed.push_back(id); });
  QObject::connect(a.get(), &TNDProtocolConnection::MessageReceived, a.get(), [&](const TNDProtocolMessage& message) {
    accepted = accepted || std::holds_alternative<TNDAcceptMessage>(message);
    if (!std::holds_alternative<TNDEndTestMessage>(message)) return;
    a->Socket()->write(frame.left(frame.size() / 2));
    a->Socket()->flush();
    b.Start(Teacher.Tcp.Port());
    // Once B is accepted, the rest of A's hand-in follows and A closes.
    QObject::connect(b.Connection.get(), &TNDProtocolConnection::MessageReceived, a.get(),
                     [&](const TNDProtocolMessage& answer) {
                       if (!std::holds_alternative<TNDAcceptMessage>(answer)) return;
                       a->Socket()->write(frame.mid(frame.size() / 2));
                       a->Socket()->flush();
                       a->Socket()->disconnectFromHost();
                     });
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));

  // Only A's close can end this wait within the test's run.
  Teacher.ForceEndWaitMs = 3600000;
  Teacher.StopWaitMs = 3600000;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  ASSERT_TRUE(b.Accepted);
  const QString answer = Teacher.HandInFolder() + QStringLiteral("/%1_anowak.ndproj").arg(AnnaId);
  EXPECT_EQ(FileBytes(answer), QByteArray::fromStdString(workOfA));
  EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Info.Project == workOfA);
  EXPECT_EQ(closed, std::vector<std::uint32_t>{AnnaId}) << "A's close, reported for her";
  const QPointer<TNDProtocolConnection> line = Teacher.Summary.GetItem(AnnaId).Socket;
  EXPECT_TRUE(line && line->IsOpen()) << "B stays her connected line";
  EXPECT_TRUE(b.IsOpen());
  const QString beside = Teacher.HandInFolder() + QStringLiteral("/%1_anowak.after-end-1.ndproj").arg(AnnaId);
  ASSERT_TRUE(QTest::qWaitFor([&] { return FileBytes(beside) == QByteArray::fromStdString(b.Project); }, 5000));
  EXPECT_EQ(FileBytes(answer), QByteArray::fromStdString(workOfA));
  EXPECT_TRUE(std::any_of(Logged.begin(), Logged.end(), [](const TNDPeerEvent& event) {
    return event.Text.contains(QStringLiteral("the older connection is read until it closes"));
  }));
}

// At the end of its wait the teacher shuts only its sending side and reads on: a student that
// hands in once it has read the teacher's end of stream, and then closes, is still heard.
TEST_F(SessionForceEndTest, AHandInSentAfterTheTeachersEndOfStreamIsStillTaken)
{
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(Teacher.Tcp.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const auto sendAll = [fd](const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  };
  ASSERT_TRUE(sendAll(Encoded(TNDLoginMessage{"anowak", PasswordHash(QStringLiteral("secret1"))})));

  const std::string project = DistinctProject(71, 3000);
  TNDFrameDecoder decoder(TNDProtocolReceiver::Student);
  bool accepted = false;
  bool ended = false;
  bool sawEndOfStream = false;
  bool handedIn = false;
  QSocketNotifier readable(fd, QSocketNotifier::Read);
  QObject::connect(&readable, &QSocketNotifier::activated, [&] {
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      decoder.Feed(buffer, n);
      while (auto frame = decoder.Next()) {
        accepted = accepted || std::holds_alternative<TNDAcceptMessage>(frame->Message);
        ended = ended || std::holds_alternative<TNDEndTestMessage>(frame->Message);
      }
      return;
    }
    // The teacher's end of stream: only now the hand-in, then the close.
    readable.setEnabled(false);
    sawEndOfStream = n == 0;
    handedIn = sendAll(Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(project)}));
    ::close(fd);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));

  Teacher.ForceEndWaitMs = 100;
  // Only the student's close can end this one within the test's run.
  Teacher.StopWaitMs = 3600000;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(sawEndOfStream);
  EXPECT_TRUE(handedIn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000)) << "the hand-in was taken";
  EXPECT_EQ(FileBytes(Saved[AnnaId]), QByteArray::fromStdString(project));
}

// A frame still coming in at the cap is dropped, and the log says so.
TEST_F(SessionForceEndTest, AFrameIncompleteAtTheCapIsDroppedWithALogLine)
{
  std::unique_ptr<TNDProtocolConnection> client = AnnaSigningIn(Teacher.Tcp.Port());
  const QByteArray frame = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(DistinctProject(81, 3000))});
  bool accepted = false;
  QObject::connect(client.get(), &TNDProtocolConnection::MessageReceived, client.get(),
                   [&](const TNDProtocolMessage& message) {
                     accepted = accepted || std::holds_alternative<TNDAcceptMessage>(message);
                   });
  ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));
  client->Socket()->write(frame.left(frame.size() / 2));
  const QPointer<TNDProtocolConnection> teacherSide = Teacher.Summary.GetItem(AnnaId).Socket;
  ASSERT_TRUE(QTest::qWaitFor([&] { return teacherSide && teacherSide->ReceivingFrame(); }, 5000));
  Teacher.ForceEndWaitMs = 50;
  Teacher.StopWaitMs = 100;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !client->IsOpen(); }, 5000)) << "closed by the teacher";
  EXPECT_EQ(Saved.count(AnnaId), 0u);
  EXPECT_TRUE(std::any_of(Logged.begin(), Logged.end(), [](const TNDPeerEvent& event) {
    return event.Login == QStringLiteral("anowak") && event.Text.contains(QStringLiteral("was dropped"));
  }));
}

TEST(StudentEnds, AnEndForGoodIsNowAndNoExtraTimeMovesIt)
{
  TNDStudentEnds ends;
  ends.NoteAccepted(1, 1'000, 600);
  ends.NoteAccepted(2, 1'000, 600);
  ends.NoteAccepted(3, 1'000, 60);
  ends.NoteAccepted(1, 50'000, 900);
  EXPECT_EQ(ends.SecondsLeft(1, 1'000), 600) << "only the first acceptance counts";
  EXPECT_EQ(ends.SecondsLeft(1, 1'001), 600) << "rounded up to whole seconds";
  EXPECT_EQ(ends.SecondsLeft(1, 2'000), 599);

  ends.EndNow(1, 101'000);
  // Ended after his end had passed: the end stays where it was.
  ends.EndNow(3, 121'000);
  // Never accepted: his first sign-in finds no time left.
  ends.EndNow(4, 121'000);
  ends.AddTime(300);
  // Cut short: ended while time was left, or before he ever started.
  const struct {
    std::uint32_t User;
    std::int64_t Left;
    bool ForGood;
    bool CutShort;
  } rows[] = {
      {1, 0, true, true}, {2, 780, false, false}, {3, 0, true, false}, {4, 0, true, true}, {5, 0, false, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(ends.SecondsLeft(row.User, 121'000), row.Left) << row.User;
    EXPECT_EQ(ends.EndedForGood(row.User), row.ForGood) << row.User;
    EXPECT_EQ(ends.CutShort(row.User), row.CutShort) << row.User;
  }
  EXPECT_TRUE(ends.Known(4));
  EXPECT_FALSE(ends.Known(5));
}
