#pragma once

#include "ui/dialogs/DialogService.h"

#include <QString>

#include <exception>
#include <functional>

class QWidget;
class TNDLanguagePack;

// What the exception dialog shows of one exception.
struct TNDExceptionDetails {
  QString ClassName;
  QString Message;
  // The frames where the exception was raised, one per line joined by "\r\n", the raising
  // function first; empty when none were recorded (an exception raised outside this program's
  // own code, for example).
  QString Trace;
};

TNDExceptionDetails DescribeExceptionDetails(const std::exception_ptr& error);

// The stack recorded when the exception object was raised, as text lines; empty when unknown.
QString RecordedTrace(const std::exception_ptr& error);

// The dialog: continue, copy the details and continue (the default), or stop at once.
TNDTaskDialog BuildExceptionDialog(const TNDLanguagePack& pack, const TNDExceptionDetails& details, QWidget* owner);
// What "copy" puts on the clipboard: the text, one line break and the expanded text.
QString ExceptionClipboardText(const TNDTaskDialog& dialog);

// The handler of exceptions that escaped an event handler; the application's guarded notify
// hands them here.
class TNDExceptionDialog {
public:
  static constexpr int edContinue = 6;
  static constexpr int edCopy = 0;
  static constexpr int edStop = 7;

  // The service that asks; nullptr uses the program's.
  TNDDialogService* Dialogs = nullptr;
  QWidget* Owner = nullptr;
  // The current language pack; while none is set (or it yields nullptr) English is used.
  std::function<const TNDLanguagePack*()> Pack;
  // Ends the program without the main window's close query, so nothing asks to save and the
  // settings file is not written. By default leaves every running event loop.
  std::function<void()> Terminate;

  // Shows the dialog and carries out the choice; returns the choice, or
  // TNDDialogService::NoAnswer when the dialog could not be shown (nothing happens then).
  int Show(const std::exception_ptr& error);
};
