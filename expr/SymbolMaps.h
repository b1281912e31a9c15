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
// Find() compares the key as given, so callers look up lower-case keys. An expression object is
// rebuilt for every evaluated line with a few dozen scoped names, so the map is built for cheap
// inserts: keys live in one shared buffer (no allocation per key), entries in insertion order,
// with an open-addressing hash index over them. Copies share their storage until one of them is
// written (so every object can start from the one table of built-in constants). A pointer
// returned by Find() or ValueAt() stays valid until the next insertion or removal.
class TTVCBAlgVariableMap {
public:
  // The non-const Find and ValueAt make the storage private first (copy-on-write).
  TVariant* Find(std::string_view key);
  const TVariant* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Inserts or replaces; returns the stored value.
  TVariant& Set(std::string_view key, TVariant value);
  bool Remove(std::string_view key);
  void Clear() { FData.reset(); }
  void Reserve(std::size_t n);
  std::size_t Size() const { return FData ? FData->Entries.size() : 0; }
  bool IsEmpty() const { return Size() == 0; }

  // Entries in insertion order (the language does not rely on any order).
  std::string_view KeyAt(std::size_t i) const
  {
    const TEntry& e = FData->Entries[i];
    return std::string_view(FData->Keys).substr(e.KeyOffset, e.KeyLength);
  }
  const TVariant& ValueAt(std::size_t i) const { return FData->Entries[i].Value; }
  TVariant& ValueAt(std::size_t i) { return Mutable().Entries[i].Value; }
  template <typename F>
  void ForEach(F&& f) const
  {
    for (std::size_t i = 0; i < Size(); ++i)
      f(KeyAt(i), ValueAt(i));
  }

private:
  struct TEntry {
    std::uint32_t KeyOffset = 0;
    std::uint32_t KeyLength = 0;
    std::uint64_t Hash = 0;
    TVariant Value;
  };
  struct TData {
    std::string Keys;  // every key's bytes, back to back
    std::vector<TEntry> Entries;
    std::vector<std::uint32_t> Slots;  // power-of-two table of entry index + 1; 0 is free
  };
  std::size_t IndexOf(std::string_view key, std::uint64_t hash) const;  // npos when absent
  static void Rehash(TData& d, std::size_t slots);
  TData& Mutable();

  std::shared_ptr<TData> FData;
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
