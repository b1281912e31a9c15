#pragma once

#include "collab/ZircelList.h"

#include <cstdint>

// The ids a database node links to, kept as a set: ascending and without repeats.
class TNDDatabaseNodeIdList : public TZircelList<std::uint32_t> {
public:
  // Inserts the id at its place unless it is there already. Inserting in place gives the same
  // list as appending and sorting again, without a sort per id.
  void Add(const std::uint32_t& id) override;
  // Binary search: the id's position or -1. On a sorted set it finds what the linear search
  // would, so Remove keeps its result and gets faster.
  std::int64_t IndexOf(const std::uint32_t& id) const override;
  bool Contains(std::uint32_t id) const { return IndexOf(id) >= 0; }
};
