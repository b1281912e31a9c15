#include "expr/SymbolMaps.h"

#include <algorithm>

#include "expr/TextHelpers.h"

namespace {

const TTVCBAlgFunctionMap::TTable& EmptyTable() {
  static const TTVCBAlgFunctionMap::TTable empty;
  return empty;
}

template <typename Vec>
auto LowerBoundIn(Vec& items, std::string_view key) {
  return std::lower_bound(items.begin(), items.end(), key,
                          [](const auto& item, std::string_view k) { return item.first < k; });
}

}  // namespace

std::vector<TTVCBAlgVariableMap::TItem>::iterator TTVCBAlgVariableMap::LowerBound(
    std::string_view key) {
  return LowerBoundIn(FItems, key);
}

TVariant* TTVCBAlgVariableMap::Find(std::string_view key) {
  auto it = LowerBound(key);
  return it != FItems.end() && it->first == key ? &it->second : nullptr;
}

const TVariant* TTVCBAlgVariableMap::Find(std::string_view key) const {
  auto it = LowerBoundIn(FItems, key);
  return it != FItems.end() && it->first == key ? &it->second : nullptr;
}

TVariant& TTVCBAlgVariableMap::Set(std::string_view key, TVariant value) {
  std::string lower = LowerCaseText(key);
  auto it = LowerBound(lower);
  if (it != FItems.end() && it->first == lower) {
    it->second = std::move(value);
    return it->second;
  }
  return FItems.insert(it, TItem(std::move(lower), std::move(value)))->second;
}

bool TTVCBAlgVariableMap::Remove(std::string_view key) {
  auto it = LowerBound(key);
  if (it == FItems.end() || it->first != key) return false;
  FItems.erase(it);
  return true;
}

const TTVCBAlgFunctionEntry* TTVCBAlgFunctionMap::Find(std::string_view name) const {
  if (!FTable) return nullptr;
  auto it = LowerBoundIn(*FTable, name);
  return it != FTable->end() && it->first == name ? &it->second : nullptr;
}

void TTVCBAlgFunctionMap::Set(std::string_view name, TTVCBAlgFunctionEntry entry) {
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

void TTVCBAlgFunctionMap::Adopt(const std::shared_ptr<const TTable>& table) {
  if (!table) return;
  if (IsEmpty()) {
    FTable = table;
    return;
  }
  for (const TItem& item : *table) Set(item.first, item.second);
}

TTVCBAlgFunctionMap::TTable::const_iterator TTVCBAlgFunctionMap::begin() const {
  return FTable ? FTable->begin() : EmptyTable().begin();
}

TTVCBAlgFunctionMap::TTable::const_iterator TTVCBAlgFunctionMap::end() const {
  return FTable ? FTable->end() : EmptyTable().end();
}
