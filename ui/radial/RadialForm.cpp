/*
 * Shows a radial menu's current level as a round, frameless, translucent window that never takes
 * focus. Every visual change goes through Render, which composes an off-screen image (FFrame) that
 * paintEvent only copies. Opening and closing are animated by FTimer, whose ticks step FOpacity
 * and FAngle. Closing ends in FinishClosing, whose close() deletes the form because of
 * WA_DeleteOnClose. Because the window is never active, an application-wide event filter closes it
 * on clicks elsewhere, Esc, or the application losing activation. After DetachMenu, FMenu is null
 * and the methods that need it return early.
 */
#include "ui/radial/RadialForm.h"

#include "ui/animation/AnimationTiming.h"
#include "ui/markup/MarkupFont.h"
#include "ui/menus/ImageList.h"
#include "ui/radial/RadialGeometry.h"
#include "ui/radial/RadialMenu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

// Opening starts the angle at -180, so it reaches 0 after nine steps of 20, which is when opening
// ends.
constexpr int OpenStepOpacity = 30;
constexpr int OpenStepAngle = 20;

// Angle of the direction from c to p, in degrees clockwise from 12 o'clock.
double Bearing(QPointF c, QPointF p) { return std::atan2(p.x() - c.x(), c.y() - p.y()) * 180.0 / std::numbers::pi; }

// Qt measures arcs counter-clockwise from 3 o'clock in sixteenths of a degree.
int QtStart(double bearingEnd) { return static_cast<int>(std::lround((90.0 - bearingEnd) * 16.0)); }
int QtSpan(double from, double to) { return static_cast<int>(std::lround((to - from) * 16.0)); }

// Disabled colours are replaced by a grey of the same lightness.
QColor Shown(TColor c, bool enabled)
{
  QColor q = ColorToQColor(c);
  if (!enabled) {
    const int g = qGray(q.rgb());
    q = QColor(g, g, g);
  }
  return q;
}

QRectF Circle(QPointF c, double radius) { return QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius); }

}  // namespace

TtvxRadialForm::TtvxRadialForm(TtvxCustomRadialMenu* menu, QWidget* parentForm)
    : QWidget(parentForm, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      FMenu(menu)
{
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // This makes the close() in FinishClosing also delete the form.
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  FTimer.setInterval(FastAnimationInterval);
  connect(&FTimer, &QTimer::timeout, this, &TtvxRadialForm::AnimationTick);
  // The window never becomes active, so clicks elsewhere, Esc and leaving the application
  // are watched for it at application level.
  qApp->installEventFilter(this);
}

TtvxRadialForm::~TtvxRadialForm()
{
  // During application shutdown qApp may already be null.
  if (qApp) {
    qApp->removeEventFilter(this);
  }
}

// Clearing FMenu stops rendering and makes any later tick close the form. Deletion is deferred to
// the event loop.
void TtvxRadialForm::DetachMenu()
{
  FMenu = nullptr;
  FTimer.stop();
  FClosed = true;
  hide();
  deleteLater();
}

TRadialGeometry TtvxRadialForm::Geometry() const
{
  // A detached form measures itself with default metrics and no items.
  static const TtvxRadialMenuMetrics none;
  return TRadialGeometry(FMenu ? FMenu->Metrics : none, FMenu ? VisibleCount(FMenu->CurrentItems()) : 0);
}

void TtvxRadialForm::ShowAt(int x, int y)
{
  ResetSize();
  const int r = Geometry().Radius();
  // x and y are the centre; the window's top-left is one radius up and left.
  move(x - r, y - r);
  StartAnimation(TRadialAnimationMode::ramOpening);
}

void TtvxRadialForm::ResetSize()
{
  const int d = Geometry().Diameter();
  resize(d, d);
  if (FMenu) {
    // Showing again always starts from the root level.
    FMenu->ClearLevels();
  }
  Render();
}

void TtvxRadialForm::StartAnimation(TRadialAnimationMode mode)
{
  // A closed form ignores further opening or closing requests, so the animation cannot restart.
  if (FClosed) {
    return;
  }
  FMode = mode;
  FTimer.stop();
  if (mode == TRadialAnimationMode::ramOpening) {
    // Opening starts fully transparent and turned back 180°. The first frame is rendered before
    // show() so nothing stale appears.
    FOpacity = 0;
    FAngle = -180;
    Render();
    show();
  } else {
    FOpacity = 255;
    FAngle = 0;
    Render();
  }
  FTimer.start();
}

void TtvxRadialForm::FinishClosing()
{
  FTimer.stop();
  FClosed = true;
  hide();
  close();
}

void TtvxRadialForm::AnimationTick()
{
  if (!FMenu) {
    FinishClosing();
    return;
  }
  // With animation off, one tick jumps straight to the end state.
  if (!FMenu->Metrics.Animation) {
    if (FMode == TRadialAnimationMode::ramOpening) {
      FOpacity = 255;
      FAngle = 0;
      Render();
      FTimer.stop();
    } else {
      FOpacity = 0;
      FAngle = -180;
      Render();
      FinishClosing();
    }
    return;
  }
  if (FMode == TRadialAnimationMode::ramOpening) {
    FOpacity = ClampOpacity(FOpacity, OpenStepOpacity);
    FAngle = ClampAngle(FAngle, OpenStepAngle);
    if (FAngle >= 0) {
      // A cursor that has not moved since the menu appeared sent no move event, so the hover point
      // is read from the cursor directly.
      FHover = mapFromGlobal(QCursor::pos());
      Render();
      FTimer.stop();
    } else {
      Render();
    }
  } else {
    FOpacity = ClampOpacity(FOpacity, -OpenStepOpacity);
    FAngle = ClampAngle(FAngle, -OpenStepAngle);
    Render();
    // Only once the angle has reached -180 is the closing finished.
    if (FAngle <= -180) {
      FinishClosing();
    }
  }
}

bool TtvxRadialForm::HasVisibleSubItems(int i) const
{
  // The index is range-checked before the item is read, so out-of-range indices return false.
  return FMenu && i >= 0 && i < FMenu->CurrentItems().Count() && VisibleCount(FMenu->CurrentItems().Items(i).Items) > 0;
}

bool TtvxRadialForm::IsCentreHot() const { return Geometry().IsCentreHot(FHover); }

int TtvxRadialForm::ItemAtHover() const
{
  const TRadialGeometry g = Geometry();
  int found = -1;
  for (int i = 0; i < g.Count(); ++i) {
    // When several items report hot, the last one wins.
    if (g.IsItemHot(i, FHover)) {
      found = i;
    }
  }
  return found;
}

int TtvxRadialForm::MoreButtonAtHover() const
{
  const TRadialGeometry g = Geometry();
  for (int i = 0; i < g.Count(); ++i) {
    if (g.IsMoreButtonHot(i, HasVisibleSubItems(i), FHover)) {
      return i;
    }
  }
  return -1;
}

void TtvxRadialForm::OpenSubmenu(const TtvxRadialMenuItem& item)
{
  if (!FMenu) {
    return;
  }
  FMenu->OpenLevel(item);
  Render();
}

void TtvxRadialForm::GoBack()
{
  if (!FMenu) {
    return;
  }
  if (FMenu->LevelCount() > 0) {
    FMenu->BackLevel();
    Render();
  } else if (!FTimer.isActive()) {
    StartAnimation(TRadialAnimationMode::ramClosing);
  }
}

void TtvxRadialForm::Render()
{
  if (!FMenu) {
    return;
  }
  const TRadialGeometry g = Geometry();
  const int d = g.Diameter();
  const double r = g.Radius();
  const double b = g.BorderWidth();
  const TtvxRadialMenuStyle& style = FMenu->Style;
  const QPointF centre(r, r);

  // The layer holds the border disk, the more-buttons, the background disk and the items. The
  // frame then draws it rotated and faded, with the centre button on top.
  QImage layer(d, d, QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ColorToQColor(style.Border), 1));
    p.setBrush(ColorToQColor(style.Border));
    // The disk grows with opacity. With r 100, ScaledX(1) equal to 1 and FOpacity 128, its radius
    // is 99 × 128 / 255 ≈ 49.7.
    p.drawEllipse(Circle(centre, (r - g.ScaledX(1)) * FOpacity / 255.0));
    // More-buttons appear only once fully open. The background disk drawn next covers all but the
    // outer ring of width b, so only their outer parts show.
    if (FOpacity == 255) {
      for (int i = 0; i < g.Count(); ++i) {
        DrawMoreButton(p, g, i);
      }
    }
    p.setPen(QPen(ColorToQColor(style.Background), 1));
    p.setBrush(ColorToQColor(style.Background));
    p.drawEllipse(Circle(centre, (r - 1 - b) * FOpacity / 255.0));
    DrawItems(p, g);
  }

  QImage frame(d, d, QImage::Format_ARGB32_Premultiplied);
  frame.fill(Qt::transparent);
  {
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (FMenu->Metrics.Animation) {
      p.save();
      p.translate(centre);
      p.rotate(FAngle);
      p.translate(-centre);
      p.setOpacity(FOpacity / 255.0);
      p.drawImage(0, 0, layer);
      p.restore();
    } else {
      p.drawImage(0, 0, layer);
    }
    // The centre button is drawn after the transform is restored, so it never rotates or fades.
    DrawCentreButton(p, g);
  }
  FFrame = frame;
  update();
}

void TtvxRadialForm::DrawMoreButton(QPainter& p, const TRadialGeometry& g, int i) const
{
  if (!HasVisibleSubItems(i)) {
    return;
  }
  const TtvxRadialMenuItem& item = FMenu->CurrentItems().Items(i);
  const TtvxRadialMenuStyle& style = FMenu->Style;
  const double r = g.Radius();
  const QPointF centre(r, r);
  // The points are computed for the sector at 12 o'clock. Rotating by i × SectorAngle carries the
  // drawing to item i, the arrow included.
  const TRadialGeometry::TSectorPoints s = g.TopSectorPoints(centre);
  const bool hot = g.IsMoreButtonHot(i, true, FHover);

  p.save();
  p.translate(centre);
  p.rotate(i * g.SectorAngle());
  p.translate(-centre);
  const QColor segment = Shown(hot ? style.BorderMoreBtnHover : style.BorderMoreBtn, item.Enabled);
  p.setPen(QPen(segment, 1));
  p.setBrush(segment);
  const double from = Bearing(centre, s.OL);
  const double to = Bearing(centre, s.OQ);
  p.drawPie(Circle(centre, r - 1), QtStart(to), QtSpan(from, to));

  const QColor arrow = Shown(style.Arrow, item.Enabled);
  p.setPen(QPen(arrow, 1));
  p.setBrush(arrow);
  const double up = g.ScaledY(3);
  const double side = g.ScaledX(4);
  const QPointF a = s.A;
  p.drawPolygon(QPolygonF(
      {QPointF(a.x(), a.y() - up), QPointF(a.x() - side, a.y() + up * 0.5), QPointF(a.x() + side, a.y() + up * 0.5)}));
  p.restore();
}

void TtvxRadialForm::DrawItems(QPainter& p, const TRadialGeometry& g) const
{
  if (FOpacity == 0 || g.Count() == 0) {
    return;
  }
  const int d = g.Diameter();
  QImage items(d, d, QImage::Format_ARGB32_Premultiplied);
  items.fill(Qt::transparent);
  {
    QPainter ip(&items);
    ip.setRenderHint(QPainter::Antialiasing);
    ip.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < g.Count(); ++i) {
      DrawItem(ip, g, i);
    }
  }
  // The items grow from the centre as the menu fades in.
  const int w = static_cast<int>(std::lround(d * FOpacity / 255.0));
  const int h = w;
  if (w <= 0) {
    return;
  }
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRect((d - w) / 2, (d - h) / 2, w, h), items);
  p.restore();
}

void TtvxRadialForm::DrawItem(QPainter& p, const TRadialGeometry& g, int i) const
{
  TtvxRadialMenuItem& item = FMenu->CurrentItems().Items(i);
  // Each render lets the handler refresh the item's action before the item is drawn.
  if (QAction* action = item.Action(); action && FMenu->OnActionUpdate) {
    FMenu->OnActionUpdate(*action);
  }
  const TtvxRadialMenuStyle& style = FMenu->Style;
  const double r = g.Radius();
  const QPointF centre(r, r);

  // Once fully open, command items get an arc when hot (BtnHover) or checked (BtnActive), with hot
  // taking precedence.
  if (FOpacity == 255 && item.IsCommand()) {
    const bool hot = g.IsItemHot(i, FHover);
    if (hot || item.Checked) {
      const double t = g.HighlightRadius();
      const TRadialGeometry::TSectorPoints s = g.TopSectorPoints(QPointF(r, r - t));
      p.save();
      p.translate(centre);
      p.rotate(i * g.SectorAngle());
      p.translate(-centre);
      p.setPen(QPen(Shown(hot ? style.BtnHover : style.BtnActive, item.Enabled), g.ScaledX(2)));
      p.setBrush(Qt::NoBrush);
      const double from = Bearing(centre, s.L);
      const double to = Bearing(centre, s.Q);
      p.drawArc(Circle(centre, t), QtStart(to), QtSpan(from, to));
      p.restore();
    }
  }

  if (FMenu->Images && item.ImageIndex >= 0) {
    const TtvImageList& images = *FMenu->Images;
    FMenu->Images->Draw(p, g.IconRect(i, QSize(images.Width(), images.Height())), item.ImageIndex, item.Enabled);
  }

  const TtvxRadialMenuFont& font = FMenu->Font;
  // The sign of the font height is ignored; only its magnitude is scaled.
  QFont qfont = FontFromHeight(font.Name, g.ScaledY(std::abs(font.Height)));
  qfont.setBold(font.Bold);
  qfont.setItalic(font.Italic);
  QColor color =
      item.Enabled ? ColorToQColor(font.Color) : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  color.setAlpha(FOpacity);
  QString caption = item.Caption;
  // Every '&' is removed from the caption shown.
  caption.remove(QLatin1Char('&'));
  p.setFont(qfont);
  p.setPen(color);
  // The ellipsis already bounds the length; a clipped caption would lose both of its ends.
  p.drawText(g.CaptionRect(i), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, EllipsisText(caption, 20));
}

void TtvxRadialForm::DrawCentreButton(QPainter& p, const TRadialGeometry& g) const
{
  const TtvxRadialMenuStyle& style = FMenu->Style;
  const double r = g.Radius();
  const double rb = g.CentreRadius();
  const QPointF centre(r, r);
  const QColor hover = ColorToQColor(style.BtnHover);
  p.save();
  p.setPen(QPen(hover, g.ScaledX(2)));
  p.setBrush(ColorToQColor(style.Background));
  p.drawEllipse(Circle(centre, rb));
  // A ring around the centre button marks it as hot, once fully open.
  if (g.IsCentreHot(FHover) && FOpacity == 255) {
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(Circle(centre, rb + 2 + g.ScaledX(2)));
  }
  // A left-pointing chevron with a shaft, sized to a third of the button's radius.
  const double k = rb / 3.0;
  p.setPen(QPen(hover, g.ScaledX(3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(r, r - k), QPointF(r - k, r), QPointF(r, r + k)}));
  p.drawLine(QPointF(r - k + g.ScaledX(3), r), QPointF(r + k, r));
  p.restore();
}

void TtvxRadialForm::mousePressEvent(QMouseEvent* event)
{
  QWidget::mousePressEvent(event);
  FHover = event->position().toPoint();
  if (!FMenu) {
    return;
  }
  const TRadialGeometry g = Geometry();
  // The square's corners lie outside the menu: a click there is a click elsewhere.
  if (std::hypot(FHover.x() - g.Radius(), FHover.y() - g.Radius()) > g.Radius()) {
    StartAnimation(TRadialAnimationMode::ramClosing);
    return;
  }
  if (g.IsCentreHot(FHover)) {
    GoBack();
    return;
  }
  TtvxRadialMenuItems& level = FMenu->CurrentItems();
  // A command starts closing before it runs. An action takes precedence over OnClick.
  if (const int i = ItemAtHover(); i >= 0 && level.Items(i).Enabled) {
    TtvxRadialMenuItem& item = level.Items(i);
    if (item.IsCommand()) {
      StartAnimation(TRadialAnimationMode::ramClosing);
    }
    if (QAction* action = item.Action()) {
      action->trigger();
    } else if (item.OnClick) {
      // A copy of the handler: it may rebuild the level that holds the item.
      const TtvxRadialMenuItem::TNotifyEvent handler = item.OnClick;
      handler(item);
    }
    return;
  }
  if (const int i = MoreButtonAtHover(); i >= 0 && level.Items(i).Enabled) {
    OpenSubmenu(level.Items(i));
  }
}

void TtvxRadialForm::mouseMoveEvent(QMouseEvent* event)
{
  QWidget::mouseMoveEvent(event);
  FHover = event->position().toPoint();
  // During animation the ticks render, so moves only record the hover point.
  if (!FTimer.isActive()) {
    Render();
  }
}

void TtvxRadialForm::leaveEvent(QEvent* event)
{
  QWidget::leaveEvent(event);
  // (0, 0) is a corner outside the circle, so nothing shows as hot.
  FHover = QPoint(0, 0);
  Render();
}

void TtvxRadialForm::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Escape) {
    StartAnimation(TRadialAnimationMode::ramClosing);
    return;
  }
  QWidget::keyPressEvent(event);
}

void TtvxRadialForm::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  // Source mode replaces pixels, alpha included, so transparent areas clear the window instead of
  // blending over earlier content.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, FFrame);
}

bool TtvxRadialForm::eventFilter(QObject* watched, QEvent* event)
{
  // Once closed or hidden, the filter lets every event pass untouched.
  if (FClosed || !isVisible()) {
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
      // Clicks in other windows start closing. Returning false still delivers the click to its
      // target.
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() != this) {
        StartAnimation(TRadialAnimationMode::ramClosing);
      }
      return false;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        StartAnimation(TRadialAnimationMode::ramClosing);
        // Esc is consumed here so no other window also handles it.
        return true;
      }
      return false;
    case QEvent::ApplicationStateChange:
      // Leaving the active state, for example switching to another application, closes the menu.
      if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        StartAnimation(TRadialAnimationMode::ramClosing);
      }
      return false;
    default: return false;
  }
}
