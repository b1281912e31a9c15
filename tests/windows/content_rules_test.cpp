/*
 * Checks the rules that turn typed block content into stored model data: semicolon item lists,
 * section-row cells and rows, function names built from a student prefix, and the completion list
 * of built-ins and declared names. Section rows go through ValidateSectionCell while typing and
 * through RowsToSection when stored, and the two normalise slightly differently. The completion
 * tests build from a headless editor's project, whose main flowchart and any added function
 * flowcharts supply declarations, while ProjectActiveIndex-like state in Flowcharts picks whose
 * names are offered. Each completion test resets the shared alg tables first, so built-ins start
 * from the same state.
 */
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "windows/BlockContent.h"
#include "windows/CompletionBuilder.h"
#include "windows/FunctionNames.h"
#include "windows/SectionRows.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

// SplitItemList cuts at every ";", trims each piece and drops the empty ones, and quotes get no
// special treatment. JoinItemList puts "; " between the items.
TEST(ItemList, SplitsAtEverySemicolonAndDropsBlanks)
{
  const struct {
    QString Text;
    Items Expected;
  } cases[] = {
      {"a;  ; b", {"a", "b"}},
      {" x ; y;z ", {"x", "y", "z"}},
      {"'a;b'; c", {"'a", "b'", "c"}},  // no quoting: a literal's ";" also cuts
      {"", {}},
      {" ; ;", {}},
      {"tab[i+1]", {"tab[i+1]"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitItemList(c.Text), c.Expected) << c.Text.toStdString();
  EXPECT_EQ(JoinItemList({"a", "b", "c"}), "a; b; c");
}

// Each case gives the column, the cell's previous text, what was typed and what
// ValidateSectionCell returns. An empty condition becomes "true" and typed text is trimmed.
// Required gives "0" only for a trimmed "0" and "1" otherwise. Points keep the old text for a
// non-number and keep 15 and -1000, while 2000 and -1001 both come back as "1".
TEST(SectionRows, CellRules)
{
  const struct {
    int Column;
    QString Old;
    QString Typed;
    QString Shown;
  } cases[] = {
      {scCondition, "x > 1", "", "true"}, {scCondition, "x", "  y = 2 ", "y = 2"},
      {scRequired, "1", "0", "0"},        {scRequired, "0", "yes", "1"},
      {scRequired, "0", " 0 ", "0"},      {scPoints, "3", "2000", "1"},
      {scPoints, "3", "-1000", "-1000"},  {scPoints, "3", "word", "3"},
      {scPoints, "3", " 15 ", "15"},      {scPoints, "3", "-1001", "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateSectionCell(c.Column, c.Old, c.Typed), c.Shown) << c.Typed.toStdString();
}

// Each row becomes one entry in each of the three parallel vectors. Traced: the NewSectionRow row
// stores "true", "1", "0"; the row {" ", "x", "abc"} stores "true", "0", "0"; {"a > 0", "5",
// "4000"} stores "a > 0", "1", "1".
TEST(SectionRows, StoringNormalises)
{
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjectSection section(&root);
  RowsToSection({NewSectionRow(), {" ", "x", "abc"}, {"a > 0", "5", "4000"}}, section);
  EXPECT_EQ(section.FinalConditions, (Items{"true", "true", "a > 0"}));
  EXPECT_EQ(section.FinalRequires, (Items{"1", "0", "1"}));
  EXPECT_EQ(section.FinalPoints, (Items{"0", "0", "1"}));
  EXPECT_EQ(SectionToRows(section).size(), 3u);
  // An empty row list clears all three vectors rather than leaving the old entries.
  RowsToSection({}, section);
  EXPECT_TRUE(section.FinalConditions.empty() && section.FinalRequires.empty() && section.FinalPoints.empty());
}

TEST(FunctionNames, StudentPrefix)
{
  // The dot becomes "_" and a "_" is appended; a leading digit, as in "7ala", is also replaced by
  // "_".
  EXPECT_EQ(StudentPrefix("jan.kowalski"), "jan_kowalski_");
  EXPECT_EQ(StudentPrefix("7ala"), "_ala_");
  EXPECT_EQ(NewFunctionName("  area ", ""), "area");
  // A new name always gets the prefix; a rename only when it does not carry it yet.
  EXPECT_EQ(NewFunctionName("jan_area", "jan_"), "jan_jan_area");
  // The check for an existing prefix ignores letter case, and the name is trimmed. A blank name
  // gives an empty result rather than the bare prefix.
  EXPECT_EQ(RenamedFunctionName(" JAN_area ", "jan_"), "JAN_area");
  EXPECT_EQ(RenamedFunctionName("area", "jan_"), "jan_area");
  EXPECT_EQ(RenamedFunctionName("   ", "jan_"), "");
}

class CompletionBuilderTest : public ::testing::Test {
protected:
  // The alg tables are shared state, so each test starts from freshly reset built-ins.
  void SetUp() override { ResetAlgTables(); }

  // Scalar kinds store the initial value as the current value. Array kinds store an array made by
  // NewArray(1, 3, initial), filled with that initial value.
  static void Declare(TTVCBAlgMemoryVarList& list, const std::string& name, TTVCBAlgMemoryVarKind kind,
                      TVariant initial)
  {
    TVariant value = initial;
    if (IsMemoryArrayKind(kind)) value = TTVCBAlgMemoryVar::NewArray(1, 3, initial);
    list.Add(std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, initial));
  }

  TTVCBHeadlessEditor Editor;
  TTVCBSynCompletionList List;
};

// The function's "hidden" is left out because the main flowchart is the active one. The names are
// sorted case-insensitively, so "alpha" falls before "arccos" and "Zeta" after "trunc", with "abs"
// first.
TEST_F(CompletionBuilderTest, MainProgramShownOffersBuiltInsAndMainDeclarationsSorted)
{
  TTVCBAlgorithmProject& project = *Editor.Project();
  TTVCBAlgMemoryManager& main = *project.Flowcharts->MainFlowchart()->MemoryManager;
  Declare(main.Variables, "Zeta", mvkInteger, TVariant(0));
  Declare(main.Variables, "alpha", mvkReal, TVariant(0.0));
  TTVCBFunctionFlowchart* f = project.Flowcharts->AddNew();
  Declare(f->MemoryManager->Variables, "hidden", mvkInteger, TVariant(0));

  const QStringList names = BuildCompletionList(List, project);
  EXPECT_EQ(names.size(), 4 + 46 + 2);
  EXPECT_FALSE(names.contains("hidden"));
  for (qsizetype i = 1; i < names.size(); ++i)
    EXPECT_LE(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();
  EXPECT_EQ(names.front(), "abs");
  EXPECT_LT(names.indexOf("alpha"), names.indexOf("arccos"));
  EXPECT_GT(names.indexOf("Zeta"), names.indexOf("trunc"));
}

// With ActiveIndex 1 the function flowchart is shown, and its declarations replace same-named
// earlier ones. "n" appears once with the function's string type, and "pi" appears once as a
// variable. Parameters are marked kkParam.
TEST_F(CompletionBuilderTest, LaterDeclarationsHideEarlierOnes)
{
  TTVCBAlgorithmProject& project = *Editor.Project();
  TTVCBAlgMemoryManager& main = *project.Flowcharts->MainFlowchart()->MemoryManager;
  Declare(main.Variables, "n", mvkInteger, TVariant(0));
  TTVCBFunctionFlowchart* f = project.Flowcharts->AddNew();
  Declare(f->MemoryManager->Variables, "n", mvkString, TVariant(""));
  Declare(f->MemoryManager->Variables, "pi", mvkReal, TVariant(0.0));
  Declare(f->MemoryManager->Parameters, "k", mvkChar, TVariant(""));
  project.Flowcharts->ActiveIndex = 1;

  const QStringList names = BuildCompletionList(List, project);
  EXPECT_EQ(names.count("pi"), 1);
  EXPECT_EQ(names.count("n"), 1);
  EXPECT_EQ(List.Find("pi")->Kind, kkVar);
  EXPECT_EQ(List.Find("n")->Type, mvkString);
  EXPECT_EQ(List.Find("k")->Kind, kkParam);
}

// Integers print whole even past 32 bits, and strings are quoted. Arrays show their first element
// followed by " ...". The loop relies on the list keeping insertion order, so index i matches
// expected[i].
TEST_F(CompletionBuilderTest, ConstantValueTexts)
{
  TTVCBAlgMemoryVarList list;
  Declare(list, "big", mvkInteger, TVariant(std::int64_t{5000000000}));
  Declare(list, "r", mvkReal, TVariant(2.5));
  Declare(list, "yes", mvkBoolean, TVariant(true));
  Declare(list, "s", mvkString, TVariant("hi"));
  Declare(list, "t", mvkArrayOfInteger, TVariant(std::int64_t{7}));
  Declare(list, "u", mvkArrayOfChar, TVariant("q"));
  const std::string expected[] = {"5000000000", "2.5", "true", "'hi'", "(7 ...)", "('q' ...)"};
  for (std::int64_t i = 0; i < list.Count(); ++i)
    EXPECT_EQ(ConstantValueText(*list.GetItem(i)), expected[i]);
}

// The lookup ignores letter case but returns the item with its stored spelling. Unknown and empty
// names give nullptr.
TEST_F(CompletionBuilderTest, HoverLookupIgnoresLetterCase)
{
  TTVCBAlgorithmProject& project = *Editor.Project();
  Declare(project.Flowcharts->MainFlowchart()->MemoryManager->Variables, "MaxValue", mvkInteger, TVariant(0));
  BuildCompletionList(List, project);
  ASSERT_NE(FindCompletionItem(List, "SQRT"), nullptr);
  EXPECT_EQ(FindCompletionItem(List, "SQRT")->Name, "sqrt");
  ASSERT_NE(FindCompletionItem(List, "maxvalue"), nullptr);
  EXPECT_EQ(FindCompletionItem(List, "maxvalue")->Name, "MaxValue");
  EXPECT_EQ(FindCompletionItem(List, "nothing"), nullptr);
  EXPECT_EQ(FindCompletionItem(List, ""), nullptr);
}

}  // namespace
