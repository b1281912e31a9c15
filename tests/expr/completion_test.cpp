/*
 * Tests the completion list, which builds the hint text shown for a name: built-in functions and
 * constants put in by AddBuiltIns, and items made for user declarations. GetHint reads the global
 * tables AlgKeywordNames and AlgTypeNames each time it is called, so changing a table entry
 * changes the hints of items that already exist. The list is keyed by exact name and keeps the
 * order in which names were first added. Its function entries are checked against the evaluator's
 * own table of built-ins for names and parameter counts.
 */
#include "expr/AlgTables.h"
#include "expr/BuiltIns.h"
#include "expr/Completion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The tables are global; every test starts and ends with the stored Polish words.
class CompletionTest : public ::testing::Test {
protected:
  void SetUp() override { ResetAlgTables(); }
  void TearDown() override { ResetAlgTables(); }

  // Returns a new list holding only the built-ins, so a test never sees items added by another
  // test.
  static TTVCBSynCompletionList BuiltIns()
  {
    TTVCBSynCompletionList list;
    list.AddBuiltIns();
    return list;
  }
};

// Gives a visible marker text for an absent name, so a failing EXPECT_EQ shows which item was
// missing instead of dereferencing a null pointer.
std::string HintOf(const TTVCBSynCompletionList& list, const std::string& name)
{
  const TTVCBSynCompletionItem* item = list.Find(name);
  return item ? item->GetHint() : "(missing " + name + ")";
}

TEST_F(CompletionTest, BuiltInHintsInPolish)
{
  const TTVCBSynCompletionList list = BuiltIns();
  // Covers each hint form: no parameters, typed parameters, the generic words for number and any,
  // and constants whose value text is a float rendering, including Nan, +Inf and -Inf.
  const std::pair<const char*, const char*> cases[] = {
      {"random", "<b>funkcja</b> random(): R"},
      {"charat", "<b>funkcja</b> charat(<i>s</i>: tekst, <i>n</i>: Z): znak"},
      {"alength", "<b>funkcja</b> alength(<i>tab</i>: tablica): Z"},
      {"max", "<b>funkcja</b> max(<i>a</i>: liczba, <i>b</i>: liczba): liczba"},
      {"logn", "<b>funkcja</b> logn(<i>n</i>: R, <i>x</i>: R): R"},
      {"tointeger", "<b>funkcja</b> tointeger(<i>v</i>: dowolny): Z"},
      {"fileexists", "<b>funkcja</b> fileexists(<i>f</i>: tekst): logiczny"},
      {"ascharcode", "<b>funkcja</b> ascharcode(<i>c</i>: znak): Z"},
      {"pi", "<b>stała</b> <i>pi</i> = 3.14159265358979"},
      {"nan", "<b>stała</b> <i>nan</i> = Nan"},
      {"infinity", "<b>stała</b> <i>infinity</i> = +Inf"},
      {"neginfinity", "<b>stała</b> <i>neginfinity</i> = -Inf"},
  };
  for (const auto& [name, hint] : cases)
    EXPECT_EQ(HintOf(list, name), hint);
}

// Type arguments are indices into AlgTypeNames: 0 gives Z, 1 R, 2 logiczny, 3 tekst and 9
// tablica[tekst]. For NewRoutine, a return type of -1 makes a procedure with no ": type" suffix,
// and any index from 0 up makes a function.
TEST_F(CompletionTest, DeclarationHints)
{
  struct Case {
    TTVCBSynCompletionItem item;
    const char* hint;
  };
  // The table has 13 entries (indices 0 to 12), so index 13 in the last case is past the end.
  const Case cases[] = {
      {TTVCBSynCompletionItem::NewVariable("t", 9), "<b>zmienna</b> <i>t</i>: tablica[tekst]"},
      {TTVCBSynCompletionItem::NewParameter("n", 0), "<b>parametr</b> <i>n</i>: Z"},
      {TTVCBSynCompletionItem::NewConstant("msg", "'hi'"), "<b>stała</b> <i>msg</i> = 'hi'"},
      {TTVCBSynCompletionItem::NewRoutine("draw", -1, {{"x", 1}, {"label", 3}}),
       "<b>procedura</b> draw(<i>x</i>: R, <i>label</i>: tekst)"},
      {TTVCBSynCompletionItem::NewRoutine("noop", -1, {}), "<b>procedura</b> noop()"},
      {TTVCBSynCompletionItem::NewRoutine("f", 2, {}), "<b>funkcja</b> f(): logiczny"},
      // A type index outside the table gives no word rather than a crash.
      {TTVCBSynCompletionItem::NewVariable("odd", 13), "<b>zmienna</b> <i>odd</i>: "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.item.GetHint(), c.hint);

  // NewConstant gives type 0 whatever the value text holds; the value is carried only as text for
  // the hint.
  const TTVCBSynCompletionItem constant = TTVCBSynCompletionItem::NewConstant("k", "1");
  EXPECT_EQ(constant.Kind, kkConst);
  EXPECT_EQ(constant.Type, 0);
  EXPECT_EQ(TTVCBSynCompletionItem::NewRoutine("p", -1, {}).Kind, kkProc);
  EXPECT_EQ(TTVCBSynCompletionItem::NewRoutine("f", 0, {}).Kind, kkFunc);
}

// The variable is built before the tables change, yet its hint follows the new words, so the words
// are looked up when GetHint runs rather than stored in the item.
TEST_F(CompletionTest, HintsFollowTheTablesAtEachCall)
{
  const TTVCBSynCompletionList list = BuiltIns();
  const TTVCBSynCompletionItem variable = TTVCBSynCompletionItem::NewVariable("t", 9);
  EXPECT_EQ(variable.GetHint(), "<b>zmienna</b> <i>t</i>: tablica[tekst]");

  // What a language change does: the words are copied over entry by entry.
  AlgKeywordNames = {"procedure", "function", "constant", "variable", "parameter"};
  // Entries are given in index order, so type 9 becomes "array[string]" and type 12 becomes "any".
  AlgTypeNames = {"Z",        "R",        "boolean",        "string",        "character",        "array",
                  "array[Z]", "array[R]", "array[boolean]", "array[string]", "array[character]", "number",
                  "any"};
  EXPECT_EQ(variable.GetHint(), "<b>variable</b> <i>t</i>: array[string]");
  EXPECT_EQ(HintOf(list, "charat"), "<b>function</b> charat(<i>s</i>: string, <i>n</i>: Z): character");
  EXPECT_EQ(HintOf(list, "pi"), "<b>constant</b> <i>pi</i> = 3.14159265358979");

  // Changing single entries is enough: the tostring hint then shows "Funktion" and the word
  // "jeden" for its parameter of type 12.
  AlgKeywordNames[kkFunc] = "Funktion";
  AlgTypeNames[12] = "jeden";
  EXPECT_EQ(HintOf(list, "tostring"), "<b>Funktion</b> tostring(<i>v</i>: jeden): string");
}

// The 50 items are the 46 built-in functions plus the 4 built-in constants.
TEST_F(CompletionTest, AddBuiltInsGivesFiftyDistinctItemsEveryTime)
{
  TTVCBSynCompletionList list;
  // A user item added before AddBuiltIns is gone afterwards, so AddBuiltIns empties the list
  // first. The second round shows that a repeated call gives the same 50 items, not duplicates.
  list.Add("mine", TTVCBSynCompletionItem::NewVariable("mine", 0));
  for (int round = 0; round < 2; ++round) {
    list.AddBuiltIns();
    ASSERT_EQ(list.Count(), 50);
    EXPECT_FALSE(list.Contains("mine"));
    std::set<std::string> names;
    int constants = 0;
    for (std::int64_t i = 0; i < list.Count(); ++i) {
      names.insert(list.NameAt(i));
      // Each item's own Name must equal the key it is stored under.
      EXPECT_EQ(list.ItemAt(i).Name, list.NameAt(i));
      if (list.ItemAt(i).Kind == kkConst)
        ++constants;
      else
        EXPECT_EQ(list.ItemAt(i).Kind, kkFunc) << list.NameAt(i);
    }
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(constants, 4);
  }
}

// The documented signatures are kept apart from the evaluator's table; they must not drift.
TEST_F(CompletionTest, DocumentedFunctionsMatchTheEvaluatorsTable)
{
  // Any function added to only one of the two tables, or with a different parameter count, makes
  // this test fail.
  const TTVCBSynCompletionList list = BuiltIns();
  std::set<std::string> documented;
  for (std::int64_t i = 0; i < list.Count(); ++i)
    if (list.ItemAt(i).Kind == kkFunc) documented.insert(list.NameAt(i));
  std::set<std::string> registered;
  for (const TTVCBAlgBuiltInInfo& info : AlgBuiltInFunctions()) {
    registered.insert(info.Name);
    const TTVCBSynCompletionItem* item = list.Find(info.Name);
    ASSERT_NE(item, nullptr) << info.Name;
    // Params.size() is unsigned, so it is cast to match the signed Arity field.
    EXPECT_EQ(static_cast<std::int32_t>(item->Params.size()), info.Arity) << info.Name;
  }
  EXPECT_EQ(documented, registered);
  for (const TTVCBAlgBuiltInConstant& constant : AlgBuiltInConstants())
    EXPECT_TRUE(list.Contains(constant.Name)) << constant.Name;
}

// Add with a name already present swaps the item in that name's existing slot, so the order stays
// b, a, c.
TEST_F(CompletionTest, ListKeepsFirstInsertionOrderAndReplacesInPlace)
{
  TTVCBSynCompletionList list;
  list.Add("b", TTVCBSynCompletionItem::NewVariable("b", 0));
  list.Add("a", TTVCBSynCompletionItem::NewVariable("a", 1));
  list.Add("c", TTVCBSynCompletionItem::NewConstant("c", "3"));
  list.Add("a", TTVCBSynCompletionItem::NewParameter("a", 3));  // replaces, keeps its place
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.NameAt(0), "b");
  EXPECT_EQ(list.NameAt(1), "a");
  EXPECT_EQ(list.NameAt(2), "c");
  EXPECT_EQ(list.ItemAt(1).Kind, kkParam);
  ASSERT_TRUE(list.Contains("a"));
  // The hint comes from the replacing parameter item, whose type 3 gives tekst.
  EXPECT_EQ(list.Find("a")->GetHint(), "<b>parametr</b> <i>a</i>: tekst");
  EXPECT_FALSE(list.Contains("A"));  // names are kept exactly as given
  EXPECT_EQ(list.Find("zz"), nullptr);

  // Clear empties the list completely, leaving no names and a count of 0.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Contains("b"));
}

}  // namespace
