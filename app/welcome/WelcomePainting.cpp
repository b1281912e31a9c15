// The welcome window's painted parts: the animated header with its page captions, the rounded
// pane behind the pages, the sign-in fields' backings and the local-network check.
#include "app/welcome/Welcome.h"

#include "app/MainForm.h"
#include "ui/buttons/Button.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Palette.h"
#include "ui/theme/Shading.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

#include <cmath>

namespace {

// Every length in this file is written as n * s, so it measures n pixels at 96 pixels per inch and
// grows with the screen. For example, at 144 pixels per inch s is 1.5 and 10 * s is 15 pixels.
double InterfaceScale() { return PixelsPerInch() / 96.0; }

// The font comes in by value, so making it bold leaves the caller's font, such as pnlTop's,
// unchanged.
QFont BoldOf(QFont font)
{
  font.setBold(true);
  return font;
}

// A shape drawn turned about the panel's origin.
template <typename Draw>
void Rotated(QPainter& p, double degrees, Draw draw)
{
  // Saving and restoring keeps each shape's turn from adding up with the next one. The pen and
  // brush set before the call stay in force for every shape.
  p.save();
  p.rotate(degrees);
  draw();
  p.restore();
}

}  // namespace

// Both captions are measured in the bold font, so the bold face used on hover still fits its
// rectangle. Each rectangle is the text's advance plus 5 pixels, and it sits 5 * s above the
// header's bottom edge.
QRectF TfrmWelcome::HeaderCaptionRect(int page) const
{
  const double s = InterfaceScale();
  const QFontMetricsF bold(BoldOf(pnlTop->font()));
  const QString t1 = Text(2901);
  const QString t2 = Text(2902);
  const double height = bold.height();
  const double w = pnlTop->width();
  const double y = pnlTop->height() - height - 5 * s;
  // The pair is centred as one block. With a width of 400, s of 1 and a combined advance of 180,
  // the first caption starts at (400 - 180 - 20) / 2 = 100.
  const QRectF r1((w - bold.horizontalAdvance(t1 + t2) - 10 - 10 * s) / 2, y, bold.horizontalAdvance(t1) + 5, height);
  if (page == 0) return r1;
  // Any page other than 0 gets the second caption, placed 10 * s right of the first, so the two
  // rectangles never overlap.
  return QRectF(r1.right() + 10 * s, y, bold.horizontalAdvance(t2) + 5, height);
}

void TfrmWelcome::pnlTopPaint(QPainter& p)
{
  const double s = InterfaceScale();
  const double W = pnlTop->width();
  const double H = pnlTop->height();
  const TTVCBPalette scheme = FMain.GetColorScheme();
  const TColor background = scheme.WindowColor;
  p.fillRect(pnlTop->rect(), ColorToQColor(background));
  p.setRenderHint(QPainter::Antialiasing);

  // Squaring the counter eases the motion: f grows while e shrinks by the same amount. At
  // FHeaderCounter 50, b is 0.25, so f is 2.5 * s and e is 7.5 * s; at 100, f is 10 * s and e is
  // 0.
  const double b = std::pow(FHeaderCounter / 100.0, 2);
  const double f = 10 * s * b;
  const double e = 10 * s * (1 - b);
  // The outlines are a quarter lighter on a dark scheme and a quarter darker on a light one, so
  // they stay faint but visible against the background.
  const TColor decoration = IsDarkPalette(scheme) ? Lighten(background, 0.25) : Darken(background, 0.25);
  p.setPen(QPen(ColorToQColor(decoration), 2 * s));
  p.setBrush(Qt::NoBrush);

  // Each shape turns about the panel's top-left corner, not about its own centre. Some start above
  // the top edge and are only partly seen.
  Rotated(p, 20, [&] { p.drawRect(QRectF(40 * s + f, 0.5 * f + 10 * s, f / 5 + 20 * s, 25 * s)); });
  Rotated(p, 10, [&] { p.drawRect(QRectF(80 * s + e, 0.5 * e + 20 * s, e / 3 + 10 * s, e / 3 + 15 * s)); });
  Rotated(p, 55, [&] { p.drawRect(QRectF(100 * s + e, 0.5 * f + 20 * s, 30 * s, 15 * s)); });
  Rotated(p, 9, [&] { p.drawRect(QRectF(W - 100 * s - f, -30 * s, 30 * s + e, 20 * s - f)); });
  Rotated(p, 5, [&] { p.drawEllipse(QRectF(20 * s + f, 0.5 * e + 5 * s, 30 * s, 15 * s)); });
  Rotated(p, 1, [&] { p.drawEllipse(QRectF(W - 100 * s - e, -0.5 * f - 30 * s, 45 * s + f, 35 * s + e)); });
  Rotated(p, 6, [&] {
    const QRectF r(W - 50 * s - f, -e - 40 * s, 50 * s, 20 * s + e);
    QPainterPath shape;
    shape.moveTo(r.topLeft());
    shape.lineTo(r.topRight());
    shape.lineTo(r.bottomRight() - QPointF(10 * s, 0));
    shape.lineTo(r.bottomLeft() - QPointF(10 * s, 0));
    shape.closeSubpath();
    p.drawPath(shape);
  });
  // These lines are drawn without turning. Their ends move with f and e, so the lines bend as the
  // header animates.
  p.drawPolyline(QPolygonF({QPointF(W / 2 - 20 * s - f, -5), QPointF(W / 2 + e, H / 3 + f),
                            QPointF(W / 2 + 40 * s + e, H / 4 - e), QPointF(W / 2 + 30 * s + f, 5 * s + f)}));
  p.drawPolyline(QPolygonF({QPointF(W / 4 - f, -1), QPointF(W / 4 - e, 15 * s + f)}));
  p.drawPolyline(QPolygonF({QPointF(W, H), QPointF(W - 20 * s + e, H - 10 * s - e)}));

  const int shown = ntTabs->currentIndex();
  for (int page = 0; page < 2; ++page) {
    const QRectF r = HeaderCaptionRect(page);
    const bool hover = r.contains(FHeaderMouse);
    p.setFont(hover ? BoldOf(pnlTop->font()) : pnlTop->font());
    p.setPen(ColorToQColor(scheme.TextColor));
    p.drawText(r, Qt::AlignCenter, Text(page == 0 ? 2901 : 2902));
    // Only the page on show gets the accent underline. On hover its inset drops from 10 * s to 5 *
    // s, so the line widens under the bold text.
    if (page != shown) continue;
    const double inset = (hover ? 5 : 10) * s;
    QPen underline(ColorToQColor(FMain.GetAccentColor()), 2.5 * s);
    underline.setCapStyle(Qt::RoundCap);
    p.setPen(underline);
    // One pixel below the caption's rectangle, so the line does not cross the letters.
    p.drawLine(QPointF(r.left() + inset, r.bottom() + 1), QPointF(r.right() - inset, r.bottom() + 1));
  }
}

void TfrmWelcome::pnlTopClick(QPoint at)
{
  // Clicking the caption of the page already shown still calls ShowPage for it.
  for (int page = 0; page < 2; ++page)
    if (HeaderCaptionRect(page).contains(at)) ShowPage(page);
}

void TfrmWelcome::paintEvent(QPaintEvent*)
{
  const double s = InterfaceScale();
  // This paints onto the window itself, under its children, so the pages are drawn over this pane.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ColorToQColor(FMain.GetColorScheme().PaneColor));
  // The pane reaches 10 * s past the page area on every side, which leaves a rounded rim visible
  // around the pages.
  const QRectF pane = QRectF(ntTabs->geometry()).adjusted(-10 * s, -10 * s, 10 * s, 10 * s);
  p.drawRoundedRect(pane, 10 * s, 10 * s);
}

void TfrmWelcome::PaintEditBacking(QPainter& p, const QLineEdit& edit, bool accent, bool focused) const
{
  const double s = InterfaceScale();
  const TTVCBPalette scheme = FMain.GetColorScheme();
  // The growth is rounded to whole pixels. The edit covers the middle of the backing, so only the
  // rounded rim shows, filled with the edit's own Base colour so the two blend.
  const int grow = static_cast<int>(std::lround(10 * s));
  const QRectF backing = QRectF(edit.geometry()).adjusted(-grow, -grow, grow, grow);
  const QColor fill = edit.palette().color(edit.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
  const bool strong = focused || accent;
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(fill);
  // The outline width is fixed in pixels and not scaled: 2 pixels in the accent colour when
  // strong, else 1 pixel in the line colour.
  p.setPen(strong ? QPen(ColorToQColor(FMain.GetAccentColor()), 2.0) : QPen(ColorToQColor(scheme.LineColor), 1.0));
  p.drawRoundedRect(backing, 20 * s, 20 * s);
}

void TfrmWelcome::pgOnlinePaint(QPainter& p)
{
  p.fillRect(pgOnline->rect(), ColorToQColor(FMain.GetColorScheme().PaneColor));
  // The sign-in fields are highlighted only by focus, never by the accent flag.
  for (const QLineEdit* edit : {edLogin, edPassword})
    PaintEditBacking(p, *edit, false, edit->hasFocus());
}

void TfrmWelcome::pnlOnlineCheckPaint(QPainter& p)
{
  const double s = InterfaceScale();
  const TTVCBPalette scheme = FMain.GetColorScheme();
  const QColor line = ColorToQColor(scheme.LineColor);
  const double width = pnlOnlineCheck->width();
  const double height = pnlOnlineCheck->height();
  p.fillRect(pnlOnlineCheck->rect(), ColorToQColor(scheme.PaneColor));

  QPen dashed(line, 1);
  dashed.setStyle(Qt::DashLine);
  p.setPen(dashed);
  // A dashed rule at y = 2 separates the check from the fields above, inset 30 * s from each side.
  p.drawLine(QPointF(30 * s, 2), QPointF(width - 1 - 30 * s, 2));

  // The address backing turns accent when the check is on and never from focus, since focused is
  // passed as false.
  PaintEditBacking(p, *edAddress, OnlineCheckOn(), false);

  // Centred on the address field; where the caption wraps to more lines than that height holds,
  // it may use the panel's height below the dashed line.
  QRectF caption(50 * s, edAddress->y() - 10 * s, edAddress->x() - 70 * s, edAddress->height() + 20 * s);
  // The caption grows equally up and down while staying centred, limited by the smaller room:
  // above, down to 6 pixels (below the rule), and below, to the panel's bottom. For example, with
  // top 40, bottom 70 and height 100, spare is 30 and the caption spans 10 to 100.
  const double spare = std::min(caption.top() - 6, height - caption.bottom());
  if (spare > 0) caption.adjust(0, -spare, 0, spare);
  p.setFont(FCloseButton->font());
  p.setPen(lbLoginTxt->palette().color(QPalette::WindowText));
  p.drawText(caption, Qt::AlignCenter | Qt::TextWordWrap, Text(2907));

  // A 20 * s square, 15 * s from the left edge and centred vertically.
  const QRectF box(15 * s, (height - 20 * s) / 2, 20 * s, 20 * s);
  const double radius = scheme.Radius * s;
  p.setRenderHint(QPainter::Antialiasing);
  if (OnlineCheckOn()) {
    p.setPen(Qt::NoPen);
    p.setBrush(ColorToQColor(FMain.GetAccentColor()));
    // The fill is inset by 1 pixel so that the outline drawn last covers its edge.
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
    const double inset = std::lround(6 * s);
    const QRectF mark = box.adjusted(inset, inset, -inset, -inset);
    QPen tick(Qt::white, std::lround(2 * s));
    tick.setCapStyle(Qt::FlatCap);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    // The tick runs from two thirds down the left side of the mark, to the bottom centre, to the
    // top-right corner.
    p.drawPolyline(QPolygonF({QPointF(mark.left(), mark.top() + mark.height() * 2 / 3),
                              QPointF(mark.center().x(), mark.bottom()), mark.topRight()}));
  }
  p.setBrush(Qt::NoBrush);
  // The outline is drawn whether the check is on or off, and it is 2 pixels wide while the panel
  // has keyboard focus.
  p.setPen(QPen(line, pnlOnlineCheck->hasFocus() ? 2 : 1));
  p.drawRoundedRect(box, radius, radius);
}
