// Looking at a chart is no change to it: selecting, scrolling, zooming, showing another
// function, opening menus and refreshing the watch leave a saved project unmodified, so closing
// asks nothing; every kind of edit marks it.
#include "app/MainForm.h"
#include "app/MenuFrame.h"
#include "app/WatchEditor.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "ui/radial/RadialMenu.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "tests/app/MainFormFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

class ModifiedFlagTest : public MainFormFixture {
public:
  using MainFormFixture::Form;
  using MainFormFixture::FTemp;
  using MainFormFixture::Load;
  using MainFormFixture::Run;

  void SetUp() override
  {
    MainFormFixture::SetUp();
    // The first blocks of the main program show, the whole of it does not: scrolling has
    // somewhere to go.
    Form->resize(1000, 720);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  TTVCBAlgorithmProject& Project() { return *Form->Editor->Project(); }
  TTVCBFunctionFlowchart& Shown() { return *Form->ActiveFlowchart(); }
  QWidget* Canvas() { return Form->Editor->viewport(); }
  // The centre of a block of the shown function's body, in canvas coordinates.
  QPoint BlockCentre(int index)
  {
    const TTVCBProjectObjectLocation& at = Shown().Root->Body->GetItem(index)->Location;
    return QPoint(at.Left + at.Width / 2, at.Top + at.Height / 2);
  }
  void ClickBlock(int index) { QTest::mouseClick(Canvas(), Qt::LeftButton, {}, BlockCentre(index)); }
  // Right of the chart, where no block reaches.
  void ClickEmptyCanvas() { QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(Canvas()->width() - 5, 5)); }
  void Wheel(int delta)
  {
    const QPointF at(Canvas()->width() / 2.0, Canvas()->height() / 2.0);
    QWheelEvent wheel(at, Canvas()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &wheel);
  }
  void ClickFunction(int row)
  {
    QListWidget& list = *Form->lstFuncs;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
  }
  // Moves the pointer over the canvas until the insert tool finds a connector to drop on.
  QPoint PointAtConnector()
  {
    for (int y = 0; y < Canvas()->height(); y += 3)
      for (int x = 0; x < Canvas()->width(); x += 3) {
        QTest::mouseMove(Canvas(), QPoint(x, y));
        if (!Shown().DropTarget.IsEmpty()) return QPoint(x, y);
      }
    ADD_FAILURE() << "no connector under the pointer anywhere";
    return {};
  }
  QPoint ScrollPos() const { return Form->Editor->ScrollPos(); }
  // A run whose first step is a second away, so it is still running when the step comes.
  void StartSlowRun()
  {
    Form->Script()->SetStepMode(false);
    ASSERT_TRUE(Run("acAlgPreview"));
    ASSERT_TRUE(Run("acAlgRun"));
  }
};

struct TCase {
  const char* Name;
  // Brings the window to where the step starts. It may edit: the project is saved after it.
  std::function<void(ModifiedFlagTest&)> Prepare;
  std::function<void(ModifiedFlagTest&)> Step;
};

// Opens the file, prepares, saves, takes the step; then the project's flag and date tell
// whether the step counted as an edit.
void Take(ModifiedFlagTest& t, const TCase& c, bool& modified, bool& dateKept)
{
  // The file was saved while it showed another function; opening it shows the main program.
  t.Load("functions.ndproj");
  QApplication::processEvents();
  ASSERT_FALSE(t.Project().Modified) << "just opened";
  if (c.Prepare) c.Prepare(t);
  t.Project().SaveToFile(t.FTemp.filePath(QStringLiteral("saved.ndproj")).toStdString());
  ASSERT_FALSE(t.Project().Modified);
  const QDateTime date = t.Project().DateModified;
  // A later clock, so that an edit's date differs from the save's.
  QTest::qWait(5);
  c.Step(t);
  QApplication::processEvents();
  modified = t.Project().Modified;
  dateKept = t.Project().DateModified == date;
}

TEST_F(ModifiedFlagTest, LookingAtAChartChangesNothing)
{
  const TCase cases[] = {
      {"click a block", nullptr,
       [](ModifiedFlagTest& t) {
         t.ClickBlock(1);
         EXPECT_EQ(t.Shown().Selected, t.Shown().Root->Body->GetItem(1));
       }},
      {"click another block", [](ModifiedFlagTest& t) { t.ClickBlock(0); },
       [](ModifiedFlagTest& t) {
         t.ClickBlock(2);
         EXPECT_EQ(t.Shown().Selected, t.Shown().Root->Body->GetItem(2));
       }},
      {"click empty canvas", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) {
         t.ClickEmptyCanvas();
         EXPECT_EQ(t.Shown().Selected, nullptr);
       }},
      {"scroll with the wheel", nullptr,
       [](ModifiedFlagTest& t) {
         t.Wheel(-240);
         EXPECT_GT(t.ScrollPos().y(), 0);
       }},
      {"scroll with the keys", nullptr,
       [](ModifiedFlagTest& t) {
         QTest::keyClick(t.Form->Editor.get(), Qt::Key_End);
         EXPECT_GT(t.ScrollPos().y(), 0);
         QTest::keyClick(t.Form->Editor.get(), Qt::Key_Home);
       }},
      {"drag the scroll bar", nullptr,
       [](ModifiedFlagTest& t) {
         t.Form->Editor->verticalScrollBar()->setValue(60);
         EXPECT_EQ(t.ScrollPos().y(), 60);
       }},
      {"zoom in, out and back", nullptr,
       [](ModifiedFlagTest& t) {
         ASSERT_TRUE(t.Run("acViewZoomIn"));
         ASSERT_TRUE(t.Run("acViewZoomIn"));
         ASSERT_TRUE(t.Run("acViewZoomOut"));
         EXPECT_NEAR(t.Form->Editor->Zoom(), 1.1, 1e-9);
         ASSERT_TRUE(t.Run("acViewZoomReset"));
         EXPECT_EQ(t.Form->Editor->Zoom(), 1.0);
       }},
      {"show another function and the main program again", nullptr,
       [](ModifiedFlagTest& t) {
         t.ClickFunction(2);
         EXPECT_EQ(t.Project().Flowcharts->ActiveIndex, 2);
         t.ClickFunction(0);
       }},
      {"choose an insert tool and click where nothing goes", nullptr,
       [](ModifiedFlagTest& t) {
         ASSERT_TRUE(t.Run("acInsertBlockAssign"));
         t.ClickEmptyCanvas();
         EXPECT_FALSE(t.Form->Editor->IsDragging());
       }},
      {"refresh the watch", nullptr, [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acViewVarsRefresh")); }},
      {"open and close the run tab", nullptr,
       [](ModifiedFlagTest& t) {
         ASSERT_TRUE(t.Run("acAlgPreview"));
         ASSERT_TRUE(t.Run("acAlgClosePreview"));
       }},
      {"open the file menu on each page and close it", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) {
         t.Form->Ribbon->MenuClick(*t.Form->Ribbon);
         ASSERT_FALSE(t.Form->MenuFrame.isNull());
         for (int page = 0; page < 4; ++page) {
           t.Form->MenuFrame->SelectPage(page);
           QApplication::processEvents();
         }
         CloseMenuFrame(t.Form->MenuFrame);
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
       }},
      {"open the editor's radial menu", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) {
         QWidget* view = t.Form->Editor->parentWidget();
         QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(50, 50), view->mapToGlobal(QPoint(50, 50)));
         QApplication::sendEvent(view, &menu);
         QApplication::processEvents();
         TtvxRadialForm* window = t.Form->EditorRadialMenu->Window();
         ASSERT_NE(window, nullptr);
         window->close();
       }},
      {"switch the colour scheme and back", nullptr,
       [](ModifiedFlagTest& t) {
         ASSERT_TRUE(t.Run("acSwitchColorModes"));
         ASSERT_TRUE(t.Run("acSwitchColorModes"));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    bool modified = true;
    bool dateKept = false;
    Take(*this, c, modified, dateKept);
    EXPECT_FALSE(modified);
    EXPECT_TRUE(dateKept);
  }
}

TEST_F(ModifiedFlagTest, EveryKindOfEditMarksTheProject)
{
  const TCase cases[] = {
      {"delete a block", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acDelete")); }},
      {"cut a block", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acCut")); }},
      {"copy a block", [](ModifiedFlagTest& t) { t.ClickBlock(1); },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acCopy")); }},
      {"paste a block",
       [](ModifiedFlagTest& t) {
         t.ClickBlock(1);
         ASSERT_TRUE(t.Run("acCopy"));
       },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acPaste")); }},
      {"undo",
       [](ModifiedFlagTest& t) {
         t.ClickBlock(1);
         ASSERT_TRUE(t.Run("acDelete"));
       },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acUndo")); }},
      {"redo",
       [](ModifiedFlagTest& t) {
         t.ClickBlock(1);
         ASSERT_TRUE(t.Run("acDelete"));
         ASSERT_TRUE(t.Run("acUndo"));
       },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acRedo")); }},
      {"drop a palette block on a connector", nullptr,
       [](ModifiedFlagTest& t) {
         const std::int64_t count = t.Shown().Root->Body->Count();
         ASSERT_TRUE(t.Run("acInsertBlockAssign"));
         const QPoint at = t.PointAtConnector();
         QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, at);
         EXPECT_EQ(t.Shown().Root->Body->Count(), count + 1);
       }},
      // A run's pause and stop count as changes too.
      {"pause a run", [](ModifiedFlagTest& t) { t.StartSlowRun(); },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acAlgPause")); }},
      {"stop a run", [](ModifiedFlagTest& t) { t.StartSlowRun(); },
       [](ModifiedFlagTest& t) { ASSERT_TRUE(t.Run("acAlgStop")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    bool modified = false;
    bool dateKept = true;
    Take(*this, c, modified, dateKept);
    EXPECT_TRUE(modified);
    EXPECT_FALSE(dateKept);
    if (Form->Script()->IsRunning()) Form->Script()->Stop();
    Run("acAlgClosePreview");
  }
}

}  // namespace
