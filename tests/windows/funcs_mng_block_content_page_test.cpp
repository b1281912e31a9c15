// The project manager's block-content page: what each block kind's page stores.
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RaiseBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/toggle/Switch.h"
#include "windows/BlockContent.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using Items = std::vector<std::string>;

class BlockContentPageTest : public TFuncsMngFixture {};

// Each block kind's page: what is typed, and what the block then holds.
TEST_F(BlockContentPageTest, EveryBlockPageStoresItsFields)
{
  TTVCBProjectObjectStartStop& root = *Project().Flowcharts->MainFlowchart()->Root;

  TTVCBProjectObjectAssign assign;
  Form->OpenBlock(&assign);
  EXPECT_EQ(Form->BlockContentPage().CurrentBlockPage(), bpAssign);
  Form->BlockContentPage().SynEditAsgn->setText("  x := 1\n  y := 2\n\n");
  EXPECT_EQ(assign.Expression, "x := 1\n  y := 2");
  EXPECT_TRUE(Project().Modified);

  TTVCBProjectObjectComment comment;
  Form->OpenBlock(&comment);
  Form->BlockContentPage().edtComment->setPlainText(" note \n");
  EXPECT_EQ(comment.Text, "note");

  TTVCBProjectObjectInput input;
  Form->OpenBlock(&input);
  Form->BlockContentPage().edtInputs->setText("a;  ; b");
  EXPECT_EQ(input.Variables, (Items{"a", "b"}));

  TTVCBProjectObjectOutput output;
  Form->OpenBlock(&output);
  Form->BlockContentPage().edtOutputs1->setText(" %d %s ");
  Form->BlockContentPage().edtOutputs2->setText("'a;b', x");
  EXPECT_EQ(output.Format, " %d %s ");
  EXPECT_EQ(output.Expressions, (Items{"'a", "b', x"}));

  TTVCBProjectObjectIf ifBlock;
  TTVCBProjectObjectWhile whileBlock;
  TTVCBProjectObjectRepeat repeatBlock;
  Form->OpenBlock(&ifBlock);
  Form->BlockContentPage().edtCond->setText(" x > 1 ");
  Form->OpenBlock(&whileBlock);
  EXPECT_EQ(Form->BlockContentPage().edtCond->text(), "");
  Form->BlockContentPage().edtCond->setText("i < n ");
  Form->OpenBlock(&repeatBlock);
  Form->BlockContentPage().edtCond->setText(" done");
  EXPECT_EQ(ifBlock.Condition, " x > 1 ");
  EXPECT_EQ(whileBlock.Condition, "i < n ");
  EXPECT_EQ(repeatBlock.UntilCondition, " done");

  TTVCBProjectObjectFor forBlock;
  Form->OpenBlock(&forBlock);
  EXPECT_EQ(Form->BlockContentPage().CurrentBlockPage(), bpFor);
  EXPECT_TRUE(Form->BlockContentPage().swForStep1->Checked());
  Form->BlockContentPage().edtIterator->setText(" i ");
  Form->BlockContentPage().edtForFrom->setText(" 1");
  Form->BlockContentPage().edtForTo->setText("n ");
  Form->BlockContentPage().swForStep1->SetChecked(false);
  EXPECT_EQ(forBlock.Iterator, "i");
  EXPECT_EQ(forBlock.RangeFrom, "1");
  EXPECT_EQ(forBlock.RangeTo, "n");
  EXPECT_TRUE(forBlock.IsDownTo);

  TTVCBProjectObjectCall call;
  Form->OpenBlock(&call);
  Form->BlockContentPage().edtCalls1->setText(" area(2, 3) ");
  Form->BlockContentPage().edtCalls2->setText(" s ");
  EXPECT_EQ(call.NameAndParams, "area(2, 3)");
  EXPECT_EQ(call.AssignTo, "s");

  TTVCBProjectObjectSection section(&root);
  Form->OpenBlock(&section);
  EXPECT_EQ(Form->BlockContentPage().CurrentBlockPage(), bpSection);
  Form->BlockContentPage().SectionPage().edtSecName->setText(" Task 1 ");
  Form->BlockContentPage().SynEditAsgn->setText(" n := 5 ");
  EXPECT_EQ(section.Name, "Task 1");
  EXPECT_EQ(section.InitInstructions, "n := 5");
  EXPECT_EQ(assign.Expression, "x := 1\n  y := 2");  // the editor moved; the assignment stays
}

TEST_F(BlockContentPageTest, LoadingStoresTrimmedAndMarksOnlyRealChanges)
{
  TTVCBProjectObjectCall call(" f(x) ", " r ");
  TTVCBProjectObjectIf ifBlock;
  ifBlock.Condition = " a = b ";
  TTVCBProjectObjectInput input;
  input.Variables = {"a", "b"};

  Form->OpenBlock(&ifBlock);
  EXPECT_FALSE(Project().Modified);  // conditions keep their blanks: nothing changed
  Form->OpenBlock(&input);
  EXPECT_EQ(Form->BlockContentPage().edtInputs->text(), "a; b");
  EXPECT_FALSE(Project().Modified);
  Form->OpenBlock(&call);
  EXPECT_EQ(call.NameAndParams, "f(x)");
  EXPECT_EQ(call.AssignTo, "r");
  EXPECT_TRUE(Project().Modified);
}

TEST_F(BlockContentPageTest, BreakpointKeepsItsStateAndKindsWithoutPageWriteNothing)
{
  TTVCBProjectObjectBreakpoint off(false);
  Form->OpenBlock(&off);
  Form->show();
  Form->close();
  EXPECT_FALSE(off.Enabled);
  TTVCBProjectObjectBreakpoint on(true);
  Form->OpenBlock(&on);
  Form->BlockContentPage().swBreakPoint->SetChecked(false);
  EXPECT_FALSE(on.Enabled);

  TTVCBProjectObjectComment comment("keep");
  Form->OpenBlock(&comment);
  TTVCBProjectObjectRaise raise;
  Form->OpenBlock(&raise);
  EXPECT_EQ(Form->CurrentPage(), TFuncsMngForm::pgBlockEdit);
  EXPECT_EQ(Form->BlockContentPage().CurrentBlockPage(), bpComment);
  Form->BlockContentPage().edtComment->setPlainText("typed");
  EXPECT_EQ(comment.Text, "keep");
}

}  // namespace
