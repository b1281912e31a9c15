// The command palette's search: the modes, the three matching methods, the rows they give for
// commands and blocks, and the highlight mark-up.
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/TryFinallyBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "ui/text/DisplayText.h"
#include "windows/palette/PaletteSearch.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using Positions = std::vector<std::int64_t>;

// The coloured italic wrap that the searches and HighlightPositions put around each run of matched
// characters.
QString Hi(const QString& run)
{
  return QStringLiteral("<font color=#FF8300><i>") + run + QStringLiteral("</i></font>");
}

// The editor is needed only for block searches; the lambda holds its own copy of the action list,
// and texts are "#" plus the id, so rows such as "#2201" stand for text ids.
TNDPaletteSearchSource Source(TTVCBHeadlessEditor* editor = nullptr, QList<QAction*> actions = {})
{
  TNDPaletteSearchSource source;
  source.Editor = editor;
  source.Actions = [actions] { return actions; };
  source.Text = [](std::uint64_t id) { return QStringLiteral("#%1").arg(id); };
  return source;
}

std::vector<int> Kinds(const std::vector<TNDPaletteItem>& rows)
{
  std::vector<int> kinds;
  for (const TNDPaletteItem& r : rows)
    kinds.push_back(r.Kind);
  return kinds;
}

QStringList Texts(const std::vector<TNDPaletteItem>& rows)
{
  QStringList texts;
  for (const TNDPaletteItem& r : rows)
    texts << r.Text;
  return texts;
}

TEST(PaletteSearch, HelpAndModeRows)
{
  const TNDPaletteSearchSource source = Source();
  // Empty or whitespace-only text gives just the two help rows.
  for (const char* empty : {"", "   ", "\t \n"}) {
    const auto rows = PaletteSearch(QString::fromLatin1(empty), source);
    EXPECT_EQ(Kinds(rows), (std::vector<int>{pkInformation, pkInformation})) << empty;
    EXPECT_EQ(Texts(rows), (QStringList{"#2201", "#2202"})) << empty;
  }
  // " ? " is trimmed to "?" and lists the modes as two groups split by a separator; each mode row
  // starts with its bold prefix character.
  const auto modes = PaletteSearch(QStringLiteral(" ? "), source);
  EXPECT_EQ(Kinds(modes), (std::vector<int>{pkHeader, pkInformation, pkInformation, pkInformation, pkSeparator,
                                            pkHeader, pkInformation, pkInformation, pkInformation}));
  EXPECT_EQ(Texts(modes),
            (QStringList{"#2207", "#2208", "<font color=#FF8300><b>@</b></font>  #2210",
                         "<font color=#FF8300><b>=</b></font>  #2209", "-", "#2203", "#2204",
                         "<font color=#FF8300><b>!</b></font>  #2205", "<font color=#FF8300><b>#</b></font>  #2206"}));
  // Only "?" itself lists the modes; longer texts search the commands (none here).
  EXPECT_TRUE(PaletteSearch(QStringLiteral("??"), source).empty());
  EXPECT_TRUE(PaletteSearch(QStringLiteral("?x"), source).empty());
}

TEST(PaletteSearch, MatcherChoosesItsMethodFromThePrefix)
{
  const struct {
    const char* Text;
    TNDPaletteMatcher::TMethod Method;
    const char* Pattern;
  } cases[] = {
      {"ab", TNDPaletteMatcher::pmApproximate, "ab"}, {"!ab", TNDPaletteMatcher::pmExact, "ab"},
      {"! a b ", TNDPaletteMatcher::pmExact, "a b"},  {"#a.b", TNDPaletteMatcher::pmRegular, "a.b"},
      {"# ^x", TNDPaletteMatcher::pmRegular, "^x"},   {"", TNDPaletteMatcher::pmExact, ""},
      {"!", TNDPaletteMatcher::pmExact, ""},
  };
  for (const auto& c : cases) {
    const TNDPaletteMatcher m = TNDPaletteMatcher::FromText(QString::fromLatin1(c.Text));
    EXPECT_EQ(m.Method(), c.Method) << c.Text;
    EXPECT_EQ(m.Pattern(), QString::fromLatin1(c.Pattern)) << c.Text;
  }
}

// The matcher compiles its expression once; it must hit exactly what the per-text helper hits.
TEST(PaletteSearch, CompiledExpressionHitsWhatTheHelperHits)
{
  const struct {
    const char* Text;
    const char* Expression;
  } cases[] = {
      {"Start / Resume", "Res"},
      {"Start / Resume", "res"},
      {"Start / Resume", "(Re)s(u)"},
      {"Start / Resume", "("},
      {"one\ntwo", "^t"},
      {"a", "(x)?a"},
      {"", "a"},
      {"abc", "((a)b)"},
      {"xay", "a|(z)"},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromLatin1(c.Text);
    const QString expression = QString::fromLatin1(c.Expression);
    // Both must give the same positions, including for the invalid "(" and for groups that take no
    // part in the match.
    EXPECT_EQ(TNDPaletteMatcher(TNDPaletteMatcher::pmRegular, expression).Positions(text),
              RegexMatchPositions(text, expression))
        << c.Text << " / " << c.Expression;
  }
}

TEST(PaletteSearch, HighlightMarkup)
{
  const struct {
    const char* Text;
    Positions At;
    QString Expected;
  } cases[] = {
      {"Generate Code", {10, 11, 12, 13}, "Generate " + Hi("Code")},
      {"Generate Code", {1, 10, 12}, Hi("G") + "enerate " + Hi("C") + "o" + Hi("d") + "e"},
      {"Paste", {}, "Paste"},
      {"ab", {1, 2}, Hi("ab")},
      // Nested groups repeat positions; each character is highlighted once, in text order.
      {"abc", {1, 2, 1}, Hi("ab") + "c"},
      {"abc", {3, 1}, Hi("a") + "b" + Hi("c")},
      {"abc", {0, 4, 2}, "a" + Hi("b") + "c"},
  };
  // Positions are 1-based: in "Generate Code" the C is character 10, so 10 to 13 mark "Code";
  // adjacent positions share one wrap, and 0 and 4 in "abc" fall outside the text and mark
  // nothing.
  for (const auto& c : cases)
    EXPECT_EQ(HighlightPositions(QString::fromLatin1(c.Text), c.At), c.Expected) << c.Text;
}

TEST(PaletteSearch, HintCleaning)
{
  const struct {
    const char* Hint;
    const char* Expected;
  } cases[] = {
      {"<b>Undo</b><br><br>Undo the last<br>change", "Undo: Undo the last change"},
      {"  <b>A</b><br><br>b<br><br>c ", "A: b c"},
      {"one   two  three", "one two three"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CleanHint(QString::fromLatin1(c.Hint)), QString::fromLatin1(c.Expected)) << c.Hint;
}

// ---- commands --------------------------------------------------------------------------------

class PaletteCommandSearch : public ::testing::Test {
protected:
  QAction* Add(const char* caption, const char* hint, int tag = 0, bool enabled = true)
  {
    // Every action has FOwner as its Qt parent, so it is deleted with the fixture.
    auto* a = new QAction(QString::fromUtf8(caption), &FOwner);
    // An empty hint leaves the action with no tooltip.
    if (hint[0] != '\0') a->setToolTip(QString::fromUtf8(hint));
    // The Tag property decides the row: in these cases tag 1 gives a drop-down row, while tags -1
    // and 2 and a disabled action give no row at all.
    a->setProperty("Tag", tag);
    a->setEnabled(enabled);
    FActions << a;
    return a;
  }
  std::vector<TNDPaletteItem> Search(const char* text)
  {
    return PaletteSearch(QString::fromUtf8(text), Source(nullptr, FActions));
  }

  QObject FOwner;
  QList<QAction*> FActions;
};

TEST_F(PaletteCommandSearch, RowsForCaptionHintAndDropDownHits)
{
  QAction* generate = Add("Generate Code", "<b>Generate Code</b><br><br>Translate the<br>flowchart");
  Add("Hidden Code", "", -1);
  Add("Disabled Code", "", 0, false);
  QAction* font = Add("Font", "Choose a <b>font</b> for the code", 1);
  Add("Odd Code", "", 2);
  QAction* plain = Add("Paste", "Inserts blocks from the code clipboard");

  // Three rows, in the expected order: the caption hit, the drop-down found through its hint, then
  // the hint-only hit; the hidden, disabled and tag-2 actions give none although their captions
  // contain "Code".
  const auto rows = Search("code");
  ASSERT_EQ(rows.size(), 3u) << Texts(rows).join(" | ").toStdString();
  // A caption hit: the highlighted caption, the cleaned hint below it.
  EXPECT_EQ(rows[0].Kind, pkCommand);
  EXPECT_EQ(rows[0].Action, generate);
  EXPECT_EQ(rows[0].Text, "Generate " + Hi("Code"));
  EXPECT_EQ(rows[0].Description, "Generate Code: Translate the flowchart");
  // A drop-down command is found through its hint only and has no second line.
  EXPECT_EQ(rows[1].Kind, pkDropDown);
  EXPECT_EQ(rows[1].Action, font);
  // The hint's bold mark-up is dropped before the hit is highlighted.
  EXPECT_EQ(rows[1].Text, "Choose a font for the " + Hi("code"));
  EXPECT_TRUE(rows[1].Description.isEmpty());
  // A hint-only hit shows the highlighted hint as its text and as its description.
  EXPECT_EQ(rows[2].Action, plain);
  EXPECT_EQ(rows[2].Text, "Inserts blocks from the " + Hi("code") + " clipboard");
  EXPECT_EQ(rows[2].Description, rows[2].Text);

  // A drop-down's caption is never matched.
  EXPECT_TRUE(Search("!Font").size() == 1 && Search("!Font")[0].Kind == pkDropDown);
  // Once the hint lacks "Font" nothing matches, even though the caption still reads Font.
  font->setToolTip(QStringLiteral("Typeface"));
  EXPECT_TRUE(Search("!Font").empty());
}

TEST_F(PaletteCommandSearch, ExactApproximateAndRegularMethods)
{
  Add("Cab", "");
  Add("Alpha Bravo", "");
  Add("Copy", "");
  Add("İmport Sheet", "");
  const struct {
    const char* Text;
    QStringList Rows;
  } cases[] = {
      {"ab", {"C" + Hi("ab"), Hi("A") + "lpha " + Hi("B") + "ravo"}},
      {"!ab", {"C" + Hi("ab")}},
      {"!AB", {"C" + Hi("ab")}},
      {"#^C", {Hi("Cab"), Hi("Copy")}},
      {"#^c", {}},
      {"#(o)p", {"C" + Hi("o") + "py"}},
      {"#(", {}},
      {"zz", {}},
      // A letter whose lower case is longer does not shift the highlight.
      {"!sheet", {"İmport " + Hi("Sheet")}},
      {"is", {Hi("İ") + "mport " + Hi("S") + "heet"}},
  };
  // Approximate hits letters in order, across words too; exact ignores letter case ("!AB" hits
  // "Cab"), regular does not ("#^c" hits nothing), and an invalid expression gives no rows.
  for (const auto& c : cases)
    EXPECT_EQ(Texts(Search(c.Text)), c.Rows) << c.Text;
}

// ---- blocks ----------------------------------------------------------------------------------

class PaletteBlockSearch : public ::testing::Test {
protected:
  void SetUp() override
  {
    TTVCBFunctionFlowchartList& charts = *Editor.Project()->Flowcharts;
    TTVCBProjectObjectStartStop& main = *charts.MainFlowchart()->Root;
    auto* branch = new TTVCBProjectObjectIf();
    branch->Condition = "q";
    auto* loop = new TTVCBProjectObjectWhile();
    loop->Condition = "w";
    // Nested sits inside the while inside the if's true branch, so the search has to reach nested
    // bodies.
    Nested = new TTVCBProjectObjectAssign("xa := b");
    loop->Body->Add(Nested);
    branch->TrueBody->Add(loop);
    // The comment holds an entity and raw < > &, to show that row text is escaped: "&lt;" turns
    // into "&amp;lt;".
    branch->ElseBody->Add(new TTVCBProjectObjectComment("a &lt; b\nand <c> & d"));
    // The CR LF line break shows as a single space in the row.
    main.Body->Add(new TTVCBProjectObjectAssign("total := 0\r\nX2 := 1"));
    main.Body->Add(branch);
    auto* guarded = new TTVCBProjectObjectTryFinally();
    // This block in the try region never appears in the expected rows, not even for "ab".
    guarded->TryRegion->Add(new TTVCBProjectObjectAssign("hidden_ab := 1"));
    main.Body->Add(guarded);

    TTVCBFunctionFlowchart& f = *charts.AddNew();
    f.MemoryManager->Name = "helper";
    InFunction = new TTVCBProjectObjectAssign("xb := 2");
    // This location appears in the row's description as "@(12, 34)".
    InFunction->Location.Left = 12;
    InFunction->Location.Top = 34;
    f.Root->Body->Add(InFunction);
  }
  std::vector<TNDPaletteItem> Search(const char* text)
  {
    return PaletteSearch(QString::fromUtf8(text), Source(&Editor));
  }

  TTVCBHeadlessEditor Editor;
  TTVCBProjectObject* Nested = nullptr;
  TTVCBProjectObject* InFunction = nullptr;
};

TEST_F(PaletteBlockSearch, MethodsFindTheBlocksOfEveryFunction)
{
  const struct {
    const char* Text;
    QStringList Rows;
  } cases[] = {
      {"@", {}},
      {"@  ", {}},
      {"@!X", {"total := 0 X2 := 1", "xa := b", "xb := 2"}},
      // Multi-line: "^X" hits the second line; letter case matters.
      {"@#^X", {"total := 0 X2 := 1"}},
      {"@#^x", {"xa := b", "xb := 2"}},
      {"@ab", {"xa := b", "a &amp;lt; b and &lt;c&gt; &amp; d"}},
      {"@ !x", {"total := 0 X2 := 1", "xa := b", "xb := 2"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Texts(Search(c.Text)), c.Rows) << c.Text;
}

TEST_F(PaletteBlockSearch, RowsNameTheBlockAndItsFunction)
{
  const auto rows = Search("@!x");
  ASSERT_EQ(rows.size(), 3u);
  for (const TNDPaletteItem& r : rows)
    EXPECT_EQ(r.Kind, pkBlockHit);
  EXPECT_EQ(rows[1].Block, Nested);
  // FunctionIndex is 0 for the main flowchart and 1 for the added function.
  EXPECT_EQ(rows[1].FunctionIndex, 0);
  const QString main = QString::fromStdString(BlockKindNames[pokStartStop]);
  const QString assign = QString::fromStdString(BlockKindNames[pokAssign]);
  // The description gives the function (the start/stop kind name for the main flowchart, the
  // memory manager's name otherwise), the block kind in italics and the location; Nested's
  // location was never set and shows as (0, 0).
  EXPECT_EQ(rows[1].Description, "<u>" + main + "</u>: <i>" + assign + "</i>@(0, 0)");
  EXPECT_EQ(rows[2].Block, InFunction);
  EXPECT_EQ(rows[2].FunctionIndex, 1);
  EXPECT_EQ(rows[2].Description, "<u>helper</u>: <i>" + assign + "</i>@(12, 34)");
}

TEST(PaletteExpression, ValueOrNothing)
{
  const TNDPaletteSearchSource source = Source();
  // "=" evaluates the rest: a header row with text id 310, then the value.
  const auto rows = PaletteSearch(QStringLiteral("=2+3"), source);
  EXPECT_EQ(Kinds(rows), (std::vector<int>{pkHeader, pkInformation}));
  EXPECT_EQ(Texts(rows), (QStringList{"#310", "5"}));
  EXPECT_EQ(Texts(PaletteSearch(QStringLiteral("= 'a' + 'b'"), source)), (QStringList{"#310", "'ab'"}));
  // Values are shown as they are, never read as mark-up.
  EXPECT_EQ(Texts(PaletteSearch(QStringLiteral("='<b>&amp;'"), source)), (QStringList{"#310", "'&lt;b&gt;&amp;amp;'"}));
  // Incomplete or unknown expressions, and these two named calls, give no rows at all.
  for (const char* invalid : {"=2+", "=(", "=unknown_name", "=nd_clear()", "=nd_version()"})
    EXPECT_TRUE(PaletteSearch(QString::fromLatin1(invalid), source).empty()) << invalid;
}

}  // namespace
