#pragma once

#include "ui/menus/MenuTypes.h"
#include "ui/menus/Skins.h"

#include <QRect>
#include <QWidget>

// The strip at the top or bottom of a pop-up window that resizes it: vertically only, or
// diagonally from its right end.
class TtvMenuSizeGrip : public QWidget {
  Q_OBJECT
public:
  explicit TtvMenuSizeGrip(QWidget* parent = nullptr);

  bool SizeGripOnlyToDown() const { return FSizeGripOnlyToDown; }
  TtvMenuSkinTheme Theme() const { return FTheme; }
  TtvGripPosition Position() const { return FPosition; }
  void SetSizeGripOnlyToDown(bool value);
  void SetTheme(TtvMenuSkinTheme value);
  void SetPosition(TtvGripPosition value);

  // 8 for vertical resizing, 11 for diagonal (96-DPI pixels); 0 while hidden.
  int GripHeight() const;
  // Which window edges a press at x moves; none when the press is outside the active part.
  Qt::Edges EdgesAt(int x) const;
  // The window rectangle after dragging the given edges by delta, kept at least minSize.
  static QRect ResizedGeometry(const QRect& start, Qt::Edges edges, QPoint delta, QSize minSize);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool FSizeGripOnlyToDown = true;
  TtvMenuSkinTheme FTheme = mstWin7;
  TtvGripPosition FPosition = TtvGripPosition::Bottom;
  // Drag state: the window is resized by our own drag so it works for pop-ups on every platform.
  Qt::Edges FDragEdges;
  QPoint FDragStart;
  QRect FStartGeometry;
};
