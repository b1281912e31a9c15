// Linked into every test executable: the environment each suite may rely on, set before
// main() so that it holds whether the suite runs under ctest or by hand.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TTestEnvironment {
  TTestEnvironment()
  {
    setenv("NODREL_TEST_DATA", NODREL_TEST_DATA_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Without a runtime folder Qt makes one of its own in the system's temporary folder and
    // leaves it there; each test process gets a private one (mode 0700, as Qt wants) instead.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
      const char* temp = std::getenv("TMPDIR");
      std::string pattern = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/nd-runtime-XXXXXX";
      if (mkdtemp(pattern.data()) != nullptr) {
        RuntimeFolder = pattern;
        setenv("XDG_RUNTIME_DIR", RuntimeFolder.c_str(), 1);
      }
    }
  }
  ~TTestEnvironment()
  {
    if (RuntimeFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(RuntimeFolder, ignored);
  }
  TTestEnvironment(const TTestEnvironment&) = delete;
  TTestEnvironment& operator=(const TTestEnvironment&) = delete;

  std::string RuntimeFolder;
};

const TTestEnvironment TestEnvironment;

}  // namespace
