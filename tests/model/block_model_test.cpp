/*
 * Tests the flowchart block model: the kind tables and their round trip through XML names, the
 * display text each kind builds from its fields and from the caption table, the rules for sections
 * and locks, deep cloning, the visiting order of ForEach, the owning block list and the base
 * block's geometry and hit test. Blocks are built directly, filled through their public fields and
 * checked through getters. The caption table is global, so the one test that changes it restores
 * it with ResetBlockTexts before it ends.
 */
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ContinueBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OnBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RaiseBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/TryExceptBlock.h"
#include "flowchart/model/TryFinallyBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Spot-checks a few table entries, then checks for every kind index that its XML name maps back to
// the same kind and that CreateBlockOfKind builds a block reporting that kind.
TEST(BlockModel, KindTables)
{
  EXPECT_EQ(BlockKindNames[pokAssign], "operacja");
  EXPECT_EQ(BlockKindNames[pokStartStop], "program główny");
  EXPECT_EQ(BlockKindNames[pokSection], "sekcja");
  EXPECT_EQ(BlockKindXmlNames[pokTryFinally], "try-finally");
  EXPECT_EQ(BlockKindXmlNames[pokStartStop], "main");
  EXPECT_EQ(BlockCaptions[ccTrue], "prawda");
  EXPECT_EQ(BlockCaptions[ccSection], "Sekcja testowa");
  for (int k = 0; k < BlockKindCount; ++k) {
    TTVCBProjectObjectKind kind = pokAssign;
    // kind is preset so a failed lookup can't leave it unset, and ASSERT leaves the test at once
    // instead of creating a block of a wrong kind.
    ASSERT_TRUE(BlockKindFromXmlName(BlockKindXmlNames[k], kind));
    EXPECT_EQ(kind, k);
    // Each kind's constructor sets its own kind.
    TTVCBProjectObjectStartStop root;
    // The start/stop root is passed as parent because a section throws on a null parent, so every
    // kind, sections included, can be created here.
    EXPECT_EQ(CreateBlockOfKind(kind, &root)->Kind, kind);
  }
}

// One row: a label for failure messages, a factory that makes a fresh block, and the expected
// display text; Make is a plain function pointer, so only capture-less lambdas fit.
struct TDisplayCase {
  const char* Name;
  std::unique_ptr<TTVCBProjectObject> (*Make)();
  const char* Text;
};

// T is named at the call and F is deduced from the lambda; the block is default-constructed,
// filled by fill, and returned as a base pointer.
template <class T, class F>
std::unique_ptr<TTVCBProjectObject> Made(F fill)
{
  auto block = std::make_unique<T>();
  fill(*block);
  return block;
}

TEST(BlockModel, DisplayTexts)
{
  // Blank or whitespace-only fields fall back to a placeholder in braces, e.g. " \r\n" gives
  // "{wyrażenie}", while a comment's "  " is shown as it is; multi-line texts are joined with CR
  // LF.
  const TDisplayCase cases[] = {
      {"assign empty", [] { return Made<TTVCBProjectObjectAssign>([](auto& b) { b.Expression = " \r\n"; }); },
       "{wyrażenie}"},
      {"assign", [] { return Made<TTVCBProjectObjectAssign>([](auto& b) { b.Expression = "a := 1"; }); }, "a := 1"},
      {"call blank",
       [] {
         // With a blank AssignTo the text has no assignment prefix, and with both fields blank it
         // becomes "{brak}".
         return Made<TTVCBProjectObjectCall>([](auto& b) {
           b.AssignTo = " ";
           b.NameAndParams = " ";
         });
       },
       "{brak}"},
      {"call with result",
       [] {
         return Made<TTVCBProjectObjectCall>([](auto& b) {
           b.AssignTo = "x";
           b.NameAndParams = "f(2)";
         });
       },
       "x := f(2)"},
      {"call procedure",
       [] {
         return Made<TTVCBProjectObjectCall>([](auto& b) {
           b.AssignTo = " ";
           b.NameAndParams = "p()";
         });
       },
       "p()"},
      {"breakpoint", [] { return Made<TTVCBProjectObjectBreakpoint>([](auto&) {}); }, ""},
      {"comment empty", [] { return Made<TTVCBProjectObjectComment>([](auto&) {}); }, "{komentarz}"},
      {"comment blanks", [] { return Made<TTVCBProjectObjectComment>([](auto& b) { b.Text = "  "; }); }, "  "},
      {"input none", [] { return Made<TTVCBProjectObjectInput>([](auto&) {}); }, "wprowadź: \r\n{brak}"},
      {"input", [] { return Made<TTVCBProjectObjectInput>([](auto& b) {
                       // Several variables are shown joined by ", ".
                       b.Variables = {"a", "b"};
                     }); },
       "wprowadź: \r\na, b"},
      {"output format only", [] { return Made<TTVCBProjectObjectOutput>([](auto& b) { b.Format = "Wynik"; }); },
       "wyprowadź: \r\nWynik"},
      {"output both",
       [] {
         // With both fields set the expressions come first and the format follows after its own
         // heading line.
         return Made<TTVCBProjectObjectOutput>([](auto& b) {
           b.Format = "%d %d";
           b.Expressions = {"a", "b"};
         });
       },
       "wyprowadź: \r\na, b\r\nw formacie: \r\n%d %d"},
      {"output nothing", [] { return Made<TTVCBProjectObjectOutput>([](auto& b) { b.Format = " "; }); },
       "wyprowadź: \r\n{brak}"},
      {"if empty", [] { return Made<TTVCBProjectObjectIf>([](auto&) {}); }, "czy {wyrażenie}?"},
      {"if", [] { return Made<TTVCBProjectObjectIf>([](auto& b) { b.Condition = "x > 0"; }); }, "czy x > 0?"},
      {"while empty", [] { return Made<TTVCBProjectObjectWhile>([](auto&) {}); }, "dopóki {wyrażenie}"},
      {"repeat", [] { return Made<TTVCBProjectObjectRepeat>([](auto& b) { b.UntilCondition = "i = 3"; }); },
       "aż i = 3"},
      {"for empty", [] { return Made<TTVCBProjectObjectFor>([](auto& b) { b.Iterator = "  "; }); },
       "dla {zmienna sterująca} := {od} do {do}"},
      {"for down",
       [] {
         // A non-blank iterator is kept untrimmed, so " i" yields two spaces after "dla"; IsDownTo
         // switches the connector to "aż do".
         return Made<TTVCBProjectObjectFor>([](auto& b) {
           b.Iterator = " i";
           b.RangeFrom = "10";
           b.RangeTo = "1";
           b.IsDownTo = true;
         });
       },
       "dla  i := 10 aż do 1"},
      {"start/stop", [] { return Made<TTVCBProjectObjectStartStop>([](auto&) {}); }, ""},
      {"raise", [] { return Made<TTVCBProjectObjectRaise>([](auto&) {}); }, ""},
      {"continue", [] { return Made<TTVCBProjectObjectContinue>([](auto&) {}); }, ""},
  };
  for (const TDisplayCase& c : cases) {
    // The unique_ptr from Make lives until the end of the full expression, so the text is read
    // before the block is freed.
    EXPECT_EQ(c.Make()->GetDisplayText(), c.Text) << c.Name;
  }
  // A section with an empty Name shows the ccSection caption; a set Name replaces it.
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjectSection section(&root);
  EXPECT_EQ(section.GetDisplayText(), "Sekcja testowa");
  section.Name = "Zadanie 1";
  EXPECT_EQ(section.GetDisplayText(), "Zadanie 1");
}

TEST(BlockModel, DisplayTextsFollowTheCaptionTable)
{
  // BlockCaptions is global state shared by every test in the process; without the ResetBlockTexts
  // call below, later tests would see "is" and "expression".
  BlockCaptions[ccIf] = "is";
  BlockCaptions[ccExpr] = "expression";
  TTVCBProjectObjectIf block;
  EXPECT_EQ(block.GetDisplayText(), "is {expression}?");
  // The same block's text changes after the reset, so captions are read at each GetDisplayText
  // call.
  ResetBlockTexts();
  EXPECT_EQ(block.GetDisplayText(), "czy {wyrażenie}?");
}

TEST(BlockModel, SectionNeedsAParentAndCannotBeLocked)
{
  // The section constructor must throw runtime_error for a null parent; ADD_FAILURE records the
  // case where it does not.
  try {
    TTVCBProjectObjectSection orphan(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid block parent.");
  }
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjectSection section(&root);
  // Lock setters are ignored on sections and on the start/stop root, yet take effect on an
  // ordinary block, as the assign shows.
  section.SetLockDeleting(true);
  section.SetLockModifing(true);
  root.SetLockDeleting(true);
  root.SetLockModifing(true);
  EXPECT_FALSE(section.LockDeleting || section.LockModifing || root.LockDeleting || root.LockModifing);
  TTVCBProjectObjectAssign assign;
  assign.SetLockDeleting(true);
  EXPECT_TRUE(assign.LockDeleting);
}

TEST(BlockModel, NormalizeSectionRows)
{
  TTVCBProjectObjectStartStop root;
  TTVCBProjectObjectSection section(&root);
  section.FinalConditions = {"", " ", "x > 1", "y"};
  section.FinalRequires = {"2", "x", "0", "-3"};
  section.FinalPoints = {"5000", "-7", "abc", "-1001"};
  // Traced rows: blank conditions become "true"; requires "2", "x", "0", "-3" become "1", "0",
  // "0", "1"; points "5000", "-7", "abc", "-1001" become "1", "-7", "0", "1".
  section.Normalize();
  EXPECT_EQ(section.FinalConditions, (std::vector<std::string>{"true", "true", "x > 1", "y"}));
  EXPECT_EQ(section.FinalRequires, (std::vector<std::string>{"1", "0", "0", "1"}));
  EXPECT_EQ(section.FinalPoints, (std::vector<std::string>{"1", "-7", "0", "1"}));

  section.FinalConditions = {"a", "b"};
  section.FinalRequires = {"1", "1"};
  section.FinalPoints = {"1"};
  // Rows of unequal length (two, two and one) are all cleared, not padded or cut to the shortest.
  section.Normalize();
  EXPECT_TRUE(section.FinalConditions.empty() && section.FinalRequires.empty() && section.FinalPoints.empty());
}

TEST(BlockModel, CloneIsDeepOfTheSameClassWithoutLocksOrLayout)
{
  TTVCBProjectObjectIf block;
  block.Condition = "c";
  block.SetLockDeleting(true);
  block.Location.Left = 30;
  block.Selected = true;
  block.RunState = 2;
  block.Pen.Color = 0x123456;
  // The raw pointer goes to Add and the body takes ownership, so the outer block's destructor
  // frees inner.
  auto* inner = new TTVCBProjectObjectWhile();
  inner->Body->Add(new TTVCBProjectObjectOutput());
  block.TrueBody->Add(inner);

  // The clone copies content fields, RunState and the pen, but drops the lock, the selection and
  // the location.
  const auto copy = block.Clone();
  auto* clone = dynamic_cast<TTVCBProjectObjectIf*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Condition, "c");
  EXPECT_FALSE(clone->LockDeleting);
  EXPECT_FALSE(clone->Selected);
  EXPECT_EQ(clone->Location.Left, 0);
  EXPECT_EQ(clone->RunState, 2);
  EXPECT_EQ(clone->Pen.Color, 0x123456u);
  ASSERT_EQ(clone->TrueBody->Count(), 1);
  auto* innerClone = dynamic_cast<TTVCBProjectObjectWhile*>(clone->TrueBody->GetItem(0));
  ASSERT_NE(innerClone, nullptr);
  // Nested bodies are copied into new objects, not shared with the original.
  EXPECT_NE(innerClone, inner);
  EXPECT_NE(innerClone->Body->GetItem(0), inner->Body->GetItem(0));
  EXPECT_NE(dynamic_cast<TTVCBProjectObjectOutput*>(innerClone->Body->GetItem(0)), nullptr);

  // Every kind clones to its own class and kind.
  TTVCBProjectObjectStartStop root;
  for (int k = 0; k < BlockKindCount; ++k) {
    const auto original = CreateBlockOfKind(static_cast<TTVCBProjectObjectKind>(k), &root);
    const auto cloned = original->Clone();
    EXPECT_EQ(cloned->Kind, k);
    // typeid on a dereferenced polymorphic pointer gives the most-derived class, so a clone sliced
    // to a base class would fail here.
    EXPECT_EQ(typeid(*cloned), typeid(*original)) << BlockKindXmlNames[k];
  }
}

TEST(BlockModel, SectionsOfAClonedRootBelongToTheClone)
{
  auto root = std::make_unique<TTVCBProjectObjectStartStop>();
  root->Body->Add(new TTVCBProjectObjectSection(root.get()));
  auto* loop = new TTVCBProjectObjectWhile();
  // Paste may put a section into a loop; it must follow its root as well.
  loop->Body->Add(new TTVCBProjectObjectSection(root.get()));
  root->Body->Add(loop);

  // CloneRoot points every section's Parent at the new root, including a section nested inside a
  // loop.
  const auto copy = root->CloneRoot();
  // Freeing the original before the checks proves the copy does not depend on it.
  root.reset();  // the original is gone, as after an undo
  auto* top = dynamic_cast<TTVCBProjectObjectSection*>(copy->Body->GetItem(0));
  auto* nested = dynamic_cast<TTVCBProjectObjectSection*>(
      dynamic_cast<TTVCBProjectObjectWhile*>(copy->Body->GetItem(1))->Body->GetItem(0));
  ASSERT_NE(top, nullptr);
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(top->Parent, copy.get());
  EXPECT_EQ(nested->Parent, copy.get());
}

TEST(BlockModel, ForEachVisitsContainersBeforeContentsAndSkipsDataOnlyRegions)
{
  TTVCBProjectObjectStartStop root;
  auto* ifBlock = new TTVCBProjectObjectIf();
  ifBlock->TrueBody->Add(new TTVCBProjectObjectAssign("t"));
  ifBlock->ElseBody->Add(new TTVCBProjectObjectAssign("e"));
  root.Body->Add(ifBlock);
  auto* repeat = new TTVCBProjectObjectRepeat();
  auto* counting = new TTVCBProjectObjectFor();
  counting->Body->Add(new TTVCBProjectObjectBreak());
  repeat->Body->Add(counting);
  root.Body->Add(repeat);
  auto* tryExcept = new TTVCBProjectObjectTryExcept();
  tryExcept->TryRegion->Add(new TTVCBProjectObjectAssign("hidden"));
  root.Body->Add(tryExcept);

  std::vector<std::string> seen;
  root.ForEach([&](TTVCBProjectObject* b) {
    const auto* a = dynamic_cast<TTVCBProjectObjectAssign*>(b);
    seen.push_back(a ? a->Expression : BlockKindXmlNames[b->Kind]);
  });
  // Pre-order: each container comes before its contents and the true body before the else body;
  // the try-except's TryRegion is not visited, so "hidden" is absent.
  EXPECT_EQ(seen, (std::vector<std::string>{"main", "if", "t", "e", "repeat", "for", "break", "try-except"}));

  // SetEditor and SetFlowchartIndex reach the same blocks.
  root.SetFlowchartIndex(3);
  EXPECT_EQ(counting->Body->GetItem(0)->FlowchartIndex, 3);
  EXPECT_EQ(ifBlock->ElseBody->GetItem(0)->FlowchartIndex, 3);
  EXPECT_EQ(tryExcept->TryRegion->GetItem(0)->FlowchartIndex, 0);

  // The classroom lock command: everything but roots and sections.
  root.ForEach([](TTVCBProjectObject* b) {
    b->SetLockDeleting(true);
    b->SetLockModifing(true);
  });
  EXPECT_TRUE(counting->LockModifing);
  EXPECT_FALSE(root.LockModifing);
}

TEST(BlockList, InsertRemoveAndCloneTo)
{
  TTVCBProjectObjects list;
  auto* a = new TTVCBProjectObjectAssign("a");
  auto* b = new TTVCBProjectObjectAssign("b");
  auto* c = new TTVCBProjectObjectAssign("c");
  auto* d = new TTVCBProjectObjectAssign("d");
  // Insert clamps its index: 7 on an empty list appends, -5 puts b first, 99 appends c, and 1 puts
  // d after b, giving "bdac".
  list.Insert(7, a);   // empty list: appended
  list.Insert(-5, b);  // before the first
  list.Insert(99, c);  // beyond the end: appended
  list.Insert(1, d);   // in the middle
  std::string order;
  for (TTVCBProjectObject* block : list) {
    order += static_cast<TTVCBProjectObjectAssign*>(block)->Expression;
  }
  EXPECT_EQ(order, "bdac");
  EXPECT_EQ(list.IndexOfBlock(c), 3);

  TTVCBProjectObjectAssign stranger("x");
  // Removing a block that is not in the list changes nothing, so the count stays 4.
  list.Remove(&stranger);
  EXPECT_EQ(list.Count(), 4);
  list.Remove(d);  // freed by the owning list; the sanitizer build catches a leak or double free
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOfBlock(d), -1);

  TTVCBProjectObjects other;
  other.Add(new TTVCBProjectObjectComment("old"));
  // CloneTo replaces the target's contents: "old" is gone and the three entries are new copies of
  // the source's blocks.
  list.CloneTo(other);
  ASSERT_EQ(other.Count(), 3);
  EXPECT_NE(other.GetItem(0), list.GetItem(0));
  EXPECT_EQ(static_cast<TTVCBProjectObjectAssign*>(other.GetItem(2))->Expression, "c");
}

TEST(BlockList, BaseGeometry)
{
  TTVCBProjectObjectAssign block;
  block.Location.Width = 41;
  block.Location.Height = 20;
  // With width 41 and height 20, the entry point is at x 100 + 41 / 2 = 120 (integer division), y
  // 50, and the exit point is at y 50 + 20 = 70.
  block.SetPosition(100, 50);
  EXPECT_EQ(block.Location.EntryPoint, QPoint(120, 50));
  EXPECT_EQ(block.Location.ExitPoint, QPoint(120, 70));

  TTVCBProjectObject* hit = nullptr;
  TTVCBProjectObjects* list = nullptr;
  const struct {
    QPoint Point;
    bool Visible;
    bool Hit;
  } cases[] = {{{100, 50}, true, true},
               {{140, 69}, true, true},
               {{141, 60}, true, false},
               {{120, 70}, true, false},
               {{120, 60}, false, false}};
  for (const auto& c : cases) {
    block.Visible = c.Visible;
    block.Selected = !c.Hit;
    // HitTest sets Selected to its result and hit to the block or null; a plain block never sets a
    // list.
    EXPECT_EQ(block.HitTest(c.Point, hit, list), c.Hit);
    EXPECT_EQ(block.Selected, c.Hit);
    EXPECT_EQ(hit, c.Hit ? &block : nullptr);
    EXPECT_EQ(list, nullptr);
  }

  TTVCBProjectObjects empty;
  // An empty list has the null rectangle from (0, 0) to (-1, -1) as bounds and finds no insertion
  // point, leaving target empty.
  EXPECT_EQ(empty.GetBounds(), QRect(QPoint(0, 0), QPoint(-1, -1)));
  TTVCBInsertionTarget target;
  EXPECT_FALSE(empty.FindInsertionPoint(QPoint(0, 0), target));
  EXPECT_TRUE(target.IsEmpty());
}

}  // namespace
