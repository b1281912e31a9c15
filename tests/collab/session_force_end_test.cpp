// A forced end over real sockets on 127.0.0.1: what the student is sent, when his connection is
// closed, and that his end stays where the teacher put it; and the ends kept on a monotonic clock
// while the wall clock is stepped.
#include "tests/collab/SessionTestUtil.h"

#include "collab/StudentEnds.h"

#include <QFile>
#include <QTimer>

#include <optional>

namespace {

QByteArray FileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QDateTime TenOClock(QDate(2026, 12, 15), QTime(10, 0, 0));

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
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      Saved[id] = file;
      if (id == AnnaId) Order << QStringLiteral("saved");
    });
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

  std::vector<std::unique_ptr<TWatched>> Watched;
  std::map<std::uint32_t, QString> Saved;
  QStringList Order;
  QList<TNDPeerEvent> Logged;
};

TEST_F(SessionForceEndTest, TheStudentIsSentTheEndAndClosedOnceHisHandInArrivedAndNoTimeIsAddedAfter)
{
  TWatched& anna = SignIn("anowak", false);
  TWatched& bob = SignIn("bkowal");
  WaitForFirstHandIn(AnnaId);
  WaitForFirstHandIn(BobId);
  QObject::connect(anna.Raw.Connection.get(), &TNDProtocolConnection::Closed, [this] { Order << "closed"; });
  const QString annaAddress = Teacher.Summary.GetItem(AnnaId).Socket->PeerText();
  Order.clear();

  // A wait of an hour: only the hand-in's arrival can end it within the test's run, so returning
  // at all shows that the close came from the hand-in.
  Teacher.ForceEndWaitMs = 3600000;
  ASSERT_TRUE(Teacher.ForceEnd(AnnaId));
  ASSERT_TRUE(QTest::qWaitFor([&] { return anna.Raw.Closed; }, 5000)) << "the teacher closed it";
  EXPECT_EQ(anna.Ends, 1);
  EXPECT_EQ(anna.Collects, 0) << "the end of the test, not a collect";
  EXPECT_EQ(Order, (QStringList{"saved", "closed"})) << "the hand-in arrived before the close";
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
  EXPECT_EQ(Logged.size(), 1);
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
  const struct {
    std::uint32_t User;
    std::int64_t Left;
    bool ForGood;
  } rows[] = {{1, 0, true}, {2, 780, false}, {3, 0, true}, {4, 0, true}, {5, 0, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(ends.SecondsLeft(row.User, 121'000), row.Left) << row.User;
    EXPECT_EQ(ends.EndedForGood(row.User), row.ForGood) << row.User;
  }
  EXPECT_TRUE(ends.Known(4));
  EXPECT_FALSE(ends.Known(5));
}
