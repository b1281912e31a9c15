// The main window's edit, run, console, variable-watch and function-list commands.
#include "app/ActionTable.h"
#include "app/LanguagePack.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/WatchEditor.h"
#include "expr/AlgTables.h"
#include "expr/Expression.h"
#include "expr/FloatFormat.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/ProjectClipboard.h"
#include "ui/console/ConsoleControl.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/text/DisplayText.h"
#include "ui/theme/Palette.h"
#include "windows/CodePreview.h"
#include "windows/InputQuery.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include <stdexcept>

namespace {

// The console's own functions fail like the language's errors: a plain exception with the
// current language's text, which the evaluator reports as the line's error.
[[noreturn]] void RaiseEvalError(TTVCBAlgErrorKind kind)
{
  // The kind's enumerator value indexes the message table directly, so each kind raised here must
  // have an entry at that position in AlgErrorMessages.
  throw std::runtime_error(AlgErrorMessages[static_cast<std::size_t>(kind)]);
}

// Command names go through this before every comparison, so "ND_List" and "nd_list" name the same
// command; the round trip through QString reads the bytes as UTF-8.
std::string Lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

// A console result as the console prints it.
QString ConsoleResultText(const TVariant& value)
{
  // The checks run in this order, and a value that matches none of them prints as <...>.
  if (value.IsFloating()) return QString::fromStdString(FloatToText(value.AsDouble(), 17));
  if (value.IsBoolean()) return value.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
  if (value.IsInteger()) return QString::number(static_cast<qint64>(value.AsInt64()));
  // Strings print between single quotes, so the string abc shows as 'abc', which tells it apart
  // from a name or number.
  if (value.IsString()) return QLatin1Char('\'') + QString::fromStdString(value.AsString()) + QLatin1Char('\'');
  // An array never prints its elements, only the type name at index 5 of the type-name table,
  // between angle brackets.
  if (value.IsArray()) return QLatin1Char('<') + QString::fromStdString(AlgTypeNames[5]) + QLatin1Char('>');
  return QStringLiteral("<...>");
}

}  // namespace

void TMainForm::BindCommandExecutes()
{
  // The action's index is looked up by name once, at binding, not on each execution.
  const auto bind = [this](const char* name, TNDActionList::THandler h) {
    ActionList1->SetExecute(ActionIndex(name), std::move(h));
  };
  // The active flowchart is fetched when a handler runs, not when it is bound, so every edit
  // command acts on whichever function is shown at the click.
  const auto chart = [this] { return ActiveFlowchart(); };

  // ---- edit ----------------------------------------------------------------------------------
  bind("acCopy", [this, chart] {
    if (TTVCBFunctionFlowchart* f = chart()) {
      // Copy goes straight to the chart's clipboard object, and the editor is then told by hand
      // through Changed.
      f->Clipboard->Copy();
      Editor->Changed();
    }
  });
  bind("acCut", [chart] {
    if (TTVCBFunctionFlowchart* f = chart()) f->Cut();
  });
  bind("acPaste", [chart] {
    if (TTVCBFunctionFlowchart* f = chart()) f->Paste();
  });
  bind("acDelete", [chart] {
    if (TTVCBFunctionFlowchart* f = chart()) f->DeleteSelected();
  });
  bind("acUndo", [chart] {
    if (TTVCBFunctionFlowchart* f = chart()) f->Undo();
  });
  bind("acRedo", [chart] {
    if (TTVCBFunctionFlowchart* f = chart()) f->Redo();
  });
  bind("acClearClipbrd", [this, chart] {
    // Clearing needs a chart, but the function list is refreshed even when there is none.
    if (TTVCBFunctionFlowchart* f = chart()) f->Clipboard->ClearAll();
    RefreshFunctionList();
  });

  // ---- run -----------------------------------------------------------------------------------
  bind("acAlgRun", [this] {
    // A paused script still counts as running, so this branch runs only for a fresh start, and Run
    // then resumes a paused one.
    if (!Script()->IsRunning()) {
      // A fresh run starts from the main program with an empty console; a resumed one keeps both.
      {
        // The blocker keeps setCurrentRow from firing the selection handler; that handler is
        // called once, explicitly, after the blocker's scope ends.
        const QSignalBlocker quiet(lstFuncs);
        lstFuncs->setCurrentRow(0);
      }
      // Row 0 is the main program, so a fresh run always starts there whatever function was shown.
      lstFuncsSelectionChange(0);
      Console->Clear();
    }
    Editor->SetDragging(false);
    Script()->Run();
    RefreshFunctionList();
  });
  bind("acAlgPause", [this] {
    Script()->Pause();
    RefreshFunctionList();
  });
  bind("acAlgStop", [this] {
    Script()->Stop();
    RefreshFunctionList();
  });
  bind("acAlgGenerateCode", [this] { GenerateCode(); });
  // The update before the handler puts the check mark back to the interpreter's flag, so the
  // user's click is the flag turned over; the update after it shows the new flag at once.
  bind("acAlgSteps", [this] {
    Script()->SetStepMode(!Script()->GetStepMode());
    RefreshFunctionList();
  });
  bind("acAlgStepTime", [] {});

  // Intervals are in milliseconds (the gallery captions below are seconds times 1000), so item 1
  // gives one step per second and item 2 one step per millisecond.
  TtvMenuItems& step = StepTimeMenu->Items();
  step.GetItem(1)->OnClick = [this](TtvMenuItemControl*) {
    Script()->SetInterval(1000);
    RefreshFunctionList();
  };
  step.GetItem(2)->OnClick = [this](TtvMenuItemControl*) {
    Script()->SetInterval(1);
    RefreshFunctionList();
  };
  // Items 4, 6 and 8 hold galleries of caption cells; every cell shares one handler that reads the
  // interval from its own caption.
  for (int galleryIndex : {4, 6, 8}) {
    TtvMenuItems& cells = step.GetItem(galleryIndex)->Items();
    for (int i = 0; i < cells.Count(); ++i)
      cells.GetItem(i)->OnClick = [this](TtvMenuItemControl* sender) { ChooseStepTimeCaption(sender->Caption()); };
  }

  // ---- variable watch ------------------------------------------------------------------------
  bind("acViewVarsRefresh", [this] { Editor->RefreshVariables(); });
  bind("acViewVarsGet", [this] { EvaluateExpression(); });

  // ---- console -------------------------------------------------------------------------------
  bind("acConsoleCopyLast", [this] {
    TVariant ignored;
    // nd_msg_copy returns Null, so the result is dropped and nothing is written to the console.
    ExecuteConsoleCommand(ignored, "nd_msg_copy", {});
  });
  bind("acConsoleVars", [this] {
    // UpdateAllActions brings the check mark of this toggle and the other commands in line with
    // the new flag.
    ConsoleChangesVariables = !ConsoleChangesVariables;
    UpdateAllActions();
  });
  bind("acConsoleList", [this] {
    TVariant list;
    ExecuteConsoleCommand(list, "nd_list", {});
    // The list is written as one console line whose text begins with CR LF, so the entries start
    // below the prompt.
    Console->WriteLn(QString::fromStdString(list.AsString()), false);
    RefreshFunctionList();
  });
}

void TMainForm::ChooseStepTimeCaption(const QString& caption)
{
  // Example: caption "0.5 s" becomes "0.5", is parsed with the language's number format, and sets
  // an interval of 500 ms; 0.0015 s truncates to 1 ms.
  QString number = caption;
  number.remove(QStringLiteral(" s"));
  bool ok = false;
  const double seconds = Settings->CurrentLanguagePack().GetFormatSettings().toDouble(number, &ok);
  if (!ok)
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid floating point value").arg(number).toStdString());
  Script()->SetInterval(static_cast<std::int32_t>(seconds * 1000.0));
  RefreshFunctionList();
}

// ---- function list -------------------------------------------------------------------------

void TMainForm::lstFuncsSelectionChange(int index)
{
  // Without a project nothing is activated, and the call-block tool keeps its check.
  if (Editor->Project() == nullptr) return;
  Editor->Project()->Flowcharts->SetActiveIndex(index);
  QAction* call = ActionList1->Action("acInsertBlockCall");
  // Index 0 is the main program, so moving to any other function unchecks the call-block tool and
  // ends its drag.
  if (index > 0 && call->isChecked()) {
    // Call blocks belong in the main program only.
    call->setChecked(false);
    Editor->Invalidate();
    Editor->SetDragging(false);
  }
  RefreshFunctionList();
}

void TMainForm::EditorFunctionChanged()
{
  if (Editor->Project() != nullptr) {
    // The editor has already switched functions, so the list's row is moved without re-entering
    // lstFuncsSelectionChange.
    const QSignalBlocker quiet(lstFuncs);
    lstFuncs->setCurrentRow(static_cast<int>(Editor->Project()->Flowcharts->ActiveIndex));
  }
  UpdateAllActions();
}

// ---- console -------------------------------------------------------------------------------

int TMainForm::ConsoleCommandArity(const std::string& name)
{
  const std::string n = Lower(name);
  // The arity the evaluator and ExecuteConsoleCommand both check: 1 for the two commands that take
  // a value, 0 for the rest; "ND_LIST" lowers to nd_list and gives 0.
  if (n == "nd_change_vars" || n == "nd_action") return 1;
  for (const char* command :
       {"nd_clear", "nd_save", "nd_open", "nd_new", "nd_msg_copy", "nd_version", "nd_fpc", "nd_list"})
    if (n == command) return 0;
  // No such command: the line reports an unknown function, whatever it passed.
  return -1;
}

void TMainForm::ExecuteConsoleCommand(TVariant& result, const std::string& name, std::span<const TVariant> args)
{
  // Commands that return nothing leave Null, which SubmitConsoleLine prints as no result line.
  result = TVariant::Null();
  const int arity = ConsoleCommandArity(name);
  // Both checks run before any command acts, so nd_clear(1) fails with the parameter-count error
  // and the console is not cleared.
  if (arity < 0) RaiseEvalError(ekUnknownFunction);
  if (static_cast<std::size_t>(arity) != args.size()) RaiseEvalError(ekInvalidParametersCount);
  const std::string n = Lower(name);
  // Runs the named action as a click would, through the action list.
  const auto run = [this](const char* action) { ActionList1->Execute(ActionIndex(action)); };
  if (n == "nd_clear") {
    Console->Clear();
  } else if (n == "nd_save") {
    run("acProjectSave");
  } else if (n == "nd_open") {
    run("acProjectOpen");
  } else if (n == "nd_new") {
    run("acProjectNewBlank");
  } else if (n == "nd_msg_copy") {
    const auto& messages = Console->Messages();
    // Walks from the newest message back and copies the first one with non-blank text; when every
    // message is blank the clipboard is left as it was.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
      const QString text = it->Text.trimmed();
      if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        break;
      }
    }
  } else if (n == "nd_change_vars") {
    // Only a real boolean is accepted: nd_change_vars(1) is the conversion error, not true.
    if (!args[0].IsBoolean()) RaiseEvalError(ekInvalidConversion);
    ConsoleChangesVariables = args[0].AsBoolean();
  } else if (n == "nd_version") {
    result = TVariant::String("1.2.0");
  } else if (n == "nd_fpc") {
    result = TVariant::String("3.2.2");
  } else if (n == "nd_action") {
    // Matched as a lowercase, trimmed substring of each action's text or tooltip; the first action
    // in list order that matches runs.
    const QString wanted = QString::fromStdString(args[0].ToText()).trimmed().toLower();
    // An empty argument would match every command and run whichever comes first.
    for (int i = 0; !wanted.isEmpty() && i < ActionList1->Count(); ++i) {
      const QAction* a = ActionList1->Action(i);
      if (a->text().toLower().contains(wanted) || a->toolTip().toLower().contains(wanted)) {
        ActionList1->Execute(i);
        return;
      }
    }
    // Reached when nothing matched or the argument was blank.
    RaiseEvalError(ekInvalidValue);
  } else if (n == "nd_list") {
    const QString crlf = QStringLiteral("\r\n");
    QString list = crlf;
    // The parameter types in the signatures come from the current language's type-name table,
    // entries 2 and 3.
    for (const QString& line :
         {QStringLiteral("nd_clear()"), QStringLiteral("nd_save()"), QStringLiteral("nd_open()"),
          QStringLiteral("nd_new()"), QStringLiteral("nd_msg_copy()"),
          QStringLiteral("nd_change_vars(b: %1)").arg(QString::fromStdString(AlgTypeNames[2])),
          QStringLiteral("nd_version()"), QStringLiteral("nd_fpc()"),
          QStringLiteral("nd_action(n: %1)").arg(QString::fromStdString(AlgTypeNames[3])), QStringLiteral("nd_list()")})
      list += line + crlf;
    result = TVariant::String(list.toStdString());
  } else {
    RaiseEvalError(ekUnknownFunction);
  }
}

void TMainForm::SubmitConsoleLine()
{
  const QString line = edConsoleInput->text();
  TTVCBAlgoScript* script = Script();
  // A script waiting for input takes the line as that input; the line is then consumed and never
  // evaluated.
  if (script->SubmitInput(line.toStdString())) {
    edConsoleInput->clear();
    RefreshFunctionList();
    return;
  }
  if (script->IsRunning()) return;  // paused: the line waits in the box

  // The project the line was evaluated against. A line that may open or replace the project
  // writes nothing back: the values belong to the old project, not to the new one.
  const TTVCBAlgorithmProject* before = Editor->Project();
  // The file name and main flowchart are kept as well as the pointer, so a project reloaded into
  // the same object still counts as another project.
  const std::string beforeFile = before != nullptr ? before->FileName : std::string();
  const auto beforeMain = before != nullptr ? before->Flowcharts->MainFlowchart() : nullptr;
  bool replaced = false;
  {
    TTVCBAlgExpression expression;
    expression.OnFunction = [this, &replaced](TVariant& result, const std::string& name,
                                              std::span<const TVariant> args) {
      const std::string n = Lower(name);
      // The flag is set before the command runs, so even a failing nd_open marks the line as one
      // that may have replaced the project.
      if (n == "nd_open" || n == "nd_new" || n == "nd_action") replaced = true;
      ExecuteConsoleCommand(result, name, args);
    };
    // The evaluator asks this for a name's argument count; -1 marks an unknown function.
    expression.OnFunctionArity = [](const std::string& name) { return ConsoleCommandArity(name); };
    // The script's variables are declared into the expression, so the line can read them and
    // UpdateFlowchartVariables can write them back.
    script->DeclareAllVariables(expression, 0);
    expression.SetExpression(line.toStdString());
    const TVariant value = expression.Evaluate();

    // The echo is written after evaluation, so nd_clear() clears the console and then leaves only
    // its own line.
    Console->WriteLn(line, true);
    const std::string error = expression.GetErrorMessage();
    // An error is printed instead of the value; a Null value, as from nd_save(), prints nothing.
    if (!error.empty())
      Console->WriteLn(QString::fromStdString(error), false);
    else if (!value.IsNull())
      Console->WriteLn(ConsoleResultText(value), false);

    const TTVCBAlgorithmProject* after = Editor->Project();
    const bool sameProject = after == before && after != nullptr && after->FileName == beforeFile
                             && after->Flowcharts->MainFlowchart() == beforeMain;
    // Values go back to the flowchart only with the option on, no error, no project-replacing
    // command and the same project, after which the watch list is refreshed.
    if (ConsoleChangesVariables && error.empty() && !replaced && sameProject) {
      script->UpdateFlowchartVariables(expression, 0);
      ActionList1->Execute(ActionIndex("acViewVarsRefresh"));
    }
  }
  // The input box is cleared whether the line failed or not.
  edConsoleInput->clear();
  RefreshFunctionList();
}

// ---- variable watch ------------------------------------------------------------------------

void TMainForm::EvaluateExpression()
{
  const auto text = [this](int id) { return Settings->CurrentLanguagePack().GetText(static_cast<std::uint64_t>(id)); };
  QString entered;
  // When AskExpression is set it replaces the input dialog, and a false return cancels.
  if (AskExpression) {
    if (!AskExpression(entered)) return;
  } else {
    const std::optional<QString> answer = InputQuery(this, text(310), text(311), QString());
    if (!answer) return;
    entered = *answer;
  }
  const QString trimmed = entered.trimmed();
  // A blank or whitespace-only entry does nothing.
  if (trimmed.isEmpty()) return;

  QString error;
  TVariant value;
  try {
    TTVCBAlgExpression expression;
    // While running or paused the expression sees the call stack's variables; otherwise it sees
    // all declared variables.
    if (Script()->IsRunning())
      Script()->DeclareCallStackVariables(expression);
    else
      Script()->DeclareAllVariables(expression, 0);
    expression.SetExpression(trimmed.toStdString());
    value = expression.Evaluate();
    error = QString::fromStdString(expression.GetErrorMessage());
  } catch (const std::exception& e) {
    error = QString::fromStdString(e.what());
  }

  const bool failed = !error.isEmpty();
  const QString title = text(failed ? 312 : 313);
  // On failure the body holds the entered text and the error on two lines joined by CR LF; on
  // success it is the value's display text.
  const QString body = failed ? text(2000) + QStringLiteral(": ") + trimmed + QStringLiteral("\r\n") + text(201)
                                    + QStringLiteral(": ") + error
                              : VariantToDisplayText(value);
  // When ShowEvaluation is set it replaces the message box.
  if (ShowEvaluation) {
    ShowEvaluation(failed, title, body);
    return;
  }
  QMessageBox box(failed ? QMessageBox::Critical : QMessageBox::Information, QStringLiteral("Nodrel"), title,
                  QMessageBox::Ok, this);
  box.setInformativeText(body);
  box.exec();
}

void TMainForm::GenerateCode()
{
  // The palette is closed before the modal code window opens.
  ClosePalette();
  // The generator reads each block's function index and editor; both follow the project's
  // present shape only after these two calls.
  Editor->UpdateFlowchartIndices();
  Editor->SetEditorOnRoots();
  TfrCodeView view(this);
  view.setObjectName(QStringLiteral("frCodeView"));
  // A generator failure leaves through the application's exception handler; the half-filled
  // window is never shown.
  view.GenerateSources(*Editor, [](ITVCBAlgorithmEditor& e) { return GenerateSources(e); });
  // The view is prepared for a dark or light palette from the current colour scheme.
  view.PrepareView(IsDarkPalette(GetColorScheme()));
  const TNDLanguagePack& pack = Settings->CurrentLanguagePack();
  view.SetTexts(pack.GetText(2041), pack.GetText(2042), pack.GetText(2043), pack.GetText(2044), pack.GetText(2045));
  view.exec();
}
