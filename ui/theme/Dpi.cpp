/*
 * Reports the pixels per inch, either the value forced by SetPixelsPerInch or the primary screen's
 * logical density. Scale and ScaleF use the vertical density times UIScale, while ScaleX and
 * ScaleY use one density per axis, their own rounding and a hairline rule.
 */
#include "ui/theme/Dpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Zero means nothing is forced and the screen is read.
double GForcedX = 0.0;
double GForcedY = 0.0;

double ScreenPpi(bool horizontal)
{
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
  }
  // Without a GUI application or screen, the ordinary density applies.
  return 96.0;
}

int ScaleBy(int n, double ppi)
{
  if (ppi == 96.0) {
    return n;
  }
  // Hairline rule: 1 at 144 ppi gives 1, but 1 at 192 ppi gives 2.
  if (n == 1 && ppi / 96.0 <= 1.5) {
    return 1;
  }
  // lround rounds halves away from zero: 2 at 120 ppi gives 2.5, which becomes 3.
  return static_cast<int>(std::lround(n * ppi / 96.0));
}

}  // namespace

double PixelsPerInchX() { return GForcedX > 0.0 ? GForcedX : ScreenPpi(true); }
double PixelsPerInchY() { return GForcedY > 0.0 ? GForcedY : ScreenPpi(false); }
double PixelsPerInch() { return PixelsPerInchY(); }

void SetPixelsPerInch(double ppi) { SetPixelsPerInch(ppi, ppi); }

void SetPixelsPerInch(double ppiX, double ppiY)
{
  // Zero or negative values clear the forced density for that axis.
  GForcedX = ppiX > 0.0 ? ppiX : 0.0;
  GForcedY = ppiY > 0.0 ? ppiY : 0.0;
}

int Scale(int x)
{
  const double factor = PixelsPerInch() / 96.0;
  // nearbyint rounds halves to even under the default rounding mode.
  return static_cast<int>(std::nearbyint(x * factor * UIScale));
}

double ScaleF(double x) { return PixelsPerInch() / 96.0 * x * UIScale; }

int ScaleX(int n) { return ScaleBy(n, PixelsPerInchX()); }
int ScaleY(int n) { return ScaleBy(n, PixelsPerInchY()); }
