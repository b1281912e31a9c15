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
#include "ui/hints/HintManager.h"
#include "ui/toggle/Switch.h"
#include "windows/BlockContent.h"
#include "windows/FormWidgets.h"
#include "windows/StatementCompletion.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace {

using Items = std::vector<std::string>;

// Builds on TFuncsMngFixture, which supplies Form and Project() for every test here.
class BlockContentPageTest : public TFuncsMngFixture {
protected:
  // Shows the window modally for the block, runs the steps while it is open and returns once
  // it closed; a window still open after the steps is closed by the test.
  void WhileOpen(TTVCBProjectObject& block, const std::function<void()>& steps)
  {
    // EditBlock blocks in a modal loop until the window closes, so the steps are queued to run
    // once that loop handles events. Both timers use Form as their context, so they are dropped if
    // the form is destroyed first.
    QTimer::singleShot(0, Form.get(), steps);
    // Without this fallback, steps that fail before closing the window would leave the test
    // waiting forever.
    QTimer::singleShot(5000, Form.get(), [this] { Form->reject(); });
    Form->EditBlock(&block);
  }
};

// The text of the field that is selected, whatever kind of field it is.
QString SelectedText(QWidget* field)
{
  // Each field kind reports its selection through its own API.
  if (auto* line = qobject_cast<QLineEdit*>(field)) return line->selectedText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->textCursor().selectedText();
  if (auto* code = qobject_cast<QsciScintilla*>(field)) return code->selectedText();
  // Any other widget gives empty text, so a wrong focus fails the comparison instead of crashing.
  return {};
}

// Each block kind's page: what is typed, and what the block then holds.
TEST_F(BlockContentPageTest, EveryBlockPageStoresItsFields)
{
  // The section block below needs the main flowchart's root as its parent.
  TTVCBProjectObjectStartStop& root = *Project().Flowcharts->MainFlowchart()->Root;

  TTVCBProjectObjectAssign assign;
  Form->OpenBlock(&assign);
  EXPECT_EQ(Form->BlockContentPage().CurrentBlockPage(), bpAssign);
  // Every field writes to its block on each change, without waiting for OK, so the check can
  // follow the setText directly. Leading blanks and trailing blank lines are cut, while the inner
  // indent of "  y := 2" stays.
  Form->BlockContentPage().SynEditAsgn->setText("  x := 1\n  y := 2\n\n");
  EXPECT_EQ(assign.Expression, "x := 1\n  y := 2");
  EXPECT_TRUE(Project().Modified);

  TTVCBProjectObjectComment comment;
  Form->OpenBlock(&comment);
  Form->BlockContentPage().edtComment->setPlainText(" note \n");
  EXPECT_EQ(comment.Text, "note");

  TTVCBProjectObjectInput input;
  Form->OpenBlock(&input);
  // The inputs field uses the same splitting as SplitItemList, so the blank item is dropped.
  Form->BlockContentPage().edtInputs->setText("a;  ; b");
  EXPECT_EQ(input.Variables, (Items{"a", "b"}));

  TTVCBProjectObjectOutput output;
  Form->OpenBlock(&output);
  // The format is kept exactly, blanks included. Expressions split only at ";", so the comma stays
  // inside "b', x".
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
  // A new loop opens with step 1 switched on, and switching it off sets IsDownTo.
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

// Opening a block writes back its trimmed form and sets Modified only if that differs from what
// was stored. The call's " f(x) " becomes "f(x)", while the If keeps its blanks and the input's
// items are the same when joined as "a; b".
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
  // Opening and closing without a change leaves the breakpoint switched off, and the switch writes
  // as soon as it is toggled.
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

// The editor opens ready for typing: the first field has the focus with its whole text
// selected, and Enter in a one-line field confirms as OK does, while a multi-line field keeps
// Enter for a new line.
TEST_F(BlockContentPageTest, TheFirstFieldTakesTheTypingAndEnterConfirmsAOneLineField)
{
  TTVCBProjectObjectStartStop& root = *Project().Flowcharts->MainFlowchart()->Root;
  TTVCBProjectObjectIf condition;
  condition.Condition = "a > 0";
  TTVCBProjectObjectCall call("f(x)", "r");
  TTVCBProjectObjectFor loop;
  loop.Iterator = "i";
  TTVCBProjectObjectInput input;
  input.Variables = {"a", "b"};
  TTVCBProjectObjectSection section(&root);
  section.Name = "Task";
  TTVCBProjectObjectComment comment("note");
  TTVCBProjectObjectAssign assign("x := 1");
  TBlockContentPage& page = Form->BlockContentPage();
  // Each case names the field that must take focus, its preselected text and whether Return
  // confirms it. It also gives a getter for what the block stores; for input, that is the first
  // item.
  const struct {
    const char* Name;
    TTVCBProjectObject* Block;
    QWidget* Field;
    QString Text;
    bool OneLine;
    std::function<std::string()> Stored;
  } cases[] = {
      {"condition", &condition, page.edtCond, "a > 0", true, [&] { return condition.Condition; }},
      {"call", &call, page.edtCalls1, "f(x)", true, [&] { return call.NameAndParams; }},
      {"loop", &loop, page.edtIterator, "i", true, [&] { return loop.Iterator; }},
      {"input", &input, page.edtInputs, "a; b", true, [&] { return input.Variables.front(); }},
      {"section", &section, page.SectionPage().edtSecName, "Task", true, [&] { return section.Name; }},
      {"comment", &comment, page.edtComment, "note", false, [&] { return comment.Text; }},
      {"statements", &assign, page.SynEditAsgn, "x := 1", false, [&] { return assign.Expression; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    bool openAfterEnter = false;
    WhileOpen(*c.Block, [&] {
      EXPECT_EQ(Form->focusWidget(), c.Field);
      EXPECT_EQ(SelectedText(c.Field), c.Text);
      // The whole text is selected, so typing "z" replaces it.
      QTest::keyClicks(Form->focusWidget(), QStringLiteral("z"));
      QTest::keyClick(Form->focusWidget(), Qt::Key_Return);
      openAfterEnter = Form->isVisible();
      // A multi-line field is still open after Return and is closed here by rejecting. Even so,
      // the typed text was already stored.
      if (openAfterEnter) Form->reject();
    });
    EXPECT_EQ(openAfterEnter, !c.OneLine);
    // What was typed replaced the old text (the new line goes in trimmed).
    EXPECT_EQ(c.Stored(), "z");
  }
}

// With the completion list open, Esc closes only the list and Shift+Enter puts the name in; with
// it closed, Esc closes the window. The next opening's typing replaces the old statement.
TEST_F(BlockContentPageTest, TheCompletionListTakesItsKeysAndEscThenClosesTheWindow)
{
  TTVCBProjectObjectAssign assign("y := 2");
  QsciScintilla& edit = *Form->BlockContentPage().SynEditAsgn;
  TStatementCompletion& completion = Form->BlockContentPage().Completion();
  bool listAfterEsc = true, openAfterListEsc = false, openAfterShiftEnter = false, openAfterEsc = true;
  WhileOpen(assign, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // At opening the whole "y := 2" is selected, so this typing replaces it.
    QTest::keyClicks(&edit, QStringLiteral("y := a"));
    // Ctrl+Space opens the completion list for the prefix "a".
    QTest::keyClick(&edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completion.IsOpen());
    QTest::keyClick(&edit, Qt::Key_Escape);
    listAfterEsc = completion.IsOpen();
    openAfterListEsc = Form->isVisible();
    QTest::keyClick(&edit, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(completion.IsOpen());
    // Shift+Return with the list open inserts the chosen name, giving "y := abs", and keeps the
    // window open.
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    openAfterShiftEnter = Form->isVisible();
    QTest::keyClick(&edit, Qt::Key_Escape);
    openAfterEsc = Form->isVisible();
  });
  EXPECT_FALSE(listAfterEsc);
  EXPECT_TRUE(openAfterListEsc);
  EXPECT_TRUE(openAfterShiftEnter);
  EXPECT_FALSE(openAfterEsc);
  EXPECT_EQ(assign.Expression, "y := abs");
  bool openAfterShiftEnterAgain = true;
  // On the second opening the list is closed, so Shift+Return confirms and closes the window. "z
  // := 3" replaces the old statement, which was selected at opening.
  WhileOpen(assign, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QTest::keyClicks(Form->focusWidget(), QStringLiteral("z := 3"));
    QTest::keyClick(Form->focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    openAfterShiftEnterAgain = Form->isVisible();
  });
  EXPECT_FALSE(openAfterShiftEnterAgain);
  EXPECT_EQ(assign.Expression, "z := 3");
}

// The format help of the output page is a hint of its own: Esc closes the hint, and only the
// next Esc closes the window.
TEST_F(BlockContentPageTest, EscOnTheFormatHintClosesOnlyTheHint)
{
  // The hint window must be installed for ApplicationHintText to show a hint.
  InstallHintWindow();
  TTVCBProjectObjectOutput output;
  bool openWithHint = false, openAfterFirstEsc = false, hintAfterFirstEsc = true;
  WhileOpen(output, [&] {
    TClickLabel* label = Form->BlockContentPage().lbOutputFormatTitle;
    // Clicking the format title opens the format help as a hint.
    QTest::mouseClick(label, Qt::LeftButton);
    openWithHint = !ApplicationHintText().isEmpty();
    QTest::keyClick(Form->focusWidget(), Qt::Key_Escape);
    hintAfterFirstEsc = !ApplicationHintText().isEmpty();
    openAfterFirstEsc = Form->isVisible();
    QTest::keyClick(Form->focusWidget(), Qt::Key_Escape);
  });
  EXPECT_TRUE(openWithHint);
  EXPECT_FALSE(hintAfterFirstEsc);
  EXPECT_TRUE(openAfterFirstEsc);
  EXPECT_FALSE(Form->isVisible());
}

}  // namespace
