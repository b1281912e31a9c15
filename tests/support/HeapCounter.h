// The heap a test has taken, counted the same way in every build (see HeapCounter.cpp).
#pragma once

#include <cstddef>

namespace NodrelTest {

// The bytes of every block that malloc, its kin and operator new have handed out and that were
// not given back yet, each as large as the allocator says it is. Only meaningful as a difference
// between two moments. A suite that calls it links nodrel_heap_counter.
std::ptrdiff_t HeapInUse();

}
