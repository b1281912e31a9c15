// Ending a test while students are still arriving.

#include "tests/collab/SessionTestUtil.h"

#include <QTimer>

#include <map>

namespace {

class SessionStopTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(TeacherStarts({GroupId}));
    QObject::connect(&Teacher, &TNDSession::HandInSaved, [this](std::uint32_t id, const QString&) { ++SaveCount[id]; });
  }

  void TearDown() override
  {
    QObject::disconnect(&Teacher, nullptr, nullptr, nullptr);
    SessionTest::TearDown();
  }

  std::unique_ptr<TRawStudent> Student(const char* login, int seed)
  {
    auto student = std::make_unique<TRawStudent>();
    student->Login = login;
    student->Password = QStringLiteral("secret1");
    student->Project = DistinctProject(seed, 2048);
    return student;
  }

  std::map<std::uint32_t, int> SaveCount;
};

// A login that completes while the test ends comes after the collect and the end went out: it is
// refused, so the end neither waits for that student nor closes him without collecting his work.
TEST_F(SessionStopTest, LoginDuringTheEndIsRefusedOrCollected)
{
  Teacher.StopWaitMs = 2000;
  // Anna answers the end of the test but closes only a while later, so the end waits for her.
  std::unique_ptr<TRawStudent> anna = Student("anowak", 1);
  anna->CloseOnEnd = false;
  anna->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return SaveCount[AnnaId] == 1; }, 5000));
  QObject::connect(&Teacher, &TNDSession::HandInSaved, [&anna](std::uint32_t, const QString&) {
    if (anna->Ended)
      QTimer::singleShot(300, anna->Connection.get(), [&anna] { anna->Connection->Socket()->disconnectFromHost(); });
  });

  // Bob logs in while the teacher waits for Anna.
  std::unique_ptr<TRawStudent> bob = Student("bkowal", 2);
  QTimer::singleShot(50, [&bob, this] { bob->Start(Teacher.Tcp.Port()); });
  Teacher.StopTest();

  EXPECT_FALSE(Teacher.Running);
  EXPECT_TRUE(anna->Ended);
  EXPECT_EQ(SaveCount[AnnaId], 3) << "the first, the collected and the final hand-in";
  ASSERT_TRUE(bob->Connection);
  EXPECT_TRUE(bob->Rejected || bob->Ended)
      << "accepted during the end: " << bob->Accepted << ", hand-ins saved: " << SaveCount[BobId];
}

}  // namespace
