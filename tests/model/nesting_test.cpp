// How deep blocks may nest, on every way into a chart: the reader, paste and the code of a deep
// chart's file. Deep charts are generated here, never stored.

#include "flowchart/model/BlockNesting.h"
#include "flowchart/model/ContinueBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Start and end of one container element of each kind, its single list holding what follows.
struct TContainerXml {
  const char* Kind;
  const char* Open;
  const char* Close;
};

const TContainerXml Containers[] = {
    {"while", "<while-block><condition>x</condition><while-block-list count=\"1\">",
     "</while-block-list></while-block>"},
    {"repeat", "<repeat-block><until-condition>x</until-condition><repeat-block-list count=\"1\">",
     "</repeat-block-list></repeat-block>"},
    {"for",
     "<for-block><iterator>i</iterator><range-from>1</range-from><range-to>2</range-to>"
     "<is-down-to value=\"0\" /><for-block-list count=\"1\">",
     "</for-block-list></for-block>"},
    {"if", "<if-block><condition>x</condition><if-true-block-list count=\"1\">",
     "</if-true-block-list><if-else-block-list count=\"0\" /></if-block>"},
    {"try-finally", "<try-finally-block><try-region-block-list count=\"1\">",
     "</try-region-block-list><finally-region-block-list count=\"0\" /></try-finally-block>"},
    {"on",
     "<on-block><exception-name>e</exception-name><exception-alias>e</exception-alias>"
     "<on-block-list count=\"1\">",
     "</on-block-list></on-block>"},
};

// `depth` containers of the kind, one inside the other, the innermost holding `inner`.
std::string NestedBlocks(const TContainerXml& kind, int depth, const std::string& inner)
{
  std::string text;
  const std::size_t open = std::strlen(kind.Open), close = std::strlen(kind.Close);
  text.reserve(static_cast<std::size_t>(depth) * (open + close) + inner.size());
  for (int i = 0; i < depth; ++i) {
    text += kind.Open;
  }
  // The innermost list is empty unless there is something to hold.
  if (inner.empty()) {
    const std::string list = std::string(kind.Open).substr(std::string(kind.Open).rfind('<'));
    text.replace(text.size() - list.size(), list.size(), list.substr(0, list.find("count=")) + "count=\"0\">");
  }
  text += inner;
  for (int i = 0; i < depth; ++i) {
    text += kind.Close;
  }
  return text;
}

// A new project's file whose main body holds the given block elements.
std::string ProjectWithBody(const std::string& blocks)
{
  TTVCBHeadlessEditor editor;
  std::string text = editor.Project()->SaveToString();
  const std::string empty = "<any-block-list count=\"0\" />";
  const std::size_t at = text.find(empty);
  EXPECT_NE(at, std::string::npos);
  text.replace(at, empty.size(), "<any-block-list count=\"1\">" + blocks + "</any-block-list>");
  return text;
}

// The deepest block's depth below the function's root.
std::int64_t ChartDepth(const TTVCBFunctionFlowchart& chart) { return SubtreeNesting(*chart.Root) - 1; }

struct NestingTest : ::testing::Test {
  TTVCBHeadlessEditor Editor;
  QTemporaryDir Temp;
  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }
  TTVCBFunctionFlowchart& Main() { return *Project().Flowcharts->MainFlowchart(); }

  std::string Write(const std::string& text)
  {
    const QString path = QDir(Temp.path()).filePath("deep.ndproj");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
  }

  // The load's error message, or "" when it loaded.
  std::string Load(const std::string& text)
  {
    try {
      Project().LoadFromFile(Write(text));
      return {};
    } catch (const ETVCBProjectLoadError& e) {
      return e.what();
    }
  }

  // A refused file leaves the project as it was: still the chart of the given depth, or
  // still blank.
  bool Untouched(std::int64_t depth, const std::string& fileName)
  {
    return Project().FileName == fileName && Project().Flowcharts->Count() == 1 && ChartDepth(Main()) == depth;
  }
};

TEST_F(NestingTest, AThousandNestedContainersLoadAndOneMoreIsRefused)
{
  for (const TContainerXml& kind : Containers) {
    for (const bool holdsBlock : {false, true}) {
      SCOPED_TRACE(std::string(kind.Kind) + (holdsBlock ? " around a block" : " empty"));
      const std::string inner = holdsBlock ? "<continue-block />" : "";

      EXPECT_EQ(Load(ProjectWithBody(NestedBlocks(kind, 1000, inner))), "");
      EXPECT_EQ(ChartDepth(Main()), 1000);
      const std::string loaded = Project().FileName;
      EXPECT_FALSE(loaded.empty());

      EXPECT_EQ(Load(ProjectWithBody(NestedBlocks(kind, 1001, inner))), "Blocks are nested too deeply.");
      EXPECT_TRUE(Untouched(1000, loaded));
    }
  }
}

TEST_F(NestingTest, HostileDepthIsRefusedBeforeTheStackIsDeep)
{
  // Far beyond what a recursive reader survives: pugixml parses it without recursion, and the
  // check measures it without recursion before any block is made.
  EXPECT_EQ(Load(ProjectWithBody(NestedBlocks(Containers[0], 200000, "<continue-block />"))),
            "Blocks are nested too deeply.");
  EXPECT_TRUE(Untouched(0, ""));
}

TEST_F(NestingTest, HostileDepthInATextIsRefusedAsInAFile)
{
  // What a peer may send: the reader from memory has the same limit, and a refusal keeps the
  // project it was about to replace.
  for (const TContainerXml& kind : Containers) {
    SCOPED_TRACE(kind.Kind);
    Project().FileName = "own.ndproj";
    Project().LoadFromString(ProjectWithBody(NestedBlocks(kind, 3, "")));
    try {
      Project().LoadFromString(ProjectWithBody(NestedBlocks(kind, 100000, "<continue-block />")), "hand-in");
      ADD_FAILURE() << "loaded";
    } catch (const ETVCBProjectLoadError& e) {
      EXPECT_STREQ(e.what(), "Blocks are nested too deeply.");
      EXPECT_EQ(e.Fault, TProjectFileFault::pffDamaged);
      EXPECT_EQ(e.FileName, "hand-in");
    }
    EXPECT_TRUE(Untouched(3, "own.ndproj"));
  }
}

TEST_F(NestingTest, DeepMarkupInsideATextIsReadAsItsText)
{
  // Elements nested inside a condition are no blocks, but the text is gathered from all of them.
  const int depth = 200000;
  std::string condition = "<condition>";
  for (int i = 0; i < depth; ++i) {
    condition += "<b>";
  }
  condition += "x";
  for (int i = 0; i < depth; ++i) {
    condition += "</b>";
  }
  condition += "</condition>";
  std::string block = NestedBlocks(Containers[0], 1, "");
  block.replace(block.find("<condition>x</condition>"), 24, condition);

  ASSERT_EQ(Load(ProjectWithBody(block)), "");
  auto* loop = dynamic_cast<TTVCBProjectObjectWhile*>(Main().Root->Body->First());
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->Condition, "x");
}

TEST_F(NestingTest, ADeepChartSavesAndLoadsAgain)
{
  ASSERT_EQ(Load(ProjectWithBody(NestedBlocks(Containers[3], 1000, "<continue-block />"))), "");
  const std::string path = QDir(Temp.path()).filePath("again.ndproj").toStdString();
  ASSERT_NO_THROW(Project().SaveToFile(path));
  TTVCBHeadlessEditor other;
  ASSERT_NO_THROW(other.Project()->LoadFromFile(path));
  EXPECT_EQ(ChartDepth(*other.Project()->Flowcharts->MainFlowchart()), 1000);
  EXPECT_EQ(other.Project()->SaveToString(), Project().SaveToString());
}

TEST_F(NestingTest, ASavedDeepChartGrowsWithItsBlocksOnly)
{
  // Indentation stops growing at a fixed depth, so twice the blocks make about twice the file.
  qint64 sizes[2] = {};
  int widest = 0;
  for (const int i : {0, 1}) {
    ASSERT_EQ(Load(ProjectWithBody(NestedBlocks(Containers[0], 500 * (i + 1), "<continue-block />"))), "");
    const QString path = QDir(Temp.path()).filePath(QString("size%1.ndproj").arg(i));
    ASSERT_NO_THROW(Project().SaveToFile(path.toStdString()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    sizes[i] = file.size();
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      int indent = 0;
      while (indent < line.size() && line[indent] == ' ') {
        ++indent;
      }
      widest = std::max(widest, indent);
    }
  }
  EXPECT_LT(static_cast<double>(sizes[1]) / static_cast<double>(sizes[0]), 2.1);
  EXPECT_EQ(widest, 64);  // 32 levels of two blanks
}

// `depth` while blocks one inside the other; the innermost list is handed back.
TTVCBProjectObjects* AddNestedLoops(TTVCBProjectObjects& list, int depth)
{
  TTVCBProjectObjects* inner = &list;
  for (int i = 0; i < depth; ++i) {
    auto* loop = new TTVCBProjectObjectWhile();
    inner->Add(loop);
    inner = loop->Body.get();
  }
  return inner;
}

TEST_F(NestingTest, PasteRefusesToNestTooDeeply)
{
  struct {
    const char* Name;
    int TargetLevel;  // containers around the list the clip goes into
    int ClipDepth;    // loops nested in the clip; 0: a plain block
    bool Pasted;
  } cases[] = {
      {"plain block at the deepest level", 1000, 0, true},
      {"loop into the deepest list", 1000, 1, false},
      {"loop just fits", 999, 1, true},
      {"two loops one level too many", 999, 2, false},
      {"a deep clip into the main body", 0, 1000, true},
      {"a too deep clip into the main body", 0, 1001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Project().Reset();
    TTVCBProjectObjects* target = AddNestedLoops(*Main().Root->Body, c.TargetLevel);
    auto* anchor = new TTVCBProjectObjectContinue();
    target->Add(anchor);
    TTVCBProjectObjects clipList;
    AddNestedLoops(clipList, c.ClipDepth);
    if (c.ClipDepth == 0) {
      clipList.Add(new TTVCBProjectObjectContinue());
    }
    Main().Clipboard->SetClip(clipList.First());
    Main().Selected = anchor;
    Main().SelectedList = target;
    const int changes = Editor.ChangeCount;

    Main().Paste();
    EXPECT_EQ(target->Count(), c.Pasted ? 2 : 1);
    EXPECT_EQ(Main().Clipboard->CanUndo(), c.Pasted);
    EXPECT_EQ(Editor.ChangeCount > changes, c.Pasted);
    EXPECT_LE(ChartDepth(Main()), MaxBlockNesting);
  }
}

TEST(BlockNesting, ListsAreFoundAtTheirLevel)
{
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjects* third = AddNestedLoops(*root.Body, 3);
  auto* branch = new TTVCBProjectObjectIf();
  third->Add(branch);
  EXPECT_EQ(ListNesting(root, root.Body.get()), 0);
  EXPECT_EQ(ListNesting(root, third), 3);
  EXPECT_EQ(ListNesting(root, branch->ElseBody.get()), 4);
  TTVCBProjectObjects elsewhere;
  EXPECT_EQ(ListNesting(root, &elsewhere), -1);
  EXPECT_EQ(SubtreeNesting(root), 5);  // the root's own list counts here
  EXPECT_EQ(SubtreeNesting(*branch), 1);
  EXPECT_EQ(SubtreeNesting(TTVCBProjectObjectContinue()), 0);
}

}  // namespace
