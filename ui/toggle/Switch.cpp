/*
 * Implements an on/off switch widget. FChecked holds the state, and FVisualState (0..4) picks a
 * colour row from the style object. MeasureCaption's caption width and text height feed
 * SwitchRect, which gives the track geometry, and AdjustSwitchSize resizes the widget from that
 * rect. Mouse and key handlers flip FChecked, set the visual state, optionally start a slide whose
 * ticks move FThumbX, and then call DoClick, which triggers the linked action or OnClick.
 * ActionChanged copies the action's state into the switch under FClickLock so that copying never
 * triggers the action again.
 */
#include "ui/toggle/Switch.h"

#include "ui/animation/Animation.h"
#include "ui/buttons/PointerOver.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int SlideDuration = 200;
// A press that moves no more than this many pixels on either axis before release still counts as a
// click.
constexpr int ClickSlop = 3;

// Style colours are read as 0xAARRGGBB, with red in bits 16 to 23 and alpha in the top byte. This
// differs from TColor, which keeps red in the lowest byte.
QColor FromArgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF); }

// A capsule: half circles of the rectangle's height joined at both ends.
QPainterPath Capsule(const QRectF& r)
{
  QPainterPath path;
  const double radius = r.height() / 2.0;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Restores a flag when leaving scope, also on exceptions.
struct TFlagGuard {
  bool& Flag;
  // The flag is true while the guard lives and false after it, whatever it held before.
  explicit TFlagGuard(bool& flag) : Flag(flag) { Flag = true; }
  ~TFlagGuard() { Flag = false; }
};

}  // namespace

TtvCustomSwitch::TtvCustomSwitch(QWidget* parent) : QWidget(parent)
{
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  // This matches the default track size. AdjustSwitchSize below resizes again because AutoSize and
  // the Fixed layout are on by default.
  resize(44, 20);
  // The callback repaints the switch whenever the style changes a colour.
  FStyle = CreateSwitchStyle();
  // Sizing as after loading: the control fits its track (and caption) from the start.
  AdjustSwitchSize();
}

TtvCustomSwitch::~TtvCustomSwitch() { QObject::disconnect(FActionConnection); }

std::unique_ptr<TtvSwitchStyle> TtvCustomSwitch::CreateSwitchStyle()
{
  return std::make_unique<TtvSwitchStyle>(this, [this] { update(); });
}

void TtvCustomSwitch::SetChecked(bool value)
{
  // An unchanged value returns here, so no action or OnClick runs.
  if (value == FChecked) {
    return;
  }
  FChecked = value;
  // Setting the state from code drops any hover or pressed look.
  FVisualState = value ? 3 : 0;
  update();
  if (!FClickLock) {
    DoClick();
  }
}

void TtvCustomSwitch::DoClick()
{
  // A linked action takes precedence. FAction is a QPointer, so an action that has been deleted
  // reads as null and OnClick runs instead.
  if (FAction) {
    FAction->trigger();
  } else if (OnClick) {
    OnClick(*this);
  }
}

void TtvCustomSwitch::SetTextOn(const QString& value)
{
  if (value != FTextOn) {
    FTextOn = value;
    MeasureCaption();
    AdjustSwitchSize();
    update();
  }
}

void TtvCustomSwitch::SetTextOff(const QString& value)
{
  if (value != FTextOff) {
    FTextOff = value;
    MeasureCaption();
    AdjustSwitchSize();
    update();
  }
}

void TtvCustomSwitch::SetShowCaption(bool value)
{
  if (value != FShowCaption) {
    FShowCaption = value;
    AdjustSwitchSize();
    update();
  }
}

void TtvCustomSwitch::SetAlignment(TSwitchAlignment value)
{
  if (value != FAlignment) {
    FAlignment = value;
    AdjustSwitchSize();
    update();
  }
}

void TtvCustomSwitch::SetSwitchLayout(TSwitchLayout value)
{
  if (value != FLayout) {
    FLayout = value;
    AdjustSwitchSize();
    update();
  }
}

void TtvCustomSwitch::SetAutoSize(bool value)
{
  if (value != FAutoSize) {
    FAutoSize = value;
    AdjustSwitchSize();
  }
}

void TtvCustomSwitch::SetSwitchWidth(int value)
{
  if (value != FSwitchWidth) {
    FSwitchWidth = value;
    // Width only shapes the Fixed track, so other layouts just repaint.
    if (FLayout == TSwitchLayout::Fixed) {
      AdjustSwitchSize();
    }
    update();
  }
}

void TtvCustomSwitch::SetSwitchHeight(int value)
{
  if (value != FSwitchHeight) {
    FSwitchHeight = value;
    if (FAutoSize && FLayout == TSwitchLayout::Fixed) {
      AdjustSwitchSize();
    }
    update();
  }
}

void TtvCustomSwitch::SetThumbBorder(int value)
{
  // Clamping happens before the comparison: 0 becomes 1 and 250 becomes 100.
  value = std::clamp(value, 1, 100);
  if (value != FThumbBorder) {
    FThumbBorder = value;
    update();
  }
}

void TtvCustomSwitch::SetColor(TColor value)
{
  if (value != FColor) {
    FColor = value;
    update();
  }
}

void TtvCustomSwitch::SetAction(QAction* action)
{
  // The old action's signal is cut first. Passing null unlinks the action and leaves the current
  // state untouched.
  QObject::disconnect(FActionConnection);
  FAction = action;
  if (action) {
    FActionConnection = connect(action, &QAction::changed, this, &TtvCustomSwitch::ActionChanged);
    // Copies the new action's state at once instead of waiting for its next change.
    ActionChanged();
  }
}

void TtvCustomSwitch::ActionChanged()
{
  if (!FAction) {
    return;
  }
  setEnabled(FAction->isEnabled());
  // Only a change of the action's visibility touches the switch's own.
  if (isHidden() == FAction->isVisible()) {
    setVisible(FAction->isVisible());
  }
  setToolTip(FAction->toolTip());
  // The action's state only mirrors here: following it must not run it again.
  TFlagGuard lock(FClickLock);
  SetChecked(FAction->isChecked());
}

QRect TtvCustomSwitch::SwitchRect() const
{
  const int cw = width();
  const int ch = height();
  switch (FLayout) {
    case TSwitchLayout::Fixed: {
      const int w = ScaleX(FSwitchWidth);
      const int h = ScaleY(FSwitchHeight);
      // With Right alignment the track sits at the left edge, leaving room for the caption to its
      // right; otherwise it is flush right. At width 100 with a 44-wide track, that puts it at 56.
      const int left = FAlignment == TSwitchAlignment::Right ? 0 : cw - w;
      return QRect(left, ch / 2 - h / 2, w, h);
    }
    case TSwitchLayout::AutoSize: {
      // The track height is the text height plus 6 scaled pixels, and its width is 2.2 times that,
      // rounded half up. A text height of 16 gives b = 22 and a width of trunc(48.9) = 48.
      const int b = ScaleY(6) + FTextHeight;
      const int w = static_cast<int>(std::trunc(b * 2.2 + 0.5));
      const int left = FAlignment == TSwitchAlignment::Right ? 0 : cw - w;
      return QRect(left, ch / 2 - b / 2, w, b);
    }
    case TSwitchLayout::Client:
    default: {
      // The track fills the height and leaves the caption's width plus another 3 pixels of gap
      // when the caption is shown.
      const int w = FShowCaption ? cw - FCaptionWidth - 3 : cw;
      const int left = FAlignment == TSwitchAlignment::Right ? 0 : cw - w;
      return QRect(left, 0, w, ch);
    }
  }
}

int TtvCustomSwitch::ThumbPos(bool on) const
{
  const QRect r = SwitchRect();
  // The thumb is a square the size of the track's height. A track at 0 that is 44 wide and 20 high
  // gives 24 for on and 0 for off.
  return on ? r.left() + r.width() - GetThumbSize() : r.left();
}

// During a drag or a slide, FThumbX holds the live position; otherwise the thumb rests at its
// state's end.
int TtvCustomSwitch::DrawnThumbX() const { return (FDragging || FAnimating) ? FThumbX : ThumbPos(FChecked); }

void TtvCustomSwitch::MeasureCaption()
{
  const QFontMetrics fm(font());
  // The wider of the two texts is used, so toggling never moves the track. The 3 pixels are a gap.
  FCaptionWidth = std::max(fm.horizontalAdvance(FTextOff), fm.horizontalAdvance(FTextOn)) + 3;
  FTextHeight = fm.height();
}

void TtvCustomSwitch::AdjustSwitchSize()
{
  MeasureCaption();  // the automatic layout needs the text height even without auto sizing
  // A Client layout or a switch without AutoSize keeps whatever size it has.
  if (!FAutoSize || FLayout == TSwitchLayout::Client) {
    return;
  }
  const QRect r = SwitchRect();
  const int h = std::max(r.height(), FTextHeight);
  // The height is the larger of the track and the text, plus FVerticalSpace above and below. At 96
  // ppi with defaults, the result is 44 by 20.
  resize(r.width() + (FShowCaption ? FCaptionWidth : 0), 2 * static_cast<int>(FVerticalSpace) + h);
  // Lets layouts read the new sizeHint.
  updateGeometry();
}

QSize TtvCustomSwitch::sizeHint() const
{
  // Uses the same formula as AdjustSwitchSize, so a layout and the widget's own resize agree.
  if (!FAutoSize || FLayout == TSwitchLayout::Client) {
    return size();
  }
  const QRect r = SwitchRect();
  return QSize(r.width() + (FShowCaption ? FCaptionWidth : 0),
               2 * static_cast<int>(FVerticalSpace) + std::max(r.height(), FTextHeight));
}

int TtvCustomSwitch::ColorRow() const
{
  // A disabled switch ignores hover and press and shows only on or off.
  if (!isEnabled()) {
    return FChecked ? srDisabledOn : srDisabledOff;
  }
  // The visual state indexes this table, and out-of-range values are clamped to 0 or 4.
  static constexpr int rows[] = {srOff, srOffHovered, srPressed, srOn, srOnHovered};
  return rows[std::clamp(FVisualState, 0, 4)];
}

// Colour rows are three entries apart, so an entry's index is its part constant plus 3 times the
// row.
std::uint32_t TtvCustomSwitch::GetTrackBorderColor(int row) const { return FStyle->GetColor(spTrackBorder + 3 * row); }
std::uint32_t TtvCustomSwitch::GetTrackFillColor(int row) const { return FStyle->GetColor(spTrackFill + 3 * row); }
std::uint32_t TtvCustomSwitch::GetThumbColor(int row) const { return FStyle->GetColor(spThumb + 3 * row); }

void TtvCustomSwitch::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // clNone and clDefault leave the background unpainted.
  if (FColor != clNone && FColor != clDefault) {
    p.fillRect(rect(), ColorToQColor(FColor));
  }
  p.setRenderHint(QPainter::Antialiasing);
  const QRect r = SwitchRect();
  const int row = ColorRow();
  const double bw = FTrackBorderWidth;

  // A colour value of 0 draws nothing.
  if (const std::uint32_t fill = GetTrackFillColor(row); fill != 0) {
    p.fillPath(Capsule(r), FromArgb(fill));
  }
  if (const std::uint32_t border = GetTrackBorderColor(row); border != 0) {
    // The path is inset by half the pen width, so a stroke centred on it stays inside the track.
    // With the default width of 2, the inset is 1.
    p.strokePath(Capsule(QRectF(r).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2)), QPen(FromArgb(border), bw));
  }
  const int side = GetThumbSize();
  // Neither border is scaled. The default thumb is 20 - 4 - 6 = 10 across; a track too small for
  // that draws no thumb.
  const double d = side - 2 * bw - 2 * FThumbBorder;
  if (d > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(FromArgb(GetThumbColor(row)));
    p.drawEllipse(QRectF(bw + DrawnThumbX() + FThumbBorder, bw + r.top() + FThumbBorder, d, d));
  }

  if (FShowCaption) {
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(font());
    // With Right alignment the caption follows the track after a 3-pixel gap; otherwise it ends
    // where the track begins.
    const int x = FAlignment == TSwitchAlignment::Right ? r.left() + r.width() + 3 : r.left() - FCaptionWidth;
    const int y = (height() - FTextHeight) / 2;
    p.drawText(QRect(x, y, FCaptionWidth, FTextHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               FChecked ? FTextOn : FTextOff);
  }
}

void TtvCustomSwitch::mousePressEvent(QMouseEvent* event)
{
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const QPoint pos = event->position().toPoint();
  // The drag starts from the resting position, and FDragOffset keeps the grabbed point under the
  // pointer. A running slide's stop value is that same position.
  FThumbX = ThumbPos(FChecked);
  FDragOffset = pos.x() - FThumbX;
  FDragging = true;
  FPressPoint = pos;
  FVisualState = 2;
  // The press stays a click until the pointer leaves the slop box in mouseMoveEvent.
  FClickFlag = true;
  if (FAnimation && FAnimating) {
    FAnimation->Stop();  // ends at its stop value
  }
  update();
}

void TtvCustomSwitch::mouseMoveEvent(QMouseEvent* event)
{
  QWidget::mouseMoveEvent(event);
  if (!FDragging) {
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (std::abs(pos.x() - FPressPoint.x()) > ClickSlop || std::abs(pos.y() - FPressPoint.y()) > ClickSlop) {
    FClickFlag = false;
  }
  const QRect r = SwitchRect();
  // The thumb's left edge is kept within the track. std::max keeps the range from inverting when
  // the track is narrower than its thumb.
  FThumbX = std::clamp(pos.x() - FDragOffset, r.left(), std::max(r.left(), r.left() + r.width() - GetThumbSize()));
  update();
}

void TtvCustomSwitch::mouseReleaseEvent(QMouseEvent* event)
{
  QWidget::mouseReleaseEvent(event);
  // Only a press on this switch counts: a release alone (say on a disabled switch) toggles
  // nothing.
  if (event->button() != Qt::LeftButton || !FDragging) {
    return;
  }
  FDragging = false;
  const bool old = FChecked;
  if (FClickFlag) {
    FChecked = !FChecked;
  } else {
    const QRect r = SwitchRect();
    // The thumb's centre is compared with the track's centre. For a track from 0 to 44 with a
    // 20-wide thumb, a left edge at 13 gives 23 > 22, which is on, while 3 gives 13, which is off.
    FChecked = r.left() + r.width() / 2 < FThumbX + GetThumbSize() / 2;
  }
  FVisualState = FChecked ? 4 : 1;
  if (FAnimated) {
    // A drag slides on from where it was dropped, and a click slides from the resting position set
    // on press.
    StartThumbAnimation(FThumbX, FChecked);
  }
  update();
  // A drag released on the side it started from changes nothing and runs nothing.
  if (FChecked != old) {
    DoClick();
  }
}

void TtvCustomSwitch::keyPressEvent(QKeyEvent* event)
{
  // Space and Enter act on release; taking the press keeps Enter from a dialog's default
  // button.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TtvCustomSwitch::keyReleaseEvent(QKeyEvent* event)
{
  QWidget::keyReleaseEvent(event);
  const int key = event->key();
  // Auto-repeat releases are skipped, so holding the key toggles once.
  if (event->isAutoRepeat() || (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)) {
    return;
  }
  event->accept();
  // The slide starts from the old state's resting position.
  const int from = ThumbPos(FChecked);
  FChecked = !FChecked;
  FVisualState = FChecked ? 3 : 0;
  if (FAnimated) {
    StartThumbAnimation(from, FChecked);
  }
  update();
  DoClick();
}

void TtvCustomSwitch::StartThumbAnimation(int from, bool toChecked)
{
  // Freed here, outside any Stop, because the next slide is starting.
  FRetired.reset();
  FAnimation.reset();  // a running slide is dropped where it is
  FAnimating = true;
  auto animation = std::make_unique<TIntegerAnimation>();
  animation->SetEasing(aeCubic);
  animation->SetReverse(true);
  animation->SetStartValue(from);
  animation->SetStopValue(ThumbPos(toChecked));
  animation->SetDuration(SlideDuration);
  // The tick reads the animation through this pointer, since the lambda cannot capture the owning
  // unique_ptr.
  TIntegerAnimation* a = animation.get();
  animation->OnTick = [this, a](TCustomAnimation&) {
    FThumbX = a->Current();
    update();
  };
  animation->OnFinish = [this](TCustomAnimation&) {
    FAnimating = false;
    // Still inside the animation's Stop: park it instead of freeing it.
    FRetired = std::move(FAnimation);
    update();
  };
  FAnimation = std::move(animation);
  FAnimation->Start();
}

void TtvCustomSwitch::enterEvent(QEnterEvent* event)
{
  QWidget::enterEvent(event);
  // Shows the hovered variant of the current state.
  FVisualState = FChecked ? 4 : 1;
  update();
}

void TtvCustomSwitch::leaveEvent(QEvent* event)
{
  QWidget::leaveEvent(event);
  FVisualState = FChecked ? 3 : 0;
  update();
}

void TtvCustomSwitch::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // A window shown where the pointer is not gets no leave for a hover left over from before.
  const bool over = PointerIsOver(*this);
  FVisualState = FChecked ? (over ? 4 : 3) : (over ? 1 : 0);
}

void TtvCustomSwitch::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  // A hidden switch gets no leave or release: it must not come back hovered, pressed or held
  // in the middle of a drag.
  FVisualState = FChecked ? 3 : 0;
  FDragging = false;
}

void TtvCustomSwitch::focusInEvent(QFocusEvent* event)
{
  QWidget::focusInEvent(event);
  FFocused = true;
  update();
}

void TtvCustomSwitch::focusOutEvent(QFocusEvent* event)
{
  QWidget::focusOutEvent(event);
  FFocused = false;
  update();
}

void TtvCustomSwitch::changeEvent(QEvent* event)
{
  QWidget::changeEvent(event);
  // A new font changes the text height and caption width, and these in turn change the track and
  // widget size.
  if (event->type() == QEvent::FontChange) {
    MeasureCaption();
    AdjustSwitchSize();
  }
  // Enabling switches the colour row, and a palette change alters the caption's pen.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
    update();
  }
}
