/*
 * Implements the variable map as an open-addressing hash table. Its entries are kept in insertion
 * order, with their lower-case keys packed into one string, and the data is shared between copies
 * and duplicated on the first write. The function map is a sorted vector of name and entry pairs
 * searched by binary search; when shared, it is replaced with a new table rather than changed.
 * Slots hold an entry index plus one, so 0 marks a free slot, and the slot count is a power of two
 * so a mask picks the starting slot. Set stores keys lower-cased, while Find and Remove hash the
 * key exactly as given.
 */
#include "expr/SymbolMaps.h"

#include <algorithm>
#include <cstring>

#include "expr/TextHelpers.h"

namespace {

// One static empty table gives a map without a table a valid, equal begin and end pair.
const TTVCBAlgFunctionMap::TTable& EmptyTable()
{
  static const TTVCBAlgFunctionMap::TTable empty;
  return empty;
}

template <typename Vec>
auto LowerBoundIn(Vec& items, std::string_view key)
{
  // The vector is kept sorted by name, so lower_bound yields either the name or the place to
  // insert it.
  return std::lower_bound(items.begin(), items.end(), key,
                          [](const auto& item, std::string_view k) { return item.first < k; });
}

}  // namespace

namespace {

// Eight bytes at a time: scoped keys are long ("name_" and 16 hex digits), and hashing them is
// most of the cost of declaring a variable.
std::uint64_t HashKey(std::string_view key)
{
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // Seeding with the length separates short keys whose zero-padded tails would otherwise match.
  std::uint64_t h = key.size() * kMul;
  const char* p = key.data();
  std::size_t n = key.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  }
  if (n > 0) {
    std::uint64_t w = 0;
    if (key.size() >= 8)
      std::memcpy(&w, key.data() + key.size() - 8, 8);  // the last eight bytes, overlapping
    else
      for (std::size_t k = 0; k < n; ++k)
        w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  }
  h *= kMul;
  return h ^ (h >> 29);
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

TTVCBAlgVariableMap::TData& TTVCBAlgVariableMap::Mutable()
{
  // A map still sharing its data with another gets its own copy before any change.
  if (!FData)
    FData = std::make_shared<TData>();
  else if (FData.use_count() > 1)
    FData = std::make_shared<TData>(*FData);
  return *FData;
}

std::size_t TTVCBAlgVariableMap::IndexOf(std::string_view key, std::uint64_t hash) const
{
  if (!FData || FData->Slots.empty()) return kNone;
  // Set keeps the number of entries at most three quarters of the slots, so a free slot always
  // exists and the linear probe ends.
  const std::size_t mask = FData->Slots.size() - 1;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    const std::uint32_t slot = FData->Slots[s];
    if (slot == 0) return kNone;
    // The stored hash is compared first, so most mismatches never compare key bytes.
    if (FData->Entries[slot - 1].Hash == hash && KeyAt(slot - 1) == key) return slot - 1;
  }
}

void TTVCBAlgVariableMap::Rehash(TData& d, std::size_t slots)
{
  d.Slots.assign(slots, 0);
  const std::size_t mask = slots - 1;
  for (std::size_t i = 0; i < d.Entries.size(); ++i) {
    std::size_t s = d.Entries[i].Hash & mask;
    while (d.Slots[s] != 0)
      s = (s + 1) & mask;
    d.Slots[s] = static_cast<std::uint32_t>(i + 1);
  }
}

void TTVCBAlgVariableMap::Reserve(std::size_t n)
{
  TData& d = Mutable();
  d.Entries.reserve(n);
  d.Keys.reserve(n * 40);  // a scoped key is the name and 17 more bytes
  std::size_t slots = 16;
  // For n = 100 the slot count doubles from 16 until slots*3 reaches 400, giving 256; a smaller
  // request never shrinks the table.
  while (slots * 3 < n * 4)
    slots *= 2;
  if (slots > d.Slots.size()) Rehash(d, slots);
}

TVariant* TTVCBAlgVariableMap::Find(std::string_view key)
{
  const std::size_t i = IndexOf(key, HashKey(key));
  // The non-const Find goes through Mutable, so a shared map is copied before a writable pointer
  // leaves; the index still holds because the copy keeps the entry order.
  return i == kNone ? nullptr : &Mutable().Entries[i].Value;
}

const TVariant* TTVCBAlgVariableMap::Find(std::string_view key) const
{
  const std::size_t i = IndexOf(key, HashKey(key));
  return i == kNone ? nullptr : &FData->Entries[i].Value;
}

TVariant& TTVCBAlgVariableMap::Set(std::string_view key, TVariant value)
{
  // Lower-case into a local buffer (branch-free, so the loop vectorises), then look it up.
  char local[96];
  std::string heap;
  char* lowerData = local;
  if (key.size() > sizeof local) {
    heap.resize(key.size());
    lowerData = heap.data();
  }
  for (std::size_t k = 0; k < key.size(); ++k) {
    const auto c = static_cast<unsigned char>(key[k]);
    // c - 'A' taken unsigned is below 26 only for 'A'..'Z', which get 32 added; every other byte
    // passes through unchanged.
    lowerData[k] = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26u ? 32 : 0));
  }
  const std::string_view lower(lowerData, key.size());
  const std::uint64_t hash = HashKey(lower);
  // The index is found before Mutable and stays valid, because a copy made by Mutable keeps the
  // same layout.
  const std::size_t found = IndexOf(lower, hash);
  TData& d = Mutable();
  if (found != kNone) {
    d.Entries[found].Value = std::move(value);
    return d.Entries[found].Value;
  }
  // With 12 entries in 16 slots, adding a 13th gives 52 > 48, so the table grows to 32 slots; the
  // first insert creates 16.
  if ((d.Entries.size() + 1) * 4 > d.Slots.size() * 3) Rehash(d, d.Slots.empty() ? 16 : d.Slots.size() * 2);
  const std::size_t offset = d.Keys.size();
  d.Keys.append(lower);
  d.Entries.push_back(
      {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(key.size()), hash, std::move(value)});
  const std::size_t mask = d.Slots.size() - 1;
  std::size_t s = hash & mask;
  while (d.Slots[s] != 0)
    s = (s + 1) & mask;
  // The slot stores the new entry count, which is its index plus one.
  d.Slots[s] = static_cast<std::uint32_t>(d.Entries.size());
  return d.Entries.back().Value;
}

bool TTVCBAlgVariableMap::Remove(std::string_view key)
{
  const std::size_t i = IndexOf(key, HashKey(key));
  if (i == kNone) return false;
  TData& d = Mutable();
  // Erasing shifts later entries down, which leaves every slot index stale, so the table is
  // rebuilt at the same size.
  d.Entries.erase(d.Entries.begin() + static_cast<std::ptrdiff_t>(i));
  Rehash(d, d.Slots.size());  // removal is rare; rebuilding keeps probing simple
  return true;
}

const TTVCBAlgFunctionEntry* TTVCBAlgFunctionMap::Find(std::string_view name) const
{
  if (!FTable) return nullptr;
  auto it = LowerBoundIn(*FTable, name);
  return it != FTable->end() && it->first == name ? &it->second : nullptr;
}

void TTVCBAlgFunctionMap::Set(std::string_view name, TTVCBAlgFunctionEntry entry)
{
  // Copy on write: a shared table (the built-ins) is never changed in place.
  auto table = FTable ? std::make_shared<TTable>(*FTable) : std::make_shared<TTable>();
  std::string lower = LowerCaseText(name);
  auto it = LowerBoundIn(*table, lower);
  if (it != table->end() && it->first == lower)
    it->second = std::move(entry);
  else
    table->insert(it, TItem(std::move(lower), std::move(entry)));
  FTable = std::move(table);
}

void TTVCBAlgFunctionMap::Adopt(const std::shared_ptr<const TTable>& table)
{
  if (!table) return;
  // An empty map just shares the given table; otherwise each item goes through Set, so a
  // same-named entry is replaced and the table is copied once per item.
  if (IsEmpty()) {
    FTable = table;
    return;
  }
  for (const TItem& item : *table)
    Set(item.first, item.second);
}

TTVCBAlgFunctionMap::TTable::const_iterator TTVCBAlgFunctionMap::begin() const
{
  return FTable ? FTable->begin() : EmptyTable().begin();
}

TTVCBAlgFunctionMap::TTable::const_iterator TTVCBAlgFunctionMap::end() const
{
  return FTable ? FTable->end() : EmptyTable().end();
}
