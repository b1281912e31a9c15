// The test files of one folder share one executable, yet ctest lists each file's tests under
// that file's own name. To list one file's tests, ctest's discovery runs the executable with
// the filter "SOURCE=<file name>" (for example "SOURCE=main_window_test.cpp").
#pragma once

namespace NodrelTest {

// Called after InitGoogleTest: turns a "SOURCE=" filter into the names of that file's tests.
// Returns false, having said why on standard error, when the tests cannot be told apart by
// file: a test defined outside a *_test.cpp file, or one name defined twice.
bool NarrowFilterToSourceFile();

}  // namespace NodrelTest
