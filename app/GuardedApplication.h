#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// What an exception that escaped an event handler carries to the user.
struct TNDExceptionInfo {
  QString ClassName;
  QString Message;
};

// Describes any exception: the dynamic class name and message of a std::exception, or a
// fixed text for anything else.
TNDExceptionInfo DescribeException(const std::exception_ptr& error);

// Delivers one event through `deliver` and keeps any exception from crossing the event loop:
// it goes to `handler` instead (or, while a handler is still running, is described on the
// console so a failing handler cannot recurse). Returns the delivery's result, false after
// an exception.
bool GuardedDelivery(const std::function<bool()>& deliver,
                     const std::function<void(const std::exception_ptr&)>& handler);

// The program's application object. Exceptions never leave notify(): they reach
// ExceptionHandler, which by default shows the message and lets the program go on.
class TNDApplication : public QApplication {
public:
  TNDApplication(int& argc, char** argv);

  std::function<void(const std::exception_ptr&)> ExceptionHandler;

  bool notify(QObject* receiver, QEvent* event) override;

  // The default handler: a message box with the exception's class and message.
  static void ShowException(const std::exception_ptr& error);
};
