/*
 * Works out where a pop-up window opens. ScreenAreaAt picks the available area of the screen under
 * the point, or of the nearest screen when none holds it. PlacePopup then shifts a window of the
 * asked size left or up so that it ends inside that area.
 */
#include "ui/menus/Placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>

TPopupPlacement PlacePopup(const QRect& area, QPoint at, QSize size)
{
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  int w = size.width();
  int h = size.height();
  // Too tall for the screen: the height becomes whatever is left below the point, so the later
  // bottom test keeps the top at the point.
  if (h > area.height()) {
    h = bottom - at.y();
  }
  if (w > area.width()) {
    w = right - at.x();
  }
  TPopupPlacement placement;
  int left = at.x();
  int top = at.y();
  // The window is moved left to end on the right edge. Example: an area 0 to 1920 wide, a point at
  // x 1800 and a width of 200 gives 2000 >= 1920, so left becomes 1720.
  if (left + w >= right) {
    left = right - w;
  }
  if (top + h >= bottom) {
    top = bottom - h;
  }
  // A point outside the area (no screen holds it) still opens the menu on a screen.
  left = qMax(left, area.x());
  top = qMax(top, area.y());
  placement.TopLeft = QPoint(left, top);
  // True only when no upward shift or clamp moved the top.
  placement.OpenedDown = top == at.y();
  return placement;
}

QRect ScreenAreaAt(QPoint at)
{
  if (QScreen* s = QGuiApplication::screenAt(at)) {
    return s->availableGeometry();
  }
  QScreen* best = QGuiApplication::primaryScreen();
  long long bestDistance = LLONG_MAX;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    // The distance is zero along an axis where the point lies within the screen. Squares are taken
    // in long long so that far-off points cannot overflow.
    const long long dx = at.x() < g.left() ? g.left() - at.x() : at.x() > g.right() ? at.x() - g.right() : 0;
    const long long dy = at.y() < g.top() ? g.top() - at.y() : at.y() > g.bottom() ? at.y() - g.bottom() : 0;
    if (dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = s;
    }
  }
  return best != nullptr ? best->availableGeometry() : QRect(0, 0, 1024, 768);
}
