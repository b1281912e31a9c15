#pragma once

#include "ui/theme/Colors.h"

// One state of a push button; BorderWidth is in 96-DPI pixels.
struct TTVCBButtonStateStyle {
  TColor Fill = 0;
  TColor Border = 0;
  double BorderWidth = 1.0;
  friend bool operator==(const TTVCBButtonStateStyle&, const TTVCBButtonStateStyle&) = default;
};

struct TTVCBButtonStyle {
  TTVCBButtonStateStyle Normal;
  TTVCBButtonStateStyle Hover;
  TTVCBButtonStateStyle Pressed;
  double Radius = 0.0;
  // The keyboard focus outline; clDefault: the colour that contrasts with the border.
  TColor FocusColor = clDefault;
  friend bool operator==(const TTVCBButtonStyle&, const TTVCBButtonStyle&) = default;
};

TTVCBButtonStyle LightButtonStyle();
TTVCBButtonStyle DarkButtonStyle();
// Same fill and border in every state (no visible outline), shaded by 0.05 on hover and 0.1
// when pressed, square corners.
TTVCBButtonStyle ButtonStyleFromColor(TColor c);

// Inner padding of the push button, 96-DPI pixels.
struct TTVCBPadding {
  double Left = 0.0;
  double Top = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;

  double ScaledLeft() const;
  double ScaledTop() const;
  double ScaledRight() const;
  double ScaledBottom() const;

  friend bool operator==(const TTVCBPadding&, const TTVCBPadding&) = default;
};

TTVCBPadding MakePadding(double left, double top, double right, double bottom);
TTVCBPadding DefaultPadding();
