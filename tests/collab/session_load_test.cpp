// A whole class at once: 200 students on loopback log in and hand in together, then the teacher
// ends the test and collects every project.

#include "tests/collab/SessionTestUtil.h"

#include "tests/support/TestSupport.h"

#include <QFileInfo>

#include <map>
#include <set>

namespace {

constexpr int StudentCount = 200;

class SessionLoadTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    TNDDatabase& db = FDatabase;
    TNDDatabaseNode* group = db.AddGroup(QStringLiteral("load"), QStringLiteral("teacher"), 0);
    ASSERT_NE(group, nullptr);
    LoadGroupId = group->Id;
    for (int i = 0; i < StudentCount; ++i) {
      const QString login = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'));
      TNDDatabaseNode* user = db.AddUser(QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i), login,
                                         QStringLiteral("pw%1").arg(i), 0, 0, static_cast<std::int32_t>(LoadGroupId));
      group->Links.Add(user->Id);
      Ids[login.toUtf8()] = user->Id;
    }
    db.Save();
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    Teacher.StartTest(SetupFor({LoadGroupId}));
    ASSERT_TRUE(Teacher.Running) << Teacher.LastError.toStdString();
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString& file) {
      Saved[id] = file;
      ++SaveCount[id];
    });
    QObject::connect(&Teacher, &TNDSession::StudentClosed, [this](std::uint32_t id) { ClosedIds.insert(id); });
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
  }

  // The teacher outlives what its signals report into: its closing connections still report.
  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  std::uint32_t LoadGroupId = 0;
  std::map<QByteArray, std::uint32_t> Ids;
  std::map<std::uint32_t, QString> Saved;
  std::map<std::uint32_t, int> SaveCount;
  std::set<std::uint32_t> ClosedIds;
  QStringList Errors;
};

TEST_F(SessionLoadTest, TwoHundredStudentsLogInAndHandInAtOnceAndTheEndCollectsThemAll)
{
  std::vector<std::unique_ptr<TRawStudent>> crowd;
  int overOnePiece = 0;
  for (int i = 0; i < StudentCount; ++i) {
    auto student = std::make_unique<TRawStudent>();
    student->Login = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
    student->Password = QStringLiteral("pw%1").arg(i);
    // From 2 KiB up to just under 20 KiB.
    student->Project = DistinctProject(i, 2048 + static_cast<std::size_t>(i) * (18 * 1024 - 1024) / StudentCount);
    ASSERT_LE(student->Project.size(), 20u * 1024) << i;
    if (student->Project.size() > 4096) ++overOnePiece;
    crowd.push_back(std::move(student));
  }
  EXPECT_GT(overOnePiece, StudentCount / 2) << "most hand-ins travel in several pieces";

  for (auto& student : crowd)
    student->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.size() == static_cast<std::size_t>(StudentCount); }, 60000))
      << Saved.size() << " saved; " << Errors.join("\n").toStdString();

  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  std::set<QString> files;
  for (const auto& student : crowd) {
    const std::uint32_t id = Ids.at(student->Login);
    ASSERT_TRUE(student->Accepted) << student->Login.toStdString();
    EXPECT_EQ(student->UserId, id);
    EXPECT_EQ(Teacher.Summary.GetItem(id).Info.Project, student->Project) << student->Login.toStdString();
    EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[id]).toStdString(), student->Project) << student->Login.toStdString();
    EXPECT_EQ(QFileInfo(Saved[id]).fileName(), QStringLiteral("%1_%2.ndproj").arg(id).arg(student->Login));
    files.insert(Saved[id]);
  }
  EXPECT_EQ(files.size(), static_cast<std::size_t>(StudentCount));

  Teacher.StopTest();
  EXPECT_FALSE(Teacher.Running);
  EXPECT_TRUE(Teacher.Tcp.Connections().empty());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
  for (const auto& student : crowd) {
    const std::uint32_t id = Ids.at(student->Login);
    // The first hand-in, the collected one and the one sent with the end of the test.
    EXPECT_EQ(student->HandInsSent, 3) << student->Login.toStdString();
    // A hand-in that arrives while the student's previous one is still being written waits,
    // and a newer one takes its place: the first and the last are always written.
    EXPECT_GE(SaveCount[id], 2) << student->Login.toStdString();
    EXPECT_LE(SaveCount[id], 3) << student->Login.toStdString();
    EXPECT_EQ(ClosedIds.count(id), 1u) << student->Login.toStdString();
    EXPECT_TRUE(Teacher.Summary.GetItem(id).Socket.isNull()) << student->Login.toStdString();
    EXPECT_EQ(NodrelTest::ReadFileBytes(Saved[id]).toStdString(), student->Project) << student->Login.toStdString();
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return std::none_of(crowd.begin(), crowd.end(), [](const auto& student) { return student->IsOpen(); }); },
      5000));
}

// A whole class connects while the teacher's thread is busy (here the test's own thread, which
// connects without running the event loop): the listening queue must hold all of them, or the
// system drops the rest and they come back only a retransmission later, past a login's wait.
TEST_F(SessionLoadTest, ClassConnectingWhileTheTeacherIsBusyIsQueuedWhole)
{
  std::vector<std::unique_ptr<QTcpSocket>> sockets;
  int connected = 0;
  for (int i = 0; i < StudentCount; ++i) {
    sockets.push_back(std::make_unique<QTcpSocket>());
    sockets.back()->connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
    // Waits for this socket alone; the teacher accepts nothing meanwhile. A dropped SYN is
    // dropped again at every retransmission while the queue stays full, so the wait only bounds
    // how long the failure takes to show.
    if (!sockets.back()->waitForConnected(3000)) break;
    ++connected;
  }
  EXPECT_EQ(connected, StudentCount);
  for (auto& socket : sockets)
    socket->abort();
}

}  // namespace
