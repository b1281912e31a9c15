/*
 * Checks TZircelList through its public calls: out-of-range reads, Remove with an optional free
 * callback, a search that a derived list overrides, Clear and destruction, binary search, the
 * static Sort and the cap on Add. Each test builds its own list, so no state is shared. A list
 * made with a callback hands it a pointer to each item it frees, and the tests record the freed
 * values to see which items were freed and in what order.
 */
#include "collab/ZircelList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Copies the items into a vector so that EXPECT_EQ can compare and print the whole contents at
// once.
std::vector<std::uint32_t> ItemsOf(const TZircelList<std::uint32_t>& list) { return list.Items(); }

}  // namespace

TEST(CollabZircelList, GetItemGivesZeroOutsideTheList)
{
  TZircelList<std::int32_t> list;
  // An empty list answers a read at index 0 with zero instead of failing.
  EXPECT_EQ(list.GetItem(0), 0);
  list.AddArray({7, 8, 9});
  struct Case {
    std::int64_t index;
    std::int32_t expected;
  };
  // Both ends of the int64 range are tried alongside -1 and 3. Only indices 0 and 2 lie inside the
  // list and give 7 and 9; every other index gives 0.
  for (const Case& c : {Case{-1, 0}, Case{0, 7}, Case{2, 9}, Case{3, 0}, Case{INT64_MIN, 0}, Case{INT64_MAX, 0}})
    EXPECT_EQ(list.GetItem(c.index), c.expected) << "index " << c.index;
  // Reads outside the list must not grow it.
  EXPECT_EQ(list.Count(), 3);
}

TEST(CollabZircelList, RemoveTakesTheFirstEqualItemAndFreesOnlyItWhenAsked)
{
  std::vector<std::uint32_t> freed;
  TZircelList<std::uint32_t> list([&](std::uint32_t* item) { freed.push_back(*item); });
  list.AddArray({5, 6, 5, 7});

  // A missing item gives -1 and leaves both the list and the callback untouched, even with
  // callFree set.
  EXPECT_EQ(list.Remove(9, true), -1);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::uint32_t>{5, 6, 5, 7}));
  EXPECT_TRUE(freed.empty());

  // 5 sits at index 0 and at index 2; only the first goes, so the result is 0 and the second 5
  // stays.
  EXPECT_EQ(list.Remove(5, true), 0);
  EXPECT_EQ(ItemsOf(list), (std::vector<std::uint32_t>{6, 5, 7}));
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{5}));

  // After the first removal the list is 6, 5, 7, so 7 is found at index 2.
  EXPECT_EQ(list.Remove(7, false), 2);
  EXPECT_EQ(freed.size(), 1u) << "Remove without callFree must not call the callback";
  EXPECT_EQ(list.Count(), 2);
}

TEST(CollabZircelList, RemoveFindsTheItemThroughADerivedListsSearch)
{
  // A list whose search runs from the end: Remove must take the item that search names.
  class TFromTheEnd : public TZircelList<int> {
  public:
    // Overrides the list's search. Remove must call this version; a search from the front would
    // remove index 0 and leave 2, 1, 3.
    std::int64_t IndexOf(const int& item) const override
    {
      for (std::int64_t i = Count() - 1; i >= 0; --i)
        if (GetItem(i) == item) return i;
      return -1;
    }
  };
  TFromTheEnd list;
  list.AddArray({1, 2, 1, 3});
  EXPECT_EQ(list.Remove(1, false), 2);
  EXPECT_EQ(list.Items(), (std::vector<int>{1, 2, 3}));
}

TEST(CollabZircelList, ClearFreesEveryItemInOrderEvenWhenTheCallbackThrows)
{
  std::vector<int> freed;
  {
    // Throwing on item 2 checks that Clear still goes on to free item 3 and still empties the
    // list.
    TZircelList<int> list([&](int* item) {
      freed.push_back(*item);
      if (*item == 2) throw std::runtime_error("callback failure");
    });
    list.AddArray({1, 2, 3});
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
    // 4 is dropped by the Assign below without the callback, so it never shows up in freed.
    list.Add(4);
    // Assign replaces without freeing; the destructor frees what is left.
    list.Assign({5, 6});
    EXPECT_EQ(list.Count(), 2);
  }
  // Destroying the list frees 5 and 6, in order, after the 1, 2, 3 from Clear.
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 3, 5, 6}));
}

TEST(CollabZircelList, BinarySearchFindsEveryItemAndMissesTheGaps)
{
  const auto threeWay = [](std::uint32_t item, std::uint32_t key) { return item < key ? -1 : (item > key ? 1 : 0); };
  TZircelList<std::uint32_t> list;
  EXPECT_EQ(list.BinarySearchMethod(1, threeWay), -1) << "empty list";
  list.AddArray({2, 4, 6, 8, 10});
  for (std::uint32_t key = 0; key <= 11; ++key) {
    // Items 2, 4, 6, 8, 10 sit at indices 0 to 4, so an even key k from 2 to 10 is at k / 2 - 1
    // (key 6 gives 2). Odd keys, 0 and 11 give -1.
    const std::int64_t expected = key % 2 == 0 && key >= 2 && key <= 10 ? std::int64_t{key} / 2 - 1 : -1;
    EXPECT_EQ(list.BinarySearch(key, threeWay), expected) << "key " << key;
    EXPECT_EQ(list.BinarySearchMethod(key, threeWay), expected) << "key " << key;
  }
}

TEST(CollabZircelList, SortOrdersShortAndMergedArrays)
{
  // 16 items fit one insertion run; 17 need the merge of a run of 16 and a run of 1.
  struct Case {
    const char* name;
    std::vector<std::uint32_t> items;
  };
  std::vector<Case> cases;
  // Sizes 40 and 300 need several runs and more than one round of merging.
  for (std::uint32_t n : {16u, 17u, 40u, 300u}) {
    std::vector<std::uint32_t> ordered(n), reversed(n), equal(n, 3), mixed(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      ordered[i] = i;
      reversed[i] = n - i;
      // Taking the product modulo 13 gives values from 0 to 12, with many repeats, in neither
      // ascending nor descending order.
      mixed[i] = (i * 7919u) % 13u;
    }
    cases.push_back({"ordered", ordered});
    cases.push_back({"reversed", reversed});
    cases.push_back({"equal", equal});
    cases.push_back({"mixed", mixed});
  }
  for (const Case& c : cases) {
    std::vector<std::uint32_t> items = c.items;
    // The second argument is the last index to sort, not a count, so a full sort passes the size
    // minus one.
    TZircelList<std::uint32_t>::Sort(items, static_cast<std::int64_t>(items.size()) - 1,
                                     [](std::uint32_t a, std::uint32_t b) { return a < b; });
    std::vector<std::uint32_t> expected = c.items;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(items, expected) << c.name << " of " << c.items.size();
  }
}

TEST(CollabZircelList, SortLeavesItemsPastTheLastIndexAlone)
{
  std::vector<int> items{5, 4, 3, 2, 1};
  // Last index 2 sorts only 5, 4, 3 into 3, 4, 5 and leaves 2 and 1 where they are.
  TZircelList<int>::Sort(items, 2, [](int a, int b) { return a < b; });
  EXPECT_EQ(items, (std::vector<int>{3, 4, 5, 2, 1}));
  // A last index past the end (99 for five items) is expected to sort all five.
  TZircelList<int>::Sort(items, 99, [](int a, int b) { return a < b; });
  EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5}));

  TZircelList<int> list;
  list.AddArray({3, 1, 2});
  list.Sort([](int a, int b) { return a > b; });
  EXPECT_EQ(list.Items(), (std::vector<int>{3, 2, 1}));
  // The list's own items are passed as the source; the expected result is the three items appended
  // exactly once.
  list.AddArray(list.Items());
  EXPECT_EQ(list.Items(), (std::vector<int>{3, 2, 1, 3, 2, 1})) << "a list appending its own items";
}

// The cap cannot be reached without holding that many items: even at one byte each this takes
// about 400 MB and several seconds, too much for every run on a shared machine. Run it with
// --gtest_also_run_disabled_tests after touching Add.
TEST(CollabZircelList, DISABLED_AddStopsSilentlyAtTheCap)
{
  TZircelList<std::uint8_t> list;
  list.Assign(std::vector<std::uint8_t>(TZircelList<std::uint8_t>::MaxCount - 1, 0));
  list.Add(1);
  // Reaching 0x7FFFFFF from MaxCount - 1 items plus one Add shows that the cap equals that count.
  // The ASSERT ends the test if the Add was refused early.
  ASSERT_EQ(list.Count(), 0x7FFFFFF);
  EXPECT_EQ(list.GetItem(0x7FFFFFE), 1);
  // At the cap, Add does nothing: it throws nothing, the count is unchanged and the new item is
  // not readable.
  list.Add(2);
  EXPECT_EQ(list.Count(), 0x7FFFFFF);
  EXPECT_EQ(list.GetItem(0x7FFFFFE), 1);
  EXPECT_EQ(list.GetItem(0x7FFFFFF), 0);
  list.AddArray({3});
  EXPECT_EQ(list.Count(), 0x8000000) << "AddArray has no limit";
}
