/*
 * Checks the editor's action rules by installing them on an action list with a context whose
 * callbacks read this fixture's fields and the headless editor's real flowchart. Each test changes
 * those fields or the chart, then updates single actions and reads their enabled, checked, visible
 * or text state. The cases cover edit and font commands under selection, locks and running, undo
 * and clipboard, run commands per interpreter state, step-time and zoom captions, the zoom
 * stepping helper, insert tools, teacher locks and console commands.
 */
#include "app/ActionList.h"
#include "app/EditorRules.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"

#include <QAction>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The rules read a real flowchart of the block model, so selection, locks, undo history and
// the block clipboard are the model's own.
class EditorRulesTest : public ::testing::Test {
protected:
  // The actions live here; the rules installed in SetUp recompute an action's state only when
  // Update or UpdateAll is called for it.
  TNDActionList List;
  TTVCBHeadlessEditor Editor;
  // Interpreter and view flags that the context lambdas read through this, so a change takes
  // effect at the next Update and never needs a new context.
  bool Running = false, Paused = false, Waiting = false, StepMode = false, TimerOn = false;
  bool Preview = false, Dragging = false, Teacher = false, PaletteVisible = false;
  // Returned by InsertKind; the insert test sets it to 7 while Dragging is true.
  int Kind = 0;
  int Messages = 0;
  double Zoom = 1.0;
  // The step interval as the step-time test reads it: 500 shows as "0.5 s" and 1250 as "1,25 s" in
  // German, so the caption is this value divided by 1000.
  std::int32_t Interval = 1000;
  // US English by default, so decimal captions use a dot unless a test swaps the locale.
  QLocale Locale{QLocale::English, QLocale::UnitedStates};
  QString Status;
  // Written only through SetFunctionListEnabled; the run-state test expects it to equal !Running
  // after each round of updates.
  bool ListEnabled = true;

  void SetUp() override
  {
    // Every entry is a callback evaluated whenever a rule runs, not a value taken now.
    TNDEditorRuleContext c;
    c.Flowchart = [this] { return Editor.GetActiveFlowchart(); };
    c.ActiveIndex = [this] { return Editor.Project()->Flowcharts->ActiveIndex; };
    c.Running = [this] { return Running; };
    c.Paused = [this] { return Paused; };
    c.Waiting = [this] { return Waiting; };
    c.StepMode = [this] { return StepMode; };
    c.TimerOn = [this] { return TimerOn; };
    c.StepInterval = [this] { return Interval; };
    c.Zoom = [this] { return Zoom; };
    c.Preview = [this] { return Preview; };
    c.Dragging = [this] { return Dragging; };
    c.InsertKind = [this] { return Kind; };
    c.ConsoleMessages = [this] { return Messages; };
    c.PaletteVisible = [this] { return PaletteVisible; };
    c.Teacher = [this] { return Teacher; };
    c.Locale = [this] { return Locale; };
    // Fixed texts by id; any other id yields "Insert", so the status test checks only the "Insert:
    // " prefix and not what follows.
    c.Text = [](int id) {
      switch (id) {
        case 1700: return QStringLiteral("Ready");
        case 1200: return QStringLiteral("Default Font");
        case 1201: return QStringLiteral("(none)");
        default: return QStringLiteral("Insert");
      }
    };
    // Both sinks store what the rules push, so tests read the results from ListEnabled and Status.
    c.SetFunctionListEnabled = [this](bool on) { ListEnabled = on; };
    c.SetStatus = [this](const QString& s) { Status = s; };
    // Installed once the context is filled in; later changes reach the rules only through the
    // lambdas, which capture this.
    InstallEditorRules(List, c);
  }

  // Dereferences without a check, so every fixture test relies on the headless editor having an
  // active flowchart.
  TTVCBFunctionFlowchart& Chart() { return *Editor.GetActiveFlowchart(); }

  // Puts an assignment block into the main chart and selects it.
  TTVCBProjectObject* SelectNewBlock()
  {
    auto* block = new TTVCBProjectObjectAssign("a := 1");
    // The unique_ptr hands ownership to the root body; the raw pointer stays usable as long as the
    // block remains in that body.
    Chart().Root->Body->Insert(0, std::unique_ptr<TTVCBProjectObject>(block));
    Chart().Selected = block;
    // The list holding the selection; the root-terminal case instead sets it to nullptr.
    Chart().SelectedList = Chart().Root->Body.get();
    return block;
  }

  bool Enabled(const char* name)
  {
    // Updates only the named action, found by ActionIndex, before reading it, so the result
    // reflects the fields as they are now.
    List.Update(ActionIndex(name));
    return List.Action(name)->isEnabled();
  }
  bool Checked(const char* name)
  {
    List.Update(ActionIndex(name));
    return List.Action(name)->isChecked();
  }
};

TEST_F(EditorRulesTest, EditCommandsFollowSelectionLocksAndRunning)
{
  // With nothing selected, copy, content editing and font styling are all off.
  EXPECT_FALSE(Enabled("acCopy"));
  EXPECT_FALSE(Enabled("acBlockContent"));
  EXPECT_FALSE(Enabled("acFontBold"));

  // The root terminal can be edited but never copied, cut or deleted.
  Chart().Selected = Chart().Root.get();
  Chart().SelectedList = nullptr;
  EXPECT_FALSE(Enabled("acCopy"));
  EXPECT_FALSE(Enabled("acDelete"));
  EXPECT_TRUE(Enabled("acBlockContent"));

  TTVCBProjectObject* block = SelectNewBlock();
  for (const char* name : {"acCopy", "acCut", "acDelete", "acBlockContent", "acFontName", "acShapeStyles"})
    EXPECT_TRUE(Enabled(name)) << name;

  // A delete lock turns off delete alone; cut stays on.
  block->LockDeleting = true;
  EXPECT_FALSE(Enabled("acDelete"));
  EXPECT_TRUE(Enabled("acCut"));
  // A modify lock turns off content and font commands, while copy stays on.
  block->LockModifing = true;
  EXPECT_FALSE(Enabled("acBlockContent"));
  EXPECT_FALSE(Enabled("acFontColor"));
  EXPECT_TRUE(Enabled("acCopy"));

  // Running overrides selection: copy, cut and delete turn off whatever the locks.
  Running = true;
  for (const char* name : {"acCopy", "acCut", "acDelete"})
    EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(EditorRulesTest, FontCommandsShowTheSelectedBlocksFontAndUncheckWhileDisabled)
{
  TTVCBProjectObject* block = SelectNewBlock();
  block->Font.Name = "DejaVu Sans";
  block->Font.Size = 14;
  block->Font.Styles = TFontStyles{fsBold, fsUnderline};
  // Refreshes every caption at once; Checked below updates each style action again before reading
  // it.
  List.UpdateAll();
  EXPECT_EQ(List.Action("acFontName")->text(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(List.Action("acFontSize")->text(), QStringLiteral("14"));
  EXPECT_TRUE(Checked("acFontBold"));
  EXPECT_FALSE(Checked("acFontItalic"));
  EXPECT_TRUE(Checked("acFontUnderline"));

  // Running disables the style buttons, and a disabled bold button must also read unchecked.
  Running = true;
  EXPECT_FALSE(Checked("acFontBold")) << "a disabled style button shows no check mark";
}

TEST_F(EditorRulesTest, FontCaptionsNameTheDefaultFontAndShowNoneWhileDisabled)
{
  // Updates and reads a caption directly, because Enabled would return only the enabled state.
  const auto caption = [this](const char* name) {
    List.Update(ActionIndex(name));
    return List.Action(name)->text();
  };
  EXPECT_EQ(caption("acFontName"), QStringLiteral("(none)")) << "nothing selected";
  EXPECT_EQ(caption("acFontSize"), QStringLiteral("(none)"));
  TTVCBProjectObject* block = SelectNewBlock();
  // The name "default" is shown as text 1200, "Default Font", rather than as given.
  block->Font.Name = "default";
  block->Font.Size = 12;
  EXPECT_EQ(caption("acFontName"), QStringLiteral("Default Font"));
  EXPECT_EQ(caption("acFontSize"), QStringLiteral("12"));
  // A modify lock makes both captions fall back to text 1201, "(none)", as with nothing selected.
  block->LockModifing = true;
  EXPECT_EQ(caption("acFontName"), QStringLiteral("(none)"));
  EXPECT_EQ(caption("acFontSize"), QStringLiteral("(none)"));
}

TEST_F(EditorRulesTest, UndoRedoPasteAndClearFollowTheFlowchartsStore)
{
  EXPECT_FALSE(Enabled("acUndo"));
  EXPECT_FALSE(Enabled("acPaste"));
  EXPECT_FALSE(Enabled("acClearClipbrd"));
  SelectNewBlock();
  // One snapshot gives undo a single step and no redo; SetClip fills the block clipboard that
  // paste and clear depend on.
  Chart().Clipboard->SaveSnapshot();
  Chart().Clipboard->SetClip(Chart().Selected);
  EXPECT_TRUE(Enabled("acUndo"));
  EXPECT_FALSE(Enabled("acRedo"));
  EXPECT_TRUE(Enabled("acPaste"));
  EXPECT_TRUE(Enabled("acClearClipbrd"));
  Running = true;
  for (const char* name : {"acUndo", "acPaste", "acClearClipbrd"})
    EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(EditorRulesTest, RunCommandsByInterpreterState)
{
  struct Case {
    const char* What;
    bool Preview, Running, Paused, Waiting, StepMode, TimerOn;
    bool Run, Pause, Stop, Close, Steps, PaletteOpenable;
  };
  // Each row holds the six state inputs followed by the seven expected results, in declaration
  // order.
  const Case cases[] = {
      {"run tab hidden", false, false, false, false, false, false, false, false, false, false, false, true},
      {"idle", true, false, false, false, false, false, true, false, false, true, true, true},
      {"timer on", true, true, false, false, false, true, false, true, true, false, false, false},
      {"paused", true, true, true, false, false, false, true, false, true, false, false, true},
      {"waiting for input", true, true, false, true, false, false, false, false, true, false, false, true},
      {"single step", true, true, false, false, true, true, true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    Preview = c.Preview;
    Running = c.Running;
    Paused = c.Paused;
    Waiting = c.Waiting;
    StepMode = c.StepMode;
    TimerOn = c.TimerOn;
    EXPECT_EQ(Enabled("acAlgRun"), c.Run) << c.What;
    EXPECT_EQ(Enabled("acAlgPause"), c.Pause) << c.What;
    EXPECT_EQ(Enabled("acAlgStop"), c.Stop) << c.What;
    EXPECT_EQ(Enabled("acAlgClosePreview"), c.Close) << c.What;
    EXPECT_EQ(Enabled("acAlgSteps"), c.Steps) << c.What;
    // The preview command is always the inverse of the preview state, so it needs no column of its
    // own.
    EXPECT_EQ(Enabled("acAlgPreview"), !c.Preview) << c.What;
    EXPECT_EQ(Enabled("acViewPalette"), c.PaletteOpenable) << c.What;
    // Written as a side effect of the updates above, not read from an action.
    EXPECT_EQ(ListEnabled, !c.Running) << c.What;
  }
}

TEST_F(EditorRulesTest, StepTimeCaptionUsesThePacksNumberFormat)
{
  struct Case {
    QLocale::Language Language;
    QLocale::Territory Territory;
    std::int32_t Interval;
    const char* Caption;
  };
  // The interval divided by 1000 in the locale's format with no trailing zeros: 12500 gives 12.5,
  // written "12,5 s" in German, and 1000 gives "1 s".
  const Case cases[] = {
      {QLocale::Polish, QLocale::Poland, 500, "0,5 s"},     {QLocale::English, QLocale::UnitedStates, 500, "0.5 s"},
      {QLocale::German, QLocale::Germany, 1250, "1,25 s"},  {QLocale::English, QLocale::UnitedStates, 1000, "1 s"},
      {QLocale::Polish, QLocale::Poland, 20000, "20 s"},    {QLocale::English, QLocale::UnitedStates, 10, "0.01 s"},
      {QLocale::German, QLocale::Germany, 12500, "12,5 s"}, {QLocale::English, QLocale::UnitedStates, 1, "0.001 s"},
  };
  for (const Case& c : cases) {
    Locale = QLocale(c.Language, c.Territory);
    Interval = c.Interval;
    List.Update(ActionIndex("acAlgStepTime"));
    EXPECT_EQ(List.Action("acAlgStepTime")->text(), QString::fromUtf8(c.Caption)) << c.Interval;
  }
}

TEST_F(EditorRulesTest, ZoomCommandsStopAtTheirLimitsEvenAHairOffATenth)
{
  struct Case {
    double Zoom;
    bool Out, In, ResetVisible;
    const char* Label;
  };
  // Each command is enabled while its step stays within 0.1 to 3.0; a zoom a hair off its tenth
  // (as sums of 0.1 or the editor's refresh leave it) counts as that tenth.
  const Case cases[] = {
      {1.0, true, true, false, "100%"},
      {0.2, true, true, true, "20%"},
      {0.1, false, true, true, "10%"},
      {2.9, true, true, true, "290%"},
      {3.0, true, false, true, "300%"},
      {3.0000000000000013, true, false, true, "300%"},
      {0.20000000000000018, true, true, true, "20%"},
      {0.09999999999999987, false, true, true, "10%"},
  };
  // Zoom is read through the context, so each row takes effect on the next update.
  for (const Case& c : cases) {
    Zoom = c.Zoom;
    EXPECT_EQ(Enabled("acViewZoomOut"), c.Out) << c.Zoom;
    EXPECT_EQ(Enabled("acViewZoomIn"), c.In) << c.Zoom;
    // Reset is hidden only at exactly 100 % (row 1.0), and its enabled state follows its
    // visibility.
    List.Update(ActionIndex("acViewZoomReset"));
    EXPECT_EQ(List.Action("acViewZoomReset")->isVisible(), c.ResetVisible) << c.Zoom;
    // Shown again after being hidden, it can be run again.
    EXPECT_EQ(List.Action("acViewZoomReset")->isEnabled(), c.ResetVisible) << c.Zoom;
    // The label is the zoom as a whole percent, so 3.0000000000000013 still reads "300%".
    List.Update(ActionIndex("acViewZoomLabel"));
    EXPECT_EQ(List.Action("acViewZoomLabel")->text(), QString::fromLatin1(c.Label));
  }
}

TEST(ZoomSteps, RepeatedStepsReachBothEndsExactlyAndStopThere)
{
  // From 100 % up: 1.1, 1.2, ... 3.0 exactly, never 3.1, however many steps are asked for.
  double zoom = 1.0;
  // Twenty steps up from 1.0; EXPECT_EQ compares doubles exactly, so each step must land on tenths
  // / 10.0, e.g. 11 / 10.0 for the first.
  for (int tenths = 11; tenths <= 30; ++tenths) {
    zoom = SteppedZoom(zoom, +1);
    EXPECT_EQ(zoom, tenths / 10.0);
  }
  // At the upper limit a further step returns 3.0 itself.
  EXPECT_EQ(SteppedZoom(zoom, +1), 3.0);
  // And down to 0.1 exactly, never 0.0.
  for (int tenths = 29; tenths >= 1; --tenths) {
    // Twenty-nine steps down from 3.0 to 0.1, each compared exactly.
    zoom = SteppedZoom(zoom, -1);
    EXPECT_EQ(zoom, tenths / 10.0);
  }
  // At the lower limit a further step returns 0.1 itself.
  EXPECT_EQ(SteppedZoom(zoom, -1), 0.1);
  // A zoom off its tenth steps from the nearest one.
  EXPECT_EQ(SteppedZoom(1.0 + 1e-12, +1), 1.1);
  EXPECT_EQ(SteppedZoom(0.9999999999999999, -1), 0.9);
}

TEST_F(EditorRulesTest, InsertToolChecksTheKindItPlacesAndCallsOnlyInTheMainProgram)
{
  // While no drag is under way, the select tool is the checked one.
  EXPECT_TRUE(Checked("acInsertSelect"));
  Dragging = true;
  Kind = 7;  // condition
  EXPECT_FALSE(Checked("acInsertSelect"));
  EXPECT_TRUE(Checked("acInsertBlockIf"));
  EXPECT_FALSE(Checked("acInsertBlockWhile"));
  // Updating this action writes the status through SetStatus; while dragging it starts with the
  // insert text.
  List.Update(ActionIndex("acUpdateStatusBar"));
  EXPECT_TRUE(Status.startsWith(QStringLiteral("Insert: "))) << Status.toStdString();

  // A second flowchart at index 1; insert-call is enabled only while index 0, the main program, is
  // active.
  Editor.Project()->Flowcharts->AddNew();
  Editor.Project()->Flowcharts->ActiveIndex = 1;
  EXPECT_FALSE(Enabled("acInsertBlockCall"));
  Editor.Project()->Flowcharts->ActiveIndex = 0;
  EXPECT_TRUE(Enabled("acInsertBlockCall"));

  Dragging = false;
  List.Update(ActionIndex("acUpdateStatusBar"));
  // Once the drag ends the status becomes text 1700, "Ready".
  EXPECT_EQ(Status, QStringLiteral("Ready"));
}

TEST_F(EditorRulesTest, TeacherLocksNeverApplyToTerminalsOrSections)
{
  TTVCBProjectObject* block = SelectNewBlock();
  // Without the teacher flag no lock command is offered, even for an ordinary block.
  EXPECT_FALSE(Enabled("acCollabBlockDel")) << "only a teacher locks blocks";
  Teacher = true;
  EXPECT_TRUE(Enabled("acCollabBlockDel"));
  EXPECT_FALSE(Enabled("acCollabUnblockDel"));
  // Lock and unlock for deleting swap once the block is locked; the look lock is separate and
  // still offered.
  block->LockDeleting = true;
  EXPECT_FALSE(Enabled("acCollabBlockDel"));
  EXPECT_TRUE(Enabled("acCollabUnblockDel"));
  EXPECT_TRUE(Enabled("acCollabBlockLook"));

  // A section built with the root as its argument; once selected, all four teacher commands are
  // off.
  auto* section = new TTVCBProjectObjectSection(Chart().Root.get());
  Chart().Root->Body->Insert(0, std::unique_ptr<TTVCBProjectObject>(section));
  Chart().Selected = section;
  for (const char* name : {"acCollabBlockDel", "acCollabUnblockDel", "acCollabBlockLook", "acCollabUnblockLook"})
    EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(EditorRulesTest, ConsoleCommandsNeedAMessage)
{
  EXPECT_FALSE(Enabled("acConsoleClear"));
  // One message is enough to enable both console commands.
  Messages = 1;
  EXPECT_TRUE(Enabled("acConsoleClear"));
  EXPECT_TRUE(Enabled("acConsoleCopyLast"));
  // Running turns off copy-last; the test leaves clear unchecked in that state.
  Running = true;
  EXPECT_FALSE(Enabled("acConsoleCopyLast"));
}

}  // namespace
