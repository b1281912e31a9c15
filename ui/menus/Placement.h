#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

struct TPopupPlacement {
  QPoint TopLeft;
  bool OpenedDown = true;  // false when the window had to move up from the point
};

// Where a pop-up of `size` asked for at `at` goes inside `area` (the available geometry of the
// screen holding the point): it stays at the point unless it would reach past the right or
// bottom edge, and then it is moved left or up to end on that edge. A window larger than the
// area keeps the point.
TPopupPlacement PlacePopup(const QRect& area, QPoint at, QSize size);

// The available geometry of the screen that holds the point (the nearest screen otherwise).
QRect ScreenAreaAt(QPoint at);
