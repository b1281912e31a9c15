/*
 * Builds and shows the frameless pop-up window of a menu, in the order TtvPopupMenu::Popup calls
 * it: theme, grip flags, menu, width, then BuildItems and ShowAt. BuildItems makes one child
 * widget per visible item, keeps each one's built height in FHeights and the widest caption need
 * in FCaptionWidth, and sizes the window from them. LayoutControls stacks the children inside the
 * border around the size grip. Each move, resize or show repositions the separate shadow window.
 * Closing sets FClosing and deletes the window.
 */
#include "ui/menus/PopupWnd.h"

#include "ui/menus/Gallery.h"
#include "ui/menus/ImageList.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/Placement.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/Separator.h"
#include "ui/menus/Shadow.h"
#include "ui/menus/SizeGrip.h"
#include "ui/menus/Skins.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

TtvPopupWnd::TtvPopupWnd(QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FGrip(new TtvMenuSizeGrip(this)), FShadow(new TShadowFrm(this))
{
  // Per-pixel alpha lets the rounded themes show the desktop past their corners.
  setAttribute(Qt::WA_TranslucentBackground);
  // close() deletes the window, which clears the menu's QPointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  // Stays this small until BuildItems sets the real minimum from the items.
  resize(5, 5);
  setMinimumSize(5, 5);
  FGrip->hide();
  // Switching to another application closes the menu.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TtvPopupWnd::ApplicationStateChanged);
}

TtvPopupWnd::~TtvPopupWnd() = default;

void TtvPopupWnd::SetTheme(TtvMenuSkinTheme value)
{
  FTheme = value;
  // The grip and the shadow are given the same theme so that they match the window.
  FGrip->SetTheme(value);
  FShadow->SetTheme(value);
  update();
}

void TtvPopupWnd::SetSizeGrip(bool value)
{
  FSizeGrip = value;
  FGrip->setVisible(value);
  // Lays the controls out again for the grip's new visibility.
  LayoutControls();
}

void TtvPopupWnd::SetSizeGripOnlyToDown(bool value)
{
  FSizeGripOnlyToDown = value;
  FGrip->SetSizeGripOnlyToDown(value);
}

void TtvPopupWnd::SetMenuWidth(int value)
{
  FMenuWidth = value;
  // The width is in 96-DPI pixels, so it is scaled to screen pixels, never below 5. The height is
  // left as it is.
  resize(qMax(5, ScaleX(value)), height());
}

void TtvPopupWnd::AddRow(const TtvBaseMenuItem& item)
{
  auto* row = new TtvMenuItemControl(this);
  row->SetCaption(item.Caption());
  // The window is as wide as the widest caption needs between the image column and the
  // row's right end: the item's own caption and the text its action puts in its place.
  const TtvImageList* images = item.Images();
  // Images wider than 16 push the caption right by the excess. Example: 24-pixel images indent by
  // ScaleX(8).
  const int indent = images != nullptr && images->Width() >= 17 ? ScaleX(images->Width() - 16) : 0;
  for (const QString& caption : {item.Caption(), item.Action() != nullptr ? item.Action()->text() : QString()}) {
    FCaptionWidth = qMax(FCaptionWidth,
                         2 * BorderWidth + MenuRowWidthFor(FTheme, caption, item.BaseType(), indent, item.Default()));
  }
  row->SetAllowDown(item.AllowDown());
  row->SetAction(item.Action());
  row->SetDefault(item.Default());
  row->SetImageIndex(item.ImageIndex());
  row->SetImages(item.Images());
  row->SetIsCircle(item.IsCircle());
  row->SetBaseType(item.BaseType());
  row->OnCustomDraw = item.OnCustomDraw;
  row->OnLivePreview = item.OnLivePreview;
  row->OnClick = item.OnClick;
  row->SetHint(item.Hint());
  row->SetShowHint(item.ShowHint());
  row->SetAllowPressed(false);
  row->setVisible(true);
  row->SetTheme(FTheme);
  // The row's enabled state is read after the action-update pass, so it shows the current state.
  if (QAction* action = item.Action()) {
    UpdateMenuAction(action);
    row->setEnabled(action->isEnabled());
  }
  FControls.push_back(row);
  // The height at build time. LayoutControls uses these values, not the widgets' current heights.
  FHeights.push_back(row->height());
}

void TtvPopupWnd::AddSeparator(const TtvBaseMenuItem& item)
{
  auto* sep = new TtvMenuSeparator(this);
  sep->SetCaption(item.Caption());
  sep->SetOffset(item.Offset());
  sep->SetSimpleSep(item.SimpleSep());
  sep->SetTheme(FTheme);
  sep->show();
  FCaptionWidth = qMax(FCaptionWidth, 2 * BorderWidth + MenuSeparatorWidthFor(FTheme, item.Caption()));
  FControls.push_back(sep);
  // ScaleY(2) for "-", ScaleY(30) for any other caption.
  FHeights.push_back(TtvMenuSeparator::HeightFor(item.Caption()));
}

void TtvPopupWnd::AddGallery(const TtvBaseMenuItem& item)
{
  auto* gallery = new TtvGalleryControl(this);
  const TtvGalleryMenuOpts& opts = item.GalleryOpts();
  gallery->SetOptions(opts);
  gallery->SetTheme(FTheme);
  const TtvMenuItems& buttons = item.Items();
  for (int i = 0; i < buttons.Count(); ++i) {
    const TtvBaseMenuItem& sub = *buttons.GetItem(i);
    // Only gallery buttons become buttons; any other sub-item is skipped.
    if (sub.BaseType() != mitGalleryBtn) {
      continue;
    }
    // Every button takes the gallery's image list and glyph position. The caption stays empty when
    // the options hide text.
    gallery->AddButton(opts.ShowText() ? sub.Caption() : QString(), opts.ItemsImages(), sub.ImageIndex(),
                       opts.GlyphPos(), FTheme, sub.OnClick, sub.Hint(), sub.Down());
  }
  // A gallery that follows the size grip takes all the height left over in LayoutControls.
  gallery->SetFillsWindow(opts.SizeGripFollow());
  gallery->show();
  FControls.push_back(gallery);
  FHeights.push_back(gallery->VisibleHeight());
}

void TtvPopupWnd::BuildItems(const TtvMenuItems& items)
{
  for (int i = 0; i < items.Count(); ++i) {
    const TtvBaseMenuItem& item = *items.GetItem(i);
    if (!item.Visible()) {
      continue;
    }
    if (item.Action() != nullptr) {
      UpdateMenuAction(item.Action());
    }
    switch (item.BaseType()) {
      case mitButton:
      case mitDropDown:
      case mitButtonDropDown: AddRow(item); break;
      case mitSeparator: AddSeparator(item); break;
      case mitGallery: AddGallery(item); break;
      default: break;  // gallery buttons and gallery separators have no place at the top level
    }
  }
  // Example: two rows of 22, one "-" separator of 2 at 96 DPI and a grip height of 0 give 4 + 22 +
  // 22 + 2 = 50.
  int h = 2 * BorderWidth + FGrip->GripHeight();
  for (int ch : FHeights) {
    h += ch;
  }
  const int w = qMax(ScaleX(FMenuWidth), FCaptionWidth);
  // As a minimum, so resizing with the grip cannot shrink the window below its content.
  setMinimumSize(w, h);
  resize(w, h);
  LayoutControls();
}

void TtvPopupWnd::LayoutControls()
{
  // The controls sit inside BorderWidth on every side.
  const QRect client = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
  const int gripH = FGrip->GripHeight();
  const bool gripTop = FGrip->Position() == TtvGripPosition::Top;
  if (gripH > 0) {
    FGrip->setGeometry(client.x(), gripTop ? client.y() : client.y() + client.height() - gripH, client.width(), gripH);
  }
  const int available = client.height() - gripH;
  // Only the first gallery that fills the window stretches; every other control, later filling
  // galleries included, keeps its built height. Example: 300 available and 120 fixed leave 180 for
  // the filler, or 0 if fixed exceeds what is available.
  int fixed = 0;
  const QWidget* filler = nullptr;
  for (size_t i = 0; i < FControls.size(); ++i) {
    auto* g = qobject_cast<TtvGalleryControl*>(FControls[i]);
    if (filler == nullptr && g != nullptr && g->FillsWindow()) {
      filler = g;
    } else {
      fixed += FHeights[i];
    }
  }
  // A top grip pushes the first control down below it.
  int y = client.y() + (gripTop ? gripH : 0);
  for (size_t i = 0; i < FControls.size(); ++i) {
    QWidget* c = FControls[i];
    const int h = c == filler ? qMax(0, available - fixed) : FHeights[i];
    c->setGeometry(client.x(), y, client.width(), h);
    if (auto* g = qobject_cast<TtvGalleryControl*>(c)) {
      // A gallery's buttons depend on its new size, so they are placed again.
      g->LayoutButtons();
    }
    y += h;
  }
}

void TtvPopupWnd::ShowAt(int x, int y)
{
  // Repeats the width rule of BuildItems so that the window is never narrower than its widest
  // caption.
  const int w = qMax(ScaleX(FMenuWidth), FCaptionWidth);
  setMinimumWidth(w);
  resize(w, height());
  const TPopupPlacement placement = PlacePopup(ScreenAreaAt(QPoint(x, y)), QPoint(x, y), size());
  if (FSizeGrip) {
    // The grip goes to the edge away from the point, where the user can pull the menu longer.
    FGrip->SetPosition(placement.OpenedDown ? TtvGripPosition::Bottom : TtvGripPosition::Top);
  }
  // After the grip position is chosen, because that decides whether the controls start below the
  // grip.
  LayoutControls();
  move(placement.TopLeft);
  FShadow->SetKeepOwnerActive(FKeepOwnerActive);
  // The shadow is placed before it is shown, and at full opacity.
  PlaceShadow();
  FShadow->SetShadowAlpha(255);
  FShadow->show();
  show();
  raise();
}

void TtvPopupWnd::CloseMenu()
{
  // The shadow is its own top-level window, so it has to be hidden separately.
  FShadow->hide();
  hide();
  // closeEvent sets FClosing. A second call, or one made while the window is already closing,
  // therefore does not close again.
  if (!FClosing) {
    close();
  }
}

void TtvPopupWnd::PlaceShadow()
{
  const QRect g = geometry();
  // The shadow takes the size first and then the position.
  FShadow->SetShadowBounds(g.width(), g.height(), g.x(), g.y());
}

void TtvPopupWnd::ApplicationStateChanged(Qt::ApplicationState state)
{
  if (state != Qt::ApplicationActive && isVisible()) {
    CloseMenu();
  }
}

void TtvPopupWnd::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  // With a translucent background the window is first cleared to transparent, so the corners
  // outside the rounded shape stay see-through.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  const TMenuSkinColors colours = MenuSkinColor(FTheme);
  const QRectF outer(0, 0, width(), height());
  QPainterPath shape;
  if (IsOffice21Theme(FTheme)) {
    // Office 2021 corners have a radius of 3.5 at 96 DPI, while its border below uses 6.
    shape.addRoundedRect(outer, ScaleX(7) / 2.0, ScaleY(7) / 2.0);
  } else if (FTheme == mstWin7 || FTheme == mstWin10) {
    shape.addRoundedRect(outer, 1.0, 1.0);
  } else {
    shape.addRect(outer);
  }
  p.fillPath(shape, ColorToQColor(colours.Window));
  // The custom theme gets no border line.
  if (FTheme != mstCustom) {
    const bool office21 = IsOffice21Theme(FTheme);
    p.setPen(QPen(ColorToQColor(colours.Border), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel pen exactly on the outermost pixel row.
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), office21 ? ScaleX(6) : 2, office21 ? ScaleY(6) : 2);
  }
}

void TtvPopupWnd::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  // A resize, for example by the grip, re-lays the controls and moves the shadow with the window.
  LayoutControls();
  PlaceShadow();
}

void TtvPopupWnd::moveEvent(QMoveEvent* event)
{
  QWidget::moveEvent(event);
  PlaceShadow();
}

void TtvPopupWnd::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  PlaceShadow();
}

void TtvPopupWnd::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  // Hiding the window in any way also hides its shadow.
  FShadow->hide();
}

void TtvPopupWnd::closeEvent(QCloseEvent* event)
{
  // Marks the window as closing, which CloseMenu and the menu's FreeWindow both check before
  // acting again.
  FClosing = true;
  FShadow->hide();
  event->accept();
}

void TtvPopupWnd::keyPressEvent(QKeyEvent* event)
{
  // The window has no keys of its own (Escape included); focused rows handle Enter and Space.
  event->ignore();
}
