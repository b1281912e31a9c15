/*
 * A strip widget that draws a pop-up's size grip through PaintMenuSizeGrip and resizes the
 * pop-up's top-level window by tracking its own drag. A press stores the window edges under the
 * cursor, the global press point and the window geometry. Each later move applies the cursor's
 * offset from that point through ResizedGeometry, and a release clears the stored edges. Without a
 * drag, moves only set the cursor shape. Each setter repaints, and GripHeight reports 0 while the
 * strip is hidden.
 */
#include "ui/menus/SizeGrip.h"

#include <QMouseEvent>
#include <QPainter>

TtvMenuSizeGrip::TtvMenuSizeGrip(QWidget* parent) : QWidget(parent)
{
  // Move events then arrive with no button held, so the cursor shape can follow the pointer over
  // the active part.
  setMouseTracking(true);
  hide();
}

void TtvMenuSizeGrip::SetSizeGripOnlyToDown(bool value)
{
  FSizeGripOnlyToDown = value;
  update();
}

void TtvMenuSizeGrip::SetTheme(TtvMenuSkinTheme value)
{
  FTheme = value;
  update();
}

void TtvMenuSizeGrip::SetPosition(TtvGripPosition value)
{
  FPosition = value;
  update();
}

int TtvMenuSizeGrip::GripHeight() const
{
  if (isHidden()) {
    return 0;
  }
  return FSizeGripOnlyToDown ? ScaleY(8) : ScaleY(11);
}

Qt::Edges TtvMenuSizeGrip::EdgesAt(int x) const
{
  const bool top = FPosition == TtvGripPosition::Top;
  if (FSizeGripOnlyToDown) {
    return top ? Qt::TopEdge : Qt::BottomEdge;
  }
  // In diagonal mode only the right end reacts: with width 200 and ScaleX(15) equal to 15, x from
  // 186 up.
  if (x > width() - ScaleX(15)) {
    return (top ? Qt::TopEdge : Qt::BottomEdge) | Qt::RightEdge;
  }
  return {};
}

// The left edge never moves. For the top edge the bottom stays fixed: start top 100, height 200
// (bottom 299), delta.y -30 gives h 230 and top 70; delta.y +190 with minimum height 50 gives h 50
// and top 250.
QRect TtvMenuSizeGrip::ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minSize)
{
  QRect r = start;
  if (edges & Qt::RightEdge) {
    r.setWidth(qMax(minSize.width(), start.width() + delta.x()));
  }
  if (edges & Qt::BottomEdge) {
    r.setHeight(qMax(minSize.height(), start.height() + delta.y()));
  }
  if (edges & Qt::TopEdge) {
    const int h = qMax(minSize.height(), start.height() - delta.y());
    // QRect's bottom is top + height - 1, hence the +1.
    r.setTop(start.bottom() - h + 1);
  }
  return r;
}

void TtvMenuSizeGrip::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  PaintMenuSizeGrip(FTheme, p, rect(), FSizeGripOnlyToDown, FPosition);
}

void TtvMenuSizeGrip::mouseMoveEvent(QMouseEvent* event)
{
  if (FDragEdges) {
    QWidget* wnd = window();
    // Global coordinates are used because the grip moves with the window as it resizes, which
    // would shift a local position during the drag.
    const QPoint delta = event->globalPosition().toPoint() - FDragStart;
    wnd->setGeometry(ResizedGeometry(FStartGeometry, FDragEdges, delta, wnd->minimumSize()));
    return;
  }
  const Qt::Edges edges = EdgesAt(event->position().toPoint().x());
  if (!edges) {
    setCursor(Qt::ArrowCursor);
  } else if (FSizeGripOnlyToDown) {
    setCursor(Qt::SizeVerCursor);
  } else {
    setCursor(FPosition == TtvGripPosition::Top ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
  }
}

void TtvMenuSizeGrip::mousePressEvent(QMouseEvent* event)
{
  if (!isVisible()) {
    return;
  }
  // A press outside the active part stores no edges, so the following moves only update the
  // cursor.
  FDragEdges = EdgesAt(event->position().toPoint().x());
  FDragStart = event->globalPosition().toPoint();
  FStartGeometry = window()->geometry();
}

void TtvMenuSizeGrip::mouseReleaseEvent(QMouseEvent*) { FDragEdges = {}; }
