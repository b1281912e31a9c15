#pragma once

#include "collab/ZircelHashMap.h"

// A hash map that owns the objects its values point to: removing an entry, clearing the map
// and destroying it delete them. GetItem of a missing key stores and gives a null pointer.
template <typename K, typename V, typename H = TZircelHashMapUInt32Function>
class TZircelClassHashMap : public TZircelHashMap<K, V*, H> {
public:
  TZircelClassHashMap() : TZircelHashMap<K, V*, H>([](V** value) { FreeValue(value); }) {}

  static void FreeValue(V** value)
  {
    delete *value;
    *value = nullptr;
  }

protected:
  // Storing another object under a key that has one frees the old object, which nothing else
  // owns; storing the same object again keeps it.
  void ReplaceValue(V*& slot, V* const& value) override
  {
    if (slot != value) delete slot;
    slot = value;
  }
};
