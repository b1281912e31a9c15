// The push button: its faces per state, a hover that follows the real pointer, dimmed and
// disabled looks, preferred size for each kind of content, click and key routing to the action
// or OnClick, following an action, and sharing one button's look with its siblings.
#include "ui/buttons/Button.h"
#include "ui/buttons/PaintHelpers.h"

#include "tests/support/Screenshots.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QColor At(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Delivers an enter event straight to the widget without moving the real pointer. The button can
// then believe it is hovered while the pointer is elsewhere, and several cases rely on that
// mismatch.
void Hover(QWidget& w)
{
  QEnterEvent enter(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), w.mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(&w, &enter);
}

// Sends only a press and never a release, so the button stays held down.
void Press(QWidget& w)
{
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
}

// Each case sets up a fresh 80 by 40 button and gives the colours expected at its centre and along
// its left edge at mid-height.
struct TFaceCase {
  const char* Name;
  std::function<void(TTVCBButton&)> Setup;
  TColor Face;
  TColor Border;
  int BorderPixels;  // how many pixels of the left edge show the border colour
};

TEST(PushButtonTest, PaintsTheFaceOfEachState)
{
  const TTVCBButtonStyle light = LightButtonStyle();
  // The dimmed face is a fixed grey with the rest border shaded by 0.1. A colour style uses one
  // colour for fill and border, so its 1-pixel edge matches the face.
  const std::vector<TFaceCase> cases = {
      {"rest", [](TTVCBButton&) {}, light.Normal.Fill, light.Normal.Border, 1},
      {"hover", [](TTVCBButton& b) { Hover(b); }, light.Hover.Fill, light.Hover.Border, 1},
      {"pressed: 1.5 rounds to a 2-pixel border",
       [](TTVCBButton& b) {
         Hover(b);
         Press(b);
       },
       light.Pressed.Fill, light.Pressed.Border, 2},
      {"down with the pointer outside shows the rest face", [](TTVCBButton& b) { Press(b); }, light.Normal.Fill,
       light.Normal.Border, 1},
      {"dimmed", [](TTVCBButton& b) { b.SetDimmed(true); }, 0xE6E6E6, ShadeColor(light.Normal.Border, 0.1), 1},
      {"colour style has no outline", [](TTVCBButton& b) { b.SetStyle(ButtonStyleFromColor(0x336699)); }, 0x336699,
       0x336699, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTVCBButton b;
    b.SetCaption(QString());
    b.resize(80, 40);
    c.Setup(b);
    const QImage img = b.grab().toImage();
    // Pixel (40, 20) is the centre of the 80 by 40 button; the loop then checks the border width
    // along row 20.
    EXPECT_EQ(At(img, 40, 20), ColorToQColor(c.Face));
    for (int x = 0; x < c.BorderPixels; ++x) {
      EXPECT_EQ(At(img, x, 20), ColorToQColor(c.Border)) << "x=" << x;
    }
    EXPECT_EQ(At(img, c.BorderPixels, 20), ColorToQColor(c.Face)) << "the face starts inside the border";
  }
}

// A shown window with one button and a sibling; the pointer moves as the platform moves it, with
// its enter and leave events.
struct TPointerWindow {
  // Members are built in declaration order, so Window exists when the two buttons below are
  // created with it as their parent, which then owns them.
  QWidget Window;
  TTVCBButton* Button = new TTVCBButton(&Window);
  TTVCBButton* Sibling = new TTVCBButton(&Window);
  TPointerWindow()
  {
    for (TTVCBButton* b : {Button, Sibling}) {
      b->SetCaption(QString());
      // Auto size is off so the geometries set below are kept.
      b->SetAutoSize(false);
    }
    Button->setGeometry(20, 20, 80, 40);
    Sibling->setGeometry(120, 20, 60, 40);
    // The window spans roughly 100 to 300 across and 100 to 180 down, so PointerAway's point (50,
    // 400) lies off it.
    Window.setGeometry(100, 100, 200, 80);
    Window.show();
    // Waiting for exposure means later pointer moves produce real enter and leave events on the
    // buttons.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
  void PointerOnButton() { MovePointer(Button->mapToGlobal(QPoint(40, 20))); }
  void PointerAway() { MovePointer(QPoint(50, 400)); }
  static void MovePointer(QPoint global)
  {
    QCursor::setPos(global);
    // Processing events lets the enter and leave caused by the move reach the buttons before the
    // next step runs.
    QApplication::processEvents();
  }
  QColor Face() const { return At(Button->grab().toImage(), 40, 20); }
};

// The hover face shows exactly while the pointer is over the button, also where no enter or
// leave comes: the window hidden and shown again, a leave that never came, another scheme.
TEST(PushButtonTest, HoverFollowsThePointerAcrossHidingAndNewSchemes)
{
  const TTVCBButtonStyle light = LightButtonStyle();
  struct TCase {
    const char* Name;
    std::function<void(TPointerWindow&)> Steps;
    TColor Face;
  };
  // Each case starts from a new shown window, and the final state after Steps decides which face
  // must show.
  const std::vector<TCase> cases = {
      {"pointer on it", [](TPointerWindow& t) { t.PointerOnButton(); }, light.Hover.Fill},
      {"hidden under the pointer, shown again with the pointer away",
       [](TPointerWindow& t) {
         t.PointerOnButton();
         t.Window.hide();
         t.PointerAway();
         t.Window.show();
       },
       light.Normal.Fill},
      {"hidden while held down, shown again under the pointer: not pressed",
       [](TPointerWindow& t) {
         t.PointerOnButton();
         Press(*t.Button);
         t.Window.hide();
         t.Window.show();
         t.PointerAway();
         // Moving away and back gives the button a real enter after a release that never came, so
         // it must show hover, not pressed.
         t.PointerOnButton();
       },
       light.Hover.Fill},
      {"a leave that never came, then a new style",
       [](TPointerWindow& t) {
         // With the pointer away, a bare enter event claims a hover that the real pointer
         // contradicts; the new style must settle on the real position.
         t.PointerAway();
         Hover(*t.Button);
         t.Button->SetStyle(LightButtonStyle());
       },
       light.Normal.Fill},
      {"a leave that never came, then the style of a sibling",
       [](TPointerWindow& t) {
         t.PointerAway();
         Hover(*t.Button);
         // The sibling passes its style to the other button, which must likewise drop the false
         // hover.
         t.Sibling->ApplyStyleToSiblings();
       },
       light.Normal.Fill},
      {"a new style under the pointer keeps the hover",
       [](TPointerWindow& t) {
         t.PointerOnButton();
         t.Button->SetStyle(LightButtonStyle());
       },
       light.Hover.Fill},
      {"a new style under the pointer behind a modal window: no hover",
       [](TPointerWindow& t) {
         t.PointerOnButton();
         // The dialog sits away from the button, and the button is expected not to hover while it
         // is open. The dialog is destroyed when the lambda returns, so the face checked is the
         // one chosen while it was open.
         QDialog modal;
         modal.setWindowModality(Qt::ApplicationModal);
         modal.setGeometry(500, 400, 100, 100);
         modal.show();
         QApplication::processEvents();
         Hover(*t.Button);
         t.Button->SetStyle(LightButtonStyle());
       },
       light.Normal.Fill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPointerWindow t;
    c.Steps(t);
    EXPECT_EQ(t.Face(), ColorToQColor(c.Face));
  }
}

TEST(PushButtonTest, DisabledCaptionIsGrey)
{
  TTVCBButton b;
  b.SetCaption("MMMM");
  b.SetFontColor(0x0000FF);  // red
  b.setEnabled(false);
  b.resize(b.PreferredSize());
  // The button is grabbed at its preferred size so the whole caption lies in the image.
  const QImage img = b.grab().toImage();
  bool coloured = false;
  bool grey = false;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = At(img, x, y);
      // Coloured means red more than 30 above green; grey means three equal channels below 200, so
      // near-white backgrounds do not count.
      coloured = coloured || (c.red() > c.green() + 30);
      grey = grey || (c.red() < 200 && c.red() == c.green() && c.green() == c.blue());
    }
  }
  EXPECT_FALSE(coloured);
  EXPECT_TRUE(grey);
}

struct TSizeCase {
  const char* Name;
  std::function<void(TTVCBButton&)> Setup;
  int ExtraWidth;
  int ExtraHeight;
};

TEST(PushButtonTest, PreferredSizeMakesRoomForEachKindOfContent)
{
  // Static, so the single icon is added only once even if the test body runs again.
  static TImageStrip strip;
  if (strip.Count() == 0) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    strip.Add(icon);
  }
  TTVCBButton base;
  const QSize plain = base.PreferredSize();
  // The line height is rounded to even, matching how the expected height is built.
  const int lineHeight = RoundEven(QFontMetricsF(base.font()).height());
  EXPECT_EQ(plain.height(), 2 + 8 + 8 + lineHeight) << "border 1.5 rounds to 2, padding 8 + 8";

  // Each case is measured against the default button. An arrow adds Scale(16) + 1 in width. An
  // image strip with no index still reserves that width plus Scale(8) in height. A 24 by 40 glyph
  // adds 10 + Scale(24) in width and raises the height from the line height to Scale(40).
  const std::vector<TSizeCase> cases = {
      {"chevron takes more than it paints", [](TTVCBButton& b) { b.SetDropDownArrow(true); }, Scale(16) + 1, 0},
      {"icon room even without an index", [](TTVCBButton& b) { b.Images = &strip; }, Scale(16) + 1, Scale(8)},
      {"large glyph",
       [](TTVCBButton& b) {
         b.GlyphSize = {24, 40};
         b.OnDrawGlyph = [](TTVCBButton&, QPainter&, const QRect&) {};
       },
       10 + Scale(24), Scale(40) - lineHeight},
      {"padding", [](TTVCBButton& b) { b.SetPadding(MakePadding(20, 10, 0, 0)); }, 10 - 10, -6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTVCBButton b;
    c.Setup(b);
    EXPECT_EQ(b.PreferredSize().width() - plain.width(), c.ExtraWidth);
    EXPECT_EQ(b.PreferredSize().height() - plain.height(), c.ExtraHeight);
  }

  // An icon-only button grows by the whole icon height.
  TTVCBButton iconOnly;
  iconOnly.SetCaption(QString());
  const QSize empty = iconOnly.PreferredSize();
  iconOnly.Images = &strip;
  // With a caption the icon adds only Scale(8), but with an empty caption the whole icon height is
  // added.
  EXPECT_EQ(iconOnly.PreferredSize().height() - empty.height(), Scale(16));
}

TEST(PushButtonTest, SettersRepaintButNeverResize)
{
  QWidget parent;
  // The button is parented but not shown. The caption setter sizes it to its preferred size;
  // padding, arrow and dimming then change that preferred size without resizing it.
  auto* b = new TTVCBButton(&parent);
  b->SetCaption("Zapisz");
  const QSize size = b->size();
  b->SetPadding(MakePadding(30, 20, 30, 20));
  b->SetDropDownArrow(true);
  b->SetDimmed(true);
  EXPECT_EQ(b->size(), size) << "only the caption refits an auto-sized button";
  // The preferred size has grown past the actual size, showing the setters took effect without
  // resizing.
  EXPECT_GT(b->PreferredSize().width(), size.width());
  b->SetCaption("Zapisz jako");
  EXPECT_EQ(b->size(), b->PreferredSize());
}

TEST(PushButtonTest, ClicksAndKeysGoToTheActionElseOnClick)
{
  struct TRoute {
    const char* Name;
    bool WithAction;
    bool WithOnClick;
    std::function<void(TTVCBButton&)> Do;
    int Triggered;
    int Clicked;
  };
  // key builds a step that clicks one key on the button; mouse clicks at (5, 5), inside the 60 by
  // 30 button.
  const auto key = [](Qt::Key k) { return [k](TTVCBButton& b) { QTest::keyClick(&b, k); }; };
  const auto mouse = [](TTVCBButton& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5)); };
  // With both linked, the action takes the event and OnClick is not called.
  const std::vector<TRoute> routes = {
      {"Enter with nothing linked does nothing", false, false, key(Qt::Key_Return), 0, 0},
      {"Enter runs OnClick", false, true, key(Qt::Key_Return), 0, 1},
      {"Space runs the action, not OnClick", true, true, key(Qt::Key_Space), 1, 0},
      {"other keys do nothing", true, true, key(Qt::Key_A), 0, 0},
      {"a mouse click runs the action", true, false, mouse, 1, 0},
      {"a mouse click runs OnClick", false, true, mouse, 0, 1},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.Name);
    TTVCBButton b;
    b.resize(60, 30);
    QAction action;
    int triggered = 0;
    int clicked = 0;
    // The counter is connected whether or not the action is linked, so an unlinked action must
    // stay at zero.
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    if (r.WithAction) {
      b.SetAction(&action);
    }
    if (r.WithOnClick) {
      b.OnClick = [&](TTVCBButton&) { ++clicked; };
    }
    r.Do(b);
    EXPECT_EQ(triggered, r.Triggered);
    EXPECT_EQ(clicked, r.Clicked);
  }
}

TEST(PushButtonTest, FollowsItsAction)
{
  TTVCBButton b;
  auto action = std::make_unique<QAction>("&Save");
  action->setToolTip("Saves the <b>project</b>");
  b.SetAction(action.get());
  // The mnemonic ampersand is stripped from the caption, while the tooltip is copied as given,
  // markup included.
  EXPECT_EQ(b.Caption(), "Save");
  EXPECT_EQ(b.toolTip(), "Saves the <b>project</b>");
  EXPECT_TRUE(b.isEnabled());
  action->setText("Save &As");
  // Text and enabled changes on the action must reach the button with no further call.
  action->setEnabled(false);
  EXPECT_EQ(b.Caption(), "Save As");
  EXPECT_FALSE(b.isEnabled());
  // The action going away leaves the button as it was, and clicking it is harmless.
  action.reset();
  EXPECT_EQ(b.Caption(), "Save As");
  // Clicking after the action is deleted must not crash.
  b.Click();
}

TEST(PushButtonTest, ApplyStyleToSiblingsTouchesOnlyButtons)
{
  QWidget parent;
  auto* source = new TTVCBButton(&parent);
  auto* other = new TTVCBButton(&parent);
  auto* label = new QLabel("label", &parent);
  const QFont labelFont = label->font();
  source->SetStyle(DarkButtonStyle());
  source->SetFontColor(0xFFFFFF);
  QFont f = source->font();
  f.setPixelSize(21);
  source->setFont(f);
  // Only the button siblings take the style, font colour and font; the label under the same parent
  // must keep its font.
  source->ApplyStyleToSiblings();
  EXPECT_EQ(other->Style(), DarkButtonStyle());
  EXPECT_EQ(other->FontColor(), 0xFFFFFFu);
  EXPECT_EQ(other->font().pixelSize(), 21);
  EXPECT_EQ(label->font(), labelFont);
}

TEST(PushButtonTest, FocusOutlineContrastsWithTheBorder)
{
  struct TCase {
    TColor Border;
    TColor Expected;
  };
  // For example, 0xCFCFCF has channels of 207, above the middle, so each drops by 160 to 47, which
  // is 0x2F.
  const TCase cases[] = {
      {0xFFFFFF, 0x000000},                        // far from grey: inverted
      {0x000000, 0xFFFFFF}, {0xCFCFCF, 0x2F2F2F},  // near grey: each channel moved 160 away from the middle
      {0x757575, 0xFFFFFF},                        // 117 + 160 is capped at 255
      {0x00FF80, 0xA05F00},                        // red 128 drops to 0, green 255 to 95, blue 0 rises to 160
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContrastColor(c.Border), c.Expected) << std::hex << c.Border;
  }
}

TEST(PushButtonTest, SavesScreenshotsOfButtonBars)
{
  // Static, so the icon is added once, as in the preferred-size test.
  static TImageStrip strip;
  if (strip.Count() == 0) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(0, 120, 215));
    strip.Add(icon);
  }
  for (bool dark : {false, true}) {
    QWidget bar;
    bar.setAutoFillBackground(true);
    QPalette pal = bar.palette();
    pal.setColor(QPalette::Window, dark ? QColor(0x1a, 0x1a, 0x1a) : QColor(0xf0, 0xf0, 0xf0));
    bar.setPalette(pal);
    auto* layout = new QHBoxLayout(&bar);
    const auto add = [&](const QString& caption) {
      auto* b = new TTVCBButton(&bar);
      b->SetCaption(caption);
      b->SetStyle(dark ? DarkButtonStyle() : LightButtonStyle());
      b->SetFontColor(dark ? 0xFFFFFF : 0x242424);
      layout->addWidget(b);
      return b;
    };
    add("Plain");
    auto* icon = add("Icon");
    icon->Images = &strip;
    icon->ImageIndex = 0;
    add("Menu")->SetDropDownArrow(true);
    auto* right = add("Next");
    right->SetDropDownArrow(true);
    right->SetArrowRight(true);
    add("Current")->SetDimmed(true);
    auto* glyph = add("Glyph");
    // The glyph is a filled circle drawn into whatever rect the button passes in.
    glyph->OnDrawGlyph = [](TTVCBButton&, QPainter& p, const QRect& r) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(200, 60, 60));
      p.setPen(Qt::NoPen);
      p.drawEllipse(r);
    };
    // Asks the layout to query the size again now that the glyph handler is set.
    glyph->updateGeometry();
    add("Off")->setEnabled(false);
    auto* colour = add("Colour");
    colour->SetStyle(ButtonStyleFromColor(0xB76000));
    colour->SetFontColor(0xFFFFFF);
    // The bar takes its layout's preferred size so every button is whole before the grab.
    bar.resize(bar.sizeHint());
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // One image is saved per scheme; a failed save fails the test.
    ASSERT_TRUE(NodrelTest::SaveScreenshot(bar.grab(), dark ? "nodrel_buttons_dark.png" : "nodrel_buttons_light.png"));
  }
}

}  // namespace
