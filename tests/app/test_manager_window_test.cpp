// The test manager as the program makes it: in the start-up order, linked to the session, fed
// with the main window's actions, and opened modally by the New Test command.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/TestMngLockPage.h"
#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives each test its own temporary folder as the program's data folder, so the database and
// settings it writes go there.
class TestManagerWindowTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder.emplace(FTemp.path());
    Database().PasswordIterations = 2;
  }
  // Reset before FTemp is destroyed, so the data folder is released while its directory still
  // exists.
  void TearDown() override { FDataFolder.reset(); }

  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
};

TEST_F(TestManagerWindowTest, NewTestOpensTheWindowModallyWithTheMainWindowsActions)
{
  // The session module comes first: the start-up links the test manager window to the global
  // Session while creating the windows.
  TNDSessionModule session;
  TNDStartup startup;
  startup.CreateWindows();
  auto* window = dynamic_cast<TfrmTestMng*>(startup.Window(QStringLiteral("frmTestMng")));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Session->TestManager.ScratchEditor, &window->ScratchEditor());
  EXPECT_FALSE(window->isVisible());

  const std::vector<TTestMngAction> actions = window->Host().Actions();
  // One entry per action table row, and the loop checks that each entry's index equals its
  // position.
  ASSERT_EQ(actions.size(), NDActionCount);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].Index, static_cast<std::int32_t>(i));
    EXPECT_EQ(actions[i].Name, QString::fromLatin1(NDActionTable[i].Name));
  }

  TMainForm& main = *startup.Main();
  const int newTest = ActionIndex("acCollabTest");
  main.UpdateAllActions();
  // Off before any sign-in; the admin login below enables it.
  EXPECT_FALSE(main.ActionList1->Action(newTest)->isEnabled()) << "a teacher's command";
  ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("admin"), main.Settings->AdminPassword))
      << Session->LastError.toStdString();
  main.UpdateAllActions();
  ASSERT_TRUE(main.ActionList1->Action(newTest)->isEnabled());

  bool checked = false;
  // Execute shows the window modally and returns only when it closes, so the checks are queued to
  // run inside that modal loop.
  QTimer::singleShot(0, window, [&] {
    checked = true;
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isModal());
    const QListWidget& available = *window->pgLockedActions->VSTActionsAvail;
    EXPECT_EQ(available.count(), 35);
    for (int row = 0; row < available.count(); ++row)
      EXPECT_FALSE(window->pgLockedActions->DisplayText(available.item(row)->data(Qt::UserRole).toInt()).isEmpty());
    // A fresh setup blocks just the one action that every test locks.
    EXPECT_EQ(window->Setup.BlockedActions, std::vector<std::int32_t>{ActionIndex(AlwaysLockedActionName)});
    // The lock lists with the program's own captions and icons, for a person to look at.
    window->StepsPages->setCurrentIndex(TfrmTestMng::stLockedActions);
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(window->grab(), QStringLiteral("testmng/app-locks.png")));
    // A command the test locks, as the session holds it while the test runs.
    Session->BlockedActions.Add(ActionIdx::acOptions);
    main.UpdateAllActions();
    EXPECT_FALSE(main.ActionList1->Action(ActionIdx::acOptions)->isEnabled());
    // Closing ends the modal loop; without it, Execute below would never return.
    window->close();
  });
  ASSERT_TRUE(main.ActionList1->Execute(newTest));
  EXPECT_TRUE(checked);
  EXPECT_FALSE(window->isVisible());
  // Closing empties the session's blocked list, acOptions included.
  EXPECT_EQ(Session->BlockedActions.Count(), 0) << "closing releases the locks";
  EXPECT_TRUE(main.ActionList1->Action(ActionIdx::acOptions)->isEnabled()) << "and the main window follows";
}

}  // namespace
