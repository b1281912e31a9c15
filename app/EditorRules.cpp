/*
 * Attaches update rules, grouped by area, to the editing, formatting, run, zoom, status, insert,
 * palette, classroom and console commands. Each rule captures its own copy of TRuleQueries and
 * asks it at every update, so enabled, checked and caption states follow the editor, the
 * interpreter and the zoom as they change. A name that is unknown or lacks HasUpdate makes
 * SetUpdateRule throw, which stops the install partway. Zoom stepping and the step-time caption
 * are shared helpers.
 */
#include "app/EditorRules.h"

#include "app/ActionList.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"

#include <QAction>

#include <algorithm>
#include <cmath>

namespace {

// An empty query counts as false.
bool Ask(const std::function<bool()>& f) { return f && f(); }

// Returns the fallback when the query is empty.
template <class T>
T Get(const std::function<T()>& f, T fallback)
{
  return f ? f() : fallback;
}

constexpr long MinZoomTenths = 1;
constexpr long MaxZoomTenths = 30;

// Rounds to whole tenths: 0.96 gives 10.
long ZoomTenths(double zoom) { return std::lround(zoom * 10.0); }

}  // namespace

double SteppedZoom(double zoom, int steps)
{
  // Example: zoom 2.9 with steps +2 gives 31 tenths, clamped to 30, so 3.0; zoom 0.1 with steps -1
  // stays at 0.1.
  return double(std::clamp(ZoomTenths(zoom) + steps, MinZoomTenths, MaxZoomTenths)) / 10.0;
}

QString SecondsCaption(double milliseconds, const QLocale& locale)
{
  QLocale plain = locale;
  // Without a group separator, 1500 seconds shows as "1500 s" rather than with a thousands mark.
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  // Shortest round-trip digits: 500 ms gives "0.5 s" and 1000 ms gives "1 s".
  return plain.toString(milliseconds / 1000.0, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" s");
}

namespace {

// What the rules ask, each answered from the context at the moment of the update. Every rule
// keeps its own copy of the context.
struct TRuleQueries {
  TNDEditorRuleContext C;

  bool Running() const { return Ask(C.Running); }
  TTVCBFunctionFlowchart* Chart() const { return C.Flowchart ? C.Flowchart() : nullptr; }
  TTVCBProjectObject* Selected() const
  {
    TTVCBFunctionFlowchart* f = Chart();
    return f != nullptr ? f->Selected : nullptr;
  }
  bool Editable() const
  {
    const TTVCBProjectObject* b = Selected();
    // False with no selection, while running, or when the block is locked against modifying.
    return b != nullptr && !Running() && !b->LockModifing;
  }
  bool Copyable() const
  {
    const TTVCBProjectObject* b = Selected();
    // Start/stop blocks are never copyable.
    return b != nullptr && b->Kind != pokStartStop && !Running();
  }
  bool Preview() const { return Ask(C.Preview); }
  bool Dragging() const { return Ask(C.Dragging); }
  // Empty queries give kind 0 and, on the next line, zoom 1.0.
  int InsertKind() const { return Get<int>(C.InsertKind, 0); }
  double Zoom() const { return Get<double>(C.Zoom, 1.0); }
  QString Text(int id) const { return C.Text ? C.Text(id) : QString(); }
};

// Sets the update rule of the named command.
class TRuleSetter {
public:
  explicit TRuleSetter(TNDActionList& list) : FList(list) {}
  // An unknown name gives index -1, which SetUpdateRule rejects by throwing.
  void operator()(const char* name, TNDActionList::TUpdateRule rule) const
  {
    FList.SetUpdateRule(ActionIndex(name), std::move(rule));
  }

private:
  TNDActionList& FList;
};

void InstallEditRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  rule("acCopy", [q](QAction& a) { a.setEnabled(q.Copyable()); });
  rule("acCut", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    a.setEnabled(q.Copyable() && f->SelectedList != nullptr);
  });
  rule("acPaste", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    // Paste needs a chart whose clipboard can paste, and an idle interpreter.
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanPaste() && !q.Running());
  });
  rule("acDelete", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    a.setEnabled(q.Copyable() && f->SelectedList != nullptr && !f->Selected->LockDeleting);
  });
  rule("acUndo", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanUndo() && !q.Running());
  });
  rule("acRedo", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanRedo() && !q.Running());
  });
  rule("acClearClipbrd", [q](QAction& a) {
    const TTVCBFunctionFlowchart* f = q.Chart();
    // Clearing is offered while any undo, redo or paste entry exists.
    const bool any = f != nullptr && f->Clipboard
                     && (f->Clipboard->CanUndo() || f->Clipboard->CanRedo() || f->Clipboard->CanPaste());
    a.setEnabled(any && !q.Running());
  });
  rule("acBlockContent", [q](QAction& a) { a.setEnabled(q.Editable()); });
}

// Formatting commands follow the selected block's font.
void InstallFormatRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  for (const char* name : {"acFontNameDef", "acFontColor", "acShapeBorder", "acShapeFill", "acShapeStyles",
                           "acShapeFillNone", "acShapeFillColor", "acShapeBorderColor", "acShapeStylesReset"})
    rule(name, [q](QAction& a) { a.setEnabled(q.Editable()); });
  // The combo boxes show the block's font, "Default Font" for the default and "(none)" while off.
  rule("acFontName", [q](QAction& a) {
    // The caption is set after the enabled state, since it branches on that state.
    a.setEnabled(q.Editable());
    if (!a.isEnabled())
      a.setText(q.Text(1201));
    else if (q.Selected()->Font.Name == "default")
      a.setText(q.Text(1200));
    else
      a.setText(QString::fromStdString(q.Selected()->Font.Name));
  });
  rule("acFontSize", [q](QAction& a) {
    a.setEnabled(q.Editable());
    // Shows the block's point size while enabled, otherwise the same text as the font name.
    a.setText(a.isEnabled() ? QString::number(q.Selected()->Font.Size) : q.Text(1201));
  });
  const struct {
    const char* Name;
    TFontStyle Style;
  } styles[] = {{"acFontBold", fsBold},
                {"acFontItalic", fsItalic},
                {"acFontUnderline", fsUnderline},
                {"acFontStrikeout", fsStrikeOut}};
  for (const auto& s : styles) {
    const TFontStyle style = s.Style;
    // The style is captured per entry, so each rule tests its own style.
    rule(s.Name, [q, style](QAction& a) {
      const bool on = q.Editable();
      a.setEnabled(on);
      // The mark is cleared whenever editing is off.
      a.setChecked(on && q.Selected()->Font.Styles.Has(style));
    });
  }
}

void InstallRunRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  // Preview is enabled whenever the run tab is not already shown.
  rule("acAlgPreview", [q](QAction& a) { a.setEnabled(!q.Preview()); });
  rule("acAlgClosePreview", [q](QAction& a) { a.setEnabled(q.Preview() && !q.Running()); });
  rule("acAlgRun", [q](QAction& a) {
    // Run starts, resumes or steps: it needs preview, no wait for input, and an interpreter that
    // is idle, stepping or paused.
    a.setEnabled(q.Preview() && !Ask(q.C.Waiting) && (!q.Running() || Ask(q.C.StepMode) || Ask(q.C.Paused)));
    // Also enables the function list only while the interpreter is idle, at each update.
    if (q.C.SetFunctionListEnabled) q.C.SetFunctionListEnabled(!q.Running());
  });
  // Pause needs the run timer on.
  rule("acAlgPause", [q](QAction& a) { a.setEnabled(q.Preview() && Ask(q.C.TimerOn)); });
  rule("acAlgStop", [q](QAction& a) { a.setEnabled(q.Preview() && q.Running()); });
  rule("acAlgSteps", [q](QAction& a) {
    a.setEnabled(q.Preview() && !q.Running());
    // The mark mirrors StepMode even while the action is disabled.
    a.setChecked(Ask(q.C.StepMode));
  });
  rule("acAlgStepTime", [q](QAction& a) {
    a.setEnabled(q.Preview() && !q.Running());
    // With both queries empty the caption uses 1000 ms in the C locale, giving "1 s".
    a.setText(SecondsCaption(Get<std::int32_t>(q.C.StepInterval, 1000), Get<QLocale>(q.C.Locale, QLocale::c())));
  });
}

void InstallZoomRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  // Enabled while a step stays within 0.1 to 3.0.
  rule("acViewZoomOut", [q](QAction& a) { a.setEnabled(ZoomTenths(q.Zoom()) > MinZoomTenths && !q.Running()); });
  rule("acViewZoomIn", [q](QAction& a) { a.setEnabled(ZoomTenths(q.Zoom()) < MaxZoomTenths && !q.Running()); });
  // Example: zoom 1.25 reads "125%".
  rule("acViewZoomLabel",
       [q](QAction& a) { a.setText(QString::number(std::lround(q.Zoom() * 100.0)) + QLatin1Char('%')); });
  rule("acViewZoomReset", [q](QAction& a) {
    // Hiding an action disables it, and the list's own pass would keep it so once it shows
    // again: its enabled state follows its visibility.
    const bool shown = std::fabs(q.Zoom() - 1.0) > 1e-9 && !q.Running();
    // A zoom within 1e-9 of 1.0 counts as 1.0, so the reset is hidden.
    a.setEnabled(shown);
    a.setVisible(shown);
    // The separate button follows the action's visibility.
    if (q.C.SetZoomResetButtonVisible) q.C.SetZoomResetButtonVisible(a.isVisible());
  });
}

void InstallStatusRule(const TRuleSetter& rule, const TRuleQueries& q)
{
  rule("acUpdateStatusBar", [q](QAction&) {
    // Without a status setter or a text source the status is left alone.
    if (!q.C.SetStatus || !q.C.Text) return;
    if (q.Dragging()) {
      const int kind = q.InsertKind();
      // A kind outside the name table gives an empty name after the label.
      const QString name = kind >= 0 && kind < BlockKindCount
                               ? QString::fromStdString(BlockKindNames[static_cast<std::size_t>(kind)])
                               : QString();
      q.C.SetStatus(q.C.Text(1002) + QStringLiteral(": ") + name);
    } else {
      q.C.SetStatus(q.C.Text(1700));
    }
  });
}

// Insert commands: the checked one is the kind the insert tool places.
void InstallInsertRules(TNDActionList& list, const TRuleSetter& rule, const TRuleQueries& q)
{
  rule("acInsertSelect", [q](QAction& a) {
    a.setEnabled(!q.Running());
    // Select is checked exactly when the insert tool is off.
    a.setChecked(!q.Dragging());
  });
  const struct {
    const char* Name;
    int Kind;
  } inserts[] = {{"acInsertBlockBreakpoint", pokBreakpoint}, {"acInsertBlockComment", pokComment},
                 {"acInsertBlockAssign", pokAssign},         {"acInsertBlockInput", pokInput},
                 {"acInsertBlockOutput", pokOutput},         {"acInsertBlockIf", pokIf},
                 {"acInsertBlockWhile", pokWhile},           {"acInsertBlockFor", pokFor},
                 {"acInsertBlockRepeat", pokRepeat}};
  // These show a check mark without toggling by themselves (no auto-check): the mark is the
  // rule's alone, so a click that flips it is put right by the next update.
  for (const char* name : {"acInsertBlockBreakpoint", "acInsertBlockComment", "acInsertBlockAssign",
                           "acInsertBlockInput", "acInsertBlockOutput", "acInsertBlockCall", "acInsertBlockIf",
                           "acInsertBlockWhile", "acInsertBlockFor", "acInsertBlockRepeat", "acCollabInsertSection"})
    list.Action(name)->setCheckable(true);
  for (const auto& ins : inserts) {
    const int kind = ins.Kind;
    rule(ins.Name, [q, kind](QAction& a) {
      a.setEnabled(!q.Running());
      // Only the kind being placed is checked; every mark clears when the tool goes off.
      a.setChecked(q.Dragging() && q.InsertKind() == kind);
    });
  }
  // A function may only be called from the main program.
  rule("acInsertBlockCall", [q](QAction& a) {
    // An empty ActiveIndex counts as 0, the main program.
    a.setEnabled(!q.Running() && Get<std::int64_t>(q.C.ActiveIndex, 0) == 0);
    // While disabled, the check mark is left as it was.
    if (a.isEnabled()) a.setChecked(q.Dragging() && q.InsertKind() == pokCall);
  });
}

void InstallPaletteRule(const TRuleSetter& rule, const TRuleQueries& q)
{
  rule("acViewPalette", [q](QAction& a) {
    // Enabled while the palette and the file menu are closed and the interpreter is idle, paused
    // or waiting for input.
    a.setEnabled(!Ask(q.C.PaletteVisible) && !Ask(q.C.FileMenuOpen)
                 && (!q.Running() || Ask(q.C.Paused) || Ask(q.C.Waiting)));
  });
}

// Classroom commands on the selected block (teacher only).
void InstallClassroomRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  rule("acCollabInsertSection", [q](QAction& a) {
    a.setEnabled(Ask(q.C.Teacher) && !q.Running());
    // The section tool's mark follows the insert tool in the same way as the block kinds.
    a.setChecked(q.Dragging() && q.InsertKind() == pokSection);
  });
  const auto lockable = [q] {
    const TTVCBProjectObject* b = q.Selected();
    // Section and start/stop blocks cannot be locked; only the teacher may lock, and only while
    // idle.
    return Ask(q.C.Teacher) && !q.Running() && b != nullptr && b->Kind != pokStartStop && b->Kind != pokSection;
  };
  // Each Block/Unblock pair reads the same flag, so for a lockable block exactly one of the two is
  // enabled.
  rule("acCollabBlockDel", [q, lockable](QAction& a) { a.setEnabled(lockable() && !q.Selected()->LockDeleting); });
  rule("acCollabUnblockDel", [q, lockable](QAction& a) { a.setEnabled(lockable() && q.Selected()->LockDeleting); });
  rule("acCollabBlockLook", [q, lockable](QAction& a) { a.setEnabled(lockable() && !q.Selected()->LockModifing); });
  rule("acCollabUnblockLook", [q, lockable](QAction& a) { a.setEnabled(lockable() && q.Selected()->LockModifing); });
}

// Console commands that need messages.
void InstallConsoleRules(const TRuleSetter& rule, const TRuleQueries& q)
{
  for (const char* name : {"acConsoleClear", "acConsoleCopyLast"})
    rule(name, [q](QAction& a) { a.setEnabled(!q.Running() && Get<int>(q.C.ConsoleMessages, 0) > 0); });
}

}  // namespace

void InstallEditorRules(TNDActionList& list, const TNDEditorRuleContext& context)
{
  const TRuleSetter rule(list);
  const TRuleQueries q{context};
  InstallEditRules(rule, q);
  InstallFormatRules(rule, q);
  InstallRunRules(rule, q);
  InstallZoomRules(rule, q);
  InstallStatusRule(rule, q);
  // The insert group also takes the list, since it makes those actions checkable before setting
  // their rules.
  InstallInsertRules(list, rule, q);
  InstallPaletteRule(rule, q);
  InstallClassroomRules(rule, q);
  InstallConsoleRules(rule, q);
}
