#include "app/EditorRules.h"

#include "app/ActionList.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"

#include <QAction>

#include <algorithm>
#include <cmath>

namespace {

bool Ask(const std::function<bool()>& f)
{
  return f && f();
}

template <class T>
T Get(const std::function<T()>& f, T fallback)
{
  return f ? f() : fallback;
}

constexpr long MinZoomTenths = 1;
constexpr long MaxZoomTenths = 30;

long ZoomTenths(double zoom)
{
  return std::lround(zoom * 10.0);
}

}  // namespace

double SteppedZoom(double zoom, int steps)
{
  return double(std::clamp(ZoomTenths(zoom) + steps, MinZoomTenths, MaxZoomTenths)) / 10.0;
}

QString SecondsCaption(double milliseconds, const QLocale& locale)
{
  QLocale plain = locale;
  plain.setNumberOptions(QLocale::OmitGroupSeparator);
  return plain.toString(milliseconds / 1000.0, 'g', QLocale::FloatingPointShortest) + QStringLiteral(" s");
}

void InstallEditorRules(TNDActionList& list, const TNDEditorRuleContext& context)
{
  const TNDEditorRuleContext c = context;
  const auto rule = [&list](const char* name, TNDActionList::TUpdateRule r) {
    list.SetUpdateRule(ActionIndex(name), std::move(r));
  };
  const auto running = [c] { return Ask(c.Running); };
  const auto chart = [c]() -> TTVCBFunctionFlowchart* { return c.Flowchart ? c.Flowchart() : nullptr; };
  const auto selected = [chart]() -> TTVCBProjectObject* {
    TTVCBFunctionFlowchart* f = chart();
    return f != nullptr ? f->Selected : nullptr;
  };
  const auto editable = [selected, running] {
    const TTVCBProjectObject* b = selected();
    return b != nullptr && !running() && !b->LockModifing;
  };
  const auto preview = [c] { return Ask(c.Preview); };
  const auto dragging = [c] { return Ask(c.Dragging); };
  const auto insertKind = [c] { return Get<int>(c.InsertKind, 0); };
  const auto zoom = [c] { return Get<double>(c.Zoom, 1.0); };

  // Edit commands.
  const auto copyable = [selected, running] {
    const TTVCBProjectObject* b = selected();
    return b != nullptr && b->Kind != pokStartStop && !running();
  };
  rule("acCopy", [=](QAction& a) { a.setEnabled(copyable()); });
  rule("acCut", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    a.setEnabled(copyable() && f->SelectedList != nullptr);
  });
  rule("acPaste", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanPaste() && !running());
  });
  rule("acDelete", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    a.setEnabled(copyable() && f->SelectedList != nullptr && !f->Selected->LockDeleting);
  });
  rule("acUndo", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanUndo() && !running());
  });
  rule("acRedo", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    a.setEnabled(f != nullptr && f->Clipboard && f->Clipboard->CanRedo() && !running());
  });
  rule("acClearClipbrd", [=](QAction& a) {
    const TTVCBFunctionFlowchart* f = chart();
    const bool any = f != nullptr && f->Clipboard
                     && (f->Clipboard->CanUndo() || f->Clipboard->CanRedo() || f->Clipboard->CanPaste());
    a.setEnabled(any && !running());
  });
  rule("acBlockContent", [=](QAction& a) { a.setEnabled(editable()); });

  // Formatting commands follow the selected block's font.
  for (const char* name : {"acFontNameDef", "acFontColor", "acShapeBorder", "acShapeFill", "acShapeStyles",
                           "acShapeFillNone", "acShapeFillColor", "acShapeBorderColor", "acShapeStylesReset"})
    rule(name, [=](QAction& a) { a.setEnabled(editable()); });
  rule("acFontName", [=](QAction& a) {
    a.setEnabled(editable());
    if (const TTVCBProjectObject* b = selected())
      a.setText(QString::fromStdString(b->Font.Name));
  });
  rule("acFontSize", [=](QAction& a) {
    a.setEnabled(editable());
    if (const TTVCBProjectObject* b = selected())
      a.setText(QString::number(b->Font.Size));
  });
  const struct
  {
    const char* Name;
    TFontStyle Style;
  } styles[] = {{"acFontBold", fsBold}, {"acFontItalic", fsItalic}, {"acFontUnderline", fsUnderline},
                {"acFontStrikeout", fsStrikeOut}};
  for (const auto& s : styles) {
    const TFontStyle style = s.Style;
    rule(s.Name, [=](QAction& a) {
      const bool on = editable();
      a.setEnabled(on);
      a.setChecked(on && selected()->Font.Styles.Has(style));
    });
  }

  // Run commands.
  rule("acAlgPreview", [=](QAction& a) { a.setEnabled(!preview()); });
  rule("acAlgClosePreview", [=](QAction& a) { a.setEnabled(preview() && !running()); });
  rule("acAlgRun", [=](QAction& a) {
    a.setEnabled(preview() && !Ask(c.Waiting) && (!running() || Ask(c.StepMode) || Ask(c.Paused)));
    if (c.SetFunctionListEnabled)
      c.SetFunctionListEnabled(!running());
  });
  rule("acAlgPause", [=](QAction& a) { a.setEnabled(preview() && Ask(c.TimerOn)); });
  rule("acAlgStop", [=](QAction& a) { a.setEnabled(preview() && running()); });
  rule("acAlgSteps", [=](QAction& a) {
    a.setEnabled(preview() && !running());
    a.setChecked(Ask(c.StepMode));
  });
  rule("acAlgStepTime", [=](QAction& a) {
    a.setEnabled(preview() && !running());
    a.setText(SecondsCaption(Get<std::int32_t>(c.StepInterval, 1000), Get<QLocale>(c.Locale, QLocale::c())));
  });

  // Zoom.
  // Enabled while a step stays within 0.1 to 3.0.
  rule("acViewZoomOut", [=](QAction& a) { a.setEnabled(ZoomTenths(zoom()) > MinZoomTenths && !running()); });
  rule("acViewZoomIn", [=](QAction& a) { a.setEnabled(ZoomTenths(zoom()) < MaxZoomTenths && !running()); });
  rule("acViewZoomLabel",
       [=](QAction& a) { a.setText(QString::number(std::lround(zoom() * 100.0)) + QLatin1Char('%')); });
  rule("acViewZoomReset", [=](QAction& a) {
    // Hiding an action disables it, and the list's own pass would keep it so once it shows
    // again: its enabled state follows its visibility.
    const bool shown = std::fabs(zoom() - 1.0) > 1e-9 && !running();
    a.setEnabled(shown);
    a.setVisible(shown);
    if (c.SetZoomResetButtonVisible)
      c.SetZoomResetButtonVisible(a.isVisible());
  });

  // Status line.
  rule("acUpdateStatusBar", [=](QAction&) {
    if (!c.SetStatus || !c.Text)
      return;
    if (dragging()) {
      const int kind = insertKind();
      const QString name = kind >= 0 && kind < BlockKindCount
                               ? QString::fromStdString(BlockKindNames[static_cast<std::size_t>(kind)])
                               : QString();
      c.SetStatus(c.Text(1002) + QStringLiteral(": ") + name);
    } else {
      c.SetStatus(c.Text(1700));
    }
  });

  // Insert commands: the checked one is the kind the insert tool places.
  rule("acInsertSelect", [=](QAction& a) {
    a.setEnabled(!running());
    a.setChecked(!dragging());
  });
  const struct
  {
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
    rule(ins.Name, [=](QAction& a) {
      a.setEnabled(!running());
      a.setChecked(dragging() && insertKind() == kind);
    });
  }
  // A function may only be called from the main program.
  rule("acInsertBlockCall", [=](QAction& a) {
    a.setEnabled(!running() && Get<std::int64_t>(c.ActiveIndex, 0) == 0);
    if (a.isEnabled())
      a.setChecked(dragging() && insertKind() == pokCall);
  });

  rule("acViewPalette", [=](QAction& a) {
    a.setEnabled(!Ask(c.PaletteVisible) && !Ask(c.FileMenuOpen)
                 && (!running() || Ask(c.Paused) || Ask(c.Waiting)));
  });

  // Classroom commands on the selected block (teacher only).
  rule("acCollabInsertSection", [=](QAction& a) {
    a.setEnabled(Ask(c.Teacher) && !running());
    a.setChecked(dragging() && insertKind() == pokSection);
  });
  const auto lockable = [=] {
    const TTVCBProjectObject* b = selected();
    return Ask(c.Teacher) && !running() && b != nullptr && b->Kind != pokStartStop && b->Kind != pokSection;
  };
  rule("acCollabBlockDel", [=](QAction& a) { a.setEnabled(lockable() && !selected()->LockDeleting); });
  rule("acCollabUnblockDel", [=](QAction& a) { a.setEnabled(lockable() && selected()->LockDeleting); });
  rule("acCollabBlockLook", [=](QAction& a) { a.setEnabled(lockable() && !selected()->LockModifing); });
  rule("acCollabUnblockLook", [=](QAction& a) { a.setEnabled(lockable() && selected()->LockModifing); });

  // Console commands that need messages.
  for (const char* name : {"acConsoleClear", "acConsoleCopyLast"})
    rule(name, [=](QAction& a) { a.setEnabled(!running() && Get<int>(c.ConsoleMessages, 0) > 0); });
}
