/*
 * Draws menu drop shadows into premultiplied ARGB images and shows them in TShadowFrm, a separate
 * top-level window that takes no input. SetShadowBounds places that window around the decorated
 * window using ShadowMargins, then RenderMenuShadow redraws the image at the new size. paintEvent
 * draws the image at FShadowAlpha opacity. The Windows themes get hand-set pixel bands on the
 * right and bottom, the Office 2016/2019 themes four faint rings, and the Office 2021 themes a
 * blurred rounded rectangle.
 */
#include "ui/menus/Shadow.h"

#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

TShadowMargins ShadowMargins(TtvMenuSkinTheme theme)
{
  switch (theme) {
    case mstOffice16:
    case mstOffice19Light:
    // Example: a 200x100 window at (50, 50) gets a 208x108 shadow at (46, 46), which is 4 pixels
    // on every side.
    case mstOffice19Dark: return {8, 4};
    case mstOffice21Light:
    // At 96 DPI this gives {15, 7}: 7 pixels at the left and top, 8 at the right and bottom.
    case mstOffice21Dark: return {ScaleX(15), ScaleX(15) / 2};
    // No offset, so the shadow only reaches 4 pixels past the right and bottom edges.
    default: return {4, 0};
  }
}

namespace {

// Stores a premultiplied pixel of colour c (TColor) and alpha a, rounding like the screen push.
void Put(QImage& img, int x, int y, TColor c, int a)
{
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) {
    return;
  }
  // Zero or negative alpha writes a fully transparent pixel.
  if (a <= 0) {
    img.setPixel(x, y, 0);
    return;
  }
  const QColor q = ColorToQColor(c);
  // Example: a channel of 198 at alpha 50 gives 51 * 198 / 256 = 39.
  const auto pm = [a](int ch) { return (a + 1) * ch / 256; };
  img.setPixel(x, y, qRgba(pm(q.red()), pm(q.green()), pm(q.blue()), a));
}

// Black line without its last pixel, as a polyline end is drawn.
void BlackVLine(QImage& img, int x, int y1, int y2, int a)
{
  for (int y = y1; y < y2; ++y) {
    Put(img, x, y, 0, a);
  }
}

void BlackHLine(QImage& img, int x1, int x2, int y, int a)
{
  for (int x = x1; x < x2; ++x) {
    Put(img, x, y, 0, a);
  }
}

void DrawWinShadow(QImage& img, int w, int h)
{
  // With Extra 4 and Offset 0, the columns w-4 to w-1 and the rows h-4 to h-1 lie just outside the
  // window. Their alpha fades 50, 50, 30, 15 outwards.
  BlackVLine(img, w - 4, 6, h - 4, 50);
  BlackVLine(img, w - 3, 7, h - 4, 50);
  BlackVLine(img, w - 2, 8, h - 4, 30);
  BlackVLine(img, w - 1, 8, h - 4, 15);
  BlackHLine(img, 6, w - 3, h - 4, 50);
  BlackHLine(img, 7, w - 4, h - 3, 50);
  BlackHLine(img, 7, w - 4, h - 2, 30);
  BlackHLine(img, 7, w - 4, h - 1, 15);
  struct P {
    int x, y, a;
  };
  // Soft ends: top of the right band, left end of the bottom band, and the outer corner.
  const P corners[] = {
      {w - 4, 4, 15},     {w - 4, 5, 25},     {w - 3, 4, 10},     {w - 3, 5, 20},     {w - 3, 6, 30},
      {w - 2, 4, 5},      {w - 1, 4, 1},      {w - 2, 5, 10},     {w - 2, 6, 15},     {w - 2, 7, 20},
      {w - 1, 5, 3},      {w - 1, 6, 6},      {w - 1, 7, 10},     {6, h - 1, 10},     {6, h - 2, 20},
      {6, h - 3, 30},     {5, h - 2, 10},     {5, h - 3, 20},     {5, h - 4, 20},     {4, h - 3, 5},
      {4, h - 4, 10},     {w - 3, h - 4, 40}, {w - 4, h - 3, 40}, {w - 3, h - 3, 30}, {w - 2, h - 4, 25},
      {w - 4, h - 2, 25}, {w - 2, h - 3, 20}, {w - 3, h - 2, 20}, {w - 1, h - 4, 10}, {w - 4, h - 1, 10},
      {w - 2, h - 2, 10}, {w - 1, h - 3, 5},  {w - 3, h - 1, 5},  {w - 1, h - 2, 2},  {w - 2, h - 1, 2},
  };
  // Put overwrites instead of blending, so each point sets its alpha outright.
  for (const P& p : corners) {
    Put(img, p.x, p.y, 0, p.a);
  }
}

void DrawRingShadow(QImage& img, int w, int h)
{
  // Ring k lies k pixels in from the edge. The rings fill the 4-pixel margin that ShadowMargins
  // leaves around the window, and the innermost, at alpha 100, touches it.
  const int alphas[] = {10, 20, 50, 100};
  for (int k = 0; k < 4; ++k) {
    const int x1 = k, y1 = k, x2 = w - k, y2 = h - k;  // right and bottom exclusive
    for (int x = x1; x < x2; ++x) {
      Put(img, x, y1, 0xC6C6C6, alphas[k]);
      Put(img, x, y2 - 1, 0xC6C6C6, alphas[k]);
    }
    for (int y = y1; y < y2; ++y) {
      Put(img, x1, y, 0xC6C6C6, alphas[k]);
      Put(img, x2 - 1, y, 0xC6C6C6, alphas[k]);
    }
  }
}

void DrawSoftShadow(QImage& img, int w, int h)
{
  // At 96 DPI the inset is 7.5, so the rectangle sits roughly under the window; the blur then
  // spreads it outwards.
  const double inset = ScaleX(15) * 0.5;
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(QRectF(inset, inset, w - 2 * inset, h - 2 * inset), ScaleX(5), ScaleX(5));
  }
  BlurShadowAlpha(img, ScaleX(6));
}

// One box pass along a line of alpha values.
void BoxPass(std::vector<int>& line, int radius)
{
  const int n = static_cast<int>(line.size());
  // Prefix sums make each window's sum a single subtraction.
  std::vector<int> prefix(static_cast<size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + line[static_cast<size_t>(i)];
  }
  // The divisor is always the full span, even when the window is cut off at an edge. Example:
  // radius 1 on [90, 90] gives (180 + 1) / 3 = 60 at both ends.
  const int span = 2 * radius + 1;
  for (int i = 0; i < n; ++i) {
    const int lo = qMax(0, i - radius);
    const int hi = qMin(n, i + radius + 1);
    // Outside the image counts as transparent, so edges fade instead of smearing.
    line[static_cast<size_t>(i)] =
        (prefix[static_cast<size_t>(hi)] - prefix[static_cast<size_t>(lo)] + span / 2) / span;
  }
}

}  // namespace

void BlurShadowAlpha(QImage& image, int radius)
{
  // A non-positive radius or a null image is left untouched.
  if (radius <= 0 || image.isNull()) {
    return;
  }
  const int w = image.width();
  const int h = image.height();
  // Three box passes of half the radius spread about as far as a Gaussian blur of that radius.
  const int pass = qMax(1, (radius + 1) / 2);
  // The alpha is kept in ints across all passes, so rounding to bytes happens only once, at the
  // end.
  std::vector<int> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
    }
  }
  std::vector<int> buf;
  // Each round blurs every row, then every column.
  for (int round = 0; round < 3; ++round) {
    buf.assign(static_cast<size_t>(w), 0);
    for (int y = 0; y < h; ++y) {
      std::copy_n(alpha.begin() + static_cast<ptrdiff_t>(y) * w, w, buf.begin());
      BoxPass(buf, pass);
      std::copy_n(buf.begin(), w, alpha.begin() + static_cast<ptrdiff_t>(y) * w);
    }
    buf.assign(static_cast<size_t>(h), 0);
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        buf[static_cast<size_t>(y)] = alpha[static_cast<size_t>(y) * w + x];
      }
      BoxPass(buf, pass);
      for (int y = 0; y < h; ++y) {
        alpha[static_cast<size_t>(y) * w + x] = buf[static_cast<size_t>(y)];
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Only the blurred alpha is kept, on black, which is already a valid premultiplied pixel.
      line[x] = qRgba(0, 0, 0, qBound(0, alpha[static_cast<size_t>(y) * w + x], 255));
    }
  }
}

QImage RenderMenuShadow(TtvMenuSkinTheme theme, int w, int h)
{
  // At least 1x1 so the image is never null. The drawing still gets the asked size, and Put drops
  // any pixel outside the image.
  QImage img(qMax(1, w), qMax(1, h), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  switch (theme) {
    case mstWin7:
    case mstWin10: DrawWinShadow(img, w, h); break;
    case mstOffice16:
    case mstOffice19Light:
    case mstOffice19Dark: DrawRingShadow(img, w, h); break;
    case mstOffice21Light:
    case mstOffice21Dark: DrawSoftShadow(img, w, h); break;
    case mstCustom: break;
  }
  return img;
}

TShadowFrm::TShadowFrm(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                         | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput)
{
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // Starts as a 40x40 shadow at the origin in the default theme.
  SetShadowBounds(40, 40, 0, 0);
  hide();
}

void TShadowFrm::SetTheme(TtvMenuSkinTheme value) { FTheme = value; }

void TShadowFrm::SetShadowBounds(int width, int height, int left, int top)
{
  const TShadowMargins m = ShadowMargins(FTheme);
  // The margins come from the theme, which is why SetTheme only shows at the next call.
  setGeometry(left - m.Offset, top - m.Offset, width + m.Extra, height + m.Extra);
  Render();
}

void TShadowFrm::SetShadowAlpha(std::uint8_t value)
{
  // Opacity is applied when painting, so the image itself does not depend on it.
  if (value != FShadowAlpha) {
    FShadowAlpha = value;
    Render();
  }
}

void TShadowFrm::Render()
{
  // Rendered at the widget's size, so each new bound, including every move of the pop-up, renders
  // again.
  FImage = RenderMenuShadow(FTheme, width(), height());
  update();
}

void TShadowFrm::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  // Cleared to transparent first so that no earlier shadow shows through the new one.
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(FShadowAlpha / 255.0);
  p.drawImage(0, 0, FImage);
}
