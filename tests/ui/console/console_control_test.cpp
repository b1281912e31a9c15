// The console's conversation rules (how Write and WriteLn become bubbles), its layout
// (bottom alignment, wrapping, right-aligned input), scrolling by keys, bar and wheel, hover,
// and what it paints with and without a colour scheme.
#include "ui/console/ConsoleControl.h"

#include "tests/support/Screenshots.h"
#include "tests/support/ShownAgain.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The ribbon stands behind this in the program; a QObject so the console can watch it.
class TFakeSource : public QObject, public TTVCBPaletteSource {
public:
  explicit TFakeSource(const TTVCBPalette& p) : FPalette(p) {}
  const TTVCBPalette& GetPalette() const override { return FPalette; }
  TColor GetAccentColor() const override { return 0x0083FF; }  // the ribbon's default accent
  // Public so tests can swap the scheme in place. GetPalette returns it by reference, so the
  // console picks up a swap at its next paint, as the scheme test expects.
  TTVCBPalette FPalette;
};

struct TOp {
  // The loop maps W to Write and WL to WriteLn; Input is the flag passed to either call.
  enum { W, WL } Call;
  const char* Text;
  bool Input;
};

// One expected message: its text and whether it is an input bubble.
struct TExpected {
  const char* Text;
  bool Input;
};

struct TRuleCase {
  const char* Name;
  std::vector<TOp> Ops;
  std::vector<TExpected> Messages;
};

class ConsoleControlTest : public ::testing::Test {
protected:
  // Every test starts with a fresh, shown 400 by 300 console on the light scheme. Waiting for
  // exposure lets hover and paint checks see real window events.
  void SetUp() override
  {
    Source = std::make_unique<TFakeSource>(LightPalette());
    Console = std::make_unique<TTVCBConsoleControl>();
    Console->resize(400, 300);
    Console->SetPaletteSource(Source.get());
    Console->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Console.get()));
  }

  // Paints twice: the first lays out and scrolls to the bottom, the second shows that.
  QImage Paint()
  {
    Console->grab();
    return Console->grab().toImage();
  }

  QColor Pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

  std::unique_ptr<TFakeSource> Source;
  std::unique_ptr<TTVCBConsoleControl> Console;
};

TEST_F(ConsoleControlTest, WriteAndWriteLnFormBubbles)
{
  // WriteLn leaves an empty output bubble open after its text. The next output Write fills it, an
  // input replaces it, and the next WriteLn puts its text there and opens another. That is why the
  // error case ends with an empty message.
  const std::vector<TRuleCase> cases = {
      {"output fragments join", {{TOp::W, "a", false}, {TOp::W, "b", false}}, {{"ab", false}}},
      {"line end starts a new bubble", {{TOp::WL, "a", false}, {TOp::W, "b", false}}, {{"a", false}, {"b", false}}},
      {"input after output", {{TOp::W, "a", false}, {TOp::W, "5", true}}, {{"a", false}, {"5", true}}},
      {"input replaces a closed output's empty tail",
       {{TOp::WL, "a", false}, {TOp::W, "5", true}},
       {{"a", false}, {"5", true}}},
      {"blank line only closes", {{TOp::WL, "   ", false}}, {{"", false}}},
      {"empty write does nothing", {{TOp::W, "", false}}, {}},
      {"echoed input then output",
       {{TOp::W, "Enter:", false}, {TOp::WL, "5", true}, {TOp::W, "x=5", false}},
       {{"Enter:", false}, {"5", true}, {"x=5", false}}},
      {"error report after output",
       {{TOp::W, "1 2", false}, {TOp::WL, "", false}, {TOp::WL, "Error: \r\n\r\nbad", false}},
       {{"1 2", false}, {"Error: \r\n\r\nbad", false}, {"", false}}},
      {"output joins an open input bubble only of its own kind",
       {{TOp::W, "5", true}, {TOp::W, "6", true}, {TOp::W, "ok", false}},
       {{"56", true}, {"ok", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Clear empties the message list, so each case builds its list from nothing.
    Console->Clear();
    for (const auto& op : c.Ops) {
      if (op.Call == TOp::W) {
        Console->Write(QString::fromUtf8(op.Text), op.Input);
      } else {
        Console->WriteLn(QString::fromUtf8(op.Text), op.Input);
      }
    }
    const auto& msgs = Console->Messages();
    ASSERT_EQ(msgs.size(), c.Messages.size());
    for (std::size_t i = 0; i < msgs.size(); ++i) {
      EXPECT_EQ(msgs[i].Text.toStdString(), std::string(c.Messages[i].Text)) << "message " << i;
      EXPECT_EQ(msgs[i].IsInput, c.Messages[i].Input) << "message " << i;
    }
  }
}

TEST_F(ConsoleControlTest, BubblesSitAtTheBottomOfATallConsole)
{
  // At 600 pixels tall, three short bubbles leave space above them, so the content is
  // bottom-aligned and the scroll position is expected to go negative.
  Console->resize(400, 600);
  Console->WriteLn("one", false);
  Console->WriteLn("two", true);
  Console->WriteLn("three", false);
  Paint();
  EXPECT_LT(Console->ScrollPos(), 0);
  const auto& last = Console->Messages()[2];
  const int client = Console->viewport()->height();
  // The last bubble ends the bubble gap (15 - 6) above the bottom edge.
  EXPECT_EQ(last.Bounds.Bottom - Console->ScrollPos(), client - (Scale(15) - Scale(6)));
  EXPECT_FALSE(Console->LayoutDirty());
}

TEST_F(ConsoleControlTest, WrapsAtHalfTheWidthAndAlignsInputRight)
{
  Console->WriteLn(QString(200, QLatin1Char('x')), false);                  // one unbreakable word
  Console->WriteLn(QStringLiteral("word ").repeated(40).trimmed(), false);  // many words
  Console->WriteLn(QStringLiteral("42"), true);
  Paint();
  const int half = Console->viewport()->width() / 2;
  const auto& msgs = Console->Messages();
  const auto& word = msgs[0].Bounds;
  EXPECT_EQ(word.Right - word.Left, half + 2 * Scale(12)) << "an unbreakable word is cut to half the width";
  const auto& words = msgs[1].Bounds;
  EXPECT_LE(words.Right - 2 * Scale(12), half) << "wrapped lines stay within half the width";
  EXPECT_GT(words.Bottom - words.Top, 3 * QFontMetrics(Console->font()).height());
  const auto& input = msgs[2].Bounds;
  // The input bubble must lie wholly in the right half of the viewport, its right edge at this
  // fixed offset from the viewport edge.
  EXPECT_EQ(input.Right, Console->viewport()->width() - Scale(20) + Scale(12));
  EXPECT_GT(input.Left, half);
}

TEST_F(ConsoleControlTest, SquaresTheCornersWhereBubblesOfOneSenderMeet)
{
  Console->WriteLn("first", false);
  Console->Write("second", false);
  const QImage img = Paint();
  const auto& a = Console->Messages()[0].Bounds;
  const auto& b = Console->Messages()[1].Bounds;
  const qint64 s = Console->ScrollPos();
  // Output bubbles are painted as the window colour shaded by 0.1.
  const QColor bubble = ColorToQColor(ShadeColor(LightPalette().WindowColor, 0.1));
  const QColor back = ColorToQColor(LightPalette().WindowColor);
  // The painted bubble top is taken as Scale(6) above Bounds.Top, and subtracting s turns content
  // coordinates into viewport ones. One pixel in from a corner then lands on background where the
  // corner is round and on bubble colour where it is square.
  const int aTop = a.Top - Scale(6) - s;
  const int bTop = b.Top - Scale(6) - s;
  EXPECT_EQ(Pixel(img, a.Left + 1, aTop + 1), back) << "first bubble keeps a round top-left corner";
  EXPECT_EQ(Pixel(img, a.Left + 1, a.Bottom - s - 2), bubble) << "first bubble's bottom-left is square";
  EXPECT_EQ(Pixel(img, b.Left + 1, bTop + 1), bubble) << "second bubble's top-left is square";
  EXPECT_EQ(Pixel(img, b.Left + 1, b.Bottom - s - 2), back) << "second bubble keeps a round bottom-left";
}

TEST_F(ConsoleControlTest, InputBubbleIsAccentWithWhiteText)
{
  Console->Write("Enter a number:", false);
  Console->Write("5", true);
  const QImage img = Paint();
  const auto& in = Console->Messages()[1].Bounds;
  // The middle row of the input bubble, in viewport coordinates.
  const int y = (in.Top + in.Bottom) / 2 - static_cast<int>(Console->ScrollPos());
  EXPECT_EQ(Pixel(img, in.Left + 4, y), ColorToQColor(Source->GetAccentColor()));
  bool white = false;
  // Scans that row for any near-white pixel, which can only come from the caption's glyphs.
  for (int x = in.Left; x < in.Right; ++x) {
    const QColor c = Pixel(img, x, y);
    white = white || (c.red() > 230 && c.green() > 230 && c.blue() > 230);
  }
  EXPECT_TRUE(white) << "the input's text is white";
}

struct TScrollStep {
  const char* Name;
  std::function<void(TTVCBConsoleControl&)> Act;
  std::function<qint64(qint64 bottom, int client)> Expected;
};

TEST_F(ConsoleControlTest, ScrollsByKeysBarAndWheel)
{
  // Forty lines, every third one an input, overflow the 300-pixel console so there is a range to
  // scroll.
  for (int i = 0; i < 40; ++i) {
    Console->WriteLn(QStringLiteral("line %1").arg(i), i % 3 == 0);
  }
  Paint();
  const int client = Console->viewport()->height();
  const qint64 bottom = Console->ContentHeight() - client;
  ASSERT_GT(bottom, 0);
  EXPECT_EQ(Console->ScrollPos(), bottom) << "every change shows the newest message";

  const auto key = [](Qt::Key k) { return [k](TTVCBConsoleControl& c) { QTest::keyClick(&c, k); }; };
  const auto bar = [](QAbstractSlider::SliderAction a) {
    return [a](TTVCBConsoleControl& c) { c.verticalScrollBar()->triggerAction(a); };
  };
  const auto wheel = [](int delta) {
    return [delta](TTVCBConsoleControl& c) {
      const QPointF pos(10, 10);
      QWheelEvent ev(pos, c.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
      QApplication::sendEvent(c.viewport(), &ev);
    };
  };
  // The steps run in order on one console, and each expectation depends on where the previous step
  // left the view. Up from the bottom gives bottom - 1 and the next Down returns to bottom. A
  // wheel delta of 120 moves 30, and Page Down from the top moves one client height, capped at
  // bottom.
  const std::vector<TScrollStep> steps = {
      {"Up is one pixel", key(Qt::Key_Up), [](qint64 b, int) { return b - 1; }},
      {"Down is one pixel", key(Qt::Key_Down), [](qint64 b, int) { return b; }},
      {"Down stops at the bottom", key(Qt::Key_Down), [](qint64 b, int) { return b; }},
      {"wheel up by a quarter of its delta", wheel(120), [](qint64 b, int) { return b - 30; }},
      {"wheel down", wheel(-120), [](qint64 b, int) { return b; }},
      {"Page Up is a client height", key(Qt::Key_PageUp), [](qint64 b, int c) { return std::max<qint64>(0, b - c); }},
      {"Home", key(Qt::Key_Home), [](qint64, int) { return 0; }},
      {"Up stops at the top", key(Qt::Key_Up), [](qint64, int) { return 0; }},
      {"Page Down", key(Qt::Key_PageDown), [](qint64 b, int c) { return std::min<qint64>(b, c); }},
      {"End", key(Qt::Key_End), [](qint64 b, int) { return b; }},
      {"bar line up", bar(QAbstractSlider::SliderSingleStepSub), [](qint64 b, int) { return b - 1; }},
      {"bar to top", bar(QAbstractSlider::SliderToMinimum), [](qint64, int) { return 0; }},
      {"bar page down", bar(QAbstractSlider::SliderPageStepAdd),
       [](qint64 b, int c) { return std::min<qint64>(b, c); }},
  };
  for (const auto& s : steps) {
    s.Act(*Console);
    EXPECT_EQ(Console->ScrollPos(), s.Expected(bottom, client)) << s.Name;
    // The scroll bar must track the view after every step, whichever way the view was moved.
    EXPECT_EQ(Console->verticalScrollBar()->value(), Console->ScrollPos()) << s.Name;
  }
  // Dragging the thumb puts the view where the thumb is.
  Console->verticalScrollBar()->setSliderPosition(17);
  Console->verticalScrollBar()->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(Console->ScrollPos(), 17);
}

TEST_F(ConsoleControlTest, WheelDoesNothingWhenEverythingFits)
{
  Console->WriteLn("short", false);
  Paint();
  // One short line fits in the view, leaving nothing to scroll, so the wheel must leave the
  // position unchanged.
  const qint64 before = Console->ScrollPos();
  QWheelEvent ev(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(Console->viewport(), &ev);
  EXPECT_EQ(Console->ScrollPos(), before);
}

TEST_F(ConsoleControlTest, HoverShadesTheBubbleAndShowsItsTime)
{
  Console->WriteLn("hello there", false);
  Console->WriteLn("second line", false);
  QImage img = Paint();
  const auto b = Console->Messages()[0].Bounds;
  const int s = static_cast<int>(Console->ScrollPos());
  // A point three pixels inside the first bubble's left edge, at its mid-height, in viewport
  // coordinates.
  const QPoint inside(b.Left + 3, (b.Top + b.Bottom) / 2 - s);
  const QColor rest = Pixel(img, inside.x(), inside.y());

  QTest::mouseMove(Console->viewport(), inside);
  EXPECT_EQ(Console->HoverIndex(), 0);
  img = Console->grab().toImage();
  // Hovering shades the resting colour by a further 0.05.
  EXPECT_EQ(Pixel(img, inside.x(), inside.y()), ColorToQColor(ShadeColor(QColorToColor(rest), 0.05)));
  // The time stamp stands right of the text, outside the bubble.
  bool stamp = false;
  // Searches a band up to 80 pixels right of the bubble, over its height, for anything that is not
  // window colour.
  for (int x = b.Right + 1; x < b.Right + 80 && x < img.width(); ++x) {
    for (int y = b.Top - s; y < b.Bottom - s; ++y) {
      stamp = stamp || Pixel(img, x, y) != ColorToQColor(LightPalette().WindowColor);
    }
  }
  EXPECT_TRUE(stamp);

  // A point near the viewport's top-right corner, clear of both bubbles.
  QTest::mouseMove(Console->viewport(), QPoint(Console->viewport()->width() - 2, 2));
  EXPECT_EQ(Console->HoverIndex(), -1) << "the space between bubbles hovers nothing";
}

// Only a pointer really on a bubble lights it: not one left there when the console was hidden,
// nor one on a window in front of the console when the console scrolls.
TEST_F(ConsoleControlTest, HoverFollowsThePointerNotWhereItWas)
{
  Console->WriteLn("hello there", false);
  Console->WriteLn("second line", false);
  Paint();
  const auto b = Console->Messages()[0].Bounds;
  const QPoint inside(b.Left + 3, (b.Top + b.Bottom) / 2 - static_cast<int>(Console->ScrollPos()));
  // A global point 50 pixels right of the console, off it.
  const QPoint away = Console->mapToGlobal(QPoint(0, 0)) + QPoint(Console->width() + 50, 10);

  QTest::mouseMove(Console->viewport(), inside);
  ASSERT_EQ(Console->HoverIndex(), 0);
  Console->hide();
  // Hiding must clear the hover even though the pointer never left the bubble.
  EXPECT_EQ(Console->HoverIndex(), -1) << "hidden";
  QCursor::setPos(away);
  Console->show();
  QApplication::processEvents();
  EXPECT_EQ(Console->HoverIndex(), -1) << "shown again away from the pointer";

  QWidget front;
  // A separate top-level window over the bubble's spot. With the pointer placed on it, the scroll
  // below must not light the bubble underneath.
  front.setGeometry(QRect(Console->viewport()->mapToGlobal(inside) - QPoint(20, 20), QSize(40, 40)));
  front.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
  QCursor::setPos(Console->viewport()->mapToGlobal(inside));
  QApplication::processEvents();
  Console->ScrollToBottom();
  EXPECT_EQ(Console->HoverIndex(), -1) << "the pointer is on the window in front";
}

// Minimised and restored with the pointer on a bubble, or uncovered by a modal window closing
// over it, the console lights that bubble at once, from the window's enter alone.
TEST_F(ConsoleControlTest, ShownAgainUnderThePointerLightsTheBubble)
{
  Console->WriteLn("hello there", false);
  Console->WriteLn("second line", false);
  Paint();
  const auto b = Console->Messages()[0].Bounds;
  const QPoint inside(b.Left + 3, (b.Top + b.Bottom) / 2 - static_cast<int>(Console->ScrollPos()));
  const QPoint global = Console->viewport()->mapToGlobal(inside);
  struct TCase {
    const char* Name;
    std::function<void(QWidget& window)> ShowAgain;
  };
  const TCase cases[] = {
      {"minimised and restored", [global](QWidget& window) { NodrelTest::MinimiseAndRestoreUnder(window, global); }},
      {"a modal window over it closes",
       [global](QWidget& window) { NodrelTest::CloseModalOver(window, global, QSize(60, 60)); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Moving away and then back gives the console a real enter, so the bubble is lit before the
    // window is hidden.
    QCursor::setPos(Console->mapToGlobal(QPoint(Console->width() + 50, 10)));
    QApplication::processEvents();
    QCursor::setPos(global);
    QApplication::processEvents();
    ASSERT_EQ(Console->HoverIndex(), 0) << "the pointer on it lights it";
    // Kept as the reference: once shown again, the console must match this image exactly.
    const QImage lit = Console->grab().toImage();
    c.ShowAgain(*Console);
    ASSERT_FALSE(Console->isMinimized());
    EXPECT_EQ(QCursor::pos(), global) << "the pointer never moved";
    EXPECT_EQ(Console->HoverIndex(), 0);
    EXPECT_TRUE(Console->grab().toImage() == lit) << "lit as a move there lights it";
  }
}

TEST_F(ConsoleControlTest, PaintsOnlyWithASchemeAndFollowsIt)
{
  Console->WriteLn("text", false);
  // Writing then clearing must leave no trace; every seventh pixel each way is compared with the
  // light window colour.
  Console->Clear();
  QImage img = Paint();
  const QColor light = ColorToQColor(LightWindowColor);
  for (int y = 0; y < img.height(); y += 7) {
    for (int x = 0; x < img.width(); x += 7) {
      ASSERT_EQ(Pixel(img, x, y), light) << "a cleared console is all window colour";
    }
  }
  // Replacing the palette in place and repainting must show the dark window colour without the
  // console being told.
  Source->FPalette = DarkPalette();
  Console->update();
  img = Console->grab().toImage();
  EXPECT_EQ(Pixel(img, 5, 5), ColorToQColor(DarkWindowColor));

  // A console whose scheme owner is gone paints nothing of its own and does not crash.
  Console->WriteLn("still here", false);
  // Destroying the QObject source must clear the console's pointer to it, as the next check
  // expects.
  Source.reset();
  EXPECT_EQ(Console->PaletteSource(), nullptr);
  img = Console->grab().toImage();
  EXPECT_NE(Pixel(img, 5, 5), ColorToQColor(DarkWindowColor));
}

TEST_F(ConsoleControlTest, SavesScreenshotsOfAConversation)
{
  for (bool dark : {false, true}) {
    Source->FPalette = dark ? DarkPalette() : LightPalette();
    Console->Clear();
    Console->resize(520, 420);
    Console->Write("Podaj liczbę: ", false);
    Console->WriteLn("12", true);
    Console->Write("Suma = 78", false);
    // An empty WriteLn closes the pending output, so the next line gets a bubble of its own.
    Console->WriteLn("", false);
    Console->WriteLn("Silnia 12 = 479001600", false);
    Console->Write("Podaj tekst:", false);
    Console->WriteLn("Ala ma kota, a kot ma Alę, i to jest zdanie, które się zawinie w dymku", true);
    Console->Write("Napis ma 70 znaków", false);
    Console->WriteLn("", false);
    // The \r\n pairs stay inside one message, as in the error rule case.
    Console->WriteLn("Wystąpił błąd: \r\n\r\nDzielenie przez zero.", false);
    const QImage img = Paint();
    ASSERT_TRUE(NodrelTest::SaveScreenshot(img, dark ? "nodrel_console_dark.png" : "nodrel_console_light.png"));
  }
}

}  // namespace
