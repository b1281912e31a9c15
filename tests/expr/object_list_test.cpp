#include "expr/ObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An item that records its own destruction, so double frees and leaks show as counts
// (and as sanitizer reports).
struct Item {
  Item(std::string key, int* freed) : Key(std::move(key)), Freed(freed) {}
  ~Item()
  {
    if (Freed) ++*Freed;
  }
  std::string Key;
  int* Freed;
};

using List = TTVObjectList<Item>;

std::string Keys(const List& list)
{
  std::string out;
  for (Item* item : list)
    out += (out.empty() ? "" : " ") + (item ? item->Key : "-");
  return out;
}

// Compares by the key's first character only, so "2a" and "2b" tie.
int ByFirstChar(Item* a, Item* b)
{
  if (a->Key[0] < b->Key[0]) return -1;
  if (a->Key[0] > b->Key[0]) return 1;
  return 0;
}

class ObjectListTest : public ::testing::Test {
protected:
  Item* Make(const std::string& key)
  {
    Pool.push_back(std::make_unique<Item>(key, &Freed));
    return Pool.back().get();
  }
  // For owning lists, which take the item over.
  Item* MakeOwned(const std::string& key) { return std::make_unique<Item>(key, &Freed).release(); }

  int Freed = 0;
  std::vector<std::unique_ptr<Item>> Pool;  // items of non-owning lists
};

TEST_F(ObjectListTest, AccessOutsideTheRangeGivesNone)
{
  List list(false);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.PopFirst(), nullptr);
  EXPECT_EQ(list.PopLast(), nullptr);

  Item* a = Make("a");
  Item* b = Make("b");
  list.Add(a);
  list.Add(b);
  for (std::int64_t index : {-1, 2, -100})
    EXPECT_EQ(list.GetItem(index), nullptr) << index;
  EXPECT_EQ(list.First(), a);
  EXPECT_EQ(list.Last(), b);

  list.SetItem(2, a);  // outside: ignored
  list.SetItem(-1, a);
  EXPECT_EQ(Keys(list), "a b");
  list.SetItem(1, nullptr);  // the one way to hold an empty slot
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(1), nullptr);
}

TEST_F(ObjectListTest, OwningListFreesWhatItRemovesOrClearsAndNothingElse)
{
  int outsiderFreed = 0;
  Item outsider("x", &outsiderFreed);
  {
    List list(true);
    Item* a = MakeOwned("a");
    Item* b = MakeOwned("b");
    Item* c = MakeOwned("c");
    list.Add(a);
    list.Add(b);
    list.Add(c);

    list.Remove(&outsider);  // not in the list: nothing happens
    EXPECT_EQ(Keys(list), "a b c");
    EXPECT_EQ(outsiderFreed, 0);

    list.Remove(b);
    EXPECT_EQ(Freed, 1);
    EXPECT_EQ(Keys(list), "a c");

    std::unique_ptr<Item> popped(list.PopFirst());  // taken out, not freed
    EXPECT_EQ(popped.get(), a);
    EXPECT_EQ(Freed, 1);
    popped.reset();
    EXPECT_EQ(Freed, 2);

    std::unique_ptr<Item> forgotten(c);
    list.SetItem(0, MakeOwned("d"));  // "c" is only forgotten, not freed
    EXPECT_EQ(Freed, 2);
    forgotten.reset();
    EXPECT_EQ(Freed, 3);

    list.Add(std::make_unique<Item>("e", &Freed));
    list.Clear();
    EXPECT_EQ(Freed, 5);
    EXPECT_TRUE(list.IsEmpty());
    list.Add(MakeOwned("f"));
  }  // destruction clears
  EXPECT_EQ(Freed, 6);
  EXPECT_EQ(outsiderFreed, 0);
}

TEST_F(ObjectListTest, OwningListFreesAnObjectHeldTwiceOnlyOnce)
{
  {
    List list(true);
    Item* a = MakeOwned("a");
    list.Add(a);
    list.Add(MakeOwned("b"));
    list.Add(a);
    list.Remove(a);  // the other reference still holds it
    EXPECT_EQ(Freed, 0);
    EXPECT_EQ(Keys(list), "b a");
    list.Add(a);
    list.Clear();
    EXPECT_EQ(Freed, 2);
  }
  EXPECT_EQ(Freed, 2);
}

TEST_F(ObjectListTest, NonOwningListNeverFrees)
{
  {
    List list(false);
    Item* a = Make("a");
    list.Add(a);
    list.Add(a);
    list.Remove(a);
    list.Clear();
    list.Add(a);
  }
  EXPECT_EQ(Freed, 0);
}

TEST_F(ObjectListTest, OwnershipCanBeSwitched)
{
  List list(true);
  Item* a = Make("a");
  list.SetOwnsObjects(false);
  list.Add(a);
  list.Clear();
  EXPECT_EQ(Freed, 0);
  list.SetOwnsObjects(true);
  EXPECT_TRUE(list.OwnsObjects());
  list.Add(MakeOwned("b"));
  list.Clear();
  EXPECT_EQ(Freed, 1);
}

TEST_F(ObjectListTest, RemoveAndIndexOfFindTheFirstMatch)
{
  List list(false);
  Item* a = Make("a");
  Item* b = Make("b");
  Item* a2 = Make("a");
  list.Add(a);
  list.Add(b);
  list.Add(a);
  list.Add(a2);

  EXPECT_EQ(list.IndexOf(a), 0);
  EXPECT_EQ(list.IndexOf(a2), 3);
  EXPECT_EQ(list.IndexOf(Make("z")), -1);
  const auto sameKey = [](Item* item, Item* probe) { return item->Key == probe->Key; };
  EXPECT_EQ(list.IndexOf(a2, sameKey), 0);
  EXPECT_EQ(list.IndexOf(b, sameKey), 1);

  list.Remove(a);  // the first of the two references only
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0), b);
  EXPECT_EQ(list.GetItem(1), a);
}

TEST_F(ObjectListTest, PopLastOfABATakesTheLastA)
{
  List list(false);
  Item* a = Make("a");
  Item* b = Make("b");
  list.Add(a);
  list.Add(b);
  list.Add(a);
  EXPECT_EQ(list.PopLast(), a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0), a);
  EXPECT_EQ(list.GetItem(1), b);
}

TEST_F(ObjectListTest, SortPutsTheRightHalfFirstOnATie)
{
  struct Case {
    std::vector<std::string> keys;
    std::string sorted;
  };
  const Case cases[] = {
      {{"2a", "1", "2b"}, "1 2b 2a"},  // halves [2a 1] [2b]: the tie takes 2b from the right
      {{}, ""},
      {{"x"}, "x"},
      {{"3", "1", "2"}, "1 2 3"},
      {{"1a", "1b"}, "1b 1a"},
      {{"5", "4", "3", "2", "1", "0", "9", "8", "7", "6"}, "0 1 2 3 4 5 6 7 8 9"},
      {{"1a", "1b", "1c", "1d"}, "1d 1c 1b 1a"},
  };
  for (const Case& c : cases) {
    List list(false);
    for (const std::string& key : c.keys)
      list.Add(Make(key));
    list.Sort(ByFirstChar);
    EXPECT_EQ(Keys(list), c.sorted);
  }
}

TEST_F(ObjectListTest, SortTakesTheLeftItemOnlyOnExactlyMinusOne)
{
  List list(false);
  for (const char* key : {"1", "2", "3"})
    list.Add(Make(key));
  // A comparer answering -2 for "before" is read as "not before": every merge takes right first.
  list.Sort([](Item* a, Item* b) { return a->Key < b->Key ? -2 : 1; });
  EXPECT_EQ(Keys(list), "3 2 1");

  list.Sort({});  // no comparer: nothing happens
  EXPECT_EQ(Keys(list), "3 2 1");
}

TEST_F(ObjectListTest, EnumeratorWalksInOrderAndRestartsAfterReset)
{
  List list(false);
  for (const char* key : {"a", "b", "c"})
    list.Add(Make(key));
  auto walker = list.GetEnumerator();
  EXPECT_EQ(walker->GetCurrent(), nullptr);  // before the first item
  std::string seen;
  while (walker->MoveNext())
    seen += walker->GetCurrent()->Key;
  EXPECT_EQ(seen, "abc");
  EXPECT_FALSE(walker->MoveNext());
  walker->Reset();
  ASSERT_TRUE(walker->MoveNext());
  EXPECT_EQ(walker->GetCurrent()->Key, "a");

  List empty(false);
  EXPECT_FALSE(empty.GetEnumerator()->MoveNext());
}

TEST_F(ObjectListTest, CloneOfAnOwningListIsNotASecondOwner)
{
  List list(true);
  list.Add(MakeOwned("a"));
  list.Add(MakeOwned("b"));
  {
    auto clone = list.Clone();
    EXPECT_FALSE(clone->OwnsObjects());
    ASSERT_EQ(clone->Count(), 2);
    EXPECT_EQ(clone->GetItem(0), list.GetItem(0));
    EXPECT_EQ(clone->GetItem(1), list.GetItem(1));
    clone->Clear();
  }
  EXPECT_EQ(Freed, 0);
  EXPECT_EQ(Keys(list), "a b");
  list.Clear();
  EXPECT_EQ(Freed, 2);  // freed once, by the one owner

  List borrowed(false);
  EXPECT_FALSE(borrowed.Clone()->OwnsObjects());
}

// A list at its limit: reachable only by filling the storage directly.
class FullList : public List {
public:
  FullList() : List(false) { FItems.resize(static_cast<std::size_t>(MaxCount)); }
};

TEST_F(ObjectListTest, AddToAFullListLeavesItUnchanged)
{
  FullList list;
  ASSERT_EQ(list.Count(), 0x7FFFFFF);
  list.Add(Make("a"));
  EXPECT_EQ(list.Count(), 0x7FFFFFF);
  EXPECT_EQ(list.Last(), nullptr);

  list.Add(std::make_unique<Item>("b", &Freed));  // refused and freed, never leaked
  EXPECT_EQ(list.Count(), 0x7FFFFFF);
  EXPECT_EQ(Freed, 1);

  list.PopLast();
  list.Add(Make("c"));
  EXPECT_EQ(list.Last()->Key, "c");
}

}  // namespace
