// The captions a loop writes beside its lines stay clear of them in every interface language:
// a loop too narrow for its captions grows, one wide enough keeps its size.

#include "GuiTestUtil.h"

#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/DrawSurface.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "tests/support/Screenshots.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

// The loop captions of the three languages, as the language packs set them.
struct TCaptions {
  const char* Language;
  const char* True;
  const char* False;
  const char* NextStep;
  const char* Done;
  const char* Repeat;
};
const TCaptions kLanguages[] = {
    {"pl", "prawda", "fałsz", "następny krok", "wykonano", "powtarzaj"},
    {"en", "true", "false", "next step", "done", "repeat"},
    {"de", "wahr", "falsch", "nächster Schritt", "erledigt", "wiederholen"},
};

class LoopCaptions : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override { Saved = BlockCaptions; }
  void TearDown() override { BlockCaptions = Saved; }

  void Use(const TCaptions& c)
  {
    BlockCaptions[ccTrue] = c.True;
    BlockCaptions[ccFalse] = c.False;
    BlockCaptions[ccNextStep] = c.NextStep;
    BlockCaptions[ccDone] = c.Done;
    BlockCaptions[ccRepeat] = c.Repeat;
  }

  // The width of a caption in the block's font, measured apart from the drawing layer.
  double Width(const TTVCBProjectObject& block, TTVCBBlockCaptionConst caption) const
  {
    EnsureBlockFontSubstitutions();
    const QFontMetricsF fm(BlockSurfaceFont(block.Font, block.Location.Scale), &Canvas);
    return fm.horizontalAdvance(QString::fromStdString(BlockCaptions[caption]));
  }

  void Layout(TTVCBProjectObject& block, double scale)
  {
    QPainter surface(&Canvas);
    MeasureAndPlace(block, 10, 10, scale, surface);
  }

  void Picture(TTVCBProjectObject& block, const QString& name)
  {
    QImage image(block.Location.Width + 20, block.Location.Height + 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter surface(&image);
    block.Paint(surface);
    surface.end();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(image, QStringLiteral("loops/%1.png").arg(name)));
  }

  std::array<std::string, BlockCaptionCount> Saved;
  QImage Canvas{1, 1, QImage::Format_ARGB32_Premultiplied};
};

// While and for loops write one caption right of the centre line below the head, ending
// before the return line on the right, and one left of it above the exit.
TEST_F(LoopCaptions, WhileAndForCaptionsStayBetweenTheirLines)
{
  for (const TCaptions& language : kLanguages) {
    Use(language);
    for (const double scale : {1.0, 1.5}) {
      auto shortWhile = std::make_unique<TTVCBProjectObjectWhile>();
      shortWhile->Condition = "i<n";
      auto shortFor = std::make_unique<TTVCBProjectObjectFor>();
      shortFor->Iterator = "i";
      shortFor->RangeFrom = "1";
      shortFor->RangeTo = "n";
      const struct {
        const char* Name;
        TTVCBProjectObject* Block;
        TTVCBBlockCaptionConst Below, Right;
      } loops[] = {{"while", shortWhile.get(), ccFalse, ccTrue}, {"for", shortFor.get(), ccDone, ccNextStep}};
      for (const auto& loop : loops) {
        TTVCBProjectObject& b = *loop.Block;
        Layout(b, scale);
        const int left = b.Location.Left, right = left + b.Location.Width;
        const int cx = left + b.Location.Width / 2;
        const int r5 = RoundHalfEven(5 * scale);
        EXPECT_LE(cx + r5 + Width(b, loop.Right), right)
            << language.Language << " " << loop.Name << " at " << scale << ": \"" << BlockCaptions[loop.Right]
            << "\" crosses the return line";
        EXPECT_LE(left + r5 + Width(b, loop.Below), cx)
            << language.Language << " " << loop.Name << " at " << scale << ": \"" << BlockCaptions[loop.Below]
            << "\" crosses the centre line";
        if (scale == 1.0) Picture(b, QStringLiteral("%1_%2").arg(language.Language, loop.Name));
      }
    }
  }
}

// A repeat loop's upper head stays inside the loop's sides, and its "false" caption on the
// left ends before the head.
TEST_F(LoopCaptions, RepeatHeadAndCaptionStayInsideTheLoop)
{
  for (const TCaptions& language : kLanguages) {
    Use(language);
    TTVCBProjectObjectRepeat repeat;
    repeat.UntilCondition = "i>n";
    Layout(repeat, 1.0);
    const int left = repeat.Location.Left;
    const int cx = left + repeat.Location.Width / 2;
    const int hu = repeat.Location.Metrics[0] + repeat.Location.Metrics[5] / 2;
    EXPECT_LE(cx + hu, left + repeat.Location.Width) << language.Language;
    EXPECT_LE(left + 5 + Width(repeat, ccFalse), cx - hu) << language.Language;
    Picture(repeat, QStringLiteral("%1_repeat").arg(language.Language));
  }
}

// A loop whose condition already leaves room for its captions keeps the width its text gives.
TEST_F(LoopCaptions, RoomyLoopsKeepTheirWidth)
{
  Use(kLanguages[0]);
  TTVCBProjectObjectWhile loop;
  loop.Condition = "suma_kolejnych_liczb < granica_sumy";
  Layout(loop, 1.0);
  const double text = [&] {
    const QFontMetricsF fm(BlockSurfaceFont(loop.Font, 1.0), &Canvas);
    return fm.horizontalAdvance(QString::fromStdString(loop.GetDisplayText()));
  }();
  EXPECT_EQ(loop.Location.Width, RoundHalfEven(text) + 20 + 80);
}

}  // namespace
