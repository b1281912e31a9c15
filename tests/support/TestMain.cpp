#include "tests/support/SourceFilter.h"

#include <gtest/gtest.h>

// main() for the suites without widgets.
int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  if (!NodrelTest::NarrowFilterToSourceFile()) return 1;
  return RUN_ALL_TESTS();
}
