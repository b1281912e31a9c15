// The teacher's server when the process runs out of open files, over real sockets on loopback: the
// test lowers its own limit so that the next connection cannot be accepted, and looks at which
// connection the teacher closes to take it in, and that it goes on accepting.

#include "tests/collab/SessionTestUtil.h"

#include "collab/ProtocolServer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace {

// Lowers this process's soft limit on open files for as long as it lives.
class TLoweredFileLimit {
public:
  TLoweredFileLimit() { getrlimit(RLIMIT_NOFILE, &FOld); }
  ~TLoweredFileLimit() { Restore(); }
  TLoweredFileLimit(const TLoweredFileLimit&) = delete;
  TLoweredFileLimit& operator=(const TLoweredFileLimit&) = delete;

  // No new file can be opened: every number below the limit is taken.
  bool Exhaust()
  {
    const int lowestFree = fcntl(0, F_DUPFD, 0);
    if (lowestFree < 0) return false;
    close(lowestFree);
    rlimit lowered = FOld;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    FLowered = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    return FLowered;
  }

  void Restore()
  {
    if (FLowered) setrlimit(RLIMIT_NOFILE, &FOld);
    FLowered = false;
  }

private:
  rlimit FOld{};
  bool FLowered = false;
};

// The kinds of connection a case lines up before the one that cannot be taken.
enum class TPeerKind {
  Silent,   // has sent nothing
  Unknown,  // signs in with a login no student of the test has
  Waiting,  // signs in as a student of the test; the check waits its turn
};

struct TPeerSpec {
  TPeerKind Kind;
  const char* From;
};

class SessionOpenFilesTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId, CezaryId}));
  }

  void TearDown() override
  {
    Limit.Restore();
    Peers.clear();
    SessionTest::TearDown();
  }

  // A connection from FROM, waited for until the teacher holds it, so that the order of the
  // connections is the order of the calls.
  TNDProtocolConnection* Connect(const char* from)
  {
    const std::size_t before = Teacher.Tcp.Connections().size();
    TNDProtocolConnection* connection = StartConnecting(from);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Teacher.Tcp.Connections().size() == before + 1; }, 10000));
    return connection;
  }

  TNDProtocolConnection* StartConnecting(const char* from)
  {
    Peers.emplace_back(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, Teacher.Tcp.Port(),
                                                        QHostAddress(QString::fromLatin1(from))));
    TNDProtocolConnection* connection = Peers.back().get();
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [this, connection](const TNDProtocolMessage& message) {
                       if (std::holds_alternative<TNDAcceptMessage>(message)) Accepted[connection] = true;
                     });
    return connection;
  }

  static void SignIn(TNDProtocolConnection* connection, const QByteArray& login, const char* password)
  {
    QString error;
    EXPECT_TRUE(connection->Send(TNDLoginMessage{login, PasswordHash(QString::fromLatin1(password))}, error))
        << error.toStdString();
  }

  bool TeacherHolds(const TNDProtocolConnection* connection) const
  {
    const quint16 port = connection->Socket()->localPort();
    for (const TNDProtocolConnection* held : Teacher.Tcp.Connections())
      if (held->Socket()->peerPort() == port) return true;
    return false;
  }

  TLoweredFileLimit Limit;
  std::vector<std::unique_ptr<TNDProtocolConnection>> Peers;
  std::map<const TNDProtocolConnection*, bool> Accepted;
};

// Out of open files, the teacher closes one connection and takes the new one in its place: one that
// has sent nothing; else one that will be refused whatever happens (a login no student of the test
// has); else the oldest waiting sign-in of the address that holds the most. Never a signed-in
// student: with nothing else to close, it waits and tries again until a file is free.
TEST_F(SessionOpenFilesTest, OutOfFilesTheTeacherClosesOneConnectionInOrderAndGoesOnAccepting)
{
  struct TCase {
    const char* Name;
    std::vector<TPeerSpec> Peers;
    // The index in Peers of the one closed; -1 for none.
    int Closed;
  };
  const TCase cases[] = {
      {"one that has sent nothing",
       {{TPeerKind::Waiting, "127.0.0.3"},
        {TPeerKind::Unknown, "127.0.0.9"},
        {TPeerKind::Silent, "127.0.0.5"},
        {TPeerKind::Waiting, "127.0.0.3"}},
       2},
      {"a login no student of the test has",
       {{TPeerKind::Waiting, "127.0.0.3"},
        {TPeerKind::Waiting, "127.0.0.3"},
        {TPeerKind::Unknown, "127.0.0.9"},
        {TPeerKind::Waiting, "127.0.0.4"}},
       2},
      {"the oldest waiting sign-in of the address with the most",
       {{TPeerKind::Waiting, "127.0.0.4"}, {TPeerKind::Waiting, "127.0.0.3"}, {TPeerKind::Waiting, "127.0.0.3"}},
       1},
      {"nothing but a signed-in student", {}, -1},
  };
  const QByteArray waitingLogins[] = {"bkowal", "cwolny"};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Peers.clear();
    Accepted.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.Tcp.Connections().empty(); }, 10000));
    // A connection closed before the limit goes down: the sanitizers check each kind of object
    // once, the first time, and need a file to do so.
    Connect("127.0.0.7")->Socket()->abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.Tcp.Connections().empty(); }, 10000));
    Peers.clear();
    Teacher.HoldSignIns(false);
    TNDProtocolConnection* anna = Connect("127.0.0.2");
    SignIn(anna, "anowak", "secret1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Accepted[anna]; }, 10000));
    Teacher.HoldSignIns(true);
    std::vector<TNDProtocolConnection*> lined;
    std::size_t tries = 0;
    for (const TPeerSpec& peer : c.Peers) {
      TNDProtocolConnection* connection = Connect(peer.From);
      lined.push_back(connection);
      if (peer.Kind == TPeerKind::Silent) continue;
      // Wrong passwords: none of them would get in, and none may be checked before the end.
      SignIn(connection, peer.Kind == TPeerKind::Unknown ? QByteArray("ghost") : waitingLogins[tries % 2], "guess");
      ++tries;
      ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.SignInQueue().QueuedTries() == tries; }, 10000));
    }

    TNDProtocolServer& server = *Teacher.Tcp.Server;
    const int errorsBefore = server.AcceptErrors();
    const int closedBefore = server.ClosedForRoom();
    // Made before the limit goes down: the system completes it and queues it for the teacher,
    // who cannot take it without a file.
    TNDProtocolConnection* newcomer = StartConnecting("127.0.0.6");
    EXPECT_FALSE(TeacherHolds(newcomer));
    ASSERT_TRUE(Limit.Exhaust());
    // Nothing is reported before the limit is back: a failure's report may need a file.
    bool takenWithoutFiles = false;
    if (c.Closed >= 0)
      takenWithoutFiles = QTest::qWaitFor([&] { return TeacherHolds(newcomer); }, 10000);
    else
      // It tried, found nothing to close, paused and tried again.
      (void)QTest::qWaitFor([&] { return server.AcceptErrors() >= errorsBefore + 2; }, 10000);
    const int errors = server.AcceptErrors() - errorsBefore;
    const int closed = server.ClosedForRoom() - closedBefore;
    Limit.Restore();
    EXPECT_EQ(takenWithoutFiles, c.Closed >= 0);
    EXPECT_EQ(closed, c.Closed >= 0 ? 1 : 0);
    EXPECT_GE(errors, c.Closed >= 0 ? 1 : 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return TeacherHolds(newcomer); }, 10000));
    if (c.Closed >= 0) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !lined[static_cast<std::size_t>(c.Closed)]->IsOpen(); }, 10000));
    }
    for (std::size_t i = 0; i < lined.size(); ++i)
      EXPECT_EQ(lined[i]->IsOpen(), static_cast<int>(i) != c.Closed) << "connection " << i;
    EXPECT_TRUE(anna->IsOpen());
    EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Socket);

    // The newcomer is a student who signs in.
    Teacher.HoldSignIns(false);
    SignIn(newcomer, "cwolny", "secret1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Accepted[newcomer]; }, 10000));
    for (const auto& peer : Peers)
      peer->Socket()->abort();
  }
}

}  // namespace
