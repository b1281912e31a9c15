#pragma once

// Density scaling. Qt already maps device pixels to logical ones, so the factor here is the
// logical pixels per inch over 96: 1.0 on an ordinary screen. Never multiply by the device
// pixel ratio on top of it.

// Second factor of every Scale/ScaleF; kept at 1.0.
inline constexpr double UIScale = 1.0;

// Logical pixels per inch of the primary screen (96 without a GUI application), or the value
// forced with SetPixelsPerInch.
double PixelsPerInch();
double PixelsPerInchX();
double PixelsPerInchY();

// Forces the pixels per inch seen by every helper (both directions); 0 returns to the screen's.
// Used by tests and by previews rendered for another density.
void SetPixelsPerInch(double ppi);
void SetPixelsPerInch(double ppiX, double ppiY);

// Round(X * (ppi / 96) * UIScale), halves to even.
int Scale(int x);
// (ppi / 96) * X * UIScale, unrounded.
double ScaleF(double x);

// Pop-up menu, radial menu and switch scaling: a 96-DPI length to the horizontal (ScaleX) or
// vertical (ScaleY) density, halves away from zero. A one-pixel line stays one pixel up to
// 144 pixels per inch so hairlines do not double at moderate densities. No UIScale factor.
int ScaleX(int n);
int ScaleY(int n);
