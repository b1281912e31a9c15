/*
 * Exercises the headless flowchart editor: the list of function flowcharts, undo and redo
 * snapshots, deletion, clipboard copy, cut and paste, mouse selection, the watch tree and the
 * project-wide limit on array elements read from a file. FlowchartTest owns one editor per test.
 * Main gives its main flowchart, Append adds an assign block to the end of the root body, and
 * Select sets the flowchart's selection and the block's own flag together. Edits are checked
 * through the editor's change counters, the clipboard's undo and redo lists, and BodyText.
 */
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <gtest/gtest.h>

namespace {

// Blocks other than assign show as "?", so a block of the wrong kind shows up in BodyText.
std::string Expr(const TTVCBProjectObject* block)
{
  auto* assign = dynamic_cast<const TTVCBProjectObjectAssign*>(block);
  return assign ? assign->Expression : "?";
}

// The assign texts of a root body, in order.
std::string BodyText(const TTVCBFunctionFlowchart& f)
{
  std::string out;
  for (const TTVCBProjectObject* block : *f.Root->Body) {
    out += Expr(block);
  }
  return out;
}

struct FlowchartTest : ::testing::Test {
  TTVCBHeadlessEditor Editor;
  // Undo replaces Root, so tests read Root through Main again instead of keeping an old root
  // pointer across Undo or Redo.
  TTVCBFunctionFlowchart& Main() { return *Editor.Project()->Flowcharts->MainFlowchart(); }
  TTVCBProjectObjectAssign* Append(const std::string& text)
  {
    auto* block = new TTVCBProjectObjectAssign(text);
    Main().Root->Body->Add(block);
    return block;
  }
  // Selected and SelectedList are set as a pair: the list is the one that holds the block, or null
  // for the root.
  void Select(TTVCBProjectObject* block, TTVCBProjectObjects* list)
  {
    Main().Selected = block;
    Main().SelectedList = list;
    block->Selected = true;
  }
};

TEST_F(FlowchartTest, NewListHoldsMainAndAddNewAddsFunc)
{
  TTVCBFunctionFlowchartList& list = *Editor.Project()->Flowcharts;
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ActiveIndex, 0);
  EXPECT_EQ(list.MainFlowchart()->MemoryManager->Name, "main");
  EXPECT_EQ(list.AddNew()->MemoryManager->Name, "func");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(1)->Root->Editor, &Editor);
}

TEST_F(FlowchartTest, HundredAndOneEditsKeepAHundredUndoSteps)
{
  // A snapshot before each append makes every edit one undo step, giving 101 steps against a kept
  // limit of 100.
  for (int i = 0; i < 101; ++i) {
    Main().Clipboard->SaveSnapshot();
    Append(std::to_string(i % 10));
  }
  EXPECT_EQ(Main().Clipboard->UndoList.Count(), 100);
  int undone = 0;
  while (Main().Clipboard->CanUndo()) {
    Main().Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 100);
  // The first edit is beyond the limit: one block is left.
  EXPECT_EQ(BodyText(Main()), "0");
  // Each undo moved a step to the redo list, and redoing them all brings back all 101 blocks.
  EXPECT_EQ(Main().Clipboard->RedoList.Count(), 100);
  while (Main().Clipboard->CanRedo()) {
    Main().Redo();
  }
  EXPECT_EQ(Main().Root->Body->Count(), 101);
}

TEST_F(FlowchartTest, UndoRedoRoundTripAndEditClearsRedo)
{
  // Snapshots are taken before each append, so one undo returns to the state just before "b".
  Main().Clipboard->SaveSnapshot();
  TTVCBProjectObjectAssign* a = Append("a");
  Main().Clipboard->SaveSnapshot();
  Append("b");
  Select(a, Main().Root->Body.get());
  const TTVCBProjectObjectStartStop* before = Main().Root.get();

  Main().Undo();
  EXPECT_EQ(BodyText(Main()), "a");
  EXPECT_EQ(Main().Selected, nullptr);  // undo deselects; the old blocks are gone
  // Undo rebuilds the root as a new object and attaches it to the editor again.
  EXPECT_NE(Main().Root.get(), before);
  EXPECT_EQ(Main().Root->Editor, &Editor);
  Main().Redo();
  EXPECT_EQ(BodyText(Main()), "ab");
  Main().Undo();
  EXPECT_TRUE(Main().Clipboard->CanRedo());
  // Taking a snapshot after an undo empties the redo list.
  Main().Clipboard->SaveSnapshot();
  EXPECT_FALSE(Main().Clipboard->CanRedo());
}

TEST_F(FlowchartTest, DeleteRespectsRootAndLocks)
{
  TTVCBProjectObjectAssign* a = Append("a");
  // The root is selected with no list and cannot be deleted.
  Select(Main().Root.get(), nullptr);
  EXPECT_FALSE(Main().DeleteSelected());
  a->SetLockDeleting(true);
  Select(a, Main().Root->Body.get());
  // A locked block is refused, and a refused delete takes no undo point.
  EXPECT_FALSE(Main().DeleteSelected());
  EXPECT_FALSE(Main().Clipboard->CanUndo());
  a->SetLockDeleting(false);
  const int changes = Editor.ChangeCount;
  // A successful delete takes an undo point, clears the selection and counts a change.
  EXPECT_TRUE(Main().DeleteSelected());
  EXPECT_EQ(Main().Root->Body->Count(), 0);
  EXPECT_TRUE(Main().Clipboard->CanUndo());
  EXPECT_EQ(Main().Selected, nullptr);
  EXPECT_GT(Editor.ChangeCount, changes);
}

TEST_F(FlowchartTest, DeleteAllOfKindTouchesOnlyTheListItself)
{
  TTVCBProjectObjectStartStop* root = Main().Root.get();
  root->Body->Add(new TTVCBProjectObjectSection(root));
  Append("a");
  root->Body->Add(new TTVCBProjectObjectSection(root));
  auto* loop = new TTVCBProjectObjectWhile();
  loop->Body->Add(new TTVCBProjectObjectSection(root));
  root->Body->Add(loop);
  // Only the two sections directly in the root body are removed; the one inside the loop stays,
  // leaving "a" and the loop.
  Main().DeleteAllOfKind(root->Body.get(), pokSection);
  EXPECT_EQ(root->Body->Count(), 2);
  EXPECT_EQ(loop->Body->Count(), 1);
  // Nothing to remove still takes an undo point and reports a change.
  const int changes = Editor.ChangeCount;
  const std::int64_t points = Main().Clipboard->UndoList.Count();
  Main().DeleteAllOfKind(root->Body.get(), pokComment);
  EXPECT_EQ(Main().Clipboard->UndoList.Count(), points + 1);
  EXPECT_GT(Editor.ChangeCount, changes);
}

TEST_F(FlowchartTest, CopyCutAndPaste)
{
  TTVCBProjectClipboard& clip = *Main().Clipboard;
  TTVCBProjectObjectAssign* a = Append("a");
  Append("b");
  // The root cannot be copied, and the refused copy leaves nothing to paste.
  Select(Main().Root.get(), nullptr);
  EXPECT_FALSE(clip.CanCopy());
  clip.Copy();
  EXPECT_FALSE(clip.CanPaste());

  Select(a, Main().Root->Body.get());
  clip.Copy();
  // Each paste inserts right after the selected "a" at index 0, so a a b becomes a a a b.
  Main().Paste();
  Main().Paste();  // two independent copies, each right after the selection
  EXPECT_EQ(BodyText(Main()), "aaab");
  EXPECT_NE(Main().Root->Body->GetItem(1), Main().Root->Body->GetItem(2));

  // Nothing selected: the paste goes to the end of the main body, not into a loop.
  auto* loop = new TTVCBProjectObjectWhile();
  Main().Root->Body->Add(loop);
  Main().Deselect();
  // The body was a, a, a, b and the loop; this paste appends a sixth block, an "a", at the end.
  Main().Paste();
  EXPECT_EQ(Main().Root->Body->Count(), 6);
  EXPECT_EQ(Expr(Main().Root->Body->Last()), "a");
  EXPECT_EQ(loop->Body->Count(), 0);

  // Cut needs the selection's list.
  Main().Selected = Main().Root->Body->GetItem(0);
  Main().SelectedList = nullptr;
  EXPECT_FALSE(clip.CanCut());
  // Item 5 is the "a" pasted at the end; cutting it leaves five blocks, clears the selection and
  // leaves something to paste.
  Select(Main().Root->Body->GetItem(5), Main().Root->Body.get());
  Main().Cut();
  EXPECT_EQ(Main().Root->Body->Count(), 5);
  EXPECT_EQ(Main().Selected, nullptr);
  EXPECT_TRUE(clip.CanPaste());
}

TEST_F(FlowchartTest, PastedSectionBelongsToTheLiveRootAfterUndo)
{
  TTVCBProjectObjectStartStop* root = Main().Root.get();
  auto* section = new TTVCBProjectObjectSection(root);
  root->Body->Add(section);
  Select(section, root->Body.get());
  Main().Clipboard->Copy();
  Main().Clipboard->SaveSnapshot();
  Main().Undo();  // frees the root the clip was copied under
  Main().Paste();
  auto* pasted = dynamic_cast<TTVCBProjectObjectSection*>(Main().Root->Body->Last());
  ASSERT_NE(pasted, nullptr);
  // The pasted section's parent is the root that undo installed, not the root it was copied under.
  EXPECT_EQ(pasted->Parent, Main().Root.get());
}

TEST_F(FlowchartTest, SelectAtMouseUsesTheHitTest)
{
  TTVCBProjectObjectAssign* a = Append("a");
  // (60, 50) falls in the assign block's area, while (10, 10) falls only in the root's.
  Main().Root->Location = {0, 0, 200, 300, {}, 1.0, {}, {}};
  a->Location = {50, 40, 100, 30, {}, 1.0, {}, {}};
  Editor.FMousePoint = QPoint(60, 50);
  EXPECT_TRUE(Main().SelectAtMouse());
  EXPECT_EQ(Main().Selected, a);
  EXPECT_EQ(Main().SelectedList, Main().Root->Body.get());
  EXPECT_TRUE(a->Selected);
  Editor.FMousePoint = QPoint(10, 10);
  // A hit on the root alone selects it with no list and clears the flag of the block that was
  // selected before.
  EXPECT_TRUE(Main().SelectAtMouse());
  EXPECT_EQ(Main().Selected, Main().Root.get());
  EXPECT_EQ(Main().SelectedList, nullptr);
  EXPECT_FALSE(a->Selected);
}

// Selecting and showing another function refresh the window but are no edits.
TEST_F(FlowchartTest, SelectingOrShowingAnotherFunctionIsNoEdit)
{
  TTVCBProjectObjectAssign* a = Append("a");
  Main().Root->Location = {0, 0, 200, 300, {}, 1.0, {}, {}};
  a->Location = {50, 40, 100, 30, {}, 1.0, {}, {}};
  Editor.Project()->Flowcharts->AddNew();
  // Each step must raise the view counter by exactly one and leave the change counter and Modified
  // unchanged.
  const struct {
    const char* Name;
    void (*Step)(FlowchartTest&);
  } cases[] = {
      {"select a block",
       [](FlowchartTest& t) {
         t.Editor.FMousePoint = QPoint(60, 50);
         t.Main().SelectAtMouse();
       }},
      {"deselect", [](FlowchartTest& t) { t.Main().Deselect(); }},
      {"show another function", [](FlowchartTest& t) { t.Editor.Project()->Flowcharts->SetActiveIndex(1); }},
      {"show the main program", [](FlowchartTest& t) { t.Editor.Project()->Flowcharts->SetActiveIndex(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Modified is cleared before each step, so a step that marks the project shows up.
    Editor.Project()->Modified = false;
    const int views = Editor.ViewChangeCount;
    const int changes = Editor.ChangeCount;
    c.Step(*this);
    EXPECT_EQ(Editor.ViewChangeCount, views + 1);
    EXPECT_EQ(Editor.ChangeCount, changes);
    EXPECT_FALSE(Editor.Project()->Modified);
  }
}

TEST_F(FlowchartTest, WatchRows)
{
  TTVCBFunctionFlowchartList& list = *Editor.Project()->Flowcharts;
  TTVCBAlgMemoryManager& m = *list.MainFlowchart()->MemoryManager;
  // The main manager gets seven variables and one constant; 1 << 40 is 1099511627776.
  m.Variables.Add(new TTVCBAlgMemoryVar("big", mvkInteger, TVariant(std::int64_t{1} << 40), TVariant(0L)));
  m.Variables.Add(new TTVCBAlgMemoryVar("r", mvkReal, TVariant(2.5), TVariant(0.0)));
  m.Variables.Add(new TTVCBAlgMemoryVar("b", mvkBoolean, TVariant(true), TVariant(false)));
  m.Variables.Add(new TTVCBAlgMemoryVar("s", mvkString, TVariant("it's"), TVariant("")));
  m.Variables.Add(new TTVCBAlgMemoryVar("c", mvkChar, TVariant("x"), TVariant("")));
  m.Variables.Add(
      new TTVCBAlgMemoryVar("t", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant(0L)), TVariant(0L)));
  m.Variables.Add(new TTVCBAlgMemoryVar("p", mvkArrayPart, TVariant(1L), TVariant(0L)));
  m.Constants.Add(new TTVCBAlgMemoryVar("N", mvkInteger, TVariant(5L), TVariant(5L)));
  TTVCBFunctionFlowchart* f = list.AddNew();
  f->MemoryManager->Name = "sum";
  f->MemoryManager->Parameters.Add(new TTVCBAlgMemoryVar("a", mvkInteger, TVariant(1L), TVariant(1L)));

  std::vector<TTVCBWatchNode> tree;
  // One node per flowchart, with kind -1 and no value. Only variables become child rows, so the
  // constant N and the parameter a of sum do not appear.
  list.FillWatchTree(tree);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].Data, (TTVCBWatchNodeData{"program główny", -1, ""}));
  // Strings and chars are wrapped in single quotes, with the inner quote left as it is; arrays
  // show (...), and an array part shows no value.
  const std::vector<TTVCBWatchNodeData> rows = {{"big", mvkInteger, "1099511627776"},
                                                {"r", mvkReal, "2.5"},
                                                {"b", mvkBoolean, "true"},
                                                {"s", mvkString, "'it's'"},
                                                {"c", mvkChar, "'x'"},
                                                {"t", mvkArrayOfInteger, "(...)"},
                                                {"p", mvkArrayPart, ""}};
  EXPECT_EQ(tree[0].Children, rows);
  EXPECT_EQ(tree[1].Data, (TTVCBWatchNodeData{"sum", -1, ""}));
  EXPECT_TRUE(tree[1].Children.empty());
}

TEST_F(FlowchartTest, ActiveIndexOutOfRangeFallsBackToMain)
{
  TTVCBFunctionFlowchartList& list = *Editor.Project()->Flowcharts;
  list.AddNew();
  // An index past the end of the list gives the first flowchart; a valid index set through
  // SetActiveIndex is used as given.
  list.ActiveIndex = 5;
  EXPECT_EQ(Editor.GetActiveFlowchart(), list.GetItem(0));
  list.SetActiveIndex(1);
  EXPECT_EQ(Editor.GetActiveFlowchart(), list.GetItem(1));
}

}  // namespace

namespace {

// A "flowchart" element whose manager declares `arrays` one-dimensional arrays of `size`
// elements in the given list, and nothing else.
std::string FlowchartWithArrays(int id, const char* list, int arrays, int size)
{
  // Each array is one-dimensional with high = size - 1, so it holds size elements.
  std::string data;
  for (int k = 0; k < arrays; ++k) {
    data += "<data name=\"a" + std::to_string(k) + "\" kind=\"mvkArrayOfInteger\" dim=\"1\" high=\""
            + std::to_string(size - 1) + "\">0</data>";
  }
  std::string lists;
  // All three lists are written every time; only the one named by list gets the arrays.
  for (const char* name : {"variable", "const", "parameter"}) {
    lists += std::string("<") + name + "-list>" + (std::string(name) == list ? data : "") + "</" + name + "-list>";
  }
  return "<flowchart id=\"" + std::to_string(id) + "\"><memory-manager name=\"f\"><returns type=\"0\"/>" + lists
         + "</memory-manager><main-block><any-block-list count=\"0\"/></main-block></flowchart>";
}

}  // namespace

TEST_F(FlowchartTest, AFileMayNotDeclareMoreArrayElementsThanTheProjectLimit)
{
  const int million = 1000000;
  // 6 + 4 arrays of a million elements give exactly 10,000,000, the limit, and the third
  // flowchart's one element makes 10,000,001.
  ASSERT_EQ(MemoryMaxProjectArrayElements, 10 * static_cast<std::int64_t>(million));
  // Ten arrays of a million elements in two functions reach the limit; one element more, in a
  // third function, is refused before a single array is made.
  const std::string head = "<project><flowchart-list count=\"3\" active=\"0\">";
  const std::string atLimit =
      FlowchartWithArrays(0, "variable", 6, million) + FlowchartWithArrays(1, "const", 4, million);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(
      (head + atLimit + FlowchartWithArrays(2, "parameter", 1, 1) + "</flowchart-list></project>").c_str()));
  // DeclaredArrayElements counts straight from each memory-manager element, with no manager built.
  std::int64_t declared = 0;
  for (pugi::xml_node item : document.child("project").child("flowchart-list").children("flowchart")) {
    declared += TTVCBAlgMemoryManager::DeclaredArrayElements(item.child("memory-manager"));
  }
  EXPECT_EQ(declared, MemoryMaxProjectArrayElements + 1);

  TTVCBFunctionFlowchartList& list = *Editor.Project()->Flowcharts;
  try {
    list.LoadFromXML(document.child("project"));
    FAIL() << "loaded";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Too many array elements in the project.");
  }
  // After the refused load the list holds no flowcharts at all, not even the main one.
  EXPECT_EQ(list.Count(), 0);
  list.Reset();

  // Declarations the reader refuses anyway count nothing, so they get their own message.
  pugi::xml_document invalid;
  ASSERT_TRUE(invalid.load_string(
      "<memory-manager><variable-list><data name=\"a\" kind=\"mvkArrayOfReal\" dim=\"11\" high=\"9\"/>"
      "<data name=\"b\" kind=\"mvkArrayOfReal\" dim=\"2\" high=\"999999\"/><data name=\"c\" kind=\"mvkInteger\"/>"
      "</variable-list><const-list/><parameter-list><data name=\"d\" kind=\"mvkArrayOfChar\" dim=\"3\" high=\"4\"/>"
      "</parameter-list></memory-manager>"));
  // Only d counts: three dimensions indexed 0 to 4 give 5 * 5 * 5 = 125, while a, b and c add
  // nothing.
  EXPECT_EQ(TTVCBAlgMemoryManager::DeclaredArrayElements(invalid.child("memory-manager")), 125);
}
