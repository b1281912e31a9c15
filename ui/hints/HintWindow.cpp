/*
 * Draws the hint as a frameless translucent top-level window. ActivateHint stores the text and
 * geometry and starts a fade; each fade tick raises the opacity and repaints. Every paint rebuilds
 * the whole picture through RenderFrame: a blurred shadow, the outlined rounded body in light or
 * dark colours, and the mark-up text inside the margins. All sizes come from HintScale and the
 * margin constants, read at each call.
 */
#include "ui/hints/HintWindow.h"

#include "ui/animation/AnimationTiming.h"
#include "ui/hints/Blur.h"
#include "ui/hints/HintGlobals.h"
#include "ui/markup/MarkupText.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include "ui/theme/Rounding.h"

namespace {


// Room for margins and spacing on both sides: (2 x 10 + 2 x 10 x 1.2) at the hint scale.
int Extra(double s) { return RoundEven((2.0 * HintMarginX + 2.0 * HintTextSpacing * 1.2) * s); }

// Grey values with equal bytes, so the byte order of TColor does not change them.
constexpr TColor LightOutline = 0xC1C1C1;
constexpr TColor LightFill = 0xFEFEFE;
constexpr TColor DarkOutline = 0x1C1C1C;
constexpr TColor DarkFill = 0x2B2B2B;

}  // namespace

TNDPHintWindow::TNDPHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
  // Needed so the pixels around the rounded body and its shadow show what lies beneath the window.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  FFadeTimer.setInterval(FastAnimationInterval);
  connect(&FFadeTimer, &QTimer::timeout, this, &TNDPHintWindow::FadeTick);
}

TNDPHintWindow::~TNDPHintWindow() = default;

TMarkupFont TNDPHintWindow::HintFont()
{
  TMarkupFont f;
  f.Name = QStringLiteral("Segoe UI");
  // Negative, so the value is the em height: -16 at scale 1, -24 at scale 1.5.
  f.Height = RoundEven(-16.0 * HintScale);
  return f;
}

QRect TNDPHintWindow::CalcHintRect(int /*maxWidth*/, const QString& hint) const
{
  TMarkupCanvas canvas;
  canvas.Font = HintFont();
  const int w = MarkupTextWidth(canvas, QRect(0, 0, 1, 1), hint);
  const int h = MarkupTextHeight(canvas, hint);
  const int extra = Extra(HintScale);
  // At scale 1 the extra room is 20 + 24 = 44, so text measuring 100 × 20 gives a 144 × 64 window.
  return QRect(0, 0, w + extra, h + extra);
}

void TNDPHintWindow::ActivateHint(const QRect& rect, const QString& hint)
{
  const bool same = isVisible() && hint == FHint && rect == geometry();
  if (same) {
    return;
  }
  FHint = hint;
  setGeometry(rect);
  // A window that is already visible gets no new show event, so the fade is restarted here by
  // hand.
  if (isVisible()) {
    FOpacity = 0;
    FFadeTimer.start();
    update();
  } else {
    show();
  }
}

void TNDPHintWindow::showEvent(QShowEvent* event)
{
  // Zeroed before the base class shows the window, so the first paint is already transparent.
  FOpacity = 0;
  update();
  QWidget::showEvent(event);
  FFadeTimer.start();
}

void TNDPHintWindow::FadeTick()
{
  // 255 is reached on the fifteenth tick (15 × 17); the tick after that only stops the timer.
  if (FOpacity >= 255) {
    FFadeTimer.stop();
  } else {
    FOpacity = std::min(255, FOpacity + 17);
  }
  update();
}

QImage TNDPHintWindow::RenderFrame() const
{
  const double s = HintScale;
  const int W = width();
  const int H = height();
  const double L = HintMarginX;
  const double T = HintMarginY;
  const double P = HintTextSpacing;
  QImage frame(W, H, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  if (W <= 0 || H <= 0) {
    return frame;
  }

  // Shadow: a dark rounded body, blurred; it fades in with the window as well.
  QImage shadow(W, H, QImage::Format_ARGB32_Premultiplied);
  shadow.fill(Qt::transparent);
  {
    QPainter p(&shadow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Full opacity gives shadow alpha 35; paintEvent then scales it once more by the opacity.
    p.setBrush(QColor(0, 0, 0, RoundEven(35.0 * FOpacity / 255.0)));
    // The shadow covers everything inside the outer margins, wider than the body and reaching
    // further below it, so the blur shows mostly at the sides and bottom.
    p.drawRoundedRect(QRectF(QPointF(L * s, T * s), QPointF(W - L * s - 1, H - T * s - 1)), 2 * s, 2 * s);
  }
  BlurImage(shadow, RoundEven(10 * s));

  QPainter p(&frame);
  p.drawImage(0, 0, shadow);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = HintDarkMode;
  p.setPen(QPen(ColorToQColor(dark ? DarkOutline : LightOutline), 1.0));
  p.setBrush(ColorToQColor(dark ? DarkFill : LightFill));
  // Half-pixel inset keeps the one-pixel outline on whole pixels.
  p.drawRoundedRect(
      QRectF(QPointF(1.2 * L * s, T * s), QPointF(W - 1.2 * L * s, H - 2 * T * s)).adjusted(0.5, 0.5, -0.5, -0.5),
      5 * s, 5 * s);

  // At scale 1 the text box runs from x 22 to W-11 and from y 18 to H-21.
  const int left = RoundEven((1.2 * P + L) * s);
  const int top = RoundEven((0.8 * P + T) * s);
  const int right = W - RoundEven(L * s) - 1;
  const int bottom = H - RoundEven(2 * T * s) - 1;
  TMarkupCanvas canvas(&p);
  canvas.Font = HintFont();
  DrawMarkupText(canvas, QRect(left, top, right - left, bottom - top), FHint, dark ? 0xFFFFFF : 0x000000);
  return frame;
}

void TNDPHintWindow::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // Source mode clears the translucent surface, so the previous frame does not show through while
  // the alpha is still low.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(FOpacity / 255.0);
  p.drawImage(0, 0, RenderFrame());
}
