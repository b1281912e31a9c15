// The teacher's side under strangers, guessers and students who sign in twice: each case over real
// sockets on loopback, and after each one a student who had nothing to do with it still signs in
// and hands in, and no hand-in taken before is lost.

#include "tests/collab/ProtocolTestUtil.h"
#include "tests/collab/SessionTestUtil.h"

#include "tests/support/TestSupport.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The time to sign in, shortened for the case of silent connections; the other cases leave
// strangers more time than they need.
constexpr int ShortSignInTimeoutMs = 1500;

// A connection that signs in when told to and counts the teacher's answers.
struct TSignInClient {
  // The handlers wired in the constructor capture this, so a client stays where it was built; the
  // tests only hold it as a local.
  std::unique_ptr<TNDProtocolConnection> Connection;
  int Rejects = 0;
  bool Accepted = false;
  bool Closed = false;
  int Answers = 0;

  explicit TSignInClient(quint16 port)
  {
    Connection.reset(TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, port));
    TNDProtocolConnection* connection = Connection.get();
    // The connection is the context object of both handlers, so they are dropped together with it.
    QObject::connect(connection, &TNDProtocolConnection::Closed, connection, [this] { Closed = true; });
    QObject::connect(connection, &TNDProtocolConnection::MessageReceived, connection,
                     [this](const TNDProtocolMessage& message) {
                       // Every message counts as an answer, whatever its kind; Rejects and
                       // Accepted pick out the two kinds the cases check.
                       ++Answers;
                       if (std::holds_alternative<TNDRejectMessage>(message)) ++Rejects;
                       if (std::holds_alternative<TNDAcceptMessage>(message)) Accepted = true;
                     });
    // The constructor waits for ConnectedState so that SignIn can send at once.
    EXPECT_TRUE(
        QTest::qWaitFor([connection] { return connection->Socket()->state() == QAbstractSocket::ConnectedState; }));
  }

  void SignIn(const QByteArray& login, const QString& password)
  {
    // Only Answers is reset, so Answered reports replies to this sign-in while Rejects keeps
    // adding up; five refused guesses leave Rejects at 5.
    Answers = 0;
    QString error;
    EXPECT_TRUE(Connection->Send(TNDLoginMessage{login, PasswordHash(password)}, error)) << error.toStdString();
  }

  bool Answered() const { return Answers > 0; }
};

class SessionStrangersTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    // A class of its own for the students who sign in after each case.
    for (int i = 0; i < 12; ++i) {
      // The index is padded to two digits with '0', so i = 3 gives "k03" and the logins run from
      // k00 to k11.
      const QString login = QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
      const std::uint32_t id =
          FDatabase.AddUser(QStringLiteral("K"), login, login, QStringLiteral("secret1"), 0, 0, -1)->Id;
      // Each user joins GroupId, and its id is kept under its login so that HandedIn and the
      // checks can map a login back to a student.
      Join(GroupId, id);
      ClassIds[login.toUtf8()] = id;
    }
    FDatabase.Save();
    // The teacher reaches these students through GroupId, since CezaryId is the only other target.
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId, CezaryId}));
    // Both the last saved file and a count are kept per student; HandedIn waits for the count to
    // rise, so a second hand-in from the same student is noticed even when it overwrites the same
    // file.
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      Saved[id] = file;
      ++SaveCount[id];
    });
    // Cases read Log through last() and contains, and HandedIn prints it when a hand-in never
    // arrives.
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& e) { Log << e; });
  }

  void TearDown() override
  {
    // The handlers capture this, so they are disconnected before the base teardown can emit
    // anything into fixture members.
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  // A bare student of the class signed in whose hand-in is saved.
  TRawStudent& HandedIn(const QByteArray& login)
  {
    // at() throws for any login outside the class, so only k00 to k11 can be handed in.
    const std::uint32_t id = ClassIds.at(login);
    auto student = std::make_unique<TRawStudent>();
    student->Login = login;
    student->Password = QStringLiteral("secret1");
    // The size depends on the id: 2048 + 512 * (id % 8), so id 13 gives 2048 + 2560 = 4608.
    student->Project = DistinctProject(static_cast<int>(id), 2048 + 512 * (id % 8));
    // The count is read before Start, so the wait below is satisfied only by this student's save.
    const int before = SaveCount[id];
    student->Start(Teacher.Tcp.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return SaveCount[id] > before; }, 10000))
        << login.toStdString() << ": " << Log.join("\n").toStdString();
    // Raw keeps the student open and re-checked after each later case; the returned reference
    // survives later growth of Raw because the vector holds pointers.
    Raw.push_back(std::move(student));
    return *Raw.back();
  }

  // After a case: the next student of the class signs in and hands in, and what every student
  // handed in before is still what the teacher keeps.
  void AStudentStillSignsInAndHandsIn()
  {
    // FNext rises by one per case, so the eight cases use k00 to k07 and leave k11 free for the
    // duplicate-login case.
    const QByteArray login = QStringLiteral("k%1").arg(FNext++, 2, 10, QLatin1Char('0')).toUtf8();
    const TRawStudent& student = HandedIn(login);
    EXPECT_TRUE(student.Accepted);
    // Each student ever handed in is checked twice: in the file the teacher saved and in the
    // teacher's Summary.
    for (const auto& raw : Raw) {
      const std::uint32_t id = ClassIds.at(raw->Login);
      EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[id]).toStdString(), raw->Project) << raw->Login.toStdString();
      EXPECT_EQ(Teacher.Summary.GetItem(id).Info.Project, raw->Project) << raw->Login.toStdString();
    }
  }

  // A bare socket connected to the teacher, for bytes no program would send.
  std::unique_ptr<QTcpSocket> Stranger()
  {
    // A plain QTcpSocket has no protocol framing, so the cases write header and frame bytes by
    // hand.
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
    return socket;
  }

  // The tests never close these sockets themselves, so reaching UnconnectedState within ms means
  // the teacher dropped the connection.
  static bool ClosedByTeacher(QTcpSocket& socket, int ms = 5000)
  {
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, ms);
  }

  // Adds ReservedBytes over every connection the teacher holds, which gives the memory bound of
  // the flooding case.
  qsizetype TeacherReservedBytes() const
  {
    qsizetype bytes = 0;
    for (const TNDProtocolConnection* connection : Teacher.Tcp.Connections())
      bytes += connection->ReservedBytes();
    return bytes;
  }

  std::map<QByteArray, std::uint32_t> ClassIds;
  std::vector<std::unique_ptr<TRawStudent>> Raw;
  std::map<std::uint32_t, QString> Saved;
  std::map<std::uint32_t, int> SaveCount;
  QStringList Log;

private:
  // Index of the next class student used by AStudentStillSignsInAndHandsIn.
  int FNext = 0;
};

TEST_F(SessionStrangersTest, EveryCaseLeavesTheClassSigningInAndHandingIn)
{
  struct TCase {
    const char* Name;
    std::function<void()> Run;
  };
  const TCase cases[] = {
      {"a stranger's hand-in header closes the connection before its body is kept",
       [&] {
         std::unique_ptr<QTcpSocket> stranger = Stranger();
         // The header announces 16 MiB but only 64 KiB follows; the connection must close before
         // the body is complete, and the last log entry must say the sender never logged in.
         stranger->write(RawHeader(scSolution, 16 * 1024 * 1024) + QByteArray(64 * 1024, 'p'));
         EXPECT_TRUE(ClosedByTeacher(*stranger));
         ASSERT_FALSE(Log.isEmpty());
         EXPECT_TRUE(Log.last().contains(QStringLiteral("never logged in"))) << Log.last().toStdString();
       }},
      {"a sign-in longer than its bound closes the connection",
       [&] {
         std::unique_ptr<QTcpSocket> stranger = Stranger();
         // Announcing one byte over the login bound is enough to have the connection closed.
         stranger->write(RawHeader(scLogin, ProtocolLimits::LoginPayload + 1) + QByteArray(1024, 'l'));
         EXPECT_TRUE(ClosedByTeacher(*stranger));
       }},
      {"frames the teacher ignores are skipped, and the sign-in after them works",
       [&] {
         std::unique_ptr<QTcpSocket> stranger = Stranger();
         // Three frames the teacher skips come ahead of a valid login for cwolny, one of them with
         // code 9 and one carrying 5000 bytes; the case passes only if the teacher reads past all
         // three and answers with a frame starting with scAccept.
         stranger->write(RawFrame(scAddTime, QByteArray(8, '\0')) + RawFrame(scAccept, QByteArray(5000, 'a'))
                         + RawFrame(9, QByteArray(100, 'x'))
                         + Encoded(TNDLoginMessage{"cwolny", PasswordHash("secret1")}));
         bool accepted = false;
         QObject::connect(stranger.get(), &QTcpSocket::readyRead,
                          [&] { accepted = stranger->readAll().startsWith(char(scAccept)); });
         EXPECT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));
       }},
      {"30 strangers sending megabytes hold no more than a few kilobytes each",
       [&] {
         std::vector<std::unique_ptr<QTcpSocket>> strangers;
         for (int i = 0; i < 30; ++i) {
           strangers.push_back(Stranger());
           // Half declare a hand-in, half a frame the teacher skips; each sends 2 MiB of it.
           const std::uint8_t code = i % 2 == 0 ? scSolution : scCollect;
           strangers.back()->write(RawHeader(code, 16 * 1024 * 1024) + QByteArray(2 * 1024 * 1024, 'm'));
         }
         // Sending is done when each socket is either closed or has nothing left in its write
         // buffer.
         const auto sent = [&] {
           return std::all_of(strangers.begin(), strangers.end(), [](const auto& s) {
             return s->state() != QAbstractSocket::ConnectedState || s->bytesToWrite() == 0;
           });
         };
         ASSERT_TRUE(QTest::qWaitFor(sent, 20000));
         // The short wait lets the teacher read what was last flushed before its memory is
         // measured.
         QTest::qWait(200);
         // 30 × 2 MiB were sent, yet under 1 MiB may be held in all, which is about 34 KiB per
         // connection.
         EXPECT_LT(TeacherReservedBytes(), 1024 * 1024);
         // Every hand-in stranger must be closed, while stranger 1, which only sent a skipped
         // frame, must still be open.
         for (int i = 0; i < 30; i += 2)
           EXPECT_TRUE(ClosedByTeacher(*strangers[static_cast<std::size_t>(i)])) << i;
         EXPECT_EQ(strangers[1]->state(), QAbstractSocket::ConnectedState) << "skipping is no offence";
         strangers.clear();
       }},
      {"a silent connection and a sign-in that never ends are closed in time; signed-in students stay",
       [&] {
         // The short timeout applies only to this case and is set back to 60000 at its end.
         Teacher.SignInTimeoutMs = ShortSignInTimeoutMs;
         std::unique_ptr<QTcpSocket> silent = Stranger();
         std::unique_ptr<QTcpSocket> slow = Stranger();
         const QByteArray login = Encoded(TNDLoginMessage{"bkowal", PasswordHash("secret1")});
         // The first 10 bytes of a valid login start a frame that never completes.
         slow->write(login.left(10));
         QElapsedTimer clock;
         clock.start();
         EXPECT_TRUE(ClosedByTeacher(*silent, 10 * ShortSignInTimeoutMs));
         // Closing must take at least half the timeout, 750 ms here, and happen within ten times
         // it, 15000 ms, so a close that was immediate or never happened both fail.
         EXPECT_GE(clock.elapsed(), ShortSignInTimeoutMs / 2);
         EXPECT_TRUE(ClosedByTeacher(*slow, 10 * ShortSignInTimeoutMs));
         // Raw holds students from earlier cases who have said nothing since handing in; they must
         // survive the timeout because they signed in.
         ASSERT_FALSE(Raw.empty());
         for (const auto& raw : Raw)
           EXPECT_TRUE(raw->IsOpen()) << raw->Login.toStdString() << " signed in and silent";
         // Any connection that maps to a student id other than 0 must have keep-alive set to 1.
         for (const TNDProtocolConnection* connection : Teacher.Tcp.Connections())
           if (Teacher.StudentIdBySocket(connection) != 0)
             EXPECT_EQ(connection->Socket()->socketOption(QAbstractSocket::KeepAliveOption).toInt(), 1);
         Teacher.SignInTimeoutMs = 60000;
       }},
      {"more connections than the strangers' cap close the oldest, and a student still gets in",
       [&] {
         std::vector<std::unique_ptr<QTcpSocket>> idle;
         // StrangerCap + 44 idle connections are opened and none of them sends anything.
         for (int i = 0; i < TNDSession::StrangerCap + 44; ++i) {
           idle.push_back(std::make_unique<QTcpSocket>());
           idle.back()->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
         }
         ASSERT_TRUE(QTest::qWaitFor(
             [&] {
               // The wait ends once at least 44 are dropped and the teacher holds at least the
               // cap; then exactly the cap must remain, with the first socket gone and the last
               // still open.
               return std::count_if(idle.begin(), idle.end(),
                                    [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; })
                          >= 44
                      && Teacher.Tcp.Connections().size() >= TNDSession::StrangerCap;
             },
             20000));
         EXPECT_EQ(Teacher.StrangerCount(), TNDSession::StrangerCap);
         EXPECT_EQ(idle.front()->state(), QAbstractSocket::UnconnectedState) << "the oldest went first";
         EXPECT_EQ(idle.back()->state(), QAbstractSocket::ConnectedState);
       }},
      {"guessing on one connection ends after five refusals",
       [&] {
         TSignInClient guesser(Teacher.Tcp.Port());
         // Each guess is awaited before the next, so the answers come to one per guess.
         for (int i = 0; i < TNDSession::FailuresPerConnection; ++i) {
           guesser.SignIn("anowak", QStringLiteral("guess%1").arg(i));
           ASSERT_TRUE(QTest::qWaitFor([&] { return guesser.Answered(); }, 10000)) << i;
         }
         EXPECT_EQ(guesser.Rejects, TNDSession::FailuresPerConnection);
         EXPECT_TRUE(QTest::qWaitFor([&] { return guesser.Closed; }, 5000));
         EXPECT_FALSE(guesser.Accepted);
         // Failures slowed the login down, but its right password is never kept waiting: sent
         // together with one more guess, it is accepted while the guess's refusal is still held.
         TSignInClient again(Teacher.Tcp.Port());
         TSignInClient anna(Teacher.Tcp.Port());
         // Both are sent back to back and the wait stops at whichever comes first; anna must be
         // accepted while the wrong guess is still unanswered, because a refusal is delayed and
         // the right password is not.
         again.SignIn("anowak", QStringLiteral("guess"));
         anna.SignIn("anowak", QStringLiteral("secret1"));
         ASSERT_TRUE(QTest::qWaitFor([&] { return anna.Accepted || again.Answered(); }, 20000));
         EXPECT_TRUE(anna.Accepted);
         EXPECT_FALSE(again.Answered());
       }},
      {"the same login twice: the older connection is closed and the log says why",
       [&] {
         // first is k11, signed in and handed in; its project is copied before second signs in
         // under the same login.
         TRawStudent& first = HandedIn("k11");
         const std::string firstProject = first.Project;
         auto second = std::make_unique<TRawStudent>();
         second->Login = "k11";
         second->Password = QStringLiteral("secret1");
         second->Project = DistinctProject(911, 3000);
         const std::uint32_t id = ClassIds.at("k11");
         const int before = SaveCount[id];
         second->Start(Teacher.Tcp.Port());
         // A rising save count shows that the second sign-in got in and handed in.
         ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[id] > before; }, 10000));
         EXPECT_TRUE(QTest::qWaitFor([&] { return first.Closed; }, 5000));
         EXPECT_TRUE(second->IsOpen());
         EXPECT_TRUE(
             Log.contains(QStringLiteral("k11 (user %1) signed in again; the older connection was closed.").arg(id)))
             << Log.join("\n").toStdString();
         // The Summary entry for k11 now points to the newest connection the teacher holds.
         EXPECT_EQ(Teacher.Summary.GetItem(id).Socket.data(), Teacher.Tcp.Connections().back());
         // The older copy can no longer hand in over it; the newer one's work is what is kept.
         first.HandIn();
         EXPECT_NE(first.SendError, QString());
         EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[id]).toStdString(), second->Project);
         EXPECT_NE(firstProject, second->Project);
         // The newer copy is the student from now on.
         Raw.erase(std::find_if(Raw.begin(), Raw.end(), [&](const auto& raw) { return raw.get() == &first; }));
         Raw.push_back(std::move(second));
       }},
  };
  // Cases share one teacher and run in order, so state carries over: the silent-connection case
  // needs Raw non-empty, which the check after each earlier case provides.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Log is cleared so that last() and contains see only what this case produced.
    Log.clear();
    c.Run();
    AStudentStillSignsInAndHandsIn();
  }
}

// An entry of another strength (or unsalted) signs in and is re-derived at the current strength,
// saved when the test ends.
TEST_F(SessionStrangersTest, AnOlderEntryIsReDerivedAtTheCurrentStrengthOnSignIn)
{
  const std::uint32_t id = ClassIds.at("k00");
  // k00 gets an entry built at strength 5 and k01 only the bare hash bytes; signing in must turn
  // both into Pbkdf2 entries at PasswordIterations.
  FDatabase.StorePasswordEntry(*FDatabase.Node(id), MakePasswordEntry(PasswordHash(QStringLiteral("secret1")), 5));
  FDatabase.StorePasswordEntry(*FDatabase.Node(ClassIds.at("k01")), PasswordHash(QStringLiteral("secret1")).toLatin1());
  HandedIn("k00");
  HandedIn("k01");
  for (const char* login : {"k00", "k01"}) {
    const TNDDatabaseNode* user = FDatabase.Node(ClassIds.at(login));
    const TNDPasswordEntryInfo info = PasswordEntryInfo(FDatabase.UserProperty(*user, "password").AsBytes());
    EXPECT_EQ(info.Form, TNDPasswordEntryForm::Pbkdf2) << login;
    EXPECT_EQ(info.Iterations, FDatabase.PasswordIterations) << login;
  }
  Teacher.StopTest();
  // reread is a separate TNDDatabase and must see k00's new iteration count, which shows the
  // re-derived entry was saved once the test stopped and not only changed in FDatabase.
  TNDDatabase reread;
  ASSERT_TRUE(reread.Open(QString()));
  EXPECT_EQ(PasswordEntryInfo(reread.UserProperty(*reread.Node(id), "password").AsBytes()).Iterations,
            FDatabase.PasswordIterations);
}

}  // namespace
