#pragma once

#include "collab/ZircelHashMapFunction.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// One entry of a bucket chain.
template <typename K, typename V>
struct TZircelHashMapNode {
  K Key;
  V Value;
  std::uint32_t BucketIndex = 0;
  TZircelHashMapNode* Next = nullptr;
};

template <typename K, typename V, typename H>
class TZircelHashMap;

// Walks a map bucket by bucket, each chain from its head. The end iterator has no node.
// Removing or adding entries invalidates it.
template <typename K, typename V, typename H>
class TZircelHashMapIterator {
public:
  using TNode = TZircelHashMapNode<K, V>;

  TZircelHashMapIterator() = default;
  TZircelHashMapIterator(const TZircelHashMap<K, V, H>* map, TNode* node) : FMap(map), FNode(node) {}

  TNode* Node() const { return FNode; }
  const K& Key() const { return FNode->Key; }
  V& Value() const { return FNode->Value; }

  // The node's successor in its chain, else the head of the next non-empty bucket, else the end.
  void Next()
  {
    if (FNode == nullptr) return;
    if (FNode->Next != nullptr) {
      FNode = FNode->Next;
      return;
    }
    FNode = FMap->FirstNodeFrom(FNode->BucketIndex + 1);
  }

  TZircelHashMapIterator& operator++()
  {
    Next();
    return *this;
  }
  TNode& operator*() const { return *FNode; }
  TNode* operator->() const { return FNode; }
  bool operator==(const TZircelHashMapIterator& other) const { return FNode == other.FNode; }

private:
  const TZircelHashMap<K, V, H>* FMap = nullptr;
  TNode* FNode = nullptr;
};

// Hash map with chained buckets and identity hashing. Kept instead of a standard container
// because its iteration order is part of the program's behaviour: the database file is written
// in it and first-match look-ups walk it. 32 buckets at the first insertion, doubling whenever
// the entries exceed twice the buckets, new entries at the head of their chain.
template <typename K, typename V, typename H = TZircelHashMapUInt32Function>
class TZircelHashMap {
  static_assert(TZircelHashMapAbstractFunction<H, K>, "H must offer a static Hash(key) giving 32 bits");

public:
  using TNode = TZircelHashMapNode<K, V>;
  using TIterator = TZircelHashMapIterator<K, V, H>;
  // Called with a value whose entry is freed by Clear or Remove (not when a value is replaced).
  using TFreeCallback = std::function<void(V*)>;

  static constexpr std::uint32_t InitialBucketCount = 32;

  explicit TZircelHashMap(TFreeCallback freeCallback = {}) : FFreeCallback(std::move(freeCallback)) {}
  virtual ~TZircelHashMap() { ClearNodes(); }
  TZircelHashMap(const TZircelHashMap&) = delete;
  TZircelHashMap& operator=(const TZircelHashMap&) = delete;

  // What TryGetValue gives for a missing key.
  virtual V NotFoundValue() const { return V{}; }
  // What GetItem stores and gives for a missing key.
  virtual V DefaultValue() const { return V{}; }

  // A copy of the key's value. A missing key gets DefaultValue stored under it: reading grows
  // the map, so look-ups that must not change it use TryGetValue.
  V GetItem(const K& key)
  {
    std::uint32_t bucket = 0;
    if (TNode* node = FindNode(key, bucket)) return node->Value;
    const V value = DefaultValue();
    AddOrSetValue(key, value);
    return value;
  }

  bool TryGetValue(const K& key, V& value) const
  {
    std::uint32_t bucket = 0;
    if (const TNode* node = FindNode(key, bucket)) {
      value = node->Value;
      return true;
    }
    value = NotFoundValue();
    return false;
  }

  bool SetItem(const K& key, const V& value) { return AddOrSetValue(key, value); }
  bool Add(const K& key, const V& value) { return AddOrSetValue(key, value); }

  // Replaces the value of an existing key, else adds a node at the head of the key's chain and
  // doubles the buckets once the entries exceed twice their number. Always true.
  bool AddOrSetValue(const K& key, const V& value)
  {
    std::uint32_t bucket = 0;
    if (TNode* node = FindNode(key, bucket)) {
      ReplaceValue(node->Value, value);
      return true;
    }
    if (FBuckets.empty()) FBuckets.assign(FBucketCount, nullptr);
    bucket = BucketOf(key);
    TNode* node = NewNode(bucket, FBuckets[bucket]);
    node->Key = key;
    node->Value = value;
    FBuckets[bucket] = node;
    if (FCount > 2 * static_cast<std::uint64_t>(FBucketCount)) Rehash(2 * FBucketCount);
    return true;
  }

  // Unlinks and frees the key's node, its value through the free callback. False when missing.
  bool Remove(const K& key)
  {
    if (FBuckets.empty()) return false;
    TNode** link = &FBuckets[BucketOf(key)];
    while (*link != nullptr && !((*link)->Key == key))
      link = &(*link)->Next;
    if (*link == nullptr) return false;
    TNode* node = *link;
    *link = node->Next;
    FreeNode(node, true);
    return true;
  }

  TIterator Find(const K& key) const
  {
    std::uint32_t bucket = 0;
    return TIterator(this, FindNode(key, bucket));
  }

  // The key's node (or null), and the bucket the key falls into.
  TNode* FindNode(const K& key, std::uint32_t& bucket) const
  {
    bucket = BucketOf(key);
    if (FBuckets.empty() || FCount == 0) return nullptr;
    for (TNode* node = FBuckets[bucket]; node != nullptr; node = node->Next)
      if (node->Key == key) return node;
    return nullptr;
  }

  TIterator First() const { return TIterator(this, FirstNodeFrom(0)); }
  TIterator EndIterator() const { return TIterator(this, nullptr); }
  TIterator begin() const { return First(); }
  TIterator end() const { return EndIterator(); }

  // Frees every entry but keeps the bucket count: the next insertion starts at the size reached.
  void Clear() { ClearNodes(); }

  bool IsEmpty() const { return FCount == 0; }
  std::uint32_t Count() const { return FCount; }
  std::uint32_t BucketCount() const { return FBucketCount; }

  // Moves every node, old buckets from 0 up and each chain from its head, to the head of its new
  // chain; so nodes that meet in one new bucket end up in reverse order. A count of 0 is ignored.
  void Rehash(std::uint32_t newBucketCount)
  {
    if (newBucketCount == FBucketCount || newBucketCount == 0) return;
    std::vector<TNode*> buckets(newBucketCount, nullptr);
    for (TNode* head : FBuckets) {
      TNode* node = head;
      while (node != nullptr) {
        TNode* next = node->Next;
        node->BucketIndex = H::Hash(node->Key) % newBucketCount;
        node->Next = buckets[node->BucketIndex];
        buckets[node->BucketIndex] = node;
        node = next;
      }
    }
    FBuckets = std::move(buckets);
    FBucketCount = newBucketCount;
  }

protected:
  // Stores a new value over an existing one; an owning map frees the replaced object here.
  virtual void ReplaceValue(V& slot, const V& value) { slot = value; }

  TNode* NewNode(std::uint32_t bucket, TNode* next)
  {
    TNode* node = new TNode{K{}, V{}, bucket, next};
    ++FCount;
    return node;
  }

  void FreeNode(TNode* node, bool callFree)
  {
    --FCount;
    if (callFree && FFreeCallback) FFreeCallback(&node->Value);
    delete node;
  }

private:
  void ClearNodes()
  {
    for (TNode* head : FBuckets) {
      TNode* node = head;
      while (node != nullptr) {
        TNode* next = node->Next;
        FreeNode(node, true);
        node = next;
      }
    }
    FCount = 0;
    FBuckets.clear();
    FBuckets.shrink_to_fit();
  }

  friend class TZircelHashMapIterator<K, V, H>;

  std::uint32_t BucketOf(const K& key) const { return H::Hash(key) % FBucketCount; }

  TNode* FirstNodeFrom(std::uint32_t bucket) const
  {
    for (std::size_t i = bucket; i < FBuckets.size(); ++i)
      if (FBuckets[i] != nullptr) return FBuckets[i];
    return nullptr;
  }

  TFreeCallback FFreeCallback;
  std::vector<TNode*> FBuckets;
  std::uint32_t FBucketCount = InitialBucketCount;
  std::uint32_t FCount = 0;
};
