// The zoom commands of the View tab: steps of a tenth, and a ribbon that shows the new zoom at
// once.
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/ProjectObject.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/MainFormFixture.h"

#include <gtest/gtest.h>

namespace {

class ZoomCommandsTest : public MainFormFixture {
protected:
  QAction& Action(const char* name) { return *Form->ActionList1->Action(name); }
  // The ribbon's zoom-reset button, the one bound to the reset command.
  const TTVCBRibbonButton* ResetButton()
  {
    for (const auto& b : Form->Ribbon->Tabs().GetItem(3)->Groups.GetItem(1)->Buttons)
      if (b->GetAction() == &Action("acViewZoomReset")) return b;
    return nullptr;
  }
  // Where every block of the shown chart lies, with the lengths it keeps for painting.
  std::vector<TTVCBProjectObjectLocation> Layout()
  {
    std::vector<TTVCBProjectObjectLocation> all;
    Form->Editor->GetActiveFlowchart()->Root->ForEach([&](TTVCBProjectObject* b) { all.push_back(b->Location); });
    return all;
  }
  QImage Picture() { return Form->Editor->viewport()->grab().toImage(); }
};

bool SameLayout(const std::vector<TTVCBProjectObjectLocation>& x, const std::vector<TTVCBProjectObjectLocation>& y)
{
  return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const auto& a, const auto& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height && a.Metrics == b.Metrics
           && a.Scale == b.Scale && a.EntryPoint == b.EntryPoint && a.ExitPoint == b.ExitPoint;
  });
}

TEST_F(ZoomCommandsTest, StepsShowAtOnceAndResetHidesAgain)
{
  const struct {
    const char* Command;
    double Zoom;
    const char* Label;
    bool ResetShown;
  } steps[] = {
      {"acViewZoomIn", 1.1, "110%", true},  {"acViewZoomIn", 1.2, "120%", true},
      {"acViewZoomOut", 1.1, "110%", true}, {"acViewZoomOut", 1.0, "100%", false},
      {"acViewZoomOut", 0.9, "90%", true},  {"acViewZoomReset", 1.0, "100%", false},
  };
  ASSERT_NE(ResetButton(), nullptr);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.Command);
    ASSERT_TRUE(Run(s.Command));
    EXPECT_NEAR(Form->Editor->Zoom(), s.Zoom, 1e-9);
    // Read straight after the command, before any idle update could have run.
    EXPECT_EQ(Action("acViewZoomLabel").text(), QString::fromLatin1(s.Label));
    EXPECT_EQ(Action("acViewZoomReset").isVisible(), s.ResetShown);
    EXPECT_EQ(ResetButton()->Visible(), s.ResetShown);
  }
}

TEST_F(ZoomCommandsTest, StepsReachBothEndsExactlyAndGoNoFurther)
{
  const struct {
    const char* Command;
    double End;
    const char* Label;
  } ends[] = {{"acViewZoomIn", 3.0, "300%"}, {"acViewZoomOut", 0.1, "10%"}};
  for (const auto& e : ends) {
    SCOPED_TRACE(e.Command);
    // More presses than there are steps: the last ones find the command disabled.
    for (int i = 0; i < 35; ++i)
      Run(e.Command);
    EXPECT_EQ(Form->Editor->Zoom(), e.End);
    EXPECT_FALSE(Action(e.Command).isEnabled());
    EXPECT_EQ(Action("acViewZoomLabel").text(), QString::fromLatin1(e.Label));
  }
}

TEST_F(ZoomCommandsTest, EveryStepUpAndDownAndBackToExactlyOne)
{
  // Up to 300 %, down to 10 %, back up to 100 %: each press moves one tenth and shows it at once.
  const struct {
    const char* Command;
    int Presses;
  } legs[] = {{"acViewZoomIn", 20}, {"acViewZoomOut", 29}, {"acViewZoomIn", 9}};
  int percent = 100;
  for (const auto& leg : legs) {
    for (int i = 0; i < leg.Presses; ++i) {
      percent += std::string(leg.Command) == "acViewZoomIn" ? 10 : -10;
      SCOPED_TRACE(percent);
      ASSERT_TRUE(Run(leg.Command));
      EXPECT_EQ(Action("acViewZoomLabel").text(), QString::number(percent) + "%");
      EXPECT_EQ(Action("acViewZoomIn").isEnabled(), percent < 300);
      EXPECT_EQ(Action("acViewZoomOut").isEnabled(), percent > 10);
      EXPECT_EQ(ResetButton()->Visible(), percent != 100);
    }
  }
  EXPECT_EQ(Form->Editor->Zoom(), 1.0);
  EXPECT_FALSE(Action("acViewZoomReset").isVisible());
}

// Whatever way the zoom went, back at 100 % the chart is laid out and drawn as it was at the
// start: the same scale, the same rectangles, the same pixels.
TEST_F(ZoomCommandsTest, BackAtOneHundredTheChartIsAsAtTheStart)
{
  Load("loops.ndproj");
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  const auto fresh = Layout();
  const QImage freshPicture = Picture();
  ASSERT_FALSE(fresh.empty());
  const struct {
    const char* Name;
    std::vector<std::string> Steps;  // commands, or "refresh" for a new layout after a style change
  } sequences[] = {
      {"out, in", {"acViewZoomOut", "acViewZoomIn"}},
      {"in, out", {"acViewZoomIn", "acViewZoomOut"}},
      {"down to 10 % and up", std::vector<std::string>(9, "acViewZoomOut")},
      {"up to 300 % with a style change on the way, and reset",
       {"acViewZoomIn", "acViewZoomIn", "refresh", "acViewZoomIn", "refresh", "acViewZoomReset"}},
      {"200 % with a style change, and down", {}},
      {"a style change at 100 %", {"refresh", "refresh"}},
  };
  for (auto sequence : sequences) {
    SCOPED_TRACE(sequence.Name);
    if (std::string(sequence.Name) == "down to 10 % and up")
      sequence.Steps.insert(sequence.Steps.end(), 9, "acViewZoomIn");
    if (std::string(sequence.Name) == "200 % with a style change, and down") {
      sequence.Steps.assign(10, "acViewZoomIn");
      sequence.Steps.push_back("refresh");
      sequence.Steps.insert(sequence.Steps.end(), 10, "acViewZoomOut");
    }
    for (const std::string& step : sequence.Steps) {
      if (step != "refresh") {
        ASSERT_TRUE(Run(step.c_str())) << step;
        continue;
      }
      // A new layout after a style change keeps the zoom exactly where it was.
      const double zoom = Form->Editor->Zoom();
      const auto before = Layout();
      Form->Editor->RefreshZoom();
      EXPECT_EQ(Form->Editor->Zoom(), zoom);
      EXPECT_TRUE(SameLayout(Layout(), before)) << "after a style change at " << zoom;
    }
    EXPECT_EQ(Form->Editor->Zoom(), 1.0);
    EXPECT_EQ(Action("acViewZoomLabel").text(), QStringLiteral("100%"));
    EXPECT_FALSE(Action("acViewZoomReset").isVisible());
    EXPECT_TRUE(SameLayout(Layout(), fresh));
    EXPECT_TRUE(Picture() == freshPicture);
  }
}

TEST_F(ZoomCommandsTest, ZoomIsOffWhileAProgramRunsButThePaletteMayOpenWhenPaused)
{
  ASSERT_TRUE(Run("acViewZoomIn"));
  Load("run/sum_input.ndproj");
  ASSERT_TRUE(Run("acAlgPreview"));
  ASSERT_TRUE(Run("acAlgRun"));  // one step, then paused
  QTRY_VERIFY_WITH_TIMEOUT(!Form->Script()->IsTimerActive(), 10000);
  ASSERT_TRUE(Form->Script()->IsRunning());
  Form->UpdateAllActions();
  EXPECT_FALSE(Action("acViewZoomIn").isEnabled());
  EXPECT_FALSE(Action("acViewZoomOut").isEnabled());
  EXPECT_FALSE(Action("acViewZoomReset").isVisible());
  EXPECT_FALSE(ResetButton()->Visible());
  EXPECT_EQ(Action("acViewPalette").isEnabled(), Form->Script()->IsPaused());
  ASSERT_TRUE(Run("acAlgStop"));
  Form->UpdateAllActions();
  EXPECT_TRUE(Action("acViewZoomReset").isVisible()) << "back at 110 % once stopped";
}

}  // namespace
