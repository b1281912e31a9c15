#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <map>
#include <optional>

// Items queued under a key (a peer's address) and taken one key at a time in turn: first come
// first served within a key, and a key that gets an item joins the end of the round.
template <typename T>
class TNDRoundRobin {
public:
  void Push(const QString& key, const T& item)
  {
    std::deque<T>& items = FByKey[key];
    if (items.empty()) FTurns.push_back(key);
    items.push_back(item);
    ++FSize;
  }

  std::optional<T> Pop()
  {
    if (FTurns.empty()) return std::nullopt;
    const QString key = FTurns.front();
    FTurns.pop_front();
    std::deque<T>& items = FByKey[key];
    T item = items.front();
    items.pop_front();
    --FSize;
    if (items.empty())
      FByKey.erase(key);
    else
      FTurns.push_back(key);
    return item;
  }

  // Removes every item PREDICATE holds for and returns how many.
  template <typename P>
  std::size_t RemoveIf(P predicate)
  {
    std::size_t removed = 0;
    for (auto it = FByKey.begin(); it != FByKey.end();) {
      const std::size_t before = it->second.size();
      std::erase_if(it->second, predicate);
      removed += before - it->second.size();
      if (it->second.empty()) {
        std::erase(FTurns, it->first);
        it = FByKey.erase(it);
      } else {
        ++it;
      }
    }
    FSize -= removed;
    return removed;
  }

  std::size_t Size() const { return FSize; }
  bool Empty() const { return FSize == 0; }

private:
  std::map<QString, std::deque<T>> FByKey;
  std::deque<QString> FTurns;
  std::size_t FSize = 0;
};
