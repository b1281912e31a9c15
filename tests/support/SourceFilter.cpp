#include "tests/support/SourceFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace NodrelTest {

namespace {

constexpr std::string_view SourcePrefix = "SOURCE=";
constexpr std::string_view TestFileEnding = "_test.cpp";

std::string_view FileName(std::string_view path)
{
  // Only the part after the last slash counts: "tests/ui/main_window_test.cpp" gives
  // "main_window_test.cpp".
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsTestFile(std::string_view name)
{
  // Strictly longer, so a file named just "_test.cpp" does not count.
  return name.size() > TestFileEnding.size() &&
         name.substr(name.size() - TestFileEnding.size()) == TestFileEnding;
}

}  // namespace

bool NarrowFilterToSourceFile()
{
  const std::string filter = GTEST_FLAG_GET(filter);
  // rfind at position 0 tests for the prefix only.
  if (filter.rfind(SourcePrefix, 0) != 0) return true;
  const std::string_view wanted = std::string_view(filter).substr(SourcePrefix.size());

  std::string names;
  std::set<std::string> seen;
  const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit->total_test_suite_count(); ++s) {
    const ::testing::TestSuite* suite = unit->GetTestSuite(s);
    for (int t = 0; t < suite->total_test_count(); ++t) {
      const ::testing::TestInfo* info = suite->GetTestInfo(t);
      const std::string name = std::string(suite->name()) + "." + info->name();
      const std::string_view file = FileName(info->file());
      // ctest could neither list such a test nor run it alone: stop the listing instead.
      if (!seen.insert(name).second) {
        std::fprintf(stderr, "The test %s is defined twice in this executable.\n", name.c_str());
        return false;
      }
      if (!IsTestFile(file)) {
        std::fprintf(stderr, "The test %s is defined in %s, which is not a *_test.cpp file.\n", name.c_str(),
                     info->file());
        return false;
      }
      // Bare file names are compared, so same-named files in different folders would both match.
      if (file != wanted) continue;
      if (!names.empty()) names += ':';
      names += name;
    }
  }
  // "-*" matches nothing: a file without tests lists none.
  GTEST_FLAG_SET(filter, names.empty() ? std::string("-*") : names);
  return true;
}

}  // namespace NodrelTest
