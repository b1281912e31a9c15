// The project manager as a whole: the page a block opens, and the texts of the window's own
// controls and actions.
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/support/Openings.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/ProjectPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <string>

namespace {

class FuncsMngFormTest : public TFuncsMngFixture {};

// A field of the window: how its page is opened and, where it edits the project, what the project
// holds once the field was typed into and the window closed.
struct TFieldCase {
  const char* Name;
  std::function<void()> Open;
  QWidget* Field;
  std::function<std::string()> Stored;
};

TEST_F(FuncsMngFormTest, StartStopBlockOpensTheFunctionsPage)
{
  Form->OpenBlock(Project().Flowcharts->MainFlowchart()->Root.get());
  EXPECT_EQ(Form->CurrentPage(), TFuncsMngForm::pgFuncs);
  EXPECT_EQ(Form->BlockContentPage().EditedBlock(), nullptr);
}

// The functions page, opened again in the same window, has the focus where its first opening put
// it, whatever held it when the window closed.
TEST_F(FuncsMngFormTest, FunctionsPageOpensWithTheFocusOfItsFirstOpening)
{
  QWidget* first = nullptr;
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    QWidget* focused = nullptr;
    OpenAndClickOk(TFuncsMngForm::pgFuncs, [&] { focused = QApplication::focusWidget(); });
    if (opening == 0) first = focused;
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, first);
  }
}

// Every opening places the window where the first did, centred on the main window as far as the
// screen allows (the offscreen screen is as large as the window: it opens in the corner).
TEST_F(FuncsMngFormTest, EveryOpeningPlacesTheWindowWhereTheFirstDid)
{
  NodrelTest::ExpectEveryOpeningInTheScreensCorner(*Form, [this] { Form->ShowPage(TFuncsMngForm::pgFuncs); });
}

// Esc and Shift+Enter (with either Enter key) close the window from every field of every page,
// committing as every close does: the statement editor, the multi-line fields and the grids
// included, where the keys would otherwise cancel nothing or add a line.
TEST_F(FuncsMngFormTest, EscAndShiftEnterCloseTheWindowFromEveryField)
{
  TTVCBProjectObjectStartStop& root = *Project().Flowcharts->MainFlowchart()->Root;
  TTVCBProjectObjectAssign assign("x := 1");
  TTVCBProjectObjectSection section(&root);
  TTVCBProjectObjectComment comment("note");
  TTVCBProjectObjectIf condition;
  TBlockContentPage& block = Form->BlockContentPage();
  const auto page = [this](int number) { return [this, number] { Form->ShowPage(number); }; };
  const auto variables = [this] {
    Form->ShowPage(TFuncsMngForm::pgFuncs);
    Form->FunctionsPage().SelectTab(dtVariables);
  };
  const auto edit = [this](TTVCBProjectObject* b) { return [this, b] { Form->OpenBlock(b); }; };
  const TFieldCase cases[] = {
      {"project name", page(TFuncsMngForm::pgProjOpts), Form->ProjectPage().edtName, [&] { return Project().Name; }},
      {"description", page(TFuncsMngForm::pgProjOpts), Form->ProjectPage().edtDesc,
       [&] { return Project().Description; }},
      {"function list", page(TFuncsMngForm::pgFuncs), Form->FunctionsPage().lbFuncs, nullptr},
      {"declarations grid", variables, Form->FunctionsPage().DataStringGrid, nullptr},
      {"statements", edit(&assign), block.SynEditAsgn, [&] { return assign.Expression; }},
      {"section statements", edit(&section), block.SynEditAsgn, [&] { return section.InitInstructions; }},
      {"section name", edit(&section), block.SectionPage().edtSecName, [&] { return section.Name; }},
      {"conditions grid", edit(&section), block.SectionPage().SectionStringGrid, nullptr},
      {"comment", edit(&comment), block.edtComment, [&] { return comment.Text; }},
      {"condition", edit(&condition), block.edtCond, [&] { return condition.Condition; }},
  };
  const struct {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } keys[] = {
      {"Esc", Qt::Key_Escape, Qt::NoModifier},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
      {"Shift+Enter of the keypad", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier},
  };
  for (const auto& c : cases)
    for (const auto& key : keys) {
      SCOPED_TRACE(std::string(c.Name) + ", " + key.Name);
      bool focused = false, openAfterKey = true;
      QTimer::singleShot(0, Form.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        c.Field->setFocus();
        focused = QApplication::focusWidget() == c.Field;
        if (c.Stored) QTest::keyClicks(c.Field, QStringLiteral("zz"));
        QTest::keyClick(c.Field, key.Key, key.Modifiers);
        openAfterKey = Form->isVisible();
        if (openAfterKey) Form->reject();
      });
      c.Open();
      Form->exec();
      EXPECT_TRUE(focused);
      EXPECT_FALSE(openAfterKey);
      // No line was added to what was typed, and the close committed it.
      if (c.Stored) EXPECT_TRUE(QString::fromStdString(c.Stored()).endsWith(QStringLiteral("zz")));
    }
}

// The multi-line fields keep Enter alone for a new line.
TEST_F(FuncsMngFormTest, EnterAloneAddsALineInTheMultiLineFields)
{
  TTVCBProjectObjectAssign assign("x := 1");
  TTVCBProjectObjectComment comment("note");
  TBlockContentPage& block = Form->BlockContentPage();
  const TFieldCase cases[] = {
      {"description", [this] { Form->ShowPage(TFuncsMngForm::pgProjOpts); }, Form->ProjectPage().edtDesc,
       [&] { return Project().Description; }},
      {"statements", [&] { Form->OpenBlock(&assign); }, block.SynEditAsgn, [&] { return assign.Expression; }},
      {"comment", [&] { Form->OpenBlock(&comment); }, block.edtComment, [&] { return comment.Text; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    bool openAfterEnter = false;
    QTimer::singleShot(0, Form.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
      c.Field->setFocus();
      QTest::keyClicks(c.Field, QStringLiteral("a"));
      QTest::keyClick(c.Field, Qt::Key_Return);
      QTest::keyClicks(c.Field, QStringLiteral("b"));
      openAfterEnter = Form->isVisible();
      Form->reject();
    });
    c.Open();
    Form->exec();
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(c.Stored(), "a\nb");
  }
}

}  // namespace

namespace {

TEST(FuncsMngFormTexts, TextsComeFromTheHostAndOkStaysOk)
{
  TTVCBHeadlessEditor editor;
  TFuncsMngHost host;
  host.Editor = &editor;
  host.Text = [](std::uint64_t id) { return QStringLiteral("#%1").arg(id); };
  TFuncsMngForm form(host);
  form.ShowPage(TFuncsMngForm::pgFuncs);
  EXPECT_EQ(form.windowTitle(), "#2068");
  EXPECT_EQ(form.lbTitle->text(), "#2070");
  EXPECT_EQ(form.acRemoveVar->text(), "#4208");
  EXPECT_EQ(form.acRemoveVar->toolTip(), "#4209");
  EXPECT_EQ(form.acNewCond->toolTip(), "#4200");
  EXPECT_EQ(form.FunctionsPage().DataStringGrid->horizontalHeaderItem(dcDefault)->text(), "#2079");
  EXPECT_EQ(form.FunctionsPage().lbUnableToEdit->text(), "#2080");
  EXPECT_EQ(form.FunctionsPage().PickLists().Arrays, (QStringList{"#2084", "#2085", "#2086", "#2087"}));
  EXPECT_EQ(form.FunctionsPage().PickLists().Types.size(), 5);
  EXPECT_EQ(form.FButtonOK->Caption(), "OK");
}

}  // namespace
