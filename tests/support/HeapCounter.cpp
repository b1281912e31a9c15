// Counts the heap in use by standing in for malloc and its kin, and for operator new and delete,
// and passing every call on to the allocator that would have had it: the C library's, or the
// address sanitizer's. A test that measures memory then measures it the same way in every build,
// and sees what Qt's containers allocate (they use malloc) as well as what the standard
// containers do. The C library's own figures do not serve: they count a small block kept for
// reuse after it was freed as in use, so a table of a few bytes could measure nothing.
#include "tests/support/HeapCounter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include <unistd.h>

// The allocator every call goes on to: the address sanitizer's when the executable has it, else
// the C library's. The sanitizer's runs before the sanitizer has set itself up (it then hands out
// blocks of a start-up pool of its own, of no size here), so this file is built without the
// sanitizer (see tests/support/CMakeLists.txt) and finds it by its weak symbols.
extern "C" {
void* __interceptor_malloc(std::size_t) __attribute__((weak));
void* __interceptor_calloc(std::size_t, std::size_t) __attribute__((weak));
void* __interceptor_realloc(void*, std::size_t) __attribute__((weak));
void* __interceptor_memalign(std::size_t, std::size_t) __attribute__((weak));
void __interceptor_free(void*) __attribute__((weak));
int __sanitizer_get_ownership(const volatile void*) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

#define NEXT(function) (__interceptor_##function != nullptr ? __interceptor_##function : __libc_##function)

namespace {

std::atomic<std::ptrdiff_t> gHeld{0};

std::ptrdiff_t Size(void* block)
{
  if (block == nullptr) return 0;
  if (__sanitizer_get_ownership == nullptr) return static_cast<std::ptrdiff_t>(malloc_usable_size(block));
  return __sanitizer_get_ownership(block) == 0 ? 0 : static_cast<std::ptrdiff_t>(__sanitizer_get_allocated_size(block));
}

void* Taken(void* block)
{
  gHeld += Size(block);
  return block;
}

}

std::ptrdiff_t NodrelTest::HeapInUse() { return gHeld.load(); }

extern "C" {

void* malloc(std::size_t size) noexcept { return Taken(NEXT(malloc)(size)); }

void* calloc(std::size_t count, std::size_t size) noexcept { return Taken(NEXT(calloc)(count, size)); }

void* realloc(void* block, std::size_t size) noexcept
{
  const std::ptrdiff_t before = Size(block);
  void* moved = NEXT(realloc)(block, size);
  // A size of 0 frees the block and gives back no new one.
  if (moved != nullptr || size == 0) gHeld += Size(moved) - before;
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept
{
  if (size != 0 && count > static_cast<std::size_t>(-1) / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, count * size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept { return Taken(NEXT(memalign)(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept
{
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* aligned = memalign(alignment, size);
  if (aligned == nullptr) return ENOMEM;
  *block = aligned;
  return 0;
}

void* valloc(std::size_t size) noexcept { return memalign(sysconf(_SC_PAGESIZE), size); }

void* pvalloc(std::size_t size) noexcept
{
  const std::size_t page = sysconf(_SC_PAGESIZE);
  return memalign(page, (size + page - 1) / page * page);
}

void free(void* block) noexcept
{
  gHeld -= Size(block);
  NEXT(free)(block);
}
}

// operator new and delete through the functions above: the sanitizer's own would pass them by.
namespace {

void* New(std::size_t size)
{
  if (void* block = malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AlignedOrNull(std::size_t size, std::align_val_t alignment) noexcept
{
  void* block = nullptr;
  const std::size_t at = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
  return posix_memalign(&block, at, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

void* NewAligned(std::size_t size, std::align_val_t alignment)
{
  if (void* block = AlignedOrNull(size, alignment)) return block;
  throw std::bad_alloc();
}

}

void* operator new(std::size_t size) { return New(size); }
void* operator new[](std::size_t size) { return New(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return malloc(size == 0 ? 1 : size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return NewAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return NewAligned(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
  return AlignedOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
  return AlignedOrNull(size, alignment);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
