#pragma once
// Reading a whole text file for the programs a user runs (loadtext). Such a path comes from the
// user's program, so it may name anything: only regular files are read, never devices or pipes,
// and only up to a size that a line of the language can sensibly hold.

#include <cstdint>
#include <string>

// The largest file loadtext reads: 64 MiB. The text is held as one value and copied into the
// variables of every evaluated line, and its lines are widened to CR LF, so a run holds several
// times this size at once; real input files of learners' programs are far smaller.
inline constexpr std::int64_t TextFileMaxBytes = std::int64_t{64} * 1024 * 1024;

// Reads the file's bytes. Throws std::runtime_error with a plain English text when the path
// names something that is not a regular file, cannot be opened or read, or is larger than
// maxBytes. Never blocks on a FIFO: the type is checked first and the file is opened without
// waiting for a writer, so a FIFO swapped in after the check is refused as well.
std::string ReadRegularFile(const std::string& path, std::int64_t maxBytes = TextFileMaxBytes);
