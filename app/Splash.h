#pragma once

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

class QTimer;

// The first window of a run: a frameless, translucent picture that grows in over 15 steps of
// 15 ms, stays about three seconds while the program gets ready, keeps the main window hidden
// meanwhile, then shows the welcome window and hides itself. It is never the main window and
// closing it only hides it; it lives until the program ends.
class TfrmSplash : public QWidget {
  Q_OBJECT
public:
  explicit TfrmSplash(QWidget* parent = nullptr);

  // The growth, 0 to 255 in steps of 17.
  std::uint8_t Alpha = 0;
  // Ticks of the waiting timer.
  int TickCount = 0;
  QTimer* TimerRepaint = nullptr;
  QTimer* TimerVisible = nullptr;
  // The window to keep hidden (none while it is not created yet) and what comes next.
  std::function<QWidget*()> MainWindow;
  std::function<void()> ShowWelcome;

  // The timers' handlers; tests drive them directly.
  void TimerRepaintTimer();
  void TimerVisibleTimer();

  // The last picture painted, premultiplied ARGB.
  const QImage& Frame() const { return FFrame; }

  // One frame of W x H at that growth: s is the screen's pixels per inch / 96, fontScale the
  // hint window's factor that the font heights follow.
  static QImage PaintFrame(int width, int height, std::uint8_t alpha, double s, double fontScale);
  // The bold line at the top left.
  static QString TopLine();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void PaintSplash();
  void TimerRepaintStopTimer();
  void TimerVisibleStopTimer();
  void HideMainWindow();

  QImage FFrame;
};
