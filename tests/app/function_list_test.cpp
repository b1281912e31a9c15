// The main window's function list: placeholder items kept in step with the project, cards that
// keep their aspect as the panel widens, selection that shows a function, and the call tool.
#include "app/ActionTable.h"
#include "app/FunctionListCards.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Palette.h"
#include "ui/theme/Shading.h"
#include "windows/FuncsMngForm.h"
#include "windows/funcsmng/FunctionsPage.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/app/MainFormFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class FunctionListTest : public MainFormFixture {
protected:
  TTVCBFunctionFlowchartList& Charts() { return *Form->Editor->Project()->Flowcharts; }
  // Functions "f1", "f2", ... after the main program, then the list's refresh.
  void AddFunctions(int count)
  {
    for (int i = 1; i <= count; ++i)
      Charts().AddNew()->MemoryManager->Name = "f" + std::to_string(i);
    Form->RefreshFunctionList();
  }
  QListWidget& List() { return *Form->lstFuncs; }
  QPoint CardCentre(int row) { return List().visualItemRect(List().item(row)).center(); }
  void ShowAndSettle()
  {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QTest::qWait(50);
  }
  // The body splitter's sizes with the function list's panel at the given width.
  void SetListPanelWidth(int width)
  {
    auto* body = Form->findChild<QSplitter*>(QStringLiteral("Splitter1"));
    ASSERT_NE(body, nullptr);
    QList<int> sizes = body->sizes();
    const int total = sizes[0] + sizes[1];
    sizes[0] = width;
    sizes[1] = total - width;
    body->setSizes(sizes);
    QTest::qWait(30);
  }
};

// rint(rint(70 s) x (width / rint(200 s))): the same card shape at every density.
TEST(FunctionListCards, CardHeightKeepsTheAspectAtEveryDensity)
{
  const struct {
    double Ppi;
    int Width;
    int Height;
  } cases[] = {{96, 200, 70}, {96, 300, 105}, {96, 150, 52}, {144, 300, 105}, {144, 450, 158}, {120, 250, 88}};
  for (const auto& c : cases) {
    SetPixelsPerInch(c.Ppi);
    EXPECT_EQ(TFunctionListCards::CardHeight(c.Width), c.Height) << c.Ppi << " ppi, width " << c.Width;
  }
  SetPixelsPerInch(0);
  const QRect item(0, 0, 200, 70);
  EXPECT_EQ(TFunctionListCards::CardRect(item, 0), QRect(5, 5, 190, 60)) << "the main program's card is larger";
  EXPECT_EQ(TFunctionListCards::CardRect(item, 1), QRect(10, 10, 180, 50));
}

TEST_F(FunctionListTest, PlaceholdersFollowTheFunctionsAndTheSelectionTheShownFunction)
{
  ASSERT_EQ(List().count(), 1) << "the list starts with the main program's card";
  AddFunctions(3);
  ASSERT_EQ(List().count(), 4);
  EXPECT_EQ(List().item(0)->text(), QStringLiteral("main program"));
  EXPECT_EQ(List().item(2)->text(), QStringLiteral("f2()"));

  // A rename keeps the count: the card (and the item's text) follows without a rebuild.
  QListWidgetItem* const second = List().item(2);
  Charts().GetItem(2)->MemoryManager->Name = "renamed";
  Form->RefreshFunctionList();
  EXPECT_EQ(List().item(2), second);
  EXPECT_EQ(List().item(2)->text(), QStringLiteral("renamed()"));

  TFuncsMngForm& manager = Form->ProjectManager();
  manager.TaskDialog = [](const TTaskDialogRequest&) { return 6; };
  const auto removeInManager = [&](int index) {
    manager.ShowPage(TFuncsMngForm::pgFuncs);
    manager.FunctionsPage().lbFuncs->setCurrentRow(index);
    manager.FunctionsPage().RemoveFunction();
    manager.ApplyChanges(nullptr);
  };

  // Removing a function before the shown one: the shown one keeps its card selected.
  List().setCurrentRow(3);
  ASSERT_EQ(Charts().ActiveIndex, 3);
  removeInManager(1);
  ASSERT_EQ(List().count(), 3);
  EXPECT_EQ(Charts().ActiveIndex, 2);
  EXPECT_EQ(List().currentRow(), 2);
  EXPECT_EQ(List().item(2)->text(), QStringLiteral("f3()"));

  // Removing the shown (last) function: one card fewer, the main program selected and shown.
  removeInManager(2);
  ASSERT_EQ(List().count(), 2);
  EXPECT_EQ(List().currentRow(), 0);
  EXPECT_EQ(Charts().ActiveIndex, 0);
  EXPECT_EQ(Form->ActiveFlowchart(), Charts().MainFlowchart());
}

TEST_F(FunctionListTest, WideningThePanelMakesTheCardsTallerInProportion)
{
  AddFunctions(1);
  ShowAndSettle();
  int previous = 0;
  for (const int width : {180, 260, 360}) {
    SetListPanelWidth(width);
    const int listWidth = List().width();
    const QRect card = List().visualItemRect(List().item(1));
    EXPECT_EQ(card.height(), TFunctionListCards::CardHeight(listWidth)) << "panel " << width;
    EXPECT_NEAR(card.height() * 200.0 / listWidth, 70.0, 1.0) << "the 200 : 70 aspect";
    EXPECT_GT(card.height(), previous);
    previous = card.height();
  }
}

TEST_F(FunctionListTest, ClickingACardShowsItsFunction)
{
  AddFunctions(2);
  ShowAndSettle();
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CardCentre(2));
  EXPECT_EQ(Charts().ActiveIndex, 2);
  EXPECT_EQ(Form->ActiveFlowchart(), Charts().GetItem(2));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CardCentre(0));
  EXPECT_EQ(Form->ActiveFlowchart(), Charts().MainFlowchart());
}

// Call blocks belong in the main program: choosing another function ends that tool only.
TEST_F(FunctionListTest, ChoosingAFunctionEndsOnlyTheCallTool)
{
  AddFunctions(1);
  ShowAndSettle();
  const struct {
    const char* Tool;
    bool StillInserting;
  } cases[] = {{"acInsertBlockCall", false}, {"acInsertBlockAssign", true}};
  for (const auto& c : cases) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CardCentre(0));
    ASSERT_TRUE(Form->ActionList1->Execute(ActionIndex(c.Tool))) << c.Tool;
    Form->UpdateAllActions();
    ASSERT_TRUE(Form->ActionList1->Action(c.Tool)->isChecked()) << c.Tool;
    ASSERT_TRUE(Form->Editor->IsDragging());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CardCentre(1));
    EXPECT_EQ(Charts().ActiveIndex, 1) << c.Tool;
    EXPECT_EQ(Form->Editor->IsDragging(), c.StillInserting) << c.Tool;
    EXPECT_EQ(Form->ActionList1->Action(c.Tool)->isChecked(), c.StillInserting) << c.Tool;
    Form->ActionList1->Execute(ActionIndex("acInsertSelect"));
  }
}

// While a run calls a function the list follows the interpreter: the callee's card while it
// runs, the main program's when it returns and after the run.
TEST_F(FunctionListTest, TheSelectionFollowsTheRunIntoACalledFunctionAndBack)
{
  const QString file = NodrelTest::QDataPath(QStringLiteral("run/functions.ndproj"));
  Form->Editor->Project()->LoadFromFile(file.toStdString());
  Form->Editor->Project()->Flowcharts->SetActiveIndex(0);
  Form->RefreshFunctionList();
  ASSERT_GT(List().count(), 1);
  ASSERT_TRUE(Form->ActionList1->Execute(ActionIndex("acAlgPreview")));
  TTVCBAlgoScript& script = *Form->Script();
  ASSERT_TRUE(script.GetStepMode());
  std::vector<int> shown;  // the selected card after each step, without repeats
  for (int guard = 0; guard < 400 && (guard == 0 || script.IsRunning()); ++guard) {
    QTRY_VERIFY_WITH_TIMEOUT(!script.IsTimerActive(), 10000);
    ASSERT_TRUE(Form->ActionList1->Execute(ActionIndex("acAlgRun")));
    QTRY_VERIFY_WITH_TIMEOUT(!script.IsTimerActive(), 10000);
    EXPECT_EQ(List().currentRow(), Charts().ActiveIndex) << "step " << guard;
    if (shown.empty() || shown.back() != List().currentRow()) shown.push_back(List().currentRow());
  }
  EXPECT_FALSE(script.IsRunning());
  ASSERT_GE(shown.size(), 3u) << "into a function and back";
  EXPECT_EQ(shown.front(), 0);
  EXPECT_GT(shown[1], 0);
  EXPECT_EQ(shown.back(), 0);
  EXPECT_EQ(List().currentRow(), 0);
}

// The selected card's border is the accent, the others' the line colour, on the window colour,
// in both schemes; the pictures are kept for a look.
TEST_F(FunctionListTest, CardsPaintWithTheSchemeInBothModes)
{
  AddFunctions(2);
  Charts().GetItem(1)->MemoryManager->Name = "average_of_a_rather_long_list_of_numbers";
  Form->RefreshFunctionList();
  ShowAndSettle();
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CardCentre(1));
  // The pointer rests on the last card: its border is the wider hover border.
  QTest::mouseMove(List().viewport(), CardCentre(2));
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    QTest::qWait(30);
    const TTVCBPalette scheme = Form->GetColorScheme();
    const QImage shot = List().viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const qreal ratio = shot.devicePixelRatio();
    const auto pixel = [&](QPoint p) { return QColor(shot.pixel(int(p.x() * ratio), int(p.y() * ratio))).rgb(); };
    const auto topMiddle = [&](int row) {
      const QRect card = TFunctionListCards::CardRect(List().visualItemRect(List().item(row)), row);
      return QPoint(card.center().x(), card.top());
    };
    EXPECT_EQ(pixel(topMiddle(1)), ColorToQColor(Form->GetAccentColor()).rgb()) << "selected, light " << light;
    EXPECT_EQ(pixel(topMiddle(2)), ColorToQColor(scheme.LineColor).rgb()) << "not selected, light " << light;
    const QRect item = List().visualItemRect(List().item(2));
    EXPECT_EQ(pixel(item.topLeft() + QPoint(1, 1)), ColorToQColor(scheme.WindowColor).rgb());
    EXPECT_EQ(pixel(item.center() + QPoint(0, item.height() / 4)),
              ColorToQColor(Lighten(scheme.WindowColor, 0.2)).rgb())
        << "the card's fill";
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->findChild<QWidget*>(QStringLiteral("pnlList"))->grab(),
                                           QStringLiteral("function_list_%1.png").arg(light ? "light" : "dark")));
  }
}

}  // namespace
