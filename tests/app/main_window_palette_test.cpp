// The command palette over the real main window: opening and closing, its place, the keys,
// running rows (commands, galleries, blocks) and the expression mode against a run.
#include "app/ProjectCommands.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Shadow.h"
#include "windows/palette/PaletteForm.h"
#include "windows/palette/PaletteModel.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTest>

namespace {

// Each test starts from the fixture's main form, shown, with a palette made by
// Form->CreatePalette. Window owns that palette and Palette is the same object seen as
// TfrmPalette, so the palette lasts exactly as long as the test.
class MainWindowPaletteTest : public MainFormFixture {
public:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    // After a fatal failure in the base setup Form cannot be relied on, so Window and Palette stay
    // empty and the test body stops at its first assertion.
    if (HasFatalFailure()) return;
    Form->show();
    Window = Form->CreatePalette();
    // The static_cast relies on CreatePalette returning a TfrmPalette. Palette only borrows from
    // Window and must not outlive it.
    Palette = static_cast<TfrmPalette*>(Window.get());
  }
  void TearDown() override
  {
    // The palette is destroyed before the base teardown, so it goes while the main form it sits
    // over still exists.
    Window.reset();
    MainFormFixture::TearDown();
  }

  void Open()
  {
    // Actions are updated first because Run refuses a disabled action. acViewPalette is disabled
    // while the palette is open, so Open only works on a closed palette.
    Form->UpdateAllActions();
    ASSERT_TRUE(Run("acViewPalette"));
    ASSERT_TRUE(Palette->isVisible());
  }
  void Type(const QString& text)
  {
    // Clearing first and then typing key by key makes each character go through the line edit's
    // own key handling. The rows then follow the whole new text, not text added to the previous
    // search.
    Palette->edSearch->clear();
    QTest::keyClicks(Palette->edSearch, text);
  }
  // Keys go to the search box, where the palette handles Up, Down, Enter and Esc.
  void Key(Qt::Key key) { QTest::keyClick(Palette->edSearch, key); }
  // The result reflects the last update pass, not a fresh one.
  bool Enabled(const char* name) { return Form->ActionList1->Action(name)->isEnabled(); }
  QStringList Rows() const
  {
    QStringList texts;
    // Texts come in model order, headers and separators included, with any HTML markup left as it
    // is.
    for (const TNDPaletteItem& item : Palette->Results().Items())
      texts << item.Text;
    return texts;
  }
  // The row of the action, -1 when it is not listed.
  int RowOf(const char* action) const
  {
    const auto& items = Palette->Results().Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Action == Form->ActionList1->Action(action)) return static_cast<int>(i);
    return -1;
  }
  TTVCBAlgoScript& Script() { return *Form->Script(); }
  void Step()
  {
    // Waiting for the timer to stop both before and after acAlgRun makes each call advance one
    // step of a step-mode run. The 10 s timeout fails the test instead of hanging it.
    QTRY_VERIFY_WITH_TIMEOUT(!Script().IsTimerActive(), 10000);
    ASSERT_TRUE(Run("acAlgRun"));
    QTRY_VERIFY_WITH_TIMEOUT(!Script().IsTimerActive(), 10000);
  }

  std::unique_ptr<QWidget> Window;
  TfrmPalette* Palette = nullptr;
};

TEST_F(MainWindowPaletteTest, OpensOverTheTopBarWithTheHelpRows)
{
  Open();
  const QRect main = Form->geometry();
  const QRect g = Palette->geometry();
  // For example, a 1000×600 main window gives a 500×400 palette.
  EXPECT_EQ(g.width(), main.width() / 2);
  EXPECT_EQ(g.height(), main.height() * 2 / 3);
  // Centring is checked as equal gaps on the left and the right, so an odd width difference would
  // show as a one-pixel mismatch.
  EXPECT_EQ(g.x() - main.x(), main.right() - g.right()) << "centred";
  // The top is compared in global coordinates with the top bar's origin, because the palette is a
  // separate window.
  EXPECT_EQ(g.y(), Form->pnlTopBar->mapToGlobal(QPoint(0, 0)).y());
  EXPECT_TRUE(Palette->edSearch->text().isEmpty());
  EXPECT_EQ(Palette->edSearch->placeholderText(), "Search for actions, blocks, pop-up menus and more");
  EXPECT_EQ(Rows(), (QStringList{"Enter the <b>action name</b> you want to perform above.",
                                 "<i>(To see a list of commands, type <b>?</b>)</i>"}));
  EXPECT_TRUE(Palette->Shadow()->isVisible());
  EXPECT_EQ(Palette->objectName(), "frmPalette");
  EXPECT_FALSE(Enabled("acViewPalette")) << "the palette is open already";
}

// Every way of closing hides the palette and its shadow and runs the update pass, so the
// palette command is enabled again without anyone else updating.
TEST_F(MainWindowPaletteTest, ClosingWaysReenableThePaletteCommand)
{
  // Each way of closing is a closure, so the whole open, close and check cycle runs the same for
  // every case.
  const struct {
    const char* What;
    std::function<void()> Close;
  } cases[] = {
      {"Esc", [this] { Key(Qt::Key_Escape); }},
      {"focus lost",
       [this] {
         // Sending WindowDeactivate straight to the palette acts out a loss of focus without
         // depending on the window manager.
         QEvent deactivate(QEvent::WindowDeactivate);
         QCoreApplication::sendEvent(Palette, &deactivate);
       }},
      {"new project", [this] { EXPECT_TRUE(Run("acProjectNewBlank")); }},
      {"project commands' hook", [this] { Form->ProjectCommands->Hooks.ClosePalette(); }},
      {"exit", [this] { EXPECT_TRUE(Run("acExit")); }},
      {"another application",
       [] {
         // Leaving for another application and coming back is acted out by the two state signals,
         // in that order.
         emit qApp->applicationStateChanged(Qt::ApplicationInactive);
         emit qApp->applicationStateChanged(Qt::ApplicationActive);
       }},
  };
  for (const auto& c : cases) {
    // The main form is shown again at the start of every round, so each case starts from a visible
    // window whatever the previous case did.
    Form->show();
    Form->Editor->Project()->Modified = false;  // no save question
    Open();
    ASSERT_FALSE(Enabled("acViewPalette")) << c.What;
    c.Close();
    EXPECT_FALSE(Palette->isVisible()) << c.What;
    EXPECT_FALSE(Palette->Shadow()->isVisible()) << c.What;
    EXPECT_TRUE(Enabled("acViewPalette")) << c.What;
  }
}

// The main window's select tool sits on Esc too, and Qt offers a tool window's keys to its main
// window's shortcuts as well: Esc must still reach the palette.
TEST_F(MainWindowPaletteTest, EscClosesThePaletteAsTheActiveWindow)
{
  Open();
  // The palette is made the active window so that Esc arrives the way it does for a user, while
  // the main window's select tool also sits on Esc.
  Palette->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Palette));
  QTest::keyClick(Palette->edSearch, Qt::Key_Escape);
  EXPECT_FALSE(Palette->isVisible());
}

TEST_F(MainWindowPaletteTest, DoesNotOpenOverTheFileMenu)
{
  // The file menu is opened first. While MenuFrame exists, the palette command must be disabled
  // and Run must refuse it.
  Form->RibbonMainMenuClick();
  ASSERT_FALSE(Form->MenuFrame.isNull());
  Form->UpdateAllActions();
  EXPECT_FALSE(Enabled("acViewPalette"));
  EXPECT_FALSE(Run("acViewPalette"));
  EXPECT_FALSE(Palette->isVisible());
}

TEST_F(MainWindowPaletteTest, UpAndDownWrapAndEnterOnAHeaderDoesNothing)
{
  Open();
  // "?" lists 9 rows: a header at row 0 and a separator at row 4. Up from -1 stays at -1, Down
  // from -1 goes to 0, Up from 0 wraps to 8 and Down from 8 wraps to 0.
  Type(QStringLiteral("?"));
  ASSERT_EQ(Rows().size(), 9);
  EXPECT_EQ(Palette->SelectedRow(), -1);
  Key(Qt::Key_Up);
  EXPECT_EQ(Palette->SelectedRow(), -1) << "Up with nothing selected";
  Key(Qt::Key_Down);
  EXPECT_EQ(Palette->SelectedRow(), 0) << "the first Down selects the header";
  Key(Qt::Key_Return);
  EXPECT_TRUE(Palette->isVisible()) << "Enter on a header";
  Key(Qt::Key_Up);
  EXPECT_EQ(Palette->SelectedRow(), 8);
  Key(Qt::Key_Down);
  EXPECT_EQ(Palette->SelectedRow(), 0);
  for (int i = 0; i < 4; ++i)
    Key(Qt::Key_Down);
  EXPECT_EQ(Palette->SelectedRow(), 4);
  Key(Qt::Key_Enter);
  EXPECT_TRUE(Palette->isVisible()) << "Enter on the separator";
  // Text that matches nothing empties the list. Down then keeps the selection at -1 and Enter has
  // nothing to run.
  Type(QStringLiteral("zzzzqq"));
  EXPECT_TRUE(Rows().isEmpty());
  Key(Qt::Key_Down);
  EXPECT_EQ(Palette->SelectedRow(), -1) << "Down on an empty list";
  Key(Qt::Key_Return);
  EXPECT_TRUE(Palette->isVisible());
}

TEST_F(MainWindowPaletteTest, ListsOnlyEnabledListedCommands)
{
  Open();
  // "!" searches commands. Pause is disabled before any run, and the palette command is left out
  // by its tag, so neither is listed.
  Type(QStringLiteral("!Pause"));
  EXPECT_FALSE(Enabled("acAlgPause"));
  EXPECT_EQ(RowOf("acAlgPause"), -1) << "disabled";
  Type(QStringLiteral("!Command Palette"));
  EXPECT_EQ(RowOf("acViewPalette"), -1) << "tag -1";
  Type(QStringLiteral("!Zoom In"));
  EXPECT_GE(RowOf("acViewZoomIn"), 0);
  // The row is found again by RowOf because its position depends on what else matches "Zoom In".
  const TNDPaletteItem& row = Palette->Results().Items()[static_cast<std::size_t>(RowOf("acViewZoomIn"))];
  EXPECT_EQ(row.Kind, pkCommand);
  EXPECT_EQ(row.Text, "<font color=#FF8300><i>Zoom In</i></font>") << "found through its hint";
}

TEST_F(MainWindowPaletteTest, EnterRunsTheCommandTheCheckedWay)
{
  Open();
  Type(QStringLiteral("!Zoom In"));
  Palette->SelectRow(RowOf("acViewZoomIn"));
  Key(Qt::Key_Return);
  // The first Enter runs the command for real and leaves the zoom at 1.1, the value the blocked
  // run below must not change.
  EXPECT_DOUBLE_EQ(Form->Editor->Zoom(), 1.1);
  EXPECT_FALSE(Palette->isVisible());

  // Blocked after the rows were built: the row stays, the command is refused.
  Open();
  Type(QStringLiteral("!Zoom In"));
  Palette->SelectRow(RowOf("acViewZoomIn"));
  // The block is set after the rows are built, so the row is still there. Enter must check the
  // session again when it runs the command, not only when it lists it.
  Session->BlockedActions.Assign({ActionIndex("acViewZoomIn")});
  Key(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Form->Editor->Zoom(), 1.1);
  EXPECT_FALSE(Palette->isVisible());
  // The block list is emptied so the rest of the test and the teardown see no blocked commands.
  Session->BlockedActions.Assign({});
}

TEST_F(MainWindowPaletteTest, DropDownCommandOpensItsGalleryAtThePointer)
{
  // The preview is started first, since only enabled commands are listed and the step time command
  // must appear.
  ASSERT_TRUE(Run("acAlgPreview"));
  Open();
  Type(QStringLiteral("!single step"));
  const int row = RowOf("acAlgStepTime");
  ASSERT_GE(row, 0) << Rows().join(" | ").toStdString();
  EXPECT_EQ(Palette->Results().Items()[static_cast<std::size_t>(row)].Kind, pkDropDown);
  QCursor::setPos(QPoint(40, 30));
  // The position is read back after setting it, because the platform may not place the pointer
  // exactly where asked. The gallery must open at the real position.
  const QPoint pointer = QCursor::pos();
  Palette->SelectRow(row);
  Key(Qt::Key_Return);
  ASSERT_TRUE(Form->StepTimeMenu->IsOpen());
  EXPECT_EQ(Form->StepTimeMenu->PopupWindow()->geometry().left(), pointer.x());
  EXPECT_FALSE(Palette->isVisible());
  Form->StepTimeMenu->PopupWindow()->close();
  // The test waits until the gallery reports closed, so the second Open starts with no popup still
  // up.
  QTRY_VERIFY(!Form->StepTimeMenu->IsOpen());

  // Blocked after the rows were built: no gallery either.
  Open();
  Type(QStringLiteral("!single step"));
  Palette->SelectRow(RowOf("acAlgStepTime"));
  Session->BlockedActions.Assign({ActionIndex("acAlgStepTime")});
  Key(Qt::Key_Return);
  EXPECT_FALSE(Form->StepTimeMenu->IsOpen());
  EXPECT_FALSE(Palette->isVisible());
  Session->BlockedActions.Assign({});
}

TEST_F(MainWindowPaletteTest, BlockHitShowsItsFunction)
{
  Load("run/arrays.ndproj");
  // A second function, "helper", gets an assign block. Refreshing the function list adds its row 1
  // while the main program stays current at row 0.
  TTVCBFunctionFlowchart& f = *Form->Editor->Project()->Flowcharts->AddNew();
  f.MemoryManager->Name = "helper";
  auto* target = new TTVCBProjectObjectAssign("palette_target := 1");
  f.Root->Body->Add(target);
  Form->RefreshFunctionList();
  ASSERT_EQ(Form->lstFuncs->currentRow(), 0);

  Open();
  // "@!" searches blocks. The description starts with the block's function, underlined, and the
  // main program appears under its name in the current language.
  Type(QStringLiteral("@!s := s"));
  ASSERT_EQ(Rows(), (QStringList{"s := s + t[i]"}));
  EXPECT_TRUE(Palette->Results().Items()[0].Description.startsWith("<u>main program</u>: <i>operation</i>@("))
      << "the main program by its name in the language";
  // The upper-case query still finds the lower-case block, so the block search ignores case.
  Type(QStringLiteral("@!PALETTE_TARGET"));
  ASSERT_EQ(Rows(), (QStringList{"palette_target := 1"}));
  EXPECT_TRUE(Palette->Results().Items()[0].Description.startsWith("<u>helper</u>: "));
  Key(Qt::Key_Down);
  // The only row is selected and run. Both the function list and the project's active flowchart
  // must switch to index 1.
  Key(Qt::Key_Return);
  EXPECT_FALSE(Palette->isVisible());
  EXPECT_EQ(Form->lstFuncs->currentRow(), 1);
  EXPECT_EQ(Form->Editor->Project()->Flowcharts->ActiveIndex, 1);
}

// A row keeps a plain pointer to its block: a block gone since the rows were built is not shown.
TEST_F(MainWindowPaletteTest, BlockRemovedSinceTheSearchIsNotShown)
{
  TTVCBFunctionFlowchart& f = *Form->Editor->Project()->Flowcharts->AddNew();
  auto* target = new TTVCBProjectObjectAssign("palette_target := 1");
  f.Root->Body->Add(target);
  Form->RefreshFunctionList();
  Open();
  Type(QStringLiteral("@!palette_target"));
  ASSERT_EQ(Rows().size(), 1);
  Key(Qt::Key_Down);
  // The block is removed while its row is selected, so Enter meets a row whose block no longer
  // exists.
  f.Root->Body->Remove(target);  // frees it
  Key(Qt::Key_Return);
  EXPECT_FALSE(Palette->isVisible());
  EXPECT_EQ(Form->lstFuncs->currentRow(), 0) << "nothing to show";
}

TEST_F(MainWindowPaletteTest, ExpressionSeesDeclaredValuesWhenIdleAndNeverWritesBack)
{
  Load("run/arrays.ndproj");
  Open();
  const struct {
    const char* Text;
    QStringList Rows;
  } cases[] = {
      {"=2+3", {"Expression Value Check", "5"}},       {"=2+", {}},
      {"=t[1]", {"Expression Value Check", "0"}},      {"=i := 5", {"Expression Value Check", "5"}},
      {"=t[1] := 5", {"Expression Value Check", "5"}}, {"=i", {"Expression Value Check", "0"}},
      {"=t[1]", {"Expression Value Check", "0"}},      {"=nd_clear()", {}},
  };
  // The cases run in order on purpose: "=i" and "=t[1]" still read 0 after the assignments above
  // them, which shows idle evaluation never stores values. "=2+" and "=nd_clear()" give no rows at
  // all.
  for (const auto& c : cases) {
    Type(QString::fromLatin1(c.Text));
    EXPECT_EQ(Rows(), c.Rows) << c.Text;
  }
}

TEST_F(MainWindowPaletteTest, ExpressionSeesTheCallStackWhilePaused)
{
  Load("run/arrays.ndproj");
  ASSERT_TRUE(Run("acAlgPreview"));
  ASSERT_TRUE(Script().GetStepMode());
  // Eight steps take the run into a paused state part-way through, where t and i hold values from
  // the run.
  for (int i = 0; i < 8; ++i)
    Step();
  ASSERT_TRUE(Script().IsPaused());
  Form->UpdateAllActions();
  Open();
  // Packing t[1], t[2] and i into one number makes a change in any of them change the result row.
  Type(QStringLiteral("=t[1] + t[2] * 10 + i * 100"));
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_NE(rows[1], "0") << "values of the run, not the declared ones";
  Type(QStringLiteral("=i := 99"));
  // Evaluating the same text again after "=i := 99" must give the same rows, so the assignment did
  // not reach the paused run.
  Type(QStringLiteral("=t[1] + t[2] * 10 + i * 100"));
  EXPECT_EQ(Rows(), rows) << "nothing written back into the paused run";
}

}  // namespace
