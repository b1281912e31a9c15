// Linked into every test executable: the environment each suite may rely on, set before
// main() so that it holds whether the suite runs under ctest or by hand.
#include <cstdlib>

namespace {

struct TTestEnvironment {
  TTestEnvironment()
  {
    setenv("NODREL_TEST_DATA", NODREL_TEST_DATA_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
};

const TTestEnvironment TestEnvironment;

}  // namespace
