// The project manager as a whole: the page a block opens, and the texts of the window's own
// controls and actions.
#include "flowchart/model/StartStopBlock.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"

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
