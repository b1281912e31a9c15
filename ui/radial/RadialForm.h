#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TRadialGeometry;
class TtvxCustomRadialMenu;
class TtvxRadialMenuItem;

enum class TRadialAnimationMode { ramOpening = 0, ramClosing = 1 };

// The window of a radial menu: a translucent disc that never takes the focus. It opens by
// turning in from -180 degrees while fading in (nine ticks), closes the reverse way, and frees
// itself when closed. A click elsewhere, Esc or leaving the application closes it.
class TtvxRadialForm : public QWidget {
  Q_OBJECT

public:
  TtvxRadialForm(TtvxCustomRadialMenu* menu, QWidget* parentForm);
  ~TtvxRadialForm() override;

  // Sizes the window, centres it on the screen point and starts opening.
  void ShowAt(int x, int y);
  void ResetSize();
  void StartAnimation(TRadialAnimationMode mode);
  // Draws the whole menu into the frame and shows it.
  void Render();
  // One animation step; runs on the animation timer.
  void AnimationTick();

  void OpenSubmenu(const TtvxRadialMenuItem& item);
  void GoBack();

  TRadialAnimationMode Mode() const { return FMode; }
  int Opacity() const { return FOpacity; }
  int Angle() const { return FAngle; }
  bool Animating() const { return FTimer.isActive(); }
  QPoint HoverPoint() const { return FHover; }
  const QImage& Frame() const { return FFrame; }

  bool IsCentreHot() const;
  int ItemAtHover() const;
  int MoreButtonAtHover() const;

  // Called by the menu when it goes away before the window does.
  void DetachMenu();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TRadialGeometry Geometry() const;
  bool HasVisibleSubItems(int i) const;
  void DrawMoreButton(QPainter& p, const TRadialGeometry& g, int i) const;
  void DrawItems(QPainter& p, const TRadialGeometry& g) const;
  void DrawItem(QPainter& p, const TRadialGeometry& g, int i) const;
  void DrawCentreButton(QPainter& p, const TRadialGeometry& g) const;
  void FinishClosing();

  QPointer<TtvxCustomRadialMenu> FMenu;
  QTimer FTimer;
  TRadialAnimationMode FMode = TRadialAnimationMode::ramOpening;
  int FOpacity = 0;
  int FAngle = -180;
  QPoint FHover;
  QImage FFrame;
  bool FClosed = false;
};
