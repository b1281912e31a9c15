/*
 * Tests the hash map over integer keys and its variant that owns the objects it holds. Iteration
 * visits buckets in index order and each chain from its newest node, so every expected order here
 * follows from the key modulo the bucket count. Constructor callbacks record each freed value, and
 * TTracked counts live objects.
 */
#include "collab/ZircelClassHashMap.h"
#include "collab/ZircelHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using TIdMap = TZircelHashMap<std::uint32_t, std::string>;

// Walks the map from First to EndIterator, taking the key type from First().Key() without const or
// reference, so one helper serves both the 32-bit and the 64-bit maps.
template <typename Map>
auto KeysInOrder(const Map& map)
{
  std::vector<std::remove_cvref_t<decltype(map.First().Key())>> keys;
  for (auto it = map.First(); !(it == map.EndIterator()); it.Next())
    keys.push_back(it.Key());
  return keys;
}

// Both ends are included: Range(0, 11) gives 12 keys.
std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to)
{
  std::vector<std::uint32_t> keys;
  for (std::uint32_t key = from; key <= to; ++key)
    keys.push_back(key);
  return keys;
}

// Counts its live instances, to see the owning map free them.
struct TTracked {
  // Holds a reference to the counter, so the counter must outlive every instance.
  explicit TTracked(int& live) : Live(live) { ++Live; }
  ~TTracked() { --Live; }
  int& Live;
};

}  // namespace

TEST(CollabZircelHashMap, BucketsStartAt32AndDoubleWhenEntriesExceedTwiceThem)
{
  struct Case {
    std::uint32_t entries;
    std::uint32_t buckets;
  };
  // 64 entries still fit in 32 buckets because the count must exceed twice the buckets; 65 doubles
  // them to 64, and 257 doubles them to 256.
  for (const Case& c :
       {Case{0, 32}, Case{1, 32}, Case{64, 32}, Case{65, 64}, Case{128, 64}, Case{129, 128}, Case{257, 256}}) {
    TIdMap map;
    for (std::uint32_t key = 0; key < c.entries; ++key)
      map.Add(key, "v");
    EXPECT_EQ(map.Count(), c.entries);
    EXPECT_EQ(map.BucketCount(), c.buckets) << c.entries << " entries";
    for (std::uint32_t key = 0; key < c.entries; ++key)
      ASSERT_TRUE(map.Find(key).Node() != nullptr) << "key " << key << " lost by a rehash";
  }
}

TEST(CollabZircelHashMap, IteratesBucketByBucketNewestFirstInAChain)
{
  struct Case {
    const char* name;
    std::vector<std::uint32_t> inserted;
    std::vector<std::uint32_t> visited;
  };
  // Keys 0 to 11 each get their own bucket among 32, so the order of insertion does not change the
  // order of visits.
  const Case cases[] = {
      // The nodes of a new database.
      {"ids 0 to 11", Range(0, 11), Range(0, 11)},
      {"ids 0 to 11 added backwards", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, Range(0, 11)},
      // 5, 37 and 69 share bucket 5; the chain's head is the newest.
      {"one shared chain", {5, 37, 3, 69}, {3, 69, 37, 5}},
      {"empty map", {}, {}},
  };
  for (const Case& c : cases) {
    TIdMap map;
    for (std::uint32_t key : c.inserted)
      map.Add(key, "v");
    EXPECT_EQ(KeysInOrder(map), c.visited) << c.name;
  }

  // A 64-bit key is hashed by its low 32 bits: 2^32 + 1 falls into bucket 1.
  TZircelHashMap<std::int64_t, int> wide;
  // The low 32 bits give 1, so this key is visited between 0 and 2.
  wide.Add((std::int64_t{1} << 32) + 1, 1);
  wide.Add(2, 2);
  wide.Add(0, 0);
  EXPECT_EQ(KeysInOrder(wide), (std::vector<std::int64_t>{0, (std::int64_t{1} << 32) + 1, 2}));
}

TEST(CollabZircelHashMap, RehashReversesNodesThatMeetInOneBucket)
{
  // With 32 buckets 0, 32, 64 and 96 share bucket 0 as 96, 64, 32, 0. Moved from the head into
  // 64 buckets, 96 and 32 meet in bucket 32 and 64 and 0 in bucket 0, each pair reversed.
  TIdMap map;
  for (std::uint32_t key : {0u, 32u, 64u, 96u})
    map.Add(key, "v");
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::uint32_t>{96, 64, 32, 0}));
  // Taken from the head as 96, 64, 32, 0: 96 goes to bucket 32, 64 to bucket 0, then 32 and 0 are
  // pushed in front of them, giving 0, 64 | 32, 96.
  map.Rehash(64);
  EXPECT_EQ(map.BucketCount(), 64u);
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::uint32_t>{0, 64, 32, 96}));
  map.Rehash(64);
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::uint32_t>{0, 64, 32, 96})) << "same count: nothing moves";
}

TEST(CollabZircelHashMap, GetItemInsertsTheDefaultButTryGetValueNeverStores)
{
  TIdMap map;
  std::string value = "untouched";
  // A miss still resets the out value to the default and stores nothing.
  EXPECT_FALSE(map.TryGetValue(3, value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.First(), map.EndIterator()) << "no bucket array before the first insertion";

  // A miss inserts a default value, so the count becomes 1.
  EXPECT_EQ(map.GetItem(3), "");
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_FALSE(map.IsEmpty());
  EXPECT_TRUE(map.TryGetValue(3, value));

  map.SetItem(3, "three");
  map.AddOrSetValue(4, "four");
  EXPECT_EQ(map.GetItem(3), "three");
  EXPECT_TRUE(map.TryGetValue(4, value));
  EXPECT_EQ(value, "four");
  // 36 modulo 32 is 4, so the lookup must compare keys within the chain.
  EXPECT_FALSE(map.TryGetValue(36, value)) << "same bucket as 4, other key";
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.Find(99), map.EndIterator());
}

TEST(CollabZircelHashMap, RemoveKeepsTheRestOfTheChainReachable)
{
  // 1, 33, 65 and 97 share bucket 1; the chain runs 97, 65, 33, 1.
  struct Case {
    std::uint32_t removed;
    std::vector<std::uint32_t> left;
  };
  // Covers removing the middle, the head and the tail of the chain 97, 65, 33, 1.
  for (const Case& c : {Case{65, {97, 33, 1}}, Case{97, {65, 33, 1}}, Case{1, {97, 65, 33}}}) {
    std::vector<std::string> freed;
    // The callback gets a pointer to the value being freed and keeps a copy of it.
    TIdMap map([&](std::string* value) { freed.push_back(*value); });
    for (std::uint32_t key : {1u, 33u, 65u, 97u})
      map.Add(key, std::to_string(key));
    EXPECT_TRUE(map.Remove(c.removed));
    EXPECT_EQ(freed, std::vector<std::string>{std::to_string(c.removed)});
    EXPECT_EQ(KeysInOrder(map), c.left) << "removing " << c.removed;
    for (std::uint32_t key : c.left)
      EXPECT_EQ(map.GetItem(key), std::to_string(key));
    EXPECT_FALSE(map.Remove(c.removed));
    EXPECT_EQ(map.Count(), 3u);
  }
  TIdMap never;
  EXPECT_FALSE(never.Remove(0));
}

TEST(CollabZircelHashMap, ClearFreesEverythingAndKeepsTheBucketCount)
{
  int freed = 0;
  // 70 entries exceed 64, so the map has grown to 64 buckets before Clear.
  TIdMap map([&](std::string*) { ++freed; });
  for (std::uint32_t key = 0; key < 70; ++key)
    map.Add(key, "v");
  ASSERT_EQ(map.BucketCount(), 64u);
  map.Clear();
  EXPECT_EQ(freed, 70);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.First(), map.EndIterator());
  EXPECT_EQ(map.BucketCount(), 64u);

  // With 64 buckets 3 and 35 no longer share a chain.
  map.Add(35, "a");
  map.Add(3, "b");
  // 3 and 35 now fall into buckets 3 and 35, so bucket order puts 3 first even though 35 was added
  // first.
  EXPECT_EQ(KeysInOrder(map), (std::vector<std::uint32_t>{3, 35}));
  EXPECT_EQ(map.BucketCount(), 64u);
  std::string values;
  for (const auto& node : map)
    values += node.Value;
  EXPECT_EQ(values, "ba") << "range-for walks the same order";
}

TEST(CollabZircelClassHashMap, OwnsItsObjects)
{
  int live = 0;
  {
    TZircelClassHashMap<std::int64_t, TTracked> map;
    map.Add(1, new TTracked(live));
    map.Add(2, new TTracked(live));
    map.Add(33, new TTracked(live));
    EXPECT_EQ(live, 3);

    TTracked* found = nullptr;
    EXPECT_FALSE(map.TryGetValue(5, found));
    EXPECT_EQ(found, nullptr);
    // The lookup inserts a null entry under 5, which is why the count becomes 4.
    EXPECT_EQ(map.GetItem(5), nullptr) << "a missing key reads as no object";
    EXPECT_EQ(map.Count(), 4u);

    EXPECT_TRUE(map.Remove(33));
    EXPECT_EQ(live, 2);

    // Storing another object under a key frees the one it replaces; the same one is kept.
    TTracked* kept = map.GetItem(1);
    // Storing the pointer already held frees nothing; replacing it frees the old object while the
    // new one is counted, so the count stays 2.
    map.SetItem(1, kept);
    EXPECT_EQ(live, 2);
    map.SetItem(1, new TTracked(live));
    EXPECT_EQ(live, 2);

    map.Clear();
    EXPECT_EQ(live, 0);
    // Added after Clear, this object is freed only by the map's destructor.
    map.Add(7, new TTracked(live));
  }
  EXPECT_EQ(live, 0) << "destroying the map frees what it holds";
}
