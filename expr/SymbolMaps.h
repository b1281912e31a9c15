#pragma once
// The symbol maps of an expression object: variables/constants by lower-case key, and the
// functions by lower-case name.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expr/Variant.h"

// Map from keys to values, keys compared as plain byte strings. Set() stores keys in lower case;
// Find() compares the key as given, so callers look up lower-case keys. Kept as a sorted vector:
// an expression object holds a few dozen names and is rebuilt for every evaluated line, so few
// allocations matter more than asymptotic insertion cost. A pointer returned by Find() stays
// valid until the next insertion or removal.
class TTVCBAlgVariableMap {
 public:
  using TItem = std::pair<std::string, TVariant>;

  TVariant* Find(std::string_view key);
  const TVariant* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Inserts or replaces; returns the stored value.
  TVariant& Set(std::string_view key, TVariant value);
  bool Remove(std::string_view key);
  void Clear() { FItems.clear(); }
  void Reserve(std::size_t n) { FItems.reserve(n); }
  std::size_t Size() const { return FItems.size(); }
  bool IsEmpty() const { return FItems.empty(); }

  // Iteration in key order (not relied upon by the language).
  std::vector<TItem>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TItem>::const_iterator end() const { return FItems.end(); }

 private:
  std::vector<TItem>::iterator LowerBound(std::string_view key);
  std::vector<TItem> FItems;
};

// A function of the language: takes its arguments, returns its value; failures are exceptions
// (EVariantError, or any std::exception whose text becomes the ekCustom message).
using TTVCBAlgFunction = std::function<TVariant(std::span<const TVariant> args)>;

// A generic pair record.
template <typename A, typename B>
struct TTVParameter {
  A First{};
  B Second{};
};

// Built-in entry: the function and its number of parameters.
using TTVCBAlgFunctionEntry = TTVParameter<TTVCBAlgFunction, std::int32_t>;

// Functions by lower-case name. The table is shared copy-on-write, so every expression object
// can start from the one built-in table without copying it.
class TTVCBAlgFunctionMap {
 public:
  using TItem = std::pair<std::string, TTVCBAlgFunctionEntry>;
  using TTable = std::vector<TItem>;  // sorted by name

  const TTVCBAlgFunctionEntry* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Inserts or replaces under the lower-cased name.
  void Set(std::string_view name, TTVCBAlgFunctionEntry entry);
  void Clear() { FTable.reset(); }
  std::size_t Size() const { return FTable ? FTable->size() : 0; }
  bool IsEmpty() const { return Size() == 0; }
  // Shares a ready table (sorted by name, lower-case names) when this map is empty; merges
  // its entries otherwise.
  void Adopt(const std::shared_ptr<const TTable>& table);

  TTable::const_iterator begin() const;
  TTable::const_iterator end() const;

 private:
  std::shared_ptr<const TTable> FTable;
};
