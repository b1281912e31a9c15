/*
 * Checks that a student's main window hands its project in to a teacher's session running in the
 * same process. SetUp signs in as a student only after the fixture is ready. Each test then
 * triggers a window action, or closes the window, and waits up to five seconds for the teacher
 * side to record the hand-in under AnnaId.
 */
#include "tests/app/ClassroomFixture.h"

#include "app/ActionList.h"

#include <QTest>

// A student's main window against a teacher's session in this process, over loopback.
class MainWindowClassroomTest : public ClassroomFixture {
protected:
  void SetUp() override
  {
    ClassroomFixture::SetUp();
    // A fatal failure in the fixture's setup skips the sign-in.
    if (HasFatalFailure()) return;
    SignInAsStudent();
  }
  // operator[] inserts an empty entry for an id with no hand-ins yet, so the count starts at 0.
  std::size_t HandInCount() { return HandIns[AnnaId].size(); }
};

TEST_F(MainWindowClassroomTest, SyncChangesHandsTheOpenProjectIn)
{
  QAction* update = Form->ActionList1->Action(ActionIndex("acProjectUpdate"));
  ASSERT_TRUE(update->isEnabled());
  update->trigger();
  // qWaitFor spins the event loop until the count reaches one or 5000 ms pass.
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandInCount() == 1; }, 5000));
  EXPECT_FALSE(Form->Editor->Project()->Modified);
  // The handed-in project now names a file under tmp/ in FTemp that starts with "nodrel-".
  EXPECT_TRUE(QString::fromStdString(Form->Editor->Project()->FileName).startsWith(FTemp.filePath("tmp/nodrel-")));
  EXPECT_EQ(Session->Mode, smStudent);
}

TEST_F(MainWindowClassroomTest, ClosingTheWindowHandsInAndLogsOut)
{
  Form->show();
  std::uint32_t closed = 0;
  // closed keeps the id of the last StudentClosed signal and stays 0 until one arrives.
  QObject::connect(&Teacher, &TNDSession::StudentClosed, [&closed](std::uint32_t id) { closed = id; });
  EXPECT_TRUE(Form->close()) << "a student's window closes without the save question";
  EXPECT_EQ(Session->Mode, smNone);
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed == AnnaId; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return HandInCount() == 1; }, 5000)) << "the hand-in arrives before the close";
}
