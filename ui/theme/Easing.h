#pragma once

#include <span>

// A single-precision point, as the animation curves return it.
struct TPointF {
  float X = 0.0f;
  float Y = 0.0f;
};

// The point at T of the cubic Bezier curve from (0,0) to (1,1) with inner control points
// (P[0],P[1]) and (P[2],P[3]); any other number of values gives (0,0).
TPointF CubicBezier(double t, std::span<const double> points);

// 3T^2 - 2T^3: the Y of CubicBezier(T, {0.42, 0, 1, 1}), used by the tab and file-menu slides.
double EaseIn(double t);
