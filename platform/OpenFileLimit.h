#pragma once

#include <cstdint>

// The soft limit on open files in force (every socket counts); a very large number when there
// is none.
std::int64_t OpenFileLimit();

// Raises the soft limit on open files to the hard limit, as servers do: the usual soft limit of
// 1,024 is low for a teacher whose class connects at once. Returns the limit in force after.
std::int64_t RaiseOpenFileLimit();
