/*
 * Tests for the name-keyed maps of variables and functions. A variable map is filled past several
 * growths of its index, then searched, replaced, removed from and cleared; after that, copies of
 * both kinds of map are written to check that the source keeps its entries. Set stores keys in
 * lower case, while Find takes the key exactly as given, so every successful lookup here spells it
 * in lower case. Copies share storage until one side writes, and Adopt merges a shared table into
 * a map without changing the table.
 */
#include "expr/SymbolMaps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VariableMap, InsertFindReplaceRemoveAcrossRehashes)
{
  TTVCBAlgVariableMap m;
  // An empty map returns nullptr for any key, and the same null marks every miss below.
  EXPECT_EQ(m.Find("x"), nullptr);
  // Enough keys to grow the index several times; scoped-looking keys of mixed case.
  for (int k = 0; k < 1000; ++k)
    m.Set("Name" + std::to_string(k) + "_00000000000000FF", TVariant::Int64(k));
  ASSERT_EQ(m.Size(), 1000u);
  for (int k = 0; k < 1000; ++k) {
    const TVariant* v = m.Find("name" + std::to_string(k) + "_00000000000000ff");
    ASSERT_NE(v, nullptr) << k;
    EXPECT_EQ(*v, TVariant::Int64(k));
  }
  EXPECT_EQ(m.Find("Name1_00000000000000FF"), nullptr);  // lookups take lower-case keys
  EXPECT_EQ(m.KeyAt(0), "name0_00000000000000ff");       // insertion order, stored lower case

  m.Set("NAME5_00000000000000ff", TVariant("five"));  // replace keeps one entry
  EXPECT_EQ(m.Size(), 1000u);
  EXPECT_EQ(*m.Find("name5_00000000000000ff"), TVariant("five"));

  EXPECT_TRUE(m.Remove("name5_00000000000000ff"));
  EXPECT_FALSE(m.Remove("name5_00000000000000ff"));
  EXPECT_EQ(m.Size(), 999u);
  EXPECT_EQ(m.Find("name5_00000000000000ff"), nullptr);
  EXPECT_EQ(*m.Find("name6_00000000000000ff"), TVariant::Int64(6));
  EXPECT_EQ(*m.Find("name999_00000000000000ff"), TVariant::Int64(999));

  std::size_t seen = 0;
  // The count has to equal Size after the single removal, so ForEach does not visit the removed
  // key.
  m.ForEach([&](std::string_view key, const TVariant&) { seen += key.empty() ? 0 : 1; });
  EXPECT_EQ(seen, 999u);

  m.Clear();
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_EQ(m.Find("name6_00000000000000ff"), nullptr);
  m.Set("", TVariant(1));  // the empty key is a key like any other
  EXPECT_NE(m.Find(""), nullptr);
}

TEST(VariableMap, KeysOfEveryLength)
{
  TTVCBAlgVariableMap m;
  std::string key;
  for (int len = 1; len <= 200; ++len) {
    // Each pass adds one letter, so the keys run from length 1 to 200. The expression 'a' + len %
    // 26 gives 'b' for len 1 and wraps back to 'a' at len 26.
    key += static_cast<char>('a' + len % 26);
    m.Set(key, TVariant::Int64(len));
  }
  key.clear();
  for (int len = 1; len <= 200; ++len) {
    key += static_cast<char>('a' + len % 26);
    ASSERT_NE(m.Find(key), nullptr) << len;
    EXPECT_EQ(*m.Find(key), TVariant::Int64(len));
  }
}

TEST(VariableMap, CopiesShareUntilWritten)
{
  TTVCBAlgVariableMap a;
  a.Set("x", TVariant(1));
  a.Set("y", TVariant(2));
  // b starts as a copy of a, and three writes follow: a replace, an insert and a write through the
  // pointer that Find returns. Each must leave a's values unchanged.
  TTVCBAlgVariableMap b = a;
  b.Set("x", TVariant(10));
  b.Set("z", TVariant(3));
  *b.Find("y") = TVariant(20);
  EXPECT_EQ(*a.Find("x"), TVariant(1));
  EXPECT_EQ(*a.Find("y"), TVariant(2));
  EXPECT_EQ(a.Find("z"), nullptr);
  EXPECT_EQ(*b.Find("x"), TVariant(10));
  EXPECT_EQ(*b.Find("y"), TVariant(20));
  // Remove and Clear on a fresh copy count as writes too, so a keeps both of its entries.
  TTVCBAlgVariableMap c = a;
  EXPECT_TRUE(c.Remove("x"));
  EXPECT_EQ(a.Size(), 2u);
  c.Clear();
  EXPECT_EQ(a.Size(), 2u);
}

TEST(FunctionMap, CopyOnWriteKeepsSharedTablesIntact)
{
  TTVCBAlgFunctionMap a;
  a.Set("F", {[](std::span<const TVariant>) { return TVariant(1); }, 0});
  TTVCBAlgFunctionMap b = a;  // shares the table
  b.Set("g", {[](std::span<const TVariant>) { return TVariant(2); }, 1});
  b.Set("f", {[](std::span<const TVariant>) { return TVariant(3); }, 2});
  EXPECT_EQ(a.Size(), 1u);
  // Because keys are lower-cased, b's Set of "f" replaces the stored "F" entry. That is why b has
  // 2 entries while a keeps its own entry with second field 0.
  EXPECT_EQ(a.Find("f")->Second, 0);
  EXPECT_EQ(b.Size(), 2u);
  EXPECT_EQ(b.Find("f")->Second, 2);
  EXPECT_EQ(b.Find("g")->First(std::span<const TVariant>()), TVariant(2));
  EXPECT_EQ(a.Find("g"), nullptr);
  EXPECT_EQ(a.Find("F"), nullptr);  // stored lower case

  TTVCBAlgFunctionMap c;
  // The table is a shared constant. Adopt copies its single entry into the empty c and adds it
  // beside b's two entries, and the table itself still holds one entry.
  auto table = std::make_shared<const TTVCBAlgFunctionMap::TTable>(TTVCBAlgFunctionMap::TTable{{"h", {nullptr, 4}}});
  c.Adopt(table);
  EXPECT_EQ(c.Find("h")->Second, 4);
  b.Adopt(table);  // merged into a non-empty map
  EXPECT_EQ(b.Size(), 3u);
  EXPECT_EQ(table->size(), 1u);
}

}  // namespace
