#pragma once

#include "ui/markup/MarkupFont.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

// The application's hint window: a rounded body with a soft shadow on a translucent
// top-level window, the hint drawn as mark-up, fading in over 15 ticks (opacity +17 each).
// It never takes the focus or the mouse.
class TNDPHintWindow : public QWidget {
  Q_OBJECT

public:
  explicit TNDPHintWindow(QWidget* parent = nullptr);
  ~TNDPHintWindow() override;

  // The size the hint needs, as (0, 0, W, H): the mark-up's width and height plus room for
  // margins and text spacing. Lines break only at <BR>; the maximum width is not used.
  QRect CalcHintRect(int maxWidth, const QString& hint) const;

  // Places the window on the rectangle (screen coordinates), takes the text and shows it,
  // fading in. A visible hint given a new text or place fades in again.
  void ActivateHint(const QRect& rect, const QString& hint);

  const QString& HintText() const { return FHint; }
  int Opacity() const { return FOpacity; }
  bool Fading() const { return FFadeTimer.isActive(); }

  // One step of the fade; runs on the fade timer.
  void FadeTick();

  // The window's whole look at the current opacity, premultiplied, before the window's
  // constant alpha (the opacity again) is applied.
  QImage RenderFrame() const;

  // The font hints are written in at the current HintScale.
  static TMarkupFont HintFont();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QString FHint;
  int FOpacity = 0;
  QTimer FFadeTimer;
};
