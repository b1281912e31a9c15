// The project manager's section page: the final conditions and the layout of the page.
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/FormWidgets.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QTest>

namespace {

using Items = std::vector<std::string>;

class SectionPageTest : public TFuncsMngFixture {};

TEST_F(SectionPageTest, SectionConditions)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  section.FinalConditions = {"x > 0", "  "};
  section.FinalRequires = {"1", "7"};
  section.FinalPoints = {"5", "5000"};
  Form->OpenBlock(&section);
  // Loaded values are shown as they are until stored.
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionRows().size(), 2u);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1], (TSectionRow{"  ", "7", "5000"}));
  EXPECT_TRUE(Form->acRemoveCond->isEnabled());

  Form->acNewCond->trigger();
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
  Form->acRemoveCond->trigger();
  Form->show();
  Form->FButtonOK->Click();
  EXPECT_EQ(section.FinalConditions, (Items{"true", "true"}));
  EXPECT_EQ(section.FinalRequires, (Items{"1", "1"}));
  EXPECT_EQ(section.FinalPoints, (Items{"1", "0"}));

  Form->OpenBlock(&section);
  Form->BlockContentPage().SectionPage().SectionStringGrid->item(1, scRequired)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scRequired], "0");
  while (Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount() > 0) {
    Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(0, 0);
    Form->acRemoveCond->trigger();
  }
  EXPECT_FALSE(Form->acRemoveCond->isEnabled());
  Form->show();
  Form->close();
  EXPECT_TRUE(section.FinalConditions.empty() && section.FinalRequires.empty() && section.FinalPoints.empty());
}

TEST_F(SectionPageTest, SectionPageKeepsAThirdForEachPart)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  QApplication::processEvents();
  const int height = Form->BlockContentPage().SectionPage().Splitter2->height();
  Form->BlockContentPage().SectionPage().Splitter2->setSizes({height / 10, height - height / 10});
  Form->BlockContentPage().SectionPage().BalanceSectionPage();
  const QList<int> sizes = Form->BlockContentPage().SectionPage().Splitter2->sizes();
  EXPECT_NEAR(sizes[0], sizes[1], 8);
}

TEST_F(SectionPageTest, SectionShortcutsAndCellEdits)
{
  TTVCBProjectObjectSection section(Project().Flowcharts->MainFlowchart()->Root.get());
  Form->OpenBlock(&section);
  Form->show();
  QApplication::setActiveWindow(Form.get());
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 2);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], NewSectionRow());
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scCondition, "  ");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 0, scPoints, "2000");
  EditCell(*Form->BlockContentPage().SectionPage().SectionStringGrid, 1, scPoints, "word");
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[0], (TSectionRow{"true", "1", "1"}));
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionRows()[1][scPoints], "0");
  Form->BlockContentPage().SectionPage().SectionStringGrid->setCurrentCell(1, 0);
  QTest::keyClick(Form.get(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Form->BlockContentPage().SectionPage().SectionStringGrid->rowCount(), 1);
  Form->close();
  EXPECT_EQ(section.FinalPoints, (Items{"1"}));
  EXPECT_TRUE(Project().Modified);
}

}  // namespace
