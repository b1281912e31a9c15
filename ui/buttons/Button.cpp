/*
 * Draws and drives a flat push button. Caption, font, padding, the widest state border, an image
 * strip, a glyph callback and a drop-down arrow feed PreferredSize, and paintEvent lays out the
 * same pieces from the padded content rectangle. FHovered and FDown choose the Normal, Hover or
 * Pressed style, and the enter, leave, show and hide handlers keep them in step with the pointer.
 * A left press and release inside the button, or Return, Enter or Space, triggers the attached
 * QAction, otherwise OnClick.
 */
#include "ui/buttons/Button.h"

#include "ui/buttons/PaintHelpers.h"
#include "ui/buttons/PointerOver.h"
#include "ui/buttons/Rect.h"
#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAction>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

// Colours far from mid grey, where the channels' summed distance from 128 is at least 320, are
// inverted; nearer ones move each channel 160 away from its half, clamped. Black sums 384 and
// becomes white; mid grey sums 0, and because 128 is not below 128, each channel drops to 0,
// giving black.
TColor ContrastColor(TColor C)
{
  const TColorB b = ColorToColorB(C);
  const int r = b.R;
  const int g = b.G;
  const int bl = b.B;
  if (std::abs(r - 128) + std::abs(g - 128) + std::abs(bl - 128) >= 320) {
    return RGBColor(static_cast<std::uint8_t>(255 - r), static_cast<std::uint8_t>(255 - g),
                    static_cast<std::uint8_t>(255 - bl));
  }
  const auto away = [](int c) {
    return static_cast<std::uint8_t>(c < 128 ? std::min(255, c + 160) : std::max(0, c - 160));
  };
  return RGBColor(away(r), away(g), away(bl));
}

// With the hover attribute off, FHovered is kept by the enter, leave, show and hide handlers
// instead. Strong focus lets key presses reach keyPressEvent.
TTVCBButton::TTVCBButton(QWidget* Owner)
    : QWidget(Owner), FCaption(QStringLiteral("Button")), FPadding(DefaultPadding()), FStyle(LightButtonStyle())
{
  QFont f = font();
  f.setPixelSize(Scale(16));
  f.setStyleStrategy(QFont::PreferAntialias);
  setFont(f);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover, false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TTVCBButton::~TTVCBButton() { disconnect(FActionChanged); }

void TTVCBButton::SetCaption(const QString& S)
{
  if (S == FCaption) {
    return;
  }
  FCaption = S;
  // The caption changes the preferred width, so geometry is redone as well as the paint.
  ContentChanged();
}

void TTVCBButton::SetFontColor(TColor C)
{
  if (C == FFontColor) {
    return;
  }
  FFontColor = C;
  update();
}

void TTVCBButton::SetDimmed(bool V)
{
  if (V == FDimmed) {
    return;
  }
  FDimmed = V;
  update();
}

void TTVCBButton::SetDropDownArrow(bool V)
{
  if (V == FDropDownArrow) {
    return;
  }
  FDropDownArrow = V;
  update();
}

void TTVCBButton::SetArrowRight(bool V)
{
  if (V == FArrowRight) {
    return;
  }
  FArrowRight = V;
  update();
}

void TTVCBButton::SetTextDirection(int V)
{
  if (V == FTextDirection) {
    return;
  }
  FTextDirection = V;
  update();
}

void TTVCBButton::SetPadding(const TTVCBPadding& P)
{
  FPadding = P;
  update();
}

void TTVCBButton::SetStyle(const TTVCBButtonStyle& S)
{
  FStyle = S;
  SyncHoverWithPointer();
  update();
}

// Copies only the font, font colour and style; caption, padding and size stay as they are, and the
// caller repaints.
void TTVCBButton::AssignStyle(const TTVCBButton& Source)
{
  setFont(Source.font());
  FFontColor = Source.FFontColor;
  FStyle = Source.FStyle;
  SyncHoverWithPointer();
}

void TTVCBButton::SyncHoverWithPointer()
{
  // A new scheme must not show a hover that the pointer left long ago.
  FHovered = PointerIsOver(*this);
}

void TTVCBButton::ApplyStyleToSiblings()
{
  QWidget* parent = parentWidget();
  if (parent == nullptr) {
    return;
  }
  // Only direct children of the parent are reached, and only buttons of this class.
  for (QObject* child : parent->children()) {
    auto* sibling = qobject_cast<TTVCBButton*>(child);
    if (sibling != nullptr && sibling != this) {
      sibling->AssignStyle(*this);
      sibling->update();
    }
  }
}

void TTVCBButton::SetAutoSize(bool V)
{
  FAutoSize = V;
  // Auto-size fixes the control at its preferred size. With it off, the policy becomes Preferred
  // and minimumSizeHint drops to 0.
  setSizePolicy(V ? QSizePolicy::Fixed : QSizePolicy::Preferred, V ? QSizePolicy::Fixed : QSizePolicy::Preferred);
  ContentChanged();
}

void TTVCBButton::SetAction(QAction* A)
{
  if (A == FAction) {
    return;
  }
  // The old action's link is dropped before switching. Setting null leaves the caption, tooltip
  // and enabled state as the old action left them.
  disconnect(FActionChanged);
  FAction = A;
  if (A != nullptr) {
    FActionChanged = connect(A, &QAction::changed, this, &TTVCBButton::ActionChanged);
    ActionChanged();
  }
}

void TTVCBButton::ActionChanged()
{
  if (FAction.isNull()) {
    return;
  }
  SetCaption(StripAccelerator(FAction->text()));
  setToolTip(FAction->toolTip());
  setEnabled(FAction->isEnabled());
}

void TTVCBButton::Click()
{
  if (!FAction.isNull()) {
    FAction->trigger();
  } else if (OnClick) {
    OnClick(*this);
  }
}

void TTVCBButton::ContentChanged()
{
  updateGeometry();
  // Inside a layout, updateGeometry is enough for the layout to re-read sizeHint; only a button
  // without one resizes itself.
  if (FAutoSize && parentWidget() != nullptr && parentWidget()->layout() == nullptr) {
    resize(PreferredSize());
  }
  update();
}

QSize TTVCBButton::PreferredSize() const { return PreferredSize(FDropDownArrow); }

QSize TTVCBButton::PreferredSize(bool WithArrow) const
{
  // Room for the widest of the three state borders keeps the size from changing as the state
  // changes.
  const double widest = std::max({FStyle.Normal.BorderWidth, FStyle.Hover.BorderWidth, FStyle.Pressed.BorderWidth});
  const int b = RoundEven(ScaleF(widest));
  int w = RoundEven(b + FPadding.ScaledLeft() + FPadding.ScaledRight());
  int h = RoundEven(b + FPadding.ScaledTop() + FPadding.ScaledBottom());
  const QFontMetricsF fm(font());
  w += RoundEven(ScaleF(1) + fm.horizontalAdvance(FCaption));
  int th = RoundEven(fm.height());
  if (OnDrawGlyph) {
    // A glyph adds its width plus one more left padding as the gap to the caption, the same shift
    // paintEvent gives the text.
    w += RoundEven(FPadding.ScaledLeft()) + Scale(GlyphSize.x());
    th = std::max(th, Scale(GlyphSize.y()));
  }
  h += th;
  // Room for an icon is kept whenever the strip has one, even with no index chosen yet.
  if (Images != nullptr && Images->Count() > 0) {
    w += Scale(Images->Size()) + 1;
    // The whole icon height is added when there is no caption, and half of it when there is one.
    h += FCaption.isEmpty() ? Scale(Images->Size()) : Scale(Images->Size() / 2);
  }
  if (WithArrow) {
    w += Scale(16) + 1;
  }
  return {w, h};
}

QSize TTVCBButton::sizeHint() const { return PreferredSize(); }
QSize TTVCBButton::minimumSizeHint() const { return FAutoSize ? PreferredSize() : QSize(0, 0); }

void TTVCBButton::paintEvent(QPaintEvent*)
{
  // Pressed shows only while the pointer is still over the held button; dragging off falls back to
  // Normal.
  const TTVCBButtonStateStyle& st = (FHovered && FDown) ? FStyle.Pressed : (FHovered ? FStyle.Hover : FStyle.Normal);
  TColor fill = st.Fill;
  TColor border = st.Border;
  int bw = RoundEven(st.BorderWidth);
  if (FDimmed) {
    fill = ShadeColor(fill, 0.1);
    border = ShadeColor(border, 0.1);
  }

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  bw = Scale(bw);
  // Pulling in by half the pen width keeps the stroke, which is centred on the outline, inside the
  // widget.
  TTVCBRect r = TTVCBRect::FromQRect(rect()).Inflate(-(bw / 2), -(bw / 2));
  const double radius = FStyle.Radius;

  QPainterPath face;
  face.addRoundedRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1), radius, radius);
  p.fillPath(face, ColorToQColor(fill));
  // An odd pen width is centred on a pixel centre, so a one-pixel border stays one crisp pixel
  // inside the control instead of two half-covered ones.
  const double half = (bw % 2 == 1) ? 0.5 : 0.0;
  QPainterPath outline;
  outline.addRoundedRect(r.ToQRectF().adjusted(half, half, -half, -half), radius, radius);
  if (bw > 0) {
    p.strokePath(outline, QPen(ColorToQColor(border), bw));
  }
  if (hasFocus()) {
    // Without a focus colour in the style, the 1 px ring contrasts with the border it is drawn
    // over.
    const TColor focus = FStyle.FocusColor == clDefault ? ContrastColor(border) : FStyle.FocusColor;
    p.strokePath(outline, QPen(ColorToQColor(focus), 1));
  }

  TTVCBRect c{r.Left + RoundEven(FPadding.ScaledLeft()), r.Top + RoundEven(FPadding.ScaledTop()),
              r.Right - RoundEven(FPadding.ScaledRight()), r.Bottom - RoundEven(FPadding.ScaledBottom())};

  // The icon is drawn only for an index the strip contains, while PreferredSize reserves room
  // whenever the strip has any image.
  if (Images != nullptr && Images->Contains(ImageIndex)) {
    const int s = Scale(Images->Size());
    Images->Draw(p, QRectF(c.Left, c.Top + (c.Height() - s) / 2, s, s), ImageIndex, 255, !isEnabled());
    c.Left += s + 1;
  }
  if (OnDrawGlyph) {
    const int gw = Scale(GlyphSize.x());
    const int gh = Scale(GlyphSize.y());
    const QRect g(c.Left, c.Top + (c.Height() - gh) / 2, gw,
                  (c.Top + (c.Height() + gh) / 2) - (c.Top + (c.Height() - gh) / 2));
    p.save();
    // Save and restore keep the callback's pen, brush or transform changes off the arrow and the
    // caption.
    OnDrawGlyph(*this, p, g);
    p.restore();
    c.Left += gw + RoundEven(FPadding.ScaledLeft());
  }

  QColor textColor = ColorToQColor(FFontColor);
  if (!isEnabled()) {
    textColor = Desaturated(textColor, RoundEven(255 * 0.65));
  }
  if (FDropDownArrow) {
    const int s = Scale(12);
    const int t = s / 3;
    // The arrow takes s + 1 pixels from the right, so the caption centres in what is left. With s
    // at 12, t is 4, and a down chevron spans x − 4 to x + 4 and y − 1.33 to y + 2.67.
    c.Right -= s + 1;
    const double x = c.Right + 1 + s / 2;
    const double y = c.Top + c.Height() / 2;
    const double t3 = t / 3.0;
    QPolygonF pts;
    if (FArrowRight) {
      pts << QPointF(x - t3, y - t) << QPointF(x + t - t3, y) << QPointF(x - t3, y + t);
    } else {
      pts << QPointF(x - t, y - t3) << QPointF(x, y + t - t3) << QPointF(x + t, y - t3);
    }
    p.setPen(QPen(textColor, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pts);
  }

  p.setPen(textColor);
  p.setFont(font());
  const int align = FTextDirection == tdLeft ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
  p.drawText(c.ToQRect(), align, FCaption);
}

void TTVCBButton::enterEvent(QEnterEvent* e)
{
  QWidget::enterEvent(e);
  FHovered = true;
  update();
}

void TTVCBButton::leaveEvent(QEvent* e)
{
  QWidget::leaveEvent(e);
  FHovered = false;
  update();
}

void TTVCBButton::mousePressEvent(QMouseEvent* e)
{
  QWidget::mousePressEvent(e);
  // Any mouse button sets FDown; mouseReleaseEvent clicks only for a left release inside.
  FDown = true;
  update();
  e->accept();
}

void TTVCBButton::mouseReleaseEvent(QMouseEvent* e)
{
  const bool wasDown = FDown;
  FDown = false;
  update();
  e->accept();
  // A click is a press and a release on the button, as everywhere else.
  if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    Click();
  }
}

void TTVCBButton::keyPressEvent(QKeyEvent* e)
{
  const int key = e->key();
  // Clicks on the key press itself, with the same order as Click; an auto-repeated held key fires
  // again.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    if (!FAction.isNull()) {
      FAction->trigger();
    } else if (OnClick) {
      OnClick(*this);
    }
    e->accept();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TTVCBButton::focusInEvent(QFocusEvent* e)
{
  QWidget::focusInEvent(e);
  update();
}

void TTVCBButton::focusOutEvent(QFocusEvent* e)
{
  QWidget::focusOutEvent(e);
  update();
}

void TTVCBButton::showEvent(QShowEvent* e)
{
  QWidget::showEvent(e);
  // A window shown where the pointer is not gets no leave for a hover left over from before.
  SyncHoverWithPointer();
}

void TTVCBButton::hideEvent(QHideEvent* e)
{
  QWidget::hideEvent(e);
  // A hidden button gets no leave or release: it would show them again on its next showing.
  FHovered = false;
  FDown = false;
}

void TTVCBButton::changeEvent(QEvent* e)
{
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    // New font metrics change PreferredSize, so layouts are told; unlike ContentChanged, no
    // auto-size resize follows here.
    updateGeometry();
  }
}
