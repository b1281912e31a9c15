/*
 * Turns a caught exception into a task dialog and acts on the answer. DescribeExceptionDetails
 * gathers the class name, the message and the stack recorded at the throw. BuildExceptionDialog
 * lays these into language-pack texts with three buttons. Show picks the pack, falling back to a
 * built-in English one, then the owner and the dialog service, runs the dialog, and stops the
 * program or copies the details as chosen.
 */
#include "app/ExceptionDialog.h"

#include "app/ExceptionDialogTrace.h"
#include "app/GuardedApplication.h"
#include "app/LanguagePack.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

// Fills each "%s" with the next value, left to right; the search resumes after the inserted text,
// so a "%s" inside a value stays as it is. Surplus values are dropped and surplus placeholders
// kept: "%s: %s" with {"E", "m"} gives "E: m".
QString FormatArgs(QString pattern, std::initializer_list<QString> values)
{
  qsizetype from = 0;
  for (const QString& value : values) {
    const qsizetype at = pattern.indexOf(QLatin1String("%s"), from);
    if (at < 0) break;
    pattern.replace(at, 2, value);
    from = at + value.size();
  }
  return pattern;
}

// The address of the exception object, which the throw recorded; only a std::exception can
// be caught by reference without knowing its class.
const void* ThrownObject(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

// Built on first use and kept until the program ends, so every call returns the same pack.
const TNDLanguagePack& EnglishPack()
{
  static const std::unique_ptr<TNDLanguagePack> pack = TNDLanguagePack::CreateEnglish();
  return *pack;
}

}  // namespace

QString RecordedTrace(const std::exception_ptr& error) { return ExceptionTraceFor(ThrownObject(error)); }

TNDExceptionDetails DescribeExceptionDetails(const std::exception_ptr& error)
{
  const TNDExceptionInfo info = DescribeException(error);
  return {info.ClassName, info.Message, RecordedTrace(error)};
}

TNDTaskDialog BuildExceptionDialog(const TNDLanguagePack& pack, const TNDExceptionDetails& details, QWidget* owner)
{
  TNDTaskDialog dialog;
  dialog.Owner = owner;
  dialog.Caption = pack.GetText(201);
  dialog.Title = pack.GetText(200);
  dialog.Text = FormatArgs(pack.GetText(202), {details.ClassName, details.Message});
  // With no recorded trace, a pack text takes the trace's place in the expanded text.
  const QString trace = details.Trace.isEmpty() ? pack.GetText(204) : details.Trace;
  dialog.ExpandedText = FormatArgs(pack.GetText(203), {trace});
  dialog.Icon = TNDTaskIcon::tiError;
  dialog.Buttons = {{pack.GetText(205), TNDExceptionDialog::edContinue},
                    {pack.GetText(207), TNDExceptionDialog::edCopy},
                    {pack.GetText(206), TNDExceptionDialog::edStop}};
  dialog.DefaultResult = TNDExceptionDialog::edCopy;
  return dialog;
}

QString ExceptionClipboardText(const TNDTaskDialog& dialog)
{
  return dialog.Text + QStringLiteral("\r\n") + dialog.ExpandedText;
}

int TNDExceptionDialog::Show(const std::exception_ptr& error)
{
  const TNDLanguagePack* pack = Pack ? Pack() : nullptr;
  const TNDTaskDialog dialog =
      BuildExceptionDialog(pack != nullptr ? *pack : EnglishPack(), DescribeExceptionDetails(error), Owner);
  TNDDialogService& service = Dialogs != nullptr ? *Dialogs : DialogService();
  const int choice = service.TaskDialog(dialog);
  switch (choice) {
    case edStop:
      if (Terminate)
        Terminate();
      else
        // exit() leaves the loops without closing windows, so the close query does not run.
        QCoreApplication::exit(0);
      break;
    case edCopy:
      // Without a clipboard the copy is skipped, and the choice is still returned.
      if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(ExceptionClipboardText(dialog));
      break;
    // Continue and any other answer, including no answer at all, do nothing.
    default: break;
  }
  return choice;
}
