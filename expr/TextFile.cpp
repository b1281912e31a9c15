/*
 * Reads a whole file into a string under a byte limit, refusing anything but a regular file. It
 * checks the path with stat, opens it without blocking, checks the opened descriptor again, then
 * reads to end of file into a buffer that grows in steps; every refusal is a std::runtime_error
 * built by Refuse.
 */
#include "expr/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Refuse(const std::string& path, const char* why)
{
  throw std::runtime_error("File \"" + path + "\" " + why);
}

// Closes the descriptor on every way out.
struct TFileDescriptor {
  int Fd = -1;
  ~TFileDescriptor()
  {
    if (Fd >= 0) ::close(Fd);
  }
};

}  // namespace

std::string ReadRegularFile(const std::string& path, std::int64_t maxBytes)
{
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) Refuse(path, "cannot be opened.");
  if (!S_ISREG(info.st_mode)) Refuse(path, "is not a regular file.");
  if (info.st_size > maxBytes) Refuse(path, "is too large to be read.");

  TFileDescriptor file;
  // O_NONBLOCK keeps open from waiting for a writer if a FIFO has replaced the file since the
  // stat.
  file.Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file.Fd < 0) Refuse(path, "cannot be opened.");
  // What was opened may not be what was checked.
  if (::fstat(file.Fd, &info) != 0 || !S_ISREG(info.st_mode)) Refuse(path, "is not a regular file.");
  if (info.st_size > maxBytes) Refuse(path, "is too large to be read.");

  std::string data;
  data.resize(static_cast<std::size_t>(info.st_size));
  std::size_t used = 0;
  for (;;) {
    // One byte more than the limit allows tells a file that grew past it while being read.
    if (used == data.size()) {
      if (static_cast<std::int64_t>(used) > maxBytes) Refuse(path, "is too large to be read.");
      // Grows by half the bytes read so far or 4096, whichever is larger, capped at maxBytes + 1;
      // a file whose st_size was 0 starts with 4096 bytes.
      data.resize(
          std::min<std::size_t>(static_cast<std::size_t>(maxBytes) + 1, used + std::max<std::size_t>(used / 2, 4096)));
    }
    const ssize_t n = ::read(file.Fd, data.data() + used, data.size() - used);
    if (n < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      Refuse(path, "cannot be read.");
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (static_cast<std::int64_t>(used) > maxBytes) Refuse(path, "is too large to be read.");
  data.resize(used);
  return data;
}
