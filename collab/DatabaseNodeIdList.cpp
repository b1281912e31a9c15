/*
 * Keeps the ids sorted and without repeats: Add and IndexOf both find an id's place by binary
 * search.
 */
#include "collab/DatabaseNodeIdList.h"

#include <algorithm>

void TNDDatabaseNodeIdList::Add(const std::uint32_t& id)
{
  const auto place = std::lower_bound(begin(), end(), id);
  // A repeated id stops here and leaves the list as it was.
  if (place != end() && *place == id) return;
  InsertAt(place - begin(), id);
}

std::int64_t TNDDatabaseNodeIdList::IndexOf(const std::uint32_t& id) const
{
  return BinarySearchMethod(id, [](std::uint32_t item, std::uint32_t key) {
    return item < key ? -1 : item > key ? 1 : 0;
  });
}
