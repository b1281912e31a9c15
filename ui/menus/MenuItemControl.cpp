/*
 * Implements a single menu row as a focusable widget. It paints itself through the menu skin and
 * tracks hover and press state from mouse events. It can mirror a QAction's caption, hint, enabled
 * state and visibility. Mouse release inside the row, Return, Enter and Space all go through
 * Click. Click closes the owning pop-up window before running the row's handler and its action.
 */
#include "ui/menus/MenuItemControl.h"

#include "ui/menus/ImageList.h"
#include "ui/menus/PopupWnd.h"
#include "ui/menus/Skins.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {

// Action texts carry mnemonics; a menu row shows the plain caption.
QString PlainActionText(const QAction* a)
{
  QString t = a->text();
  // Doubled ampersands are parked as a placeholder so that only single mnemonic markers are
  // removed, e.g. "Save && &Close" becomes "Save & Close".
  t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

}  // namespace

TtvMenuItemControl::TtvMenuItemControl(QWidget* parent) : QWidget(parent)
{
  setFocusPolicy(Qt::StrongFocus);
  // Hover is tracked through enter and leave events instead.
  setAttribute(Qt::WA_Hover, false);
  resize(100, ScaleY(30));
}

void TtvMenuItemControl::SetCaption(const QString& value)
{
  if (value != FCaption) {
    FCaption = value;
    update();
  }
}

void TtvMenuItemControl::SetDefault(bool value)
{
  if (value != FDefault) {
    FDefault = value;
    update();
  }
}

bool TtvMenuItemControl::HasImage() const
{
  return FImages != nullptr && FImageIndex >= 0 && FImageIndex < FImages->Count();
}

void TtvMenuItemControl::SetImages(TtvImageList* value)
{
  FImages = value;
  int h = ScaleY(30);
  // An image height of 32, for example, gives a row of ScaleY(62); lists shorter than 27 keep the
  // 30-pixel row.
  if (FImages != nullptr && FImageIndex < FImages->Count() && FImages->Height() >= 27) {
    h = ScaleY(FImages->Height() + 30);
  }
  resize(width(), h);
  update();
}

void TtvMenuItemControl::SetDown(bool value)
{
  if (value != FDown) {
    FDown = value;
    update();
  }
}

void TtvMenuItemControl::SetImageIndex(int value)
{
  if (value != FImageIndex) {
    FImageIndex = value;
    update();
  }
}

void TtvMenuItemControl::SetBaseType(TtvMenuItemType value)
{
  if (value != FBaseType) {
    FBaseType = value;
    update();
  }
}

void TtvMenuItemControl::SetTheme(TtvMenuSkinTheme value)
{
  if (value != FTheme) {
    FTheme = value;
    update();
  }
}

void TtvMenuItemControl::SetHint(const QString& value)
{
  FHint = value;
  ApplyToolTip();
}

void TtvMenuItemControl::SetShowHint(bool value)
{
  FShowHint = value;
  ApplyToolTip();
}

void TtvMenuItemControl::ApplyToolTip() { setToolTip(FShowHint ? FHint : QString()); }

void TtvMenuItemControl::SetAction(QAction* value)
{
  if (FAction == value) {
    return;
  }
  if (FAction) {
    // Stops updates from the previous action before the row is re-linked.
    disconnect(FAction, nullptr, this, nullptr);
  }
  FAction = value;
  if (!FAction) {
    // A null action only unlinks the row; the caption, hint and states it already shows stay as
    // they are.
    return;
  }
  FLinkedCaption = PlainActionText(FAction);
  FLinkedHint = FAction->toolTip();
  FLinkedEnabled = FAction->isEnabled();
  FLinkedVisible = FAction->isVisible();
  SetCaption(FLinkedCaption);
  SetHint(FLinkedHint);
  setEnabled(FLinkedEnabled);
  setVisible(FLinkedVisible);
  connect(FAction, &QAction::changed, this, &TtvMenuItemControl::ActionChanged);
}

void TtvMenuItemControl::ActionChanged()
{
  if (!FAction) {
    return;
  }
  const QString caption = PlainActionText(FAction);
  // Each property follows the action only while the row still shows the last synchronised value; a
  // value set directly on the row is left alone. The new action value is recorded either way.
  if (FCaption == FLinkedCaption) {
    SetCaption(caption);
  }
  FLinkedCaption = caption;
  const QString hint = FAction->toolTip();
  if (FHint == FLinkedHint) {
    SetHint(hint);
  }
  FLinkedHint = hint;
  if (isEnabled() == FLinkedEnabled) {
    setEnabled(FAction->isEnabled());
  }
  FLinkedEnabled = FAction->isEnabled();
  // isHidden reflects the row's own hidden flag, not its ancestors' visibility.
  if (!isHidden() == FLinkedVisible) {
    setVisible(FAction->isVisible());
  }
  FLinkedVisible = FAction->isVisible();
  update();
}

void TtvMenuItemControl::SetState(TtvMenuBtnState value)
{
  if (value != FState) {
    FState = value;
    update();
  }
}

int TtvMenuItemControl::ImageIndent() const
{
  // For example, 32-pixel-wide images widen the image column by ScaleX(16); widths up to 16 add
  // nothing.
  return FImages != nullptr && FImages->Width() >= 17 ? ScaleX(FImages->Width() - 16) : 0;
}

void TtvMenuItemControl::PaintFocusOutline(QPainter& painter) const
{
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(ColorToQColor(IsDarkMenuTheme(FTheme) ? 0x444444 : 0xF0F0F0), ScaleX(1) + 0.5, Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), ScaleX(2), ScaleY(2));
  painter.restore();
}

void TtvMenuItemControl::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // A custom draw handler replaces all painting, the focus outline included.
  if (OnCustomDraw) {
    OnCustomDraw(p, rect(), FState);
    return;
  }
  const int indent = ImageIndent();
  PaintMenuSkin(FTheme, p, rect(), FState, FCaption, FBaseType, indent, FDefault, isEnabled());
  if (HasImage()) {
    const int iw = ScaleX(FImages->Width());
    const int ih = ScaleY(FImages->Height());
    // The image is centred in an image column that is ScaleX(24) wide plus the indent.
    const QRect target((ScaleX(24) + indent - iw) / 2, (height() - ih) / 2, iw, ih);
    FImages->Draw(p, target, FImageIndex, isEnabled());
  }
  if (hasFocus()) {
    PaintFocusOutline(p);
  }
}

void TtvMenuItemControl::enterEvent(QEnterEvent*)
{
  SetState(mbsHover);
  if (OnLivePreview) {
    OnLivePreview(true);
  }
}

void TtvMenuItemControl::leaveEvent(QEvent*)
{
  SetState(mbsNormal);
  if (OnLivePreview) {
    OnLivePreview(false);
  }
}

void TtvMenuItemControl::mousePressEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // Recorded even when the row cannot show itself pressed, so that a release inside still counts
  // as a click.
  FPressedInside = true;
  if (isEnabled() && FState != mbsDown && FAllowPressed) {
    SetState(mbsDown);
  }
}

void TtvMenuItemControl::mouseReleaseEvent(QMouseEvent* event)
{
  if (event->button() != Qt::LeftButton) {
    return;
  }
  // Released outside the row, nothing is clicked.
  const bool click = FPressedInside && rect().contains(event->position().toPoint());
  FPressedInside = false;
  if (isEnabled() && FState == mbsDown) {
    SetState(mbsHover);
  }
  if (click) {
    Click();
  }
}

void TtvMenuItemControl::keyPressEvent(QKeyEvent* event)
{
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Click(); break;
    default: QWidget::keyPressEvent(event);
  }
}

void TtvMenuItemControl::focusInEvent(QFocusEvent* event)
{
  QWidget::focusInEvent(event);
  update();
  // Inside a gallery: bring the focused button into view.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
      area->ensureWidgetVisible(this, 0, 0);
      break;
    }
  }
}

void TtvMenuItemControl::focusOutEvent(QFocusEvent* event)
{
  QWidget::focusOutEvent(event);
  update();
}

void TtvMenuItemControl::Click()
{
  if (FAllowDown) {
    FDown = !FDown;
  }
  // Keep what the command needs: closing may free the window (later) but never this call's data.
  const TtvMenuClickEvent handler = OnClick;
  const QPointer<QAction> action = FAction;
  const QPointer<TtvMenuItemControl> self(this);
  // A drop-down row leaves its pop-up window open.
  if (FBaseType != mitDropDown) {
    if (auto* wnd = qobject_cast<TtvPopupWnd*>(window())) {
      try {
        wnd->CloseMenu();
      } catch (...) {
        // A failure while closing must not cost the user the command.
      }
    }
  }
  if (handler) {
    handler(self.data());
  }
  if (action) {
    action->trigger();
  }
}
