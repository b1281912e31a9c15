#pragma once

// A list of object references that may own its items. The flowchart's block lists, the undo
// snapshot lists and the interpreter's block stack are built on it. Items are held as plain
// pointers because ownership is a run-time switch (a stack of blocks borrows what a block list
// owns); an owning list frees an item when it removes or clears it, and only then.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

// The walking protocol of the list: GetCurrent, MoveNext, Reset.
template <class T>
class ITVEnumerator {
public:
  virtual ~ITVEnumerator() = default;
  virtual T* GetCurrent() const = 0;
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
};

// Walks any list that offers Count() and GetItem(index); starts before the first item.
template <class TList, class T>
class TTVListEnumerator : public ITVEnumerator<T> {
public:
  explicit TTVListEnumerator(const TList& list) : FList(&list) {}

  T* GetCurrent() const override { return FList->GetItem(FIndex); }

  bool MoveNext() override
  {
    if (FIndex + 1 >= FList->Count()) return false;
    ++FIndex;
    return true;
  }

  void Reset() override { FIndex = -1; }

private:
  const TList* FList;
  std::int64_t FIndex = -1;
};

template <class T>
class TTVObjectList;

template <class T>
class ITVObjectList {
public:
  // predicate(list item, probe); comparer(a, b) is -1 when a comes before b.
  using TPredicate = std::function<bool(T*, T*)>;
  using TComparer = std::function<int(T*, T*)>;

  virtual ~ITVObjectList() = default;

  virtual std::unique_ptr<ITVEnumerator<T>> GetEnumerator() const = 0;
  virtual T* GetItem(std::int64_t index) const = 0;
  virtual void SetItem(std::int64_t index, T* item) = 0;
  virtual std::int64_t Count() const = 0;
  virtual void Add(T* item) = 0;
  virtual void Remove(T* item) = 0;
  virtual bool IsEmpty() const = 0;
  virtual void Clear() = 0;
  virtual T* Last() const = 0;
  virtual T* First() const = 0;
  virtual T* PopFirst() = 0;
  virtual T* PopLast() = 0;
  virtual std::int64_t IndexOf(T* probe, const TPredicate& predicate = {}) const = 0;
  virtual void Sort(const TComparer& comparer) = 0;
  virtual std::unique_ptr<TTVObjectList<T>> Clone() const = 0;
  virtual void SetOwnsObjects(bool owns) = 0;
};

template <class T>
class TTVObjectList : public ITVObjectList<T> {
public:
  using typename ITVObjectList<T>::TPredicate;
  using typename ITVObjectList<T>::TComparer;
  using TObjectListEnumerator = TTVListEnumerator<TTVObjectList<T>, T>;

  // The largest number of items a list holds; Add beyond it is ignored.
  static constexpr std::int64_t MaxCount = 0x7FFFFFF;

  explicit TTVObjectList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
  ~TTVObjectList() override { TTVObjectList::Clear(); }

  // Copying would silently create a second owner of the same items.
  TTVObjectList(const TTVObjectList&) = delete;
  TTVObjectList& operator=(const TTVObjectList&) = delete;

  std::unique_ptr<ITVEnumerator<T>> GetEnumerator() const override
  {
    return std::make_unique<TObjectListEnumerator>(*this);
  }

  T* GetItem(std::int64_t index) const override
  {
    if (index < 0 || index >= Count()) return nullptr;
    return FItems[static_cast<std::size_t>(index)];
  }

  // Replaces the reference only; the old item is neither freed nor released.
  void SetItem(std::int64_t index, T* item) override
  {
    if (index < 0 || index >= Count()) return;
    FItems[static_cast<std::size_t>(index)] = item;
  }

  std::int64_t Count() const override { return static_cast<std::int64_t>(FItems.size()); }

  void Add(T* item) override
  {
    if (Count() > MaxCount - 1) return;
    FItems.push_back(item);
  }

  // Hands an item to an owning list; the item dies here when the list is already full.
  void Add(std::unique_ptr<T> item)
  {
    if (Count() > MaxCount - 1) return;
    Add(item.release());
  }

  void Remove(T* item) override
  {
    const std::int64_t index = IndexOf(item);
    if (index < 0) return;
    RemoveAt(index);
  }

  std::int64_t IndexOf(T* probe, const TPredicate& predicate = {}) const override
  {
    for (std::size_t i = 0; i < FItems.size(); ++i) {
      const bool hit = predicate ? predicate(FItems[i], probe) : FItems[i] == probe;
      if (hit) return static_cast<std::int64_t>(i);
    }
    return -1;
  }

  void Clear() override
  {
    // Taken out first so that an item's destructor never sees a half-cleared list.
    std::vector<T*> items;
    items.swap(FItems);
    if (!FOwnsObjects) return;
    // An object held twice is still freed once.
    std::unordered_set<T*> freed;
    for (T* item : items)
      if (item && freed.insert(item).second) FreeItem(item);
  }

  bool IsEmpty() const override { return FItems.empty(); }
  T* First() const override { return GetItem(0); }
  T* Last() const override { return GetItem(Count() - 1); }

  // The item leaves the list without being freed, also when the list owns it.
  T* PopFirst() override
  {
    if (FItems.empty()) return nullptr;
    T* item = FItems.front();
    FItems.erase(FItems.begin());
    return item;
  }

  T* PopLast() override
  {
    if (FItems.empty()) return nullptr;
    T* item = FItems.back();
    FItems.pop_back();
    return item;
  }

  // Top-down merge sort. It is deliberately not stable: on a tie the right half's item goes
  // first, and callers see that order, so no library sort may stand in for it.
  void Sort(const TComparer& comparer) override
  {
    if (!comparer || FItems.size() < 2) return;
    MergeSort(0, Count() - 1, comparer);
  }

  // A clone never owns the items: two owners of one object would free it twice.
  std::unique_ptr<TTVObjectList<T>> Clone() const override
  {
    auto clone = std::make_unique<TTVObjectList<T>>(false);
    auto walker = GetEnumerator();
    while (walker->MoveNext())
      clone->Add(walker->GetCurrent());
    return clone;
  }

  void SetOwnsObjects(bool owns) override { FOwnsObjects = owns; }
  bool OwnsObjects() const { return FOwnsObjects; }

  // Range-for over the item references.
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

protected:
  // Takes the item at a valid index out of the list, freeing it when the list owns it and
  // holds it nowhere else (a second reference must not be left dangling).
  void RemoveAt(std::int64_t index)
  {
    T* item = FItems[static_cast<std::size_t>(index)];
    FItems.erase(FItems.begin() + index);
    if (FOwnsObjects && IndexOf(item) < 0) FreeItem(item);
  }

  static void FreeItem(T* item) { std::default_delete<T>()(item); }

  std::vector<T*> FItems;
  bool FOwnsObjects;

private:
  void MergeSort(std::int64_t lo, std::int64_t hi, const TComparer& comparer)
  {
    if (lo >= hi) return;
    const std::int64_t mid = (lo + hi) / 2;
    MergeSort(lo, mid, comparer);
    MergeSort(mid + 1, hi, comparer);

    std::vector<T*> merged;
    merged.reserve(static_cast<std::size_t>(hi - lo + 1));
    std::int64_t left = lo;
    std::int64_t right = mid + 1;
    while (left <= mid && right <= hi) {
      if (comparer(FItems[left], FItems[right]) == -1)
        merged.push_back(FItems[left++]);
      else
        merged.push_back(FItems[right++]);
    }
    while (left <= mid)
      merged.push_back(FItems[left++]);
    while (right <= hi)
      merged.push_back(FItems[right++]);
    std::copy(merged.begin(), merged.end(), FItems.begin() + lo);
  }
};
