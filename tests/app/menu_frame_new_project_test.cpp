// The New Project page: the search over the templates.

#include "tests/app/MenuFrameFixture.h"

#include "app/menuframe/NewProjectPage.h"

#include <QLineEdit>

namespace {

// The page keeps the names the templates are looked up by; entering it clears the search, and
// the empty field says what it is for.
TEST_F(MenuFrameTest, NewProjectPageClearsItsSearchOnEntering)
{
  TMenuFrame* frame = Open();
  auto* filter = frame->findChild<QLineEdit*>(QStringLiteral("TemplateFilter"));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter, frame->NewProjectPage()->FilterEdit());
  EXPECT_EQ(frame->findChild<QListWidget*>(QStringLiteral("ListView1")), frame->NewProjectPage()->TemplateList());
  EXPECT_EQ(filter->placeholderText(), "Search Template...");

  frame->SelectPage(TMenuFrame::pgNew);
  filter->setText(QStringLiteral("sort"));
  frame->SelectPage(TMenuFrame::pgHome);
  EXPECT_EQ(filter->text(), "sort") << "only entering the page clears it";
  frame->SelectPage(TMenuFrame::pgNew);
  EXPECT_TRUE(filter->text().isEmpty());
}

}  // namespace
