// Renders the project manager's pages in both schemes to PNG files under the temporary folder,
// for a person to look at, and checks what can be checked in pixels: the window and the
// statement editor take the scheme's colours.
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "tests/support/Screenshots.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Palette.h"
#include "windows/CodeEditorConfig.h"
#include "windows/CompletionPopup.h"
#include "windows/FuncsMngForm.h"
#include "windows/StatementCompletion.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/SectionPage.h"

#include <QHeaderView>
#include <QTableWidget>

#include <Qsci/qsciscintilla.h>

#include <QImage>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TScheme {
  const char* Name;
  TTVCBPalette Palette;
};

// Each page is rendered once with a light scheme and once with a dark one. The parameter chooses
// the scheme.
class FuncsMngLookTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override
  {
    // The return-kind names are set so that the function kind texts drawn on the page are fixed.
    // The project gets a real, a quoted string and a two-dimensional array variable, plus a
    // function "area".
    ResetAlgTables();
    AlgReturnKindNames = {"nothing", "integer", "floating point number", "boolean", "string", "character"};
    Dark = GetParam();
    TTVCBAlgorithmProject& project = *Editor.Project();
    project.Name = "Triangle";
    project.Author = "Ann Smith";
    project.Description = "Computes the area of a triangle\nfrom its three sides.";
    TTVCBAlgMemoryManager& main = *project.Flowcharts->MainFlowchart()->MemoryManager;
    main.Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("a", mvkReal, TVariant(0.0), TVariant(0.0)));
    main.Variables.Add(std::make_unique<TTVCBAlgMemoryVar>("name", mvkString, TVariant("it's"), TVariant("it's")));
    main.Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
        "grid", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(2, 10, TVariant(std::int64_t{1})),
        TVariant(std::int64_t{1})));
    TTVCBFunctionFlowchart* area = project.Flowcharts->AddNew();
    area->MemoryManager->Name = "area";
    area->MemoryManager->ReturnKind = mrkReal;

    TFuncsMngHost host;
    host.Editor = &Editor;
    // The scheme callback reads Dark each time it is called, so the palette follows the test's
    // parameter.
    host.ColorScheme = [this] { return Dark ? DarkPalette() : LightPalette(); };
    host.AccentColor = [] { return TColor{0xD77800}; };
    Form = std::make_unique<TFuncsMngForm>(host);
  }

  // Shows the window and lets pending events run so that layout and painting finish. It then grabs
  // the window and saves the image named by page and scheme.
  QImage Shot(const QString& page)
  {
    Form->show();
    QApplication::processEvents();
    const QImage image = Form->grab().toImage();
    NodrelTest::SaveScreenshot(image, QStringLiteral("nodrel_funcsmng_%1_%2.png").arg(page, Dark ? "dark" : "light"));
    return image;
  }

  TColor Window() const { return (Dark ? DarkPalette() : LightPalette()).WindowColor; }

  bool Dark = false;
  TTVCBHeadlessEditor Editor;
  std::unique_ptr<TFuncsMngForm> Form;
};

TEST_P(FuncsMngLookTest, EveryPage)
{
  Form->ShowPage(TFuncsMngForm::pgProjOpts);
  const QImage properties = Shot("properties");
  // Five pixels in from the left edge, at mid height, is expected to show the scheme's window
  // colour.
  EXPECT_EQ(QColorToColor(properties.pixelColor(5, properties.height() / 2)), Window());

  Form->ShowPage(TFuncsMngForm::pgFuncs);
  Form->FunctionsPage().SelectTab(dtVariables);
  Shot("functions");
  Form->FunctionsPage().lbFuncs->setCurrentRow(0);
  Form->FunctionsPage().SelectTab(dtParameters);
  Shot("functions_main_parameters");

  TTVCBProjectObjectAssign assign("x := sqrt(a)\ny := x + 1");
  Form->OpenBlock(&assign);
  Form->show();
  // An "s" is typed at the start of the second line, with the cursor left after it. Completion
  // then opens on that prefix and is photographed before it is cancelled.
  Form->BlockContentPage().SynEditAsgn->setCursorPosition(1, 0);
  Form->BlockContentPage().SynEditAsgn->insert("s");
  Form->BlockContentPage().SynEditAsgn->setCursorPosition(1, 1);
  Form->BlockContentPage().Completion().Execute();
  const QImage editor = Shot("assign");
  const QPoint inEditor = Form->BlockContentPage().SynEditAsgn->mapTo(
      Form.get(),
      QPoint(Form->BlockContentPage().SynEditAsgn->width() / 2, Form->BlockContentPage().SynEditAsgn->height() / 2));
  // The editor's centre pixel must take the code editor's background for the scheme.
  EXPECT_EQ(QColorToColor(editor.pixelColor(inEditor)), CodeEditorColors(Dark).Background);
  ASSERT_TRUE(Form->BlockContentPage().Completion().IsOpen());
  const QImage popup = Form->BlockContentPage().Completion().Popup().grab().toImage();
  NodrelTest::SaveScreenshot(popup, QStringLiteral("nodrel_funcsmng_completion_%1.png").arg(Dark ? "dark" : "light"));
  Form->BlockContentPage().Completion().Cancel();

  TTVCBProjectObjectFor loop;
  loop.Iterator = "i";
  loop.RangeFrom = "1";
  loop.RangeTo = "n";
  Form->OpenBlock(&loop);
  Shot("for");

  TTVCBProjectObjectOutput output;
  output.Format = "Area: %.2f%\\n";
  output.Expressions = {"area(a, b, c)"};
  Form->OpenBlock(&output);
  Shot("output");

  // The section hangs under the main program's root block. Its two final conditions each carry a
  // requires flag and points.
  TTVCBProjectObjectSection section(Editor.Project()->Flowcharts->MainFlowchart()->Root.get());
  section.Name = "Task 1";
  section.InitInstructions = "a := 3\nb := 4";
  section.FinalConditions = {"area(3, 4, 5) = 6", "a > 0"};
  section.FinalRequires = {"1", "0"};
  section.FinalPoints = {"5", "1"};
  Form->OpenBlock(&section);
  Shot("section");
  Form->close();
}

// At the window's smallest size nothing of the functions page is cut: the toolbar buttons get
// their whole height, the pick-list and size columns their longest entry and title, and every
// column title fits its section (on two lines when it must).
TEST_P(FuncsMngLookTest, FunctionsPageFitsItsTextsAtTheSmallestSize)
{
  // At the minimum size the toolbar buttons must not be squeezed below their size hint or cut by
  // their panel.
  Form->resize(Form->minimumSize());
  Form->ShowPage(TFuncsMngForm::pgFuncs);
  Form->FunctionsPage().lbFuncs->setCurrentRow(0);
  Form->FunctionsPage().SelectTab(dtVariables);
  Form->show();
  QApplication::processEvents();
  for (TTVCBButton* button : Form->findChildren<TTVCBButton*>()) {
    if (!button->isVisible() || button->Action() == nullptr) continue;  // the toolbars' buttons
    EXPECT_GE(button->height(), button->sizeHint().height()) << button->Caption().toStdString();
    EXPECT_GE(button->parentWidget()->height(), button->geometry().bottom()) << "not cut by its panel";
  }
  QTableWidget& grid = *Form->FunctionsPage().DataStringGrid;
  const QFontMetrics cells(grid.font());
  QFont titleFont = grid.horizontalHeader()->font();
  titleFont.setBold(true);
  const QFontMetrics titles(titleFont);
  // The three rows are the variables a, name and grid from SetUp. Each pick-list and size cell
  // must fit its column.
  ASSERT_EQ(grid.rowCount(), 3);
  for (int column : {int(dcType), int(dcArray), int(dcArraySize)})
    for (int r = 0; r < grid.rowCount(); ++r)
      EXPECT_GE(grid.columnWidth(column), cells.horizontalAdvance(grid.item(r, column)->text()))
          << "column " << column << " row " << r;
  const int titleRow = grid.horizontalHeader()->height();
  // Each title is wrapped within its column width. It must then fit both that width and the
  // header's height, which allows two lines where needed.
  for (int c = 0; c < DeclarationColumnCount; ++c) {
    const QString title = grid.horizontalHeaderItem(c)->text();
    const QRect needed =
        titles.boundingRect(QRect(0, 0, grid.columnWidth(c), 1000), Qt::AlignCenter | Qt::TextWordWrap, title);
    EXPECT_LE(needed.width(), grid.columnWidth(c)) << title.toStdString();
    EXPECT_LE(needed.height(), titleRow) << title.toStdString();
  }
  Form->close();
}

// Names the instances Light and Dark after the parameter, as the screenshot files are.
INSTANTIATE_TEST_SUITE_P(Schemes, FuncsMngLookTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
