/*
 * Checks that exceptions from event handlers never leave the event loop. TNDApplication hands each
 * one to its ExceptionHandler and keeps delivering events. GuardedDelivery returns false when the
 * delivery throws and calls the handler only once, even when the handler throws too.
 */
#include "app/GuardedApplication.h"

#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

// Qt's platform plug-ins keep allocations for the life of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Counts the User events it receives. It throws a std::runtime_error on the first, an int on the
// second, and accepts the third.
class TThrowingObject : public QObject {
public:
  int Delivered = 0;
  bool event(QEvent* e) override
  {
    if (e->type() != QEvent::User) return QObject::event(e);
    ++Delivered;
    if (Delivered == 1) throw std::runtime_error("broken handler");
    if (Delivered == 2) throw 42;
    return true;
  }
};

TEST(GuardedApplication, ExceptionsNeverCrossTheEventLoop)
{
  int argc = 1;
  char name[] = "guarded";
  char* argv[] = {name, nullptr};
  TNDApplication app(argc, argv);
  std::vector<TNDExceptionInfo> seen;
  // DescribeException turns each caught exception into a class name and a message, which are
  // checked below.
  app.ExceptionHandler = [&](const std::exception_ptr& e) { seen.push_back(DescribeException(e)); };

  TThrowingObject target;
  for (int i = 0; i < 3; ++i)
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  // The loop keeps running after both failures and delivers the third event.
  QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
  EXPECT_EQ(QCoreApplication::exec(), 0);

  EXPECT_EQ(target.Delivered, 3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].ClassName, QStringLiteral("std::runtime_error"));
  EXPECT_EQ(seen[0].Message, QStringLiteral("broken handler"));
  // An exception that is not a std::exception is described by its type name, here "int".
  EXPECT_EQ(seen[1].ClassName, QStringLiteral("int"));
}

TEST(GuardedApplication, AFailingHandlerDoesNotRecurse)
{
  int calls = 0;
  const auto handler = [&](const std::exception_ptr&) {
    ++calls;
    throw std::logic_error("handler failed too");
  };
  // The delivery throws, then the handler throws as well. The result is false and the handler has
  // run once, so its own exception is not passed back into it.
  const bool result = GuardedDelivery([]() -> bool { throw std::runtime_error("first"); }, handler);
  EXPECT_FALSE(result);
  EXPECT_EQ(calls, 1);
  // When nothing throws, GuardedDelivery passes on the delivery's own result.
  EXPECT_TRUE(GuardedDelivery([] { return true; }, handler));
}

}  // namespace
