// The project manager's project page: name, author and description.
#include "tests/windows/FuncsMngFixture.h"
#include "ui/buttons/Button.h"
#include "windows/funcsmng/ProjectPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

namespace {

class ProjectPageTest : public TFuncsMngFixture {};

TEST_F(ProjectPageTest, PropertiesAreStoredTrimmedOnCloseAndOk)
{
  Project().Name = "  Old ";
  Form->ShowPage(TFuncsMngForm::pgProjOpts);
  EXPECT_EQ(Form->ProjectPage().edtName->text(), "Old");
  EXPECT_EQ(Form->windowTitle(), "Project Management");
  Form->ProjectPage().edtName->setText("  Sums ");
  Form->ProjectPage().edtAuthor->setText(" Ann\t");
  Form->ProjectPage().edtDesc->setPlainText("\n Adds numbers. \n");
  Form->show();
  Form->close();  // the title bar's close commits like OK
  EXPECT_EQ(Project().Name, "Sums");
  EXPECT_EQ(Project().Author, "Ann");
  EXPECT_EQ(Project().Description, "Adds numbers.");
  EXPECT_TRUE(Project().Modified);
  EXPECT_GE(Applied, 1);

  Form->ShowPage(TFuncsMngForm::pgProjOpts);
  Form->ProjectPage().edtName->setText("Other");
  Form->show();
  Form->FButtonOK->Click();
  EXPECT_EQ(Project().Name, "Other");
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Form->FButtonOK->Caption(), "OK");
}

// The window is made once and shown again for every opening: each time the typing goes into the
// name, as at the first opening, whatever had the focus when it closed (a click on OK takes it).
TEST_F(ProjectPageTest, EveryOpeningTakesTheTypingIntoTheName)
{
  Project().Name = "Old";
  std::string expected = "Old";
  for (const QString& text : {QStringLiteral("Sums"), QStringLiteral("XYZ"), QStringLiteral("Loops")}) {
    SCOPED_TRACE(text.toStdString());
    QWidget* focused = nullptr;
    OpenAndClickOk(TFuncsMngForm::pgProjOpts, [&] {
      focused = QApplication::focusWidget();
      // Typed as a user types: to whatever the window system gives the keys.
      QTest::keyClicks(nullptr, text);
    });
    EXPECT_EQ(focused, Form->ProjectPage().edtName);
    // Typed on at the end of the name, as at the first opening.
    expected += text.toStdString();
    EXPECT_EQ(Project().Name, expected);
  }
}

}  // namespace
