// The teacher's queue of sign-ins over real sockets: each client on its own loopback address
// (127.0.0.2 and up stand for the students' computers, 127.0.0.9 for a guessing classmate). The
// teacher holds the checks while the sign-ins line up, then lets them run one at a time, and the
// test looks at which checks ran, for whom, in which order, and what each client was answered.

#include "tests/collab/ProtocolTestUtil.h"
#include "tests/collab/SessionTestUtil.h"

#include "collab/PasswordEntry.h"
#include "collab/SignInThrottle.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* Guesser = "127.0.0.9";

// A connection from a loopback address of its own that signs in when told to.
struct TClient {
  std::unique_ptr<TNDProtocolConnection> Connection;
  int Rejects = 0;
  bool Accepted = false;
  bool Closed = false;

  TClient(quint16 port, const char* from)
  {
    Connection.reset(
        TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port, QHostAddress(QString::fromLatin1(from))));
    TNDProtocolConnection* connection = Connection.get();
    QObject::connect(connection, &TNDProtocolConnection::Closed, connection, [this] { Closed = true; });
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [this](const TNDProtocolMessage& message) {
                       if (std::holds_alternative<TNDRejectMessage>(message)) ++Rejects;
                       if (std::holds_alternative<TNDAcceptMessage>(message)) Accepted = true;
                     });
    EXPECT_TRUE(
        QTest::qWaitFor([connection] { return connection->Socket()->state() == QAbstractSocket::ConnectedState; }));
    EXPECT_EQ(connection->Socket()->localAddress(), QHostAddress(QString::fromLatin1(from)));
  }

  void SignIn(const QByteArray& login, const QString& password)
  {
    QString error;
    EXPECT_TRUE(Connection->Send(TNDLoginMessage{login, PasswordHash(password)}, error)) << error.toStdString();
  }

  bool Answered() const { return Accepted || Rejects > 0; }
};

struct TTurn {
  std::string Login;
  std::string Address;
  bool Checked = false;
  int WaitMs = 0;
};

class SessionSignInTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId, CezaryId}));
    QObject::connect(&Teacher, &TNDSession::SignInTurnTaken,
                     [this](const QByteArray& login, const QString& address, bool checked, int waitMs) {
                       Turns.push_back({login.toStdString(), address.toStdString(), checked, waitMs});
                       EstimateAtTurn.push_back(Teacher.CheckTimeEstimateMs());
                       // Once: the handler may run the event loop, where the next turn comes.
                       if (OnTurn) std::exchange(OnTurn, nullptr)(Turns.back());
                     });
    Teacher.SignInSlots = 1;
    Teacher.HoldSignIns(true);
  }

  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    Clients.clear();
    SessionTest::TearDown();
  }

  TClient& Client(const char* from)
  {
    Clients.push_back(std::make_unique<TClient>(Teacher.Tcp.Port(), from));
    return *Clients.back();
  }

  // Waits until the teacher has queued COUNT sign-ins and holds OPEN connections (any number when
  // OPEN is negative).
  void Lined(std::size_t count, int open = -1)
  {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Teacher.SignInQueue().QueuedTries() == count
                 && (open < 0 || Teacher.Tcp.Connections().size() == static_cast<std::size_t>(open));
        },
        10000))
        << Teacher.SignInQueue().QueuedTries() << " queued, " << Teacher.Tcp.Connections().size() << " open";
  }

  void RunAll()
  {
    Teacher.HoldSignIns(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Teacher.SignInQueue().QueuedTries() == 0 && Teacher.SignInQueue().RunningChecks() == 0; }, 30000));
  }

  std::vector<std::string> TurnNames() const
  {
    std::vector<std::string> names;
    for (const TTurn& turn : Turns)
      names.push_back(turn.Login + "@" + turn.Address);
    return names;
  }

  std::vector<std::unique_ptr<TClient>> Clients;
  std::vector<TTurn> Turns;
  std::vector<int> EstimateAtTurn;
  std::function<void(const TTurn&)> OnTurn;
};

TEST_F(SessionSignInTest, AGuesserOnOneAddressTakesTurnsWithTheStudents)
{
  // The guesser keeps five connections open, each with a wrong password for a classmate.
  const QByteArray targets[] = {"anowak", "bkowal", "cwolny", "bkowal", "anowak"};
  for (int i = 0; i < 5; ++i)
    Client(Guesser).SignIn(targets[i], QStringLiteral("guess%1").arg(i));
  Lined(5, 5);
  TClient& anna = Client("127.0.0.2");
  anna.SignIn("anowak", QStringLiteral("secret1"));
  TClient& bob = Client("127.0.0.3");
  bob.SignIn("bkowal", QStringLiteral("secret1"));
  TClient& cezary = Client("127.0.0.4");
  cezary.SignIn("cwolny", QStringLiteral("secret1"));
  Lined(8, 8);
  RunAll();

  // Each address in turn: after the guesser's first check every student's, then the guesser's
  // other four.
  EXPECT_EQ(TurnNames(),
            (std::vector<std::string>{"anowak@127.0.0.9", "anowak@127.0.0.2", "bkowal@127.0.0.3", "cwolny@127.0.0.4",
                                      "bkowal@127.0.0.9", "cwolny@127.0.0.9", "bkowal@127.0.0.9", "anowak@127.0.0.9"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return anna.Accepted && bob.Accepted && cezary.Accepted; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::all_of(Clients.begin(), Clients.end(), [](const auto& client) { return client->Answered(); });
      },
      20000));
  for (std::size_t i = 0; i < std::size(targets); ++i)
    EXPECT_EQ(Clients[i]->Rejects, 1) << i;
}

TEST_F(SessionSignInTest, NoCheckRunsForAConnectionThatHasClosed)
{
  // Connect, guess, close: twenty times, as a script does.
  for (int i = 0; i < 20; ++i) {
    TClient& guess = Client(Guesser);
    guess.SignIn(i % 2 == 0 ? "anowak" : "bkowal", QStringLiteral("guess%1").arg(i));
    guess.Connection->Socket()->disconnectFromHost();
  }
  Lined(0, 0);
  TClient& bob = Client("127.0.0.3");
  bob.SignIn("bkowal", QStringLiteral("secret1"));
  // One guesser stays: its check waits; it is dropped only with the last connection waiting for it.
  TClient& stays = Client(Guesser);
  stays.SignIn("cwolny", QStringLiteral("guess"));
  TClient& closes = Client(Guesser);
  closes.SignIn("cwolny", QStringLiteral("guess"));
  Lined(3, 3);
  closes.Connection->Socket()->disconnectFromHost();
  Lined(2, 2);
  RunAll();
  EXPECT_EQ(TurnNames(), (std::vector<std::string>{"bkowal@127.0.0.3", "cwolny@127.0.0.9"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return bob.Accepted; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return stays.Rejects == 1; }, 10000));
}

TEST_F(SessionSignInTest, TheSamePasswordForALoginTakesTheResultOfItsOneCheck)
{
  TClient& first = Client("127.0.0.2");
  first.SignIn("anowak", QStringLiteral("secret1"));
  TClient& guess = Client(Guesser);
  guess.SignIn("anowak", QStringLiteral("guess"));
  TClient& second = Client("127.0.0.5");
  second.SignIn("anowak", QStringLiteral("secret1"));
  Lined(3, 3);
  RunAll();
  EXPECT_EQ(TurnNames(), (std::vector<std::string>{"anowak@127.0.0.2", "anowak@127.0.0.9"}));
  // The later connection is the student's session, so the first was closed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return second.Accepted; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.Closed; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return guess.Rejects == 1; }, 10000));
  EXPECT_FALSE(guess.Accepted);
}

// Two copies of one login sign in at the same moment and take the result of the one check: the
// later is his session. The first is closed, not cut: its acceptance still reaches it, so its copy
// learns that its connection ended rather than that it could not connect.
TEST_F(SessionSignInTest, OfTwoCopiesSigningInTogetherTheFirstGetsItsAcceptanceBeforeTheClose)
{
  TClient& first = Client("127.0.0.2");
  first.SignIn("anowak", QStringLiteral("secret1"));
  TClient& second = Client("127.0.0.3");
  second.SignIn("anowak", QStringLiteral("secret1"));
  Lined(2, 2);
  RunAll();
  ASSERT_TRUE(QTest::qWaitFor([&] { return second.Accepted; }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.Closed; }, 5000));
  EXPECT_TRUE(first.Accepted) << "the acceptance queued for it went out before the close";
  EXPECT_FALSE(second.Closed);
  const TNDProtocolConnection* session = Teacher.OpenConnectionOf(AnnaId);
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->PeerText().startsWith(QStringLiteral("127.0.0.3:"))) << session->PeerText().toStdString();
  EXPECT_EQ(Teacher.Tcp.Connections().size(), 1u) << "one session per student";
}

// A login the test does not know takes its turn as a check would, uses no check, and is refused
// after the estimate of a check that the checks run so far give.
TEST_F(SessionSignInTest, AnUnknownLoginTakesItsTurnAndWaitsTheEstimateOfACheck)
{
  const QByteArray logins[] = {"anowak", "ghost", "bkowal", "nobody", "cwolny"};
  for (const QByteArray& login : logins)
    Client(Guesser).SignIn(login, QStringLiteral("wrong-one"));
  Lined(5, 5);
  RunAll();
  ASSERT_EQ(Turns.size(), std::size(logins));
  for (std::size_t i = 0; i < Turns.size(); ++i) {
    SCOPED_TRACE(Turns[i].Login);
    EXPECT_EQ(Turns[i].Login, logins[i].toStdString()) << "in their order in the queue";
    const bool inTest = Turns[i].Login != "ghost" && Turns[i].Login != "nobody";
    EXPECT_EQ(Turns[i].Checked, inTest);
    if (!inTest) EXPECT_EQ(Turns[i].WaitMs, EstimateAtTurn[i]);
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::all_of(Clients.begin(), Clients.end(), [](const auto& c) { return c->Rejects == 1; }); },
      20000));
}

// The first test after an update: while entries of an earlier, far greater strength are checked
// and re-derived, an unknown login still waits as long as a check at the current strength is taken
// to last; neither those checks nor the re-derivation move the estimate.
TEST_F(SessionSignInTest, WhileOldEntriesAreUpgradedAnUnknownLoginWaitsACurrentCheck)
{
  // The start's own check at the current strength (two iterations, far below the first guess) has
  // been timed.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Teacher.CheckTimeEstimateMs() != TNDSignInThrottle::InitialCheckTimeMs; }, 10000));
  const int currentCheck = Teacher.CheckTimeEstimateMs();
  const QString digest = PasswordHash(QStringLiteral("secret1"));
  for (std::uint32_t id : {AnnaId, BobId})
    FDatabase.StorePasswordEntry(*FDatabase.Node(id), MakePasswordEntry(digest, 100000));
  TClient& anna = Client("127.0.0.2");
  anna.SignIn("anowak", QStringLiteral("secret1"));
  Client(Guesser).SignIn("ghost", QStringLiteral("wrong-one"));
  TClient& bob = Client("127.0.0.3");
  bob.SignIn("bkowal", QStringLiteral("secret1"));
  Client(Guesser).SignIn("nobody", QStringLiteral("wrong-one"));
  Lined(4, 4);
  RunAll();

  // One check at a time, so each unknown login's turn comes after an upgrade has finished.
  EXPECT_EQ(TurnNames(),
            (std::vector<std::string>{"anowak@127.0.0.2", "ghost@127.0.0.9", "bkowal@127.0.0.3", "nobody@127.0.0.9"}));
  for (const TTurn& turn : Turns) {
    SCOPED_TRACE(turn.Login);
    if (turn.Checked) continue;
    EXPECT_EQ(turn.WaitMs, currentCheck);
  }
  EXPECT_EQ(Teacher.CheckTimeEstimateMs(), currentCheck);
  EXPECT_TRUE(QTest::qWaitFor([&] { return anna.Accepted && bob.Accepted; }, 10000));
  for (std::uint32_t id : {AnnaId, BobId})
    EXPECT_EQ(PasswordEntryInfo(FDatabase.UserProperty(*FDatabase.Node(id), "password").AsBytes()).Iterations,
              FDatabase.PasswordIterations);
}

// The first test after an update: a check that has started runs to its end, and the re-derived
// entry is kept and saved whatever happened meanwhile; a retry joins the check that runs.
TEST_F(SessionSignInTest, AStartedCheckRunsToItsEndAndItsReDerivedEntryIsSaved)
{
  const auto annaAtCurrentStrength = [this] {
    const QByteArray entry = FDatabase.UserProperty(*FDatabase.Node(AnnaId), "password").AsBytes();
    return PasswordEntryInfo(entry).Iterations == FDatabase.PasswordIterations;
  };
  struct TCase {
    const char* Name;
    std::function<void(TClient&)> WhileTheCheckStarts;
    bool Retry;
  };
  const TCase cases[] = {
      {"the student gave up", [](TClient& client) { client.Connection->Socket()->abort(); }, false},
      {"the student gave up and tries again", [](TClient& client) { client.Connection->Socket()->abort(); }, true},
      {"the test ended", [this](TClient&) { Teacher.StopTest(); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!Teacher.Running) {
      Teacher.StartTest(SetupFor({GroupId, CezaryId}));
      ASSERT_TRUE(Teacher.Running);
    }
    Turns.clear();
    Teacher.HoldSignIns(true);
    // An entry of an earlier strength, as every entry is at the first test after an update.
    FDatabase.StorePasswordEntry(*FDatabase.Node(AnnaId),
                                 MakePasswordEntry(PasswordHash(QStringLiteral("secret1")), 3));
    FDatabase.Save();
    TClient& anna = Client("127.0.0.2");
    anna.SignIn("anowak", QStringLiteral("secret1"));
    Lined(1);
    TClient* retry = nullptr;
    OnTurn = [&](const TTurn&) {
      c.WhileTheCheckStarts(anna);
      // The teacher has seen it before the check's result can come.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !Teacher.Running || Teacher.SignInQueue().QueuedTries() == 0; }, 10000));
      if (c.Retry) {
        retry = &Client("127.0.0.2");
        retry->SignIn("anowak", QStringLiteral("secret1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.SignInQueue().QueuedTries() == 1; }, 10000));
      }
    };
    Teacher.HoldSignIns(false);
    ASSERT_TRUE(QTest::qWaitFor(annaAtCurrentStrength, 20000));
    EXPECT_EQ(Turns.size(), 1u) << "the retry joined the check that ran";
    if (retry != nullptr) EXPECT_TRUE(QTest::qWaitFor([&] { return retry->Accepted; }, 10000));
    for (const auto& client : Clients)
      client->Connection->Socket()->abort();
    if (Teacher.Running) Teacher.StopTest();
    TNDDatabase reread;
    ASSERT_TRUE(reread.Open(QString()));
    EXPECT_EQ(PasswordEntryInfo(reread.UserProperty(*reread.Node(AnnaId), "password").AsBytes()).Iterations,
              FDatabase.PasswordIterations);
  }
}

// Over the cap of connections that have not signed in, the oldest of the address that holds the
// most is closed: a flood pushes out only its own.
TEST_F(SessionSignInTest, AFloodOfConnectionsPushesOutOnlyItsOwn)
{
  Teacher.HoldSignIns(false);
  std::vector<std::unique_ptr<QTcpSocket>> students;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    students.push_back(std::make_unique<QTcpSocket>());
    students.back()->bind(QHostAddress(QString::fromLatin1(from)), 0);
    students.back()->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.StrangerCount() == 3; }, 10000));
  std::vector<std::unique_ptr<QTcpSocket>> flood;
  for (int i = 0; i < TNDSession::StrangerCap + 20; ++i) {
    flood.push_back(std::make_unique<QTcpSocket>());
    flood.back()->bind(QHostAddress(QString::fromLatin1(Guesser)), 0);
    flood.back()->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
  }
  const auto closed = [](const auto& sockets) {
    return std::count_if(sockets.begin(), sockets.end(),
                         [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed(flood) >= 23; }, 20000)) << closed(flood);
  EXPECT_EQ(Teacher.StrangerCount(), TNDSession::StrangerCap);
  EXPECT_EQ(closed(students), 0) << "the students waiting to sign in stay";
  EXPECT_EQ(flood.front()->state(), QAbstractSocket::UnconnectedState) << "the flood's oldest went first";
  flood.clear();
  // The students sign in.
  for (std::size_t i = 0; i < students.size(); ++i) {
    const QByteArray login = i == 0 ? "anowak" : i == 1 ? "bkowal" : "cwolny";
    students[i]->write(Encoded(TNDLoginMessage{login, PasswordHash(QStringLiteral("secret1"))}));
  }
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Teacher.StrangerCount() == 0 && Teacher.Summary.GetItem(CezaryId).Socket; }, 10000));
}

}  // namespace
