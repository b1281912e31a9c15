#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The stack of function indexes being executed, bottom (the main program) to top. A function's
// variables exist once however often it is on the stack, so it also keeps each function once,
// in the order of its lowest entry: declaring and writing back values walks that short list,
// never the whole stack of a deep recursion.
class TTVCBCallStack {
public:
  const std::vector<std::int64_t>& Items() const { return FItems; }
  // Every index on the stack once, in the order of its lowest entry.
  const std::vector<std::int64_t>& Distinct() const { return FDistinct; }

  bool Empty() const { return FItems.empty(); }
  std::size_t Size() const { return FItems.size(); }
  std::int64_t Top() const { return FItems.back(); }

  void Push(std::int64_t index)
  {
    FItems.push_back(index);
    if (index < 0) {
      return;  // names no function; never declared
    }
    const auto slot = static_cast<std::size_t>(index);
    if (slot >= FCounts.size()) {
      FCounts.resize(slot + 1, 0);
    }
    if (FCounts[slot]++ == 0) {
      FDistinct.push_back(index);
    }
  }

  void Pop()
  {
    const std::int64_t index = FItems.back();
    FItems.pop_back();
    if (index < 0) {
      return;
    }
    // The entry that takes a count to zero is the function's lowest one, and every entry above
    // it is gone already, so the function is the last of the distinct list.
    if (--FCounts[static_cast<std::size_t>(index)] == 0) {
      FDistinct.pop_back();
    }
  }

  // Pops down to the given size.
  void Truncate(std::size_t size)
  {
    while (FItems.size() > size) {
      Pop();
    }
  }

  void Clear()
  {
    FItems.clear();
    FDistinct.clear();
    FCounts.clear();
  }

private:
  std::vector<std::int64_t> FItems;
  std::vector<std::int64_t> FDistinct;
  std::vector<std::int64_t> FCounts;  // entries on the stack per function index
};
