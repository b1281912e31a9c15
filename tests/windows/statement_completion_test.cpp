/*
 * Tests the statement completion of the block-content editor through real key clicks on a shown
 * form. Each test gets the same setup: the algorithm tables are reset, an integer variable SqSum
 * is added to the main flowchart's memory, and an assign block is opened in the functions manager
 * with its editor focused. Each test then puts in text with a caret, presses Ctrl+Space, and
 * checks the popup's names, the edited text, the block's expression, hover hints or the popup's
 * size.
 */
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "windows/CompletionPopup.h"
#include "windows/FuncsMngForm.h"
#include "windows/StatementCompletion.h"
#include "windows/funcsmng/BlockContentPage.h"

#include <Qsci/qsciscintilla.h>

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class StatementCompletionTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Runs before the variable and the form are made, so every test starts from the same built-in
    // names.
    ResetAlgTables();
    TTVCBAlgMemoryManager& main = *Editor.Project()->Flowcharts->MainFlowchart()->MemoryManager;
    // The variable is added before the form opens. The first test expects it after sqrt among the
    // "sq" matches, so the matching and the order ignore letter case.
    main.Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("SqSum", mvkInteger, TVariant(0), TVariant(0)));
    Form = std::make_unique<TFuncsMngForm>(TFuncsMngHost{&Editor});
    Form->OpenBlock(&Block);
    Form->show();
    // Key clicks from QTest go to the focused widget, so the form must be active and the editor
    // focused; processEvents lets the show and focus take effect before a test types.
    QApplication::setActiveWindow(Form.get());
    Edit().setFocus();
    QApplication::processEvents();
  }

  QsciScintilla& Edit() { return *Form->BlockContentPage().SynEditAsgn; }
  TStatementCompletion& Completion() { return Form->BlockContentPage().Completion(); }

  // Puts the text in and the caret after `caret` characters of it.
  void Type(const QString& text, int caret)
  {
    Edit().setText(text);
    Edit().setCursorPosition(0, caret);
  }

  void CtrlSpace() { QTest::keyClick(&Edit(), Qt::Key_Space, Qt::ControlModifier); }

  TTVCBHeadlessEditor Editor;
  TTVCBProjectObjectAssign Block;
  std::unique_ptr<TFuncsMngForm> Form;
};

TEST_F(StatementCompletionTest, ListOffersMatchesInOrderAndReplacesTheWordStart)
{
  // Caret at the end of "sq". Down moves from sqr to sqrt, and Return puts sqrt in place of "sq".
  // The last check shows that the edit reaches the block's Expression as well.
  Type("x := sq", 7);
  CtrlSpace();
  ASSERT_TRUE(Completion().IsOpen());
  EXPECT_EQ(Completion().Popup().Names(), (QStringList{"sqr", "sqrt", "SqSum"}));
  QTest::keyClick(&Edit(), Qt::Key_Down);
  QTest::keyClick(&Edit(), Qt::Key_Return);
  EXPECT_FALSE(Completion().IsOpen());
  EXPECT_EQ(Edit().text(), "x := sqrt");
  EXPECT_EQ(Block.Expression, "x := sqrt");
}

TEST_F(StatementCompletionTest, SingleMatchIsPutInAtOnce)
{
  // Only floor starts with "flo" when case is ignored, so no list opens. The typed "FLO" is
  // replaced by the name's own spelling.
  Type("y := FLO", 8);
  CtrlSpace();
  EXPECT_FALSE(Completion().IsOpen());
  EXPECT_EQ(Edit().text(), "y := floor");
}

TEST_F(StatementCompletionTest, TypingNarrowsAndEndOfTokenAccepts)
{

  // "s" opens a long list. Typing "qr" narrows it to the names starting with "sqr", which drops
  // SqSum. "(" accepts the current sqr and is itself typed after it.
  Type("s", 1);
  CtrlSpace();
  ASSERT_TRUE(Completion().IsOpen());
  const qsizetype all = Completion().Popup().Names().size();
  QTest::keyClicks(&Edit(), "qr");
  ASSERT_TRUE(Completion().IsOpen());
  EXPECT_LT(Completion().Popup().Names().size(), all);
  EXPECT_EQ(Completion().Popup().Names(), (QStringList{"sqr", "sqrt"}));
  QTest::keyClick(&Edit(), Qt::Key_ParenLeft, Qt::NoModifier);
  EXPECT_EQ(Edit().text(), "sqr(");

  // An empty word after "a := " still opens a list.
  Type("a := ", 5);
  CtrlSpace();
  ASSERT_TRUE(Completion().IsOpen());
  QTest::keyClick(&Edit(), Qt::Key_Escape);
  EXPECT_FALSE(Completion().IsOpen());
  EXPECT_EQ(Edit().text(), "a := ");
  EXPECT_TRUE(Form->isVisible());  // Escape closed the list only
}

TEST_F(StatementCompletionTest, ShiftReplacesTheWholeWord)
{
  // Caret after "co" inside "cosXYZ". Shift+Return replaces the whole word, "cosXYZ", with "cos".
  Type("cosXYZ + 1", 2);
  CtrlSpace();
  ASSERT_TRUE(Completion().IsOpen());
  EXPECT_EQ(Completion().Popup().CurrentName(), "cos");
  QTest::keyClick(&Edit(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Edit().text(), "cos + 1");

  // A plain Tab replaces only "co" before the caret: "cos" followed by the rest "sXYZ" gives
  // "cossXYZ".
  Type("cosXYZ", 2);
  CtrlSpace();
  QTest::keyClick(&Edit(), Qt::Key_Tab);
  EXPECT_EQ(Edit().text(), "cossXYZ");
}

TEST_F(StatementCompletionTest, NothingMatchingLeavesTheTextAlone)
{
  // No name starts with "zzz": no list opens and nothing is inserted.
  Type("zzz", 3);
  CtrlSpace();
  EXPECT_FALSE(Completion().IsOpen());
  EXPECT_EQ(Edit().text(), "zzz");
}

TEST_F(StatementCompletionTest, HoverHintsIgnoreLetterCase)
{
  // Hints follow the mouse point, not the caret, so the caret stays at 0.
  Type("SQRT(sqsum)", 0);
  // Grabbing paints the form, so Scintilla has real coordinates for the positions asked below.
  Form->grab();  // lays the text out as a paint does
  const auto pointOf = [this](int position) {
    const int x = int(Edit().SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, long(position)));
    const int y = int(Edit().SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, long(position)));
    // The offset of (3, 5) moves the point from the character's top-left corner into its glyph.
    return QPoint(x + 3, y + 5);
  };
  // Position 1 lies inside "SQRT", and the hint is that of the built-in sqrt, shown in lowercase
  // and starting in bold.
  const QString builtIn = Completion().HintAt(pointOf(1));
  EXPECT_TRUE(builtIn.contains("sqrt(")) << builtIn.toStdString();
  EXPECT_TRUE(builtIn.startsWith("<b>"));
  // Position 7 lies inside "sqsum", which finds the variable SqSum, named in italics.
  const QString variable = Completion().HintAt(pointOf(7));
  EXPECT_TRUE(variable.contains("<i>SqSum</i>")) << variable.toStdString();
  EXPECT_TRUE(Completion().HintAt(QPoint(Edit().width() - 20, 5)).isEmpty());  // past the text
}

// The pop-up is as wide as its widest entry: no name or description is cut or scrolled
// sideways, whether the list is long enough to scroll or short.
TEST_F(StatementCompletionTest, PopupHoldsItsWidestEntry)
{
  const struct {
    const char* Text;
    int Caret;
  } cases[] = {{"", 0}, {"x := s", 6}, {"to", 2}};
  for (const auto& c : cases) {
    Type(QString::fromLatin1(c.Text), c.Caret);
    CtrlSpace();
    ASSERT_TRUE(Completion().IsOpen()) << c.Text;
    TCompletionPopup& popup = Completion().Popup();
    // Lets the popup lay itself out before its widths are read.
    QApplication::processEvents();
    QListWidget* list = popup.List();
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << c.Text;
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << c.Text;
    EXPECT_GE(popup.width(), TCompletionPopup::DefaultWidth) << c.Text;
    // Closes the list so the next case opens a fresh one.
    QTest::keyClick(&Edit(), Qt::Key_Escape);
  }
}

}  // namespace
