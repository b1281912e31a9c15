#pragma once
// The main window's painted chrome: panels whose painting and mouse handling the window supplies,
// splitters with a painted handle, and the geometry of the top bar's search box and the status
// bar's size grip.

#include "ui/theme/Palette.h"

#include <QRect>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWidget>

#include <array>
#include <functional>

class QMouseEvent;

// A plain panel whose painting and mouse handlers are the window's. A click is a press and a
// release of the left button inside the panel.
class TNDPanel : public QWidget {
  Q_OBJECT
public:
  explicit TNDPanel(QWidget* parent = nullptr);

  // Runs after the background (the palette's Window colour when auto-filled) is painted.
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QMouseEvent&)> OnMouseDown;
  std::function<void(QMouseEvent&)> OnMouseUp;
  std::function<void(QMouseEvent&)> OnMouseMove;
  std::function<void()> OnMouseLeave;
  std::function<void()> OnClick;
  std::function<void()> OnResize;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  bool FClickPending = false;
};

// A splitter handle filled with the scheme's window colour, with one line of its line colour
// along its middle that leaves rint(20 s) free at both ends.
class TNDSplitterHandle : public QSplitterHandle {
  Q_OBJECT
public:
  TNDSplitterHandle(Qt::Orientation orientation, QSplitter* parent, std::function<TTVCBPalette()> scheme);

  // The line as painted in a handle of that size: from the first point to the second.
  static std::pair<QPoint, QPoint> LineFor(Qt::Orientation orientation, int width, int height);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::function<TTVCBPalette()> FScheme;
};

class TNDSplitter : public QSplitter {
  Q_OBJECT
public:
  TNDSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
  // The colours of the handles; the light scheme when empty.
  std::function<TTVCBPalette()> Scheme;

protected:
  QSplitterHandle* createHandle() override;
};

// The search box of a top bar W wide and H high: a third of the width, centred.
QRect TopBarSearchBox(int width, int height);
// The part of a status bar W wide and H high where a press resizes the window.
QRect StatusGripArea(int width, int height);
// The squares of the grip's six circles in a status bar W wide and H high.
std::array<QRect, 6> StatusGripCircles(int width, int height);
