// The teacher's Collaboration tab in the real main window: when each classroom command may run,
// the test sections and the locks on blocks, with a session signed in as a teacher or a student.
#include "tests/app/ClassroomFixture.h"

#include "app/ActionList.h"
#include "app/ProjectCommands.h"
#include "collab/forms/TestMngForm.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectClipboard.h"
#include "flowchart/model/SectionBlock.h"
#include "tests/support/Screenshots.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QTimer>

namespace {

// The blocks of a chart as the lock commands reach them, with their two flags.
std::vector<std::pair<bool, bool>> Locks(TTVCBFunctionFlowchart& chart)
{
  // Each pair is (LockDeleting, LockModifing), collected in ForEach order, so comparing two
  // results checks the count and order of blocks as well as their flags.
  std::vector<std::pair<bool, bool>> locks;
  chart.Root->ForEach([&locks](TTVCBProjectObject* b) { locks.emplace_back(b->LockDeleting, b->LockModifing); });
  return locks;
}

int SectionCount(const TTVCBFunctionFlowchart& chart)
{
  // Only the root body's own blocks are counted; a section nested inside another block is not.
  int count = 0;
  for (std::int64_t i = 0; i < chart.Root->Body->Count(); ++i)
    if (chart.Root->Body->GetItem(i)->Kind == pokSection) ++count;
  return count;
}

}  // namespace

class MainWindowCollabTest : public ClassroomFixture {
protected:
  // The project is read again on each call, so the helper follows a project replaced by
  // acProjectNewBlank or acProjectOpen.
  TTVCBFunctionFlowchart& Chart(int index = 0) { return *Form->Editor->Project()->Flowcharts->GetItem(index); }
  // Enabled reads the QAction as last updated; Select calls UpdateAllActions so the state fits the
  // new selection.
  bool Enabled(const char* action) const { return Form->ActionList1->Action(action)->isEnabled(); }
  void Select(TTVCBProjectObject* block, TTVCBProjectObjects* list)
  {
    // As a click selects: the chart's selection, and the block's own mark that the editor draws.
    Chart().Root->ForEach([block](TTVCBProjectObject* b) { b->Selected = b == block; });
    // The root start/stop block is selected with a null list, as the EveryClassroomCommand test
    // does.
    Chart().Selected = block;
    Chart().SelectedList = list;
    // Without this refresh, Enabled would still report the states computed for the previous
    // selection.
    Form->UpdateAllActions();
  }
  // Undo points are counted on the chart's own clipboard, so each function keeps a separate count.
  std::int64_t UndoPoints(int index = 0) { return Chart(index).Clipboard->UndoList.Count(); }
  // The shown chart: a section, then a plain assignment.
  void SectionAndBlock()
  {
    TTVCBFunctionFlowchart& main = Chart();
    // Both blocks go straight into the root body and record no undo point, so a fresh chart counts
    // 0.
    main.Root->Body->Add(new TTVCBProjectObjectSection(main.Root.get()));
    main.Root->Body->Add(new TTVCBProjectObjectAssign("x := 1"));
    main.Root->SetEditor(Form->Editor.get());
    Form->RefreshFunctionList();
  }
};

TEST_F(MainWindowCollabTest, EveryClassroomCommandIsEnabledByModeRunningAndSelection)
{
  SectionAndBlock();
  TTVCBFunctionFlowchart& main = Chart();
  TTVCBProjectObject* section = main.Root->Body->GetItem(0);
  TTVCBProjectObject* plain = main.Root->Body->GetItem(1);

  // The order matters: every value from selPlain on selects the plain block, which is what
  // lockable tests with >= selPlain.
  enum TSelection { selNone, selStartStop, selSection, selPlain, selLockedDel, selLockedLook, selLockedBoth };
  struct TState {
    int Mode;
    bool Running;
    TSelection Selection;
  };
  // Worked case: teacher, idle, selLockedLook gives lockable true and lockedDel false, so
  // acCollabBlockDel is expected enabled and acCollabUnblockDel disabled.
  const auto lockable = [](const TState& s) { return s.Mode == smTeacher && !s.Running && s.Selection >= selPlain; };
  const auto lockedDel = [](const TState& s) { return s.Selection == selLockedDel || s.Selection == selLockedBoth; };
  const auto lockedLook = [](const TState& s) { return s.Selection == selLockedLook || s.Selection == selLockedBoth; };
  const auto teacherIdle = [](const TState& s) { return s.Mode == smTeacher && !s.Running; };
  // Each action is paired with the rule for when it must be enabled; every rule is checked in all
  // 42 combinations of mode, running and selection.
  const std::vector<std::pair<const char*, std::function<bool(const TState&)>>> expected = {
      {"acCollabUsers", teacherIdle},
      {"acCollabGroups", teacherIdle},
      {"acCollabTest", teacherIdle},
      {"acCollabInsertSection", teacherIdle},
      {"acCollabDelAllSec", teacherIdle},
      {"acCollabBlockAll", teacherIdle},
      {"acCollabUnblockAll", teacherIdle},
      {"acCollabViewSections", [](const TState& s) { return s.Mode == smTeacher; }},
      {"acCollabBlockDel", [=](const TState& s) { return lockable(s) && !lockedDel(s); }},
      {"acCollabUnblockDel", [=](const TState& s) { return lockable(s) && lockedDel(s); }},
      {"acCollabBlockLook", [=](const TState& s) { return lockable(s) && !lockedLook(s); }},
      {"acCollabUnblockLook", [=](const TState& s) { return lockable(s) && lockedLook(s); }},
      {"acProjectUpdate", [](const TState& s) { return s.Mode == smStudent; }},
  };

  // The modes run in the order none, teacher, student; the teacher's sign-in is undone with Reset
  // before the student signs in, and the ASSERT confirms each mode.
  for (const int mode : {smNone, smTeacher, smStudent}) {
    if (mode == smTeacher) SignInAsTeacher();
    if (mode == smStudent) {
      Session->Reset();
      SignInAsStudent();
    }
    ASSERT_EQ(Session->Mode, mode);
    for (const bool running : {false, true}) {
      // Run followed by Pause leaves the script counted as running while it stands still; the
      // ASSERT guards that state.
      if (running) {
        Form->Script()->Run();
        Form->Script()->Pause();
        ASSERT_TRUE(Form->Script()->IsRunning());
      }
      for (const TSelection selection :
           {selNone, selStartStop, selSection, selPlain, selLockedDel, selLockedLook, selLockedBoth}) {
        // The flags are set before Select, so the UpdateAllActions inside it sees the locks of
        // this state; for selections before selLockedDel both flags end up false.
        plain->SetLockDeleting(selection == selLockedDel || selection == selLockedBoth);
        plain->SetLockModifing(selection == selLockedLook || selection == selLockedBoth);
        switch (selection) {
          case selNone: Select(nullptr, nullptr); break;
          // The start/stop block is the root itself and has no list around it.
          case selStartStop: Select(main.Root.get(), nullptr); break;
          case selSection: Select(section, main.Root->Body.get()); break;
          // The default branch covers selPlain and the three locked selections.
          default: Select(plain, main.Root->Body.get()); break;
        }
        const TState state{mode, running, selection};
        for (const auto& [action, rule] : expected)
          EXPECT_EQ(Enabled(action), rule(state))
              << action << " in mode " << mode << (running ? ", running" : ", idle") << ", selection " << selection;
      }
      // The script is stopped so the next mode starts idle.
      if (running) Form->Script()->Stop();
    }
  }
}

TEST_F(MainWindowCollabTest, LockAllAndUnlockAllReachEveryBlockOfTheShownFunctionOnly)
{
  SignInAsTeacher();
  Load("every_kind.ndproj");
  // The other function holds one locked and one free block; neither command may touch them.
  TTVCBFunctionFlowchart& other = Chart(1);
  auto* lockedThere = new TTVCBProjectObjectAssign("y := 1");
  lockedThere->SetLockDeleting(true);
  other.Root->Body->Add(lockedThere);
  other.Root->Body->Add(new TTVCBProjectObjectAssign("y := 2"));
  // This snapshot is compared after each command to prove the other function is untouched.
  const auto otherBefore = Locks(other);
  // Modified is cleared so the check below shows that the command itself set it.
  Form->Editor->Project()->Modified = false;
  const std::int64_t undoPoints = UndoPoints();

  for (const bool locked : {true, false}) {
    ASSERT_TRUE(Run(locked ? "acCollabBlockAll" : "acCollabUnblockAll"));
    int reached = 0;
    Chart().Root->ForEach([&](TTVCBProjectObject* b) {
      // Start/stop and section blocks are expected to stay unlocked by both commands.
      const bool keepsFree = b->Kind == pokStartStop || b->Kind == pokSection;
      EXPECT_EQ(b->LockDeleting, locked && !keepsFree) << "kind " << b->Kind;
      EXPECT_EQ(b->LockModifing, locked && !keepsFree) << "kind " << b->Kind;
      if (!keepsFree) ++reached;
    });
    // At least 15 blocks must be reached, which every_kind's nested lists make possible only if
    // ForEach descends into them.
    EXPECT_GE(reached, 15) << "nested lists are reached too";
    EXPECT_EQ(Locks(other), otherBefore);
    EXPECT_TRUE(Form->Editor->Project()->Modified) << "a lock is saved with the project";
    // The count is cumulative: the baseline plus 1 after the lock, then plus 2 after the unlock.
    EXPECT_EQ(UndoPoints(), undoPoints + (locked ? 1 : 2)) << "each lock command is an undo step of its own";
    // Cleared again so the unlock pass checks its own change.
    Form->Editor->Project()->Modified = false;
  }
  // Nothing left to unlock: the project stays as it was, and no undo step is recorded.
  ASSERT_TRUE(Run("acCollabUnblockAll"));
  EXPECT_FALSE(Form->Editor->Project()->Modified);
  // Still the baseline plus 2: this third command added nothing.
  EXPECT_EQ(UndoPoints(), undoPoints + 2);
}

TEST_F(MainWindowCollabTest, TheFourBlockLocksSetAndClearOneFlagEachAndGuardTheBlock)
{
  SignInAsTeacher();
  SectionAndBlock();
  TTVCBProjectObject* plain = Chart().Root->Body->GetItem(1);
  Select(plain, Chart().Root->Body.get());
  // Each step changes exactly one flag: (true, false), (true, true), (false, true), then back to
  // (false, false).
  const struct {
    const char* Command;
    bool LockDeleting, LockModifing;
  } steps[] = {
      {"acCollabBlockDel", true, false},
      {"acCollabBlockLook", true, true},
      {"acCollabUnblockDel", false, true},
      {"acCollabUnblockLook", false, false},
  };
  for (const auto& step : steps) {
    Form->Editor->Project()->Modified = false;
    ASSERT_TRUE(Run(step.Command)) << step.Command;
    EXPECT_EQ(plain->LockDeleting, step.LockDeleting) << step.Command;
    EXPECT_EQ(plain->LockModifing, step.LockModifing) << step.Command;
    EXPECT_TRUE(Form->Editor->Project()->Modified) << step.Command;
    // Once its flag is in place, the same command is disabled; BlockDel is off while the block is
    // already locked against deleting.
    EXPECT_FALSE(Enabled(step.Command)) << step.Command << " has done its part";
    // What the locks are for: a block locked against deleting cannot be deleted, one locked
    // against changing cannot be edited or formatted.
    EXPECT_EQ(Enabled("acDelete"), !step.LockDeleting) << step.Command;
    EXPECT_EQ(Enabled("acBlockContent"), !step.LockModifing) << step.Command;
    EXPECT_EQ(Enabled("acFontBold"), !step.LockModifing) << step.Command;
  }
  // The chart starts at 0 undo points after SectionAndBlock, so four commands give 4.
  EXPECT_EQ(UndoPoints(), 4) << "one undo step for each lock";
}

TEST_F(MainWindowCollabTest, DeleteAllSectionsIsOneUndoPointThatUndoBringsBack)
{
  SignInAsTeacher();
  // two_sections holds four top-level blocks, two of them sections.
  Load("collab/two_sections.ndproj");
  ASSERT_EQ(SectionCount(Chart()), 2);
  ASSERT_EQ(Chart().Root->Body->Count(), 4);
  Select(Chart().Root->Body->GetItem(1), Chart().Root->Body.get());

  ASSERT_TRUE(Run("acCollabDelAllSec"));
  EXPECT_EQ(SectionCount(Chart()), 0);
  EXPECT_EQ(Chart().Root->Body->Count(), 2) << "the other blocks stay";
  // Deleting the sections also clears the selection.
  EXPECT_EQ(Chart().Selected, nullptr);
  EXPECT_EQ(UndoPoints(), 1);
  EXPECT_TRUE(Form->Editor->Project()->Modified);
  EXPECT_TRUE(Enabled("acUndo"));

  ASSERT_TRUE(Run("acUndo"));
  EXPECT_EQ(SectionCount(Chart()), 2);
  EXPECT_EQ(Chart().Root->Body->Count(), 4);

  // An empty chart has nothing to delete and records nothing.
  Dialogs.TaskAnswers = {saDontSave};
  ASSERT_TRUE(Run("acProjectNewBlank"));
  ASSERT_EQ(Chart().Root->Body->Count(), 0);
  ASSERT_TRUE(Run("acCollabDelAllSec"));
  // A new blank chart starts at 0 undo points and must stay there.
  EXPECT_EQ(UndoPoints(), 0);
}

TEST_F(MainWindowCollabTest, UndoAndRedoKeepTheLocksOfTheChartTheyBringBack)
{
  SignInAsTeacher();
  Load("collab/two_sections.ndproj");
  ASSERT_TRUE(Run("acCollabBlockAll"));
  // The snapshot is taken after locking, for comparison once the undo steps are done.
  const auto locked = Locks(Chart());
  ASSERT_TRUE(Run("acCollabDelAllSec"));
  for (const char* step : {"acUndo", "acRedo", "acUndo"}) {
    ASSERT_TRUE(Run(step)) << step;
    // Undo brings back all four blocks; redo deletes the sections again, leaving two.
    EXPECT_EQ(Chart().Root->Body->Count(), std::string(step) == "acUndo" ? 4 : 2) << step;
    for (std::int64_t i = 0; i < Chart().Root->Body->Count(); ++i) {
      const TTVCBProjectObject* b = Chart().Root->Body->GetItem(i);
      // Sections stay unlocked, and every other block keeps both locks through undo and redo.
      EXPECT_EQ(b->LockDeleting, b->Kind != pokSection) << step << ", block " << i;
      EXPECT_EQ(b->LockModifing, b->Kind != pokSection) << step << ", block " << i;
    }
  }
  EXPECT_EQ(Locks(Chart()), locked);
  // A pasted copy is the user's own again.
  Select(Chart().Root->Body->GetItem(1), Chart().Root->Body.get());
  ASSERT_TRUE(Run("acCopy"));
  ASSERT_TRUE(Run("acPaste"));
  int free = 0;
  for (std::int64_t i = 0; i < Chart().Root->Body->Count(); ++i)
    if (Chart().Root->Body->GetItem(i)->Kind == pokAssign && !Chart().Root->Body->GetItem(i)->LockModifing) ++free;
  EXPECT_EQ(free, 1);
}

TEST_F(MainWindowCollabTest, ShowTestSectionsShowsAndHidesThemAlsoWhileAProgramRuns)
{
  SignInAsTeacher();
  Load("collab/two_sections.ndproj");
  TTVCBProjectObject* section = Chart().Root->Body->GetItem(0);
  // Sections start hidden in both the editor setting and the block.
  ASSERT_FALSE(Form->Editor->ShowSections());
  ASSERT_FALSE(section->Visible);
  // The program is left running but paused while the command is toggled.
  Form->Script()->Run();
  Form->Script()->Pause();
  // The first run shows the sections and the second hides them; the action's checked state follows
  // each time.
  for (const bool shown : {true, false}) {
    ASSERT_TRUE(Run("acCollabViewSections"));
    EXPECT_EQ(Form->ActionList1->Action("acCollabViewSections")->isChecked(), shown);
    EXPECT_EQ(Form->Editor->ShowSections(), shown);
    EXPECT_EQ(Chart().Root->Body->GetItem(0)->Visible, shown);
  }
  Form->Script()->Stop();
}

TEST_F(MainWindowCollabTest, LocksAreSavedAndReadBackAndALockAloneAsksToSaveOnClose)
{
  SignInAsTeacher();
  SectionAndBlock();
  Select(Chart().Root->Body->GetItem(1), Chart().Root->Body.get());
  ASSERT_TRUE(Run("acCollabBlockLook"));
  // The file sits in FTemp, and the queued file answer is taken by the save dialog.
  const QString file = FTemp.filePath("locked.ndproj");
  Dialogs.FileAnswers = {file};
  ASSERT_TRUE(Run("acProjectSave"));
  ASSERT_FALSE(Form->Editor->Project()->Modified);

  ASSERT_TRUE(Run("acProjectNewBlank"));
  // The new blank project counts as modified: its question is answered before the file is chosen.
  Dialogs.TaskAnswers = {saDontSave};
  Dialogs.FileAnswers = {file};
  ASSERT_TRUE(Run("acProjectOpen"));
  ASSERT_EQ(Chart().Root->Body->Count(), 2);
  TTVCBProjectObject* block = Chart().Root->Body->GetItem(1);
  // The reloaded block carries the flags as saved: only the lock against changing.
  EXPECT_FALSE(block->LockDeleting);
  EXPECT_TRUE(block->LockModifing);
  ASSERT_FALSE(Form->Editor->Project()->Modified);

  // Only a lock since the save: closing still asks, and Cancel keeps the window and the lock.
  Select(block, Chart().Root->Body.get());
  // This adds one lock against deleting, and nothing else, since the open.
  ASSERT_TRUE(Run("acCollabBlockDel"));
  // Questions asked so far, so that exactly one more can be expected on close.
  const std::size_t asked = Dialogs.AskedTasks.size();
  Dialogs.TaskAnswers = {saCancel};
  Form->show();
  // Cancel makes close return false, and the window stays open.
  EXPECT_FALSE(Form->close());
  ASSERT_EQ(Dialogs.AskedTasks.size(), asked + 1) << "the save question";
  EXPECT_TRUE(block->LockDeleting);
}

TEST_F(MainWindowCollabTest, AHostedTestsBlockedListHoldsInTheTeachersOwnWindowUntilTheManagerCloses)
{
  SignInAsTeacher();
  // The session listens on the local host address only.
  Session->ListenAddress = QHostAddress::LocalHost;
  SectionAndBlock();
  Select(Chart().Root->Body->GetItem(1), Chart().Root->Body.get());
  ASSERT_TRUE(Enabled("acCopy"));
  ASSERT_TRUE(Enabled("acCollabBlockAll"));
  // The host comes from the form, gets the fixture's database, and is moved into the manager.
  TTestMngHost host = Form->TestManagerHost();
  host.Database = &Database;
  TfrmTestMng manager(std::move(host), Form.get());
  Form->BindTestManager(&manager);

  bool blockedWhileHosting = false;
  bool othersFree = false;
  // The body runs from the event loop, which turns once Run("acCollabTest") below opens the
  // manager; it starts the test, reads the command states, stops the test and rejects the dialog
  // so that Run returns.
  QTimer::singleShot(0, &manager, [&] {
    manager.Setup.Name = "Quiz";
    manager.Setup.Duration = 600;
    manager.Setup.Port = 0;
    TNDSessionTestSection section;
    section.TargetId = AnnaId;
    manager.Setup.Sections = {section};
    // The blocked actions are given as action indices, not names.
    manager.Setup.BlockedActions = {ActionIndex("acCopy"), ActionIndex("acCollabBlockAll")};
    manager.acStartStopTest->trigger();
    // ADD_FAILURE records the fixture's Errors, joined, to show why the start failed.
    if (!Session->Running)
      ADD_FAILURE() << "the test did not start: " << Errors.join(QStringLiteral("; ")).toStdString();
    // Both flags are captured by reference and checked after Run returns.
    blockedWhileHosting = !Enabled("acCopy") && !Enabled("acCollabBlockAll");
    othersFree = Enabled("acCut") && Enabled("acCollabUnblockAll");
    manager.acStartStopTest->trigger();
    manager.reject();
  });
  ASSERT_TRUE(Run("acCollabTest"));
  EXPECT_TRUE(blockedWhileHosting) << "the listed commands are blocked at once, also for the teacher";
  EXPECT_TRUE(othersFree);
  EXPECT_FALSE(Session->Running);
  EXPECT_TRUE(Enabled("acCopy")) << "closing the manager frees them";
  EXPECT_TRUE(Enabled("acCollabBlockAll"));
}

TEST_F(MainWindowCollabTest, ScreenshotsOfTheTeachersTabWithLockedBlocksAndSections)
{
  // The test is skipped unless screenshots are asked for.
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS is not set";
  SignInAsTeacher();
  Load("collab/two_sections.ndproj");
  // Tab 6 is made visible before the window is shown.
  Form->Ribbon->Tabs().GetItem(6)->SetVisible(true);
  // Showing the window opens the first tab: the classroom tab is chosen after it.
  Form->show();
  Form->Ribbon->SetActiveTab(6);
  ASSERT_TRUE(Run("acCollabViewSections"));
  ASSERT_TRUE(Run("acCollabBlockAll"));
  Select(Chart().Root->Body->GetItem(1), Chart().Root->Body.get());
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    // The tab's underline slides into place first.
    QTest::qWait(500);
    const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    // The scheme name gives files such as "collab/teacher_tab_dark.png".
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("collab/teacher_tab_%1.png").arg(scheme)));
  }
}
