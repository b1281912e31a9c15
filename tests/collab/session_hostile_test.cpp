// Peers that break the rules, on both sides of a test: only the offending connection suffers,
// nothing they send is stored, and the other students carry on.

#include "tests/collab/ProtocolTestUtil.h"
#include "tests/collab/SessionTestUtil.h"

#include "flowchart/model/BlockNesting.h"
#include "tests/support/TestSupport.h"

#include <QTcpServer>

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

// A project whose main function holds DEPTH while loops, one inside the other.
std::string DeeplyNestedProject(int depth)
{
  // The opening tag of one nesting level is 65 bytes and the closing one is 33, so each level adds
  // 98 bytes; at a depth of 100,000 the blocks come to about 9.8 MB.
  const std::string open = "<while-block><condition>x</condition><while-block-list count=\"1\">";
  const std::string close = "</while-block-list></while-block>";
  std::string blocks;
  // The extra 64 bytes cover the single 60-byte assign block that sits at the centre of the
  // nesting.
  blocks.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + 64);
  for (int i = 0; i < depth; ++i)
    blocks += open;
  blocks += "<assign-block><expression>a := 1</expression></assign-block>";
  for (int i = 0; i < depth; ++i)
    blocks += close;
  // A freshly created project is saved so that the nested blocks go into a document the reader
  // otherwise accepts, and only the nesting depth is wrong.
  TTVCBHeadlessEditor editor;
  std::string text = editor.Project()->SaveToString();
  const std::string empty = "<any-block-list count=\"0\" />";
  const std::size_t at = text.find(empty);
  // If the saved project has no empty block list there is nowhere to put the blocks, so an empty
  // string comes back; the test that uses this asserts it is not empty.
  if (at == std::string::npos) return {};
  // Only the first empty block list is replaced, and its count goes from 0 to 1 because it now
  // holds the single outermost loop.
  text.replace(at, empty.size(), "<any-block-list count=\"1\">" + blocks + "</any-block-list>");
  return text;
}

class SessionHostileTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId, CezaryId}));
    // Each saved hand-in is recorded under the user id it was saved for; a later save overwrites
    // the path but raises the count, so a check can tell a new save from an old one.
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      Saved[id] = file;
      ++SaveCount[id];
    });
    // A connection closed before any login is counted under id 0, which the truncated-login test
    // waits on.
    QObject::connect(&Teacher, &TNDSession::StudentClosed, [this](std::uint32_t id) { ++ClosedCount[id]; });
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
  }

  // The teacher outlives what its signals report into: its closing connections still report.
  void TearDown() override
  {
    // Dropping every connection from the teacher's signals first means that closes reported during
    // the base teardown cannot reach the lambdas, which capture this.
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  std::string NextProject()
  {
    // The seed goes up before use, so the first project comes from seed 1 and no two calls return
    // the same project.
    ++FSeed;
    // The size cycles through eight values: seed 1 gives 2048 + 512 = 2560 bytes, seed 7 gives
    // 5632, and seed 8 goes back to 2048.
    return DistinctProject(FSeed, 2048 + 512 * static_cast<std::size_t>(FSeed % 8));
  }

  // A bare student logged in whose first hand-in is saved.
  TRawStudent& HandedIn(const char* login, std::uint32_t id)
  {
    auto student = std::make_unique<TRawStudent>();
    student->Login = login;
    student->Password = QStringLiteral("secret1");
    student->Project = NextProject();
    // The save count is taken before connecting, so the wait below ends on this student's first
    // save and not on one made earlier for the same id.
    const int before = SaveCount[id];
    student->Start(Teacher.Tcp.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return SaveCount[id] > before; }, 10000))
        << login << ": " << Errors.join("\n").toStdString();
    EXPECT_TRUE(student->Accepted);
    // The student is owned by Raw for the rest of the test; the returned reference stays valid
    // even when the vector grows, because only the unique_ptr moves.
    Raw.push_back(std::move(student));
    return *Raw.back();
  }

  // A student who had nothing to do with the attack logs in and hands in as usual.
  void OthersCarryOn()
  {
    // A new raw student logs in as this user on every call, so the helper works when a loop calls
    // it several times.
    const TRawStudent& cezary = HandedIn("cwolny", CezaryId);
    EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[CezaryId]).toStdString(), cezary.Project);
    EXPECT_EQ(Teacher.Summary.GetItem(CezaryId).Info.Project, cezary.Project);
  }

  // A bare socket connected to the teacher, for bytes no program would send.
  std::unique_ptr<QTcpSocket> Hostile()
  {
    auto socket = std::make_unique<QTcpSocket>();
    // The connection count is read before connecting, and the wait needs it to rise, so that later
    // writes reach a connection the teacher already tracks and not just an open client socket.
    const std::size_t before = Teacher.Tcp.Connections().size();
    socket->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return socket->state() == QAbstractSocket::ConnectedState && Teacher.Tcp.Connections().size() > before;
    }));
    return socket;
  }

  static bool ClosedByTeacher(QTcpSocket& socket)
  {
    // False when the socket is still connected after five seconds.
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
  }

  // STUDENT's last good hand-in is still what the teacher keeps, in the record and on disk.
  void Kept(const TRawStudent& student, std::uint32_t id, int saves)
  {
    // The count must match exactly, so a refused hand-in that was saved anyway fails here.
    EXPECT_EQ(SaveCount[id], saves);
    EXPECT_EQ(Teacher.Summary.GetItem(id).Info.Project, student.Project);
    EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[id]).toStdString(), student.Project);
  }

  std::vector<std::unique_ptr<TRawStudent>> Raw;
  std::map<std::uint32_t, QString> Saved;
  std::map<std::uint32_t, int> SaveCount;
  std::map<std::uint32_t, int> ClosedCount;
  QStringList Errors;

private:
  int FSeed = 0;
};

// The teacher has to skip every frame in the prelude and still read the login and the hand-in
// after it, with no error and without closing.
TEST_F(SessionHostileTest, UnknownCodesAreSkippedAndTheLoginAfterThemWorks)
{
  auto student = std::make_unique<TRawStudent>();
  student->Login = "anowak";
  student->Password = QStringLiteral("secret1");
  student->Project = NextProject();
  // Codes that carry no message, and codes only a student reads, each with some payload.
  student->Prelude = RawFrame(0, "abc") + RawFrame(8, QByteArray(100, 'x')) + RawFrame(255, QByteArray())
                     + RawFrame(scAccept, "junk that is never decoded") + Encoded(TNDAddTimeMessage{5})
                     + Encoded(TNDEndTestMessage{});
  student->Start(Teacher.Tcp.Port());
  // The first save for this id shows that the login after the prelude was accepted and its hand-in
  // stored.
  ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == 1; }, 10000)) << Errors.join("\n").toStdString();
  EXPECT_TRUE(student->Accepted);
  EXPECT_TRUE(student->IsOpen());
  Kept(*student, AnnaId, 1);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  OthersCarryOn();
}

// Each header gives a length the teacher must refuse before reading a payload of that size, or a
// length too short for the fields of a login.
TEST_F(SessionHostileTest, HeaderBeyondTheLimitsClosesOnlyThatConnection)
{
  const struct {
    const char* Name;
    QByteArray Bytes;
  } cases[] = {
      {"a login of almost 4 GiB", RawHeader(scLogin, 0xFFFFFFF0u) + QByteArray(64, 'x')},
      {"a hand-in of 4 GiB", RawHeader(scSolution, 0xFFFFFFFFu)},
      {"a skipped code longer than any message", RawHeader(200, 0xFFFFFFFFu) + QByteArray(16, 'y')},
      {"a login shorter than its fields", RawHeader(scLogin, 3) + "abc"},
  };
  // Anna logs in and hands in before any hostile connection, so each case checks that an existing
  // session survives.
  TRawStudent& anna = HandedIn("anowak", AnnaId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The errors are cleared on every pass so that the wait below needs a new report from this
    // case.
    Errors.clear();
    // Each case gets its own connection, since the teacher closes the one before.
    std::unique_ptr<QTcpSocket> hostile = Hostile();
    hostile->write(c.Bytes);
    EXPECT_TRUE(ClosedByTeacher(*hostile));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 5000));

    // Anna, logged in before, carries on.
    const int saves = SaveCount[AnnaId];
    // A new project for every pass makes the later check fail if an older hand-in were kept.
    anna.Project = NextProject();
    anna.HandIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == saves + 1; }, 5000));
    Kept(anna, AnnaId, saves + 1);
    OthersCarryOn();
  }
}

TEST_F(SessionHostileTest, TruncatedFrameThenCloseStoresNothing)
{
  TRawStudent& anna = HandedIn("anowak", AnnaId);
  const QByteArray login = Encoded(TNDLoginMessage{"bkowal", PasswordHash(QStringLiteral("secret1"))});
  const QByteArray handIn = Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(NextProject())});

  // Half a login, then the close.
  std::unique_ptr<QTcpSocket> hostile = Hostile();
  // Half a frame is never completed, so the teacher must not decode it as a login when the
  // connection closes.
  hostile->write(login.left(login.size() / 2));
  hostile->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ClosedCount[0] == 1; }, 5000));
  // Nothing in Bob's summary entry may point to the dropped connection, because his login was
  // never whole.
  EXPECT_TRUE(Teacher.Summary.GetItem(BobId).Socket.isNull()) << "never logged in";

  // Half a hand-in from the logged-in student, then the close: the last whole one stays.
  anna.Connection->Socket()->write(handIn.left(handIn.size() / 2));
  anna.Connection->Socket()->disconnectFromHost();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ClosedCount[AnnaId] == 1; }, 5000));
  Kept(anna, AnnaId, 1);
  EXPECT_TRUE(Teacher.Summary.GetItem(AnnaId).Socket.isNull());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  OthersCarryOn();
}

TEST_F(SessionHostileTest, HandInWithoutLoginIsRefusedAndItsConnectionClosed)
{
  const TRawStudent& anna = HandedIn("anowak", AnnaId);
  std::unique_ptr<QTcpSocket> hostile = Hostile();
  // A whole, well-formed hand-in, but on a connection that never logged in, naming Anna's id.
  hostile->write(Encoded(TNDSolutionMessage{AnnaId, QString::fromStdString(NextProject())}));
  EXPECT_TRUE(ClosedByTeacher(*hostile));
  // Exactly one error: the refusal itself, with nothing reported for the close that follows.
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].contains(QStringLiteral("never logged in"))) << Errors[0].toStdString();
  Kept(anna, AnnaId, 1);
  EXPECT_TRUE(anna.IsOpen());
  OthersCarryOn();
}

// Bob is logged in, but his next hand-in names Anna's id.
TEST_F(SessionHostileTest, HandInForAnotherStudentIsRefusedAndTheSendersConnectionClosed)
{
  TRawStudent& anna = HandedIn("anowak", AnnaId);
  TRawStudent& bob = HandedIn("bkowal", BobId);
  // Bob's first project is kept aside so that his record can be checked against it once the forged
  // hand-in has been refused.
  const std::string bobsOwn = bob.Project;
  bob.Project = NextProject();
  // UserId is the id written into the hand-in, while the connection still belongs to Bob.
  bob.UserId = AnnaId;
  bob.HandIn();
  ASSERT_TRUE(QTest::qWaitFor([&] { return bob.Closed; }, 5000));
  ASSERT_EQ(Errors.size(), 1);
  // The report names the sender, Bob, by his own id.
  EXPECT_TRUE(Errors[0].contains(QStringLiteral("of user %1").arg(BobId))) << Errors[0].toStdString();
  Kept(anna, AnnaId, 1);
  // The check of Bob's record needs his first, stored project back in Project.
  bob.Project = bobsOwn;
  Kept(bob, BobId, 1);
  // Bob's connection was closed, so his entry holds no socket any more.
  EXPECT_TRUE(Teacher.Summary.GetItem(BobId).Socket.isNull());

  // Anna's own connection is untouched and takes her next hand-in.
  EXPECT_TRUE(anna.IsOpen());
  anna.Project = NextProject();
  anna.HandIn();
  ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == 2; }, 5000));
  Kept(anna, AnnaId, 2);
  OthersCarryOn();
}

TEST_F(SessionHostileTest, UnreadableHandInIsRefusedAndTheLastGoodOneStays)
{
  // The cut-off case halves a project of known size built from a seed that NextProject's small
  // seeds do not reach.
  const std::string good = DistinctProject(1000, 4000);
  const struct {
    const char* Name;
    std::string Project;
    const char* Reason;
  } cases[] = {
      {"blocks nested 100,000 deep", DeeplyNestedProject(100000), BlockNestingError},
      {"a document cut in the middle", good.substr(0, good.size() / 2), "no valid XML"},
      {"no project at all", "<html><body>hello</body></html>", ""},
  };
  TRawStudent& anna = HandedIn("anowak", AnnaId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // This assertion catches DeeplyNestedProject returning empty because it found no place to
    // insert the blocks.
    ASSERT_FALSE(c.Project.empty());
    Errors.clear();
    const int saves = SaveCount[AnnaId];
    // The last project that was taken is kept so that the record can be compared with it after the
    // refusal.
    const std::string lastGood = anna.Project;
    anna.Project = c.Project;
    anna.HandIn();
    // The long wait leaves time to read the project of nearly 10 MB that is nested 100,000 deep.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Errors.isEmpty(); }, 20000));
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("cannot be read"))) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains(QString::fromUtf8(c.Reason))) << Errors[0].toStdString();
    // Project is set back so that Kept checks the hand-in before the refused one, with the save
    // count unchanged.
    anna.Project = lastGood;
    Kept(anna, AnnaId, saves);

    // The refusal is of the project, not of the student: her next good hand-in is taken.
    EXPECT_TRUE(anna.IsOpen());
    anna.Project = NextProject();
    anna.HandIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == saves + 1; }, 5000));
    Kept(anna, AnnaId, saves + 1);
    OthersCarryOn();
  }
}

// A hand-in whose texts hold what the writer would refuse (control characters, references to
// characters XML cannot hold, a raw U+FFFE) reads, so the teacher takes it as it came, without a
// word; the stored file then opens with those characters replaced, and saves again. Text the
// writer accepts comes back byte for byte.
TEST_F(SessionHostileTest, AHandInWithCharactersTheWriterRefusesIsTakenAndOpensForTheTeacher)
{
  // The byte sequences here are UTF-8; fffd is the replacement character that the reader puts in
  // place of each refused character.
  const std::string fffd = "\xEF\xBF\xBD";
  const std::string valid = "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" + fffd;
  const struct {
    const char* Name;
    std::string Input, Read;
    int Replaced;
  } cases[] = {
      {"control characters", "\x01\x1F", fffd + fffd, 2},
      {"references", "&#xD800;&#xFFFE;&#xFFFF;&#x11FFFF;", fffd + fffd + fffd + fffd, 4},
      {"raw U+FFFE", "\xEF\xBF\xBE", fffd, 1},
      {"2-, 3- and 4-byte characters and U+FFFD", valid, valid, 0},
  };
  TRawStudent& anna = HandedIn("anowak", AnnaId);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int saves = SaveCount[AnnaId];
    std::string project = NextProject();
    // The inserted text must land inside the project's name, which the reader decodes as text.
    const std::size_t name = project.find("<name>");
    ASSERT_NE(name, std::string::npos);
    // An offset of 6 is the length of the name's opening tag, so the input becomes the start of
    // the name.
    project.insert(name + 6, c.Input);
    anna.Project = project;
    Errors.clear();
    anna.HandIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == saves + 1; }, 5000))
        << Errors.join("\n").toStdString();
    // The teacher saves the hand-in as it came, with no error reported, even though it holds
    // characters the writer refuses.
    EXPECT_TRUE(Errors.isEmpty());
    Kept(anna, AnnaId, saves + 1);

    TTVCBHeadlessEditor teacher;
    // The stored file is opened the way the teacher would open it.
    ASSERT_NO_THROW(teacher.Project()->LoadFromFile(Saved[AnnaId].toStdString()));
    // One replacement for each refused character: two control characters give 2, four references
    // give 4, and the valid text gives 0.
    EXPECT_EQ(teacher.Project()->ReplacedCharacters, c.Replaced);
    // Only the start of the name is compared, because the generated name that follows it stays as
    // it was.
    EXPECT_EQ(teacher.Project()->Name.substr(0, c.Read.size()), c.Read);
    // The file is saved again next to the stored one, so the stored hand-in itself is left
    // untouched.
    const std::string again = Saved[AnnaId].toStdString() + ".saved.ndproj";
    ASSERT_NO_THROW(teacher.Project()->SaveToFile(again));
    TTVCBHeadlessEditor reopened;
    ASSERT_NO_THROW(reopened.Project()->LoadFromFile(again));
    // A count of 0 on reopening shows that the replaced text saves and reads back without a
    // further change.
    EXPECT_EQ(reopened.Project()->ReplacedCharacters, 0);
    EXPECT_EQ(reopened.Project()->Name, teacher.Project()->Name);
  }
}

// The student's side: a "teacher" that answers every connection with a hostile acceptance.
class SessionHostileAcceptTest : public SessionTest {};

TEST_F(SessionHostileAcceptTest, AcceptanceWithoutAValidTimeOrOverItsLimitsIsRefused)
{
  // Only the time differs from a sample acceptance, so the time check alone causes the refusal.
  const auto acceptWithTime = [](double time) {
    TNDAcceptMessage accept = SampleAccept();
    accept.ServerTime = time;
    return Encoded(accept);
  };
  // The fields of an acceptance up to the test name, then a test name one byte over its limit.
  const QByteArray overLongName = LittleEndian<std::uint32_t>(7) + LittleEndian<std::uint64_t>(0)
                                  + LittleEndian<std::int64_t>(600) + Text("<project/>")
                                  + Text(QByteArray(ProtocolLimits::NameBytes + 1, 'n')) + Text("anowak") + Text("Anna")
                                  + LittleEndian<std::int64_t>(0);
  // It matches the acceptance above except for the test name, which is short, and the final count
  // of 82 blocked actions.
  const QByteArray tooManyBlocked = LittleEndian<std::uint32_t>(7) + LittleEndian<std::uint64_t>(0)
                                    + LittleEndian<std::int64_t>(600) + Text("<project/>") + Text("t") + Text("anowak")
                                    + Text("Anna") + LittleEndian<std::int64_t>(82);
  const struct {
    const char* Name;
    QByteArray Frame;
    const char* Reason;
  } cases[] = {
      {"a NaN time", acceptWithTime(std::numeric_limits<double>::quiet_NaN()), "no valid time"},
      {"an infinite time", acceptWithTime(std::numeric_limits<double>::infinity()), "no valid time"},
      {"a time of minus infinity", acceptWithTime(-std::numeric_limits<double>::infinity()), "no valid time"},
      {"a time no calendar holds", acceptWithTime(1e300), "no valid time"},
      {"a test name over its limit", RawFrame(scAccept, overLongName), "test name"},
      {"more blocked actions than exist", RawFrame(scAccept, tooManyBlocked), "blocked action count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QTcpServer teacher;
    ASSERT_TRUE(teacher.listen(QHostAddress::LocalHost, 0));
    // Every pending connection is taken, and each one answers whatever it reads with the case's
    // frame, so the reply comes only after the student's login arrives.
    QObject::connect(&teacher, &QTcpServer::newConnection, [&teacher, &c] {
      // Answered once the login is in, as a teacher answers.
      while (QTcpSocket* socket = teacher.nextPendingConnection())
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &c] {
          // The login is read and thrown away; only the fact that it arrived matters here.
          socket->readAll();
          socket->write(c.Frame);
        });
    });
    TStudent& student = NewStudent();
    QStringList errors;
    QObject::connect(&student.Session, &TNDSession::ErrorReported, [&errors](const QString& e) { errors << e; });
    // The connect call is expected to return false, because this student refuses the acceptance
    // during the login.
    EXPECT_FALSE(student.Session.StudentConnect(QStringLiteral("anowak"), QStringLiteral("secret1"),
                                                QStringLiteral("127.0.0.1"), teacher.serverPort()));
    // None of the acceptance's contents may stay behind: no mode, no user id and no blocked
    // actions.
    EXPECT_FALSE(student.Session.Accepted);
    EXPECT_EQ(student.Session.Mode, smNone);
    EXPECT_EQ(student.Session.UserId, 0u);
    EXPECT_EQ(student.Session.BlockedActions.Count(), 0);
    EXPECT_FALSE(student.Session.LastError.isEmpty());
    ASSERT_FALSE(errors.isEmpty()) << "the reason is reported";
    EXPECT_TRUE(errors[0].contains(QLatin1String(c.Reason))) << errors[0].toStdString();
    // The student also drops the connection to the server it refused.
    EXPECT_FALSE(student.Session.Tcp.Client);
  }
}

}  // namespace
