#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The classroom modules' own list: the database's id lists and the session's blocked actions.
// Out-of-range reads give the zero value instead of failing, and Add stops at a fixed cap, so
// that a damaged database or a hostile message can never make the program fault on a list.
template <typename T>
class TZircelList {
public:
  // Called with each item that leaves the list through Clear or Remove with callFree.
  using TFreeCallback = std::function<void(T*)>;

  // Add ignores items beyond this count; AddArray and Assign have no such limit.
  static constexpr std::int64_t MaxCount = 0x7FFFFFF;

  explicit TZircelList(TFreeCallback freeCallback = {}) : FFreeCallback(std::move(freeCallback)) {}
  virtual ~TZircelList() { ClearItems(); }
  TZircelList(const TZircelList&) = delete;
  TZircelList& operator=(const TZircelList&) = delete;

  virtual void Add(const T& item)
  {
    if (Count() >= MaxCount) return;
    FItems.push_back(item);
  }

  // Removes the first equal item, found through the virtual IndexOf so a derived list's
  // search is used. Returns its position, or -1 when the item is not in the list.
  virtual std::int64_t Remove(const T& item, bool callFree)
  {
    const std::int64_t position = IndexOf(item);
    if (position < 0) return position;
    if (callFree) CallFree(FItems[static_cast<std::size_t>(position)]);
    FItems.erase(FItems.begin() + position);
    return position;
  }

  // Linear search from the start: position of the first equal item, or -1.
  virtual std::int64_t IndexOf(const T& item) const
  {
    const auto found = std::find(FItems.begin(), FItems.end(), item);
    return found == FItems.end() ? -1 : static_cast<std::int64_t>(found - FItems.begin());
  }

  // Binary search over a list kept in the comparator's order. comparator(item, key) answers -1
  // when the item comes before the key, 0 when it matches and 1 when it comes after it.
  template <typename Comparator>
  std::int64_t BinarySearch(const T& key, Comparator&& comparator) const
  {
    std::int64_t low = 0;
    std::int64_t high = Count() - 1;
    while (high >= low) {
      const std::int64_t middle = low + (high - low) / 2;
      const int answer = comparator(FItems[static_cast<std::size_t>(middle)], key);
      if (answer == 0) return middle;
      if (answer < 0)
        low = middle + 1;
      else
        high = middle - 1;
    }
    return -1;
  }

  // The same search with a comparator bound to an object (a lambda capturing it).
  template <typename Comparator>
  std::int64_t BinarySearchMethod(const T& key, Comparator&& comparator) const
  {
    return BinarySearch(key, std::forward<Comparator>(comparator));
  }

  virtual void Clear() { ClearItems(); }

  virtual void AddArray(const std::vector<T>& items)
  {
    // A list may append its own items; inserting a vector into itself is undefined, so copy first.
    if (&items == &FItems) {
      const std::vector<T> copy = items;
      FItems.insert(FItems.end(), copy.begin(), copy.end());
      return;
    }
    FItems.insert(FItems.end(), items.begin(), items.end());
  }

  // Replaces the items; the replaced ones are not given to the free callback.
  void Assign(std::vector<T> items) { FItems = std::move(items); }

  // The item at index, or the zero value outside 0 .. Count - 1.
  T GetItem(std::int64_t index) const
  {
    if (index < 0 || index >= Count()) return T{};
    return FItems[static_cast<std::size_t>(index)];
  }

  std::int64_t Count() const { return static_cast<std::int64_t>(FItems.size()); }
  const std::vector<T>& Items() const { return FItems; }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

  // Orders items [0 .. lastIndex] in place; comesBefore(a, b) is a strict order. Equal items of
  // such an order are interchangeable (ids), so a stable sort gives the same array as any other.
  // A lastIndex past the array's end is taken as its last item.
  template <typename Less>
  static void Sort(std::vector<T>& items, std::int64_t lastIndex, Less&& comesBefore)
  {
    if (lastIndex < 1 || items.empty()) return;
    const std::int64_t last = std::min<std::int64_t>(lastIndex, static_cast<std::int64_t>(items.size()) - 1);
    std::stable_sort(items.begin(), items.begin() + last + 1, std::forward<Less>(comesBefore));
  }

  // Orders the whole list.
  template <typename Less>
  void Sort(Less&& comesBefore)
  {
    Sort(FItems, Count() - 1, std::forward<Less>(comesBefore));
  }

protected:
  // Inserts at position (0 .. Count), under the same cap as Add; lets a derived sorted set insert
  // in place instead of appending and sorting again. False when the cap or the position refuses it.
  bool InsertAt(std::int64_t position, const T& item)
  {
    if (Count() >= MaxCount || position < 0 || position > Count()) return false;
    FItems.insert(FItems.begin() + position, item);
    return true;
  }

private:
  // A callback that throws must not stop Clear or Remove half-way.
  void CallFree(T& item)
  {
    if (!FFreeCallback) return;
    try {
      FFreeCallback(&item);
    } catch (...) {
    }
  }

  void ClearItems()
  {
    for (T& item : FItems)
      CallFree(item);
    FItems.clear();
  }

  std::vector<T> FItems;
  TFreeCallback FFreeCallback;
};
