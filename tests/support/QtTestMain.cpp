#include "tests/support/SourceFilter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  // Headless unless the caller asked for a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!NodrelTest::NarrowFilterToSourceFile()) return 1;
  return RUN_ALL_TESTS();
}

// Fontconfig and the platform plug-ins keep allocations for the life of the process, which
// LeakSanitizer would report on every widget test.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
