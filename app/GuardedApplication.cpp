/*
 * Keeps C++ exceptions from leaving Qt's event dispatch. notify runs the base delivery inside
 * GuardedDelivery, which catches anything thrown, passes it to ExceptionHandler and then reports
 * the event as unhandled. By default the handler is ShowException's message box. DescribeException
 * turns any exception_ptr into a readable class name and message, used both by the dialog and by
 * the console fallback.
 */
#include "app/GuardedApplication.h"

#include <QMessageBox>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString Demangle(const char* name)
{
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so std::free releases it. When demangling fails,
  // status is nonzero and the pointer may be null.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                        &std::free);
  // When demangling fails, the raw mangled name is shown instead.
  return QString::fromUtf8(status == 0 && demangled ? demangled.get() : name);
}

// Set while a handler runs, so an exception raised by the handler itself is not handed back.
thread_local bool InHandler = false;

}  // namespace

TNDExceptionInfo DescribeException(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return {Demangle(typeid(e).name()), QString::fromUtf8(e.what())};
  } catch (...) {
    // A thrown value that is not a std::exception, such as an int, still has a type the ABI can
    // report.
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {type != nullptr ? Demangle(type->name()) : QStringLiteral("unknown"), QStringLiteral("(no information)")};
  }
}

bool GuardedDelivery(const std::function<bool()>& deliver,
                     const std::function<void(const std::exception_ptr&)>& handler)
{
  try {
    return deliver();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    if (InHandler || !handler) {
      const TNDExceptionInfo info = DescribeException(error);
      qCritical("Unhandled exception %s: %s", qPrintable(info.ClassName), qPrintable(info.Message));
      return false;
    }
    // A modal box inside the handler runs a nested event loop, and that loop delivers events back
    // through here. While the flag is set, an exception raised there is only logged, never handed
    // to the handler again.
    InHandler = true;
    try {
      handler(error);
    } catch (...) {
      const TNDExceptionInfo info = DescribeException(std::current_exception());
      qCritical("Exception in the exception handler %s: %s", qPrintable(info.ClassName), qPrintable(info.Message));
    }
    InHandler = false;
    return false;
  }
}

TNDApplication::TNDApplication(int& argc, char** argv)
    : QApplication(argc, argv), ExceptionHandler(&TNDApplication::ShowException)
{
}

bool TNDApplication::notify(QObject* receiver, QEvent* event)
{
  return GuardedDelivery([&] { return QApplication::notify(receiver, event); }, ExceptionHandler);
}

void TNDApplication::ShowException(const std::exception_ptr& error)
{
  const TNDExceptionInfo info = DescribeException(error);
  QMessageBox::critical(nullptr, QStringLiteral("Nodrel"),
                        QStringLiteral("Exception Class: %1\nMessage: %2").arg(info.ClassName, info.Message));
}
