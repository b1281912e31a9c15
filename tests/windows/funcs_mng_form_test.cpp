// The project manager as a whole: the page a block opens, and the texts of the window's own
// controls and actions.
#include "flowchart/model/StartStopBlock.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

class FuncsMngFormTest : public TFuncsMngFixture {};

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
