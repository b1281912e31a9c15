#pragma once

#include "ui/menus/MenuTypes.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

// How much larger than the decorated window the shadow is, and how far up and left it starts.
struct TShadowMargins {
  int Extra;
  int Offset;
};
TShadowMargins ShadowMargins(TtvMenuSkinTheme theme);

// The shadow of one theme for a shadow window of w x h, premultiplied ARGB.
QImage RenderMenuShadow(TtvMenuSkinTheme theme, int w, int h);

// Blurs the alpha of a black premultiplied image in place (repeated box passes that spread
// about as far as a Gaussian blur of the given radius).
void BlurShadowAlpha(QImage& image, int radius);

// A translucent window behind a pop-up (or any frameless window) that draws its drop shadow.
// Under a desktop without a compositor the translucent parts may show black.
class TShadowFrm : public QWidget {
  Q_OBJECT
public:
  explicit TShadowFrm(QWidget* owner = nullptr);

  TtvMenuSkinTheme Theme() const { return FTheme; }
  std::uint8_t ShadowAlpha() const { return FShadowAlpha; }
  bool KeepOwnerActive() const { return FKeepOwnerActive; }
  const QImage& ShadowImage() const { return FImage; }

  // Takes effect at the next SetShadowBounds.
  void SetTheme(TtvMenuSkinTheme value);
  // Places the shadow around the decorated window (its size and screen position) and renders.
  void SetShadowBounds(int width, int height, int left, int top);
  // Constant opacity of the whole shadow; renders only when it changes.
  void SetShadowAlpha(std::uint8_t value);
  void SetKeepOwnerActive(bool value) { FKeepOwnerActive = value; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void Render();

  std::uint8_t FShadowAlpha = 0;
  bool FKeepOwnerActive = true;
  TtvMenuSkinTheme FTheme = mstWin7;
  QImage FImage;
};
