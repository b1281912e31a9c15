/*
 * Checks the two-way conversion between declaration grid rows and memory variables. A row holds a
 * name, type caption, shape caption, array size and default text. RowToDeclaration picks the kind
 * from the type and shape, parses the default and builds arrays whose every dimension runs from 0
 * to size minus 1, with caps per shape and an optional budget of elements left. DeclarationsToRows
 * shows the stored form again, and repeated store-and-load cycles must settle after the first.
 * Cell validators for the array-size and name columns are checked against a headless editor's
 * project.
 */
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "windows/DeclarationRows.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TDeclarationPickLists Lists()
{
  return {{"integer", "real", "Boolean", "text", "character"},
          {"no", "one-dimensional", "two-dimensional", "three-dimensional"}};
}

// Holds a row as typed, the tab it is stored under, and the expected kind and initial value. It
// also holds the dimension count and the per-dimension size the stored array must have.
struct TRowCase {
  TDeclarationRow Row;
  TDeclarationTab Tab;
  TTVCBAlgMemoryVarKind Kind;
  TVariant Initial;
  int Dimensions;     // 0: a scalar
  std::int64_t Size;  // elements per dimension
};

// Rows as a user fills them, and what the stored declaration must hold.
const TRowCase RowCases[] = {
    {{"i", "integer", "no", "0", "42"}, dtVariables, mvkInteger, TVariant(std::int64_t{42}), 0, 0},
    {{"big", "integer", "no", "0", "9223372036854775807"},
     dtConstants,
     mvkInteger,
     TVariant(std::numeric_limits<std::int64_t>::max()),
     0,
     0},
    {{"bad", "integer", "no", "0", "12abc"}, dtVariables, mvkInteger, TVariant(std::int64_t{0}), 0, 0},
    {{"x", "real", "no", "0", "2.5"}, dtVariables, mvkReal, TVariant(2.5), 0, 0},
    {{"y", "real", "no", "0", "2,5"}, dtVariables, mvkReal, TVariant(0.0), 0, 0},
    {{"b", "Boolean", "no", "0", "TRUE"}, dtVariables, mvkBoolean, TVariant(true), 0, 0},
    {{"c", "Boolean", "no", "0", "7"}, dtVariables, mvkBoolean, TVariant(true), 0, 0},
    {{"d", "Boolean", "no", "0", "0"}, dtVariables, mvkBoolean, TVariant(false), 0, 0},
    {{"e", "Boolean", "no", "0", "perhaps"}, dtVariables, mvkBoolean, TVariant(false), 0, 0},
    {{"s", "text", "no", "0", "'it''s'"}, dtConstants, mvkString, TVariant("it's"), 0, 0},
    {{"t", "text", "no", "0", "''"}, dtConstants, mvkString, TVariant(""), 0, 0},
    {{"u", "text", "no", "0", "plain words"}, dtConstants, mvkString, TVariant("plain words"), 0, 0},
    {{"ch", "character", "no", "0", "'a'"}, dtVariables, mvkChar, TVariant("a"), 0, 0},
    // Parameters get the zero default whatever the hidden cell says.
    {{"p", "integer", "no", "0", "99"}, dtParameters, mvkInteger, TVariant(std::int64_t{0}), 0, 0},
    {{"q", "text", "no", "0", "'x'"}, dtParameters, mvkString, TVariant(""), 0, 0},
    // Arrays: every shape, the per-shape caps, and sizes that are no 32-bit number.
    {{"a1", "integer", "one-dimensional", "10", "3"}, dtVariables, mvkArrayOfInteger, TVariant(std::int64_t{3}), 1, 10},
    {{"a2", "real", "two-dimensional", "5000", ""}, dtVariables, mvkArrayOfReal, TVariant(0.0), 2, 1000},
    {{"a3", "Boolean", "three-dimensional", "500", "true"}, dtVariables, mvkArrayOfBoolean, TVariant(true), 3, 100},
    {{"a4", "text", "one-dimensional", "2000000", "'z'"}, dtConstants, mvkArrayOfString, TVariant("z"), 1, 1000000},
    {{"a5", "character", "one-dimensional", "0", ""}, dtVariables, mvkArrayOfChar, TVariant(""), 1, 1},
    {{"a6", "integer", "two-dimensional", "abc", ""}, dtVariables, mvkArrayOfInteger, TVariant(std::int64_t{0}), 2, 1},
    {{"a7", "integer", "one-dimensional", "4294967296", ""},
     dtVariables,
     mvkArrayOfInteger,
     TVariant(std::int64_t{0}),
     1,
     1},
    {{"a8", "integer", "one-dimensional", "-7", ""}, dtVariables, mvkArrayOfInteger, TVariant(std::int64_t{0}), 1, 1},
};

// Each row is traced from its captions to the stored declaration. "12abc" gives integer 0, since
// it does not parse in full. "2,5" gives real 0.0, since only "." works as the decimal sign. For
// Booleans, "7" gives true, while "0" and "perhaps" give false. For text, the quotes are stripped
// and '' is undoubled. Sizes are capped per dimension at 1000000, 1000 and 100 for one, two and
// three dimensions. Sizes of 0, "abc", 4294967296 and -7 all become 1.
TEST(DeclarationRows, RowBecomesDeclarationOfItsTypeAndShape)
{
  for (const TRowCase& c : RowCases) {
    SCOPED_TRACE(c.Row[dcName].toStdString());
    const auto declaration = RowToDeclaration(c.Row, c.Tab, Lists());
    EXPECT_EQ(declaration->GetName(), c.Row[dcName].toStdString());
    EXPECT_EQ(declaration->GetKind(), c.Kind);
    EXPECT_EQ(declaration->InitialValue, c.Initial);
    const TVariant value = declaration->GetValue();
    // A scalar's current value must equal its initial value.
    if (c.Dimensions == 0) {
      EXPECT_EQ(value, c.Initial);
      continue;
    }
    // Every dimension must be 0-based with the expected length. The last flat element proves the
    // fill reaches the end of the array.
    ASSERT_EQ(value.DimCount(), c.Dimensions);
    for (int d = 0; d < c.Dimensions; ++d)
      EXPECT_EQ(value.Bounds(d), (TVariantBound{0, c.Size - 1}));
    EXPECT_EQ(value.FlatElement(value.ElementCount() - 1), c.Initial);
  }
}

// Parameter rows are left out because storing them drops their default, so they would not come
// back as typed.
TEST(DeclarationRows, RowsSurviveAnyNumberOfRoundTrips)
{
  std::vector<TDeclarationRow> rows;
  for (const TRowCase& c : RowCases)
    if (c.Tab != dtParameters) rows.push_back(c.Row);
  TTVCBAlgMemoryVarList list;
  RowsToDeclarations(rows, dtVariables, Lists(), list);
  const std::vector<TDeclarationRow> first = DeclarationsToRows(list, Lists());
  ASSERT_EQ(first.size(), rows.size());
  // What a load shows is what the next store keeps, however often the user switches tabs.
  std::vector<TDeclarationRow> current = first;
  // Three more cycles check that the first load is already a fixed point.
  for (int round = 0; round < 3; ++round) {
    RowsToDeclarations(current, dtVariables, Lists(), list);
    current = DeclarationsToRows(list, Lists());
    EXPECT_EQ(current, first);
  }
  // These are rows whose first load differs from, or must keep, the typed text. The quote is
  // doubled back, the empty string is quoted, "a2" is capped to 1000 with its blank default shown
  // as "0", and "a7"'s impossible size becomes 1. The largest 64-bit integer survives whole.
  const TDeclarationRow expected[] = {
      {"s", "text", "no", "0", "'it''s'"},
      {"t", "text", "no", "0", "''"},
      {"a2", "real", "two-dimensional", "1000", "0"},
      {"a7", "integer", "one-dimensional", "1", "0"},
      {"big", "integer", "no", "0", "9223372036854775807"},
  };
  for (const TDeclarationRow& row : expected)
    EXPECT_NE(std::find(first.begin(), first.end(), row), first.end()) << row[dcName].toStdString();
}

// Storing replaces whatever the list held, so "old" is gone. It also keeps row order instead of
// sorting by name.
TEST(DeclarationRows, ListIsReplacedInRowOrder)
{
  TTVCBAlgMemoryVarList list;
  list.Add(std::make_unique<TTVCBAlgMemoryVar>("old", mvkInteger, TVariant(1), TVariant(1)));
  RowsToDeclarations({{"b", "real", "no", "0", ""}, {"a", "integer", "no", "0", ""}}, dtVariables, Lists(), list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0)->GetName(), "b");
  EXPECT_EQ(list.GetItem(1)->GetName(), "a");
}

// The fourth argument is the number of elements still free, and the per-dimension size shrinks
// until the whole array fits. Worked: 1000 squared is 1000000, which exceeds 999999, so the size
// is 999. For three dimensions with 999999 left, 99 cubed is 970299, so the size is 99. With 7
// left, 2 cubed is 8, which is too many, so the size is 1. A two-dimensional 20 fits exactly in
// 400.
TEST(DeclarationRows, ArrayIsCutToTheElementsLeft)
{
  const struct {
    TDeclarationRow Row;
    std::int64_t Left;
    int Dimensions;  // 0: stored as a single value
    std::int64_t Size;
  } cases[] = {
      {{"a", "integer", "one-dimensional", "1000000", "4"}, 300, 1, 300},
      {{"b", "real", "two-dimensional", "1000", ""}, 999999, 2, 999},
      {{"c", "Boolean", "three-dimensional", "100", ""}, 999999, 3, 99},
      {{"d", "integer", "three-dimensional", "50", ""}, 7, 3, 1},
      {{"e", "integer", "two-dimensional", "20", ""}, 400, 2, 20},
      {{"f", "text", "one-dimensional", "5", "'z'"}, 5, 1, 5},
      // With no room for one element the row keeps its name, type and default as one value.
      {{"g", "integer", "one-dimensional", "5", "4"}, 0, 0, 0},
      {{"h", "character", "two-dimensional", "5", "'q'"}, -3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row[dcName].toStdString());
    const auto declaration = RowToDeclaration(c.Row, dtVariables, Lists(), c.Left);
    // The expected initial is parsed the same way the row is, so this test checks only the
    // cutting, not the parsing rules.
    const TVariant initial = ParseDefaultValue(std::int32_t(Lists().Types.indexOf(c.Row[dcType])), c.Row[dcDefault]);
    EXPECT_EQ(declaration->InitialValue, initial);
    const TVariant value = declaration->GetValue();
    if (c.Dimensions == 0) {
      EXPECT_FALSE(IsMemoryArrayKind(declaration->GetKind()));
      EXPECT_EQ(value, initial);
      continue;
    }
    EXPECT_TRUE(IsMemoryArrayKind(declaration->GetKind()));
    ASSERT_EQ(value.DimCount(), c.Dimensions);
    for (int d = 0; d < c.Dimensions; ++d)
      EXPECT_EQ(value.Bounds(d), (TVariantBound{0, c.Size - 1}));
    // Whatever the shape, the stored elements never exceed the budget.
    EXPECT_LE(std::int64_t(value.ElementCount()), c.Left);
  }
}

// With a budget of 1000000, the first store uses 600000 plus 300000, which is 900000.
TEST(DeclarationRows, ArraysThatDidNotGrowKeepTheirSizeWhenTheTotalIsShort)
{
  TTVCBAlgMemoryVarList list;
  RowsToDeclarations(
      {{"a", "integer", "one-dimensional", "600000", ""}, {"b", "integer", "one-dimensional", "300000", ""}},
      dtVariables, Lists(), list, 1000000);
  ASSERT_EQ(ArrayElementsOf(list), 900000);

  // "a" grows and "c" is new; "b", untouched, keeps its size though it comes after "a".
  const std::vector<TDeclarationRow> edited = {{"a", "integer", "one-dimensional", "900000", ""},
                                               {"b", "integer", "one-dimensional", "300000", ""},
                                               {"c", "real", "two-dimensional", "10", "1.5"},
                                               {"d", "integer", "no", "0", "2"}};
  // An untouched array keeps its size and the grown one gets the rest. That is 1000000 minus
  // 300000, so "a" gets 700000 and not 900000. The new array "c" then has no room and is stored as
  // a scalar real holding its default 1.5.
  RowsToDeclarations(edited, dtVariables, Lists(), list, 1000000);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetItem(0)->GetValue().ElementCount(), 700000u);
  EXPECT_EQ(list.GetItem(1)->GetValue().ElementCount(), 300000u);
  EXPECT_EQ(list.GetItem(2)->GetKind(), mvkReal);
  EXPECT_EQ(list.GetItem(2)->GetValue(), TVariant(1.5));
  EXPECT_EQ(list.GetItem(3)->GetValue(), TVariant(std::int64_t{2}));
  EXPECT_EQ(ArrayElementsOf(list), 1000000);

  // A second store of the same rows, as OK followed by closing does, changes nothing.
  RowsToDeclarations(edited, dtVariables, Lists(), list, 1000000);
  EXPECT_EQ(list.GetItem(0)->GetValue().ElementCount(), 700000u);
  EXPECT_EQ(list.GetItem(1)->GetValue().ElementCount(), 300000u);
  EXPECT_EQ(list.GetItem(2)->GetKind(), mvkReal);
}

// An array part is shown as a plain integer row with its value as the default.
TEST(DeclarationRows, ArrayPartIsShownAsAnIntegerScalar)
{
  const TTVCBAlgMemoryVar part("p", mvkArrayPart, TVariant(std::int64_t{3}), TVariant(std::int64_t{3}));
  EXPECT_EQ(DeclarationToRow(part, Lists()), (TDeclarationRow{"p", "integer", "no", "0", "3"}));
}

// The two trailing arguments are a headless editor's project and 0, the same for every case. A
// non-number and an empty cell give "0", and a leading blank is accepted.
TEST(DeclarationRows, ArraySizeCellBecomesItsAbsoluteValue)
{
  TTVCBHeadlessEditor editor;
  const TTVCBAlgorithmProject& project = *editor.Project();
  const struct {
    QString Typed;
    QString Shown;
  } cases[] = {
      {"-5", "5"},
      {"12", "12"},
      {"abc", "0"},
      {"", "0"},
      {" 7", "7"},
      {"-9223372036854775807", "9223372036854775807"},
      // No positive counterpart: the edit is refused.
      {"-9223372036854775808", "3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateDeclarationCell(dcArraySize, "3", c.Typed, project, 0), c.Shown) << c.Typed.toStdString();
  // Columns without a rule, such as the default, return the typed text as is, blanks included.
  EXPECT_EQ(ValidateDeclarationCell(dcDefault, "1", " x ", project, 0), " x ");
}

// The 1 passed to ValidateDeclarationCell is the index of the function flowchart added here. A
// refused name returns the old text "old", and an accepted one returns the typed text.
TEST(DeclarationRows, NameCellKeepsOldTextForRefusedNames)
{
  TTVCBHeadlessEditor editor;
  TTVCBAlgorithmProject& project = *editor.Project();
  TTVCBFunctionFlowchart* f = project.Flowcharts->AddNew();
  f->MemoryManager->Name = "area";
  f->MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("side", mvkInteger, TVariant(0), TVariant(0)));
  project.Flowcharts->MainFlowchart()->MemoryManager->Variables.Add(
      std::make_unique<TTVCBAlgMemoryVar>("Total", mvkInteger, TVariant(0), TVariant(0)));
  // Refused names are the function's own name and the main flowchart's variable, both in any
  // letter case, and the function's variable "side" typed as "Side". "begin", a leading digit, an
  // inner blank and an empty name are also refused.
  const struct {
    QString Typed;
    bool Accepted;
  } cases[] = {
      {"height", true}, {"AREA", false}, {"total", false}, {"Side", false}, {"begin", false},
      {"2x", false},    {"a b", false},  {"", false},      {"x_1", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateDeclarationCell(dcName, "old", c.Typed, project, 1), c.Accepted ? c.Typed : "old")
        << c.Typed.toStdString();
}

}  // namespace
