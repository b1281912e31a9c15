// The zoom commands of the View tab: steps of a tenth, and a ribbon that shows the new zoom at
// once.
#include "app/MainForm.h"
#include "app/WatchEditor.h"
#include "flowchart/interp/AlgoScript.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QTest>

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
};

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
