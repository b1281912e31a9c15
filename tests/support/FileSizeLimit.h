// A full disk for the tests: while the object lives, no file of the process grows past a given
// size (writes beyond it fail as on a full disk, also for root, whom permissions would not stop).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace NodrelTest {

class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes)
  {
    getrlimit(RLIMIT_FSIZE, &FOld);
    // Without this the write past the limit would end the test program.
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = FOld;
    small.rlim_cur = bytes;
    FSet = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~TFileSizeLimit()
  {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
  bool Set() const { return FSet; }

private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
  bool FSet = false;
};

}  // namespace NodrelTest
