#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An owned, ordered collection of ribbon items (tabs, groups, buttons). Items know their
// collection and the collection knows its owner, so a button reaches its ribbon through
// group -> tab -> ribbon; a missing link anywhere means "not on a ribbon".
template <class TItem, class TOwner>
class TTVCBOwnedCollection {
public:
  explicit TTVCBOwnedCollection(TOwner* Owner) : FOwner(Owner) {}
  TTVCBOwnedCollection(const TTVCBOwnedCollection&) = delete;
  TTVCBOwnedCollection& operator=(const TTVCBOwnedCollection&) = delete;

  TOwner* Owner() const { return FOwner; }
  std::int64_t Count() const { return static_cast<std::int64_t>(FItems.size()); }

  // The item at Index; an index out of range is an error of the caller.
  TItem* GetItem(std::int64_t Index) const
  {
    if (Index < 0 || Index >= Count()) {
      throw std::out_of_range("List index (" + std::to_string(Index) + ") out of bounds");
    }
    return FItems[static_cast<std::size_t>(Index)].get();
  }
  TItem* operator[](std::int64_t Index) const { return GetItem(Index); }
  TItem* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

  // Iterates the items as plain pointers; the collection keeps ownership.
  class TIterator {
  public:
    using Base = typename std::vector<std::unique_ptr<TItem>>::const_iterator;
    using value_type = TItem*;
    using difference_type = std::ptrdiff_t;
    TIterator() = default;
    explicit TIterator(Base It) : FIt(It) {}
    TItem* operator*() const { return FIt->get(); }
    TIterator& operator++()
    {
      ++FIt;
      return *this;
    }
    TIterator operator++(int)
    {
      TIterator old = *this;
      ++FIt;
      return old;
    }
    friend bool operator==(const TIterator&, const TIterator&) = default;

  private:
    Base FIt;
  };

  TIterator begin() const { return TIterator(FItems.begin()); }
  TIterator end() const { return TIterator(FItems.end()); }

protected:
  TItem* Append(std::unique_ptr<TItem> Item)
  {
    FItems.push_back(std::move(Item));
    return FItems.back().get();
  }

  TOwner* FOwner;
  std::vector<std::unique_ptr<TItem>> FItems;
};
