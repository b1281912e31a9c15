/*
 * Evaluates the cubic Bezier easing curves used for slides.
 */
#include "ui/theme/Easing.h"

#include <array>

TPointF CubicBezier(double t, std::span<const double> points)
{
  if (points.size() != 4) {
    return {};
  }
  // These are Bernstein weights. The start point is the origin, so its term drops out, and the end
  // point (1,1) adds t^3 to both axes.
  const double u = 1.0 - t;
  const double b1 = 3.0 * t * u * u;
  const double b2 = 3.0 * t * t * u;
  const double b3 = t * t * t;
  return {static_cast<float>(b1 * points[0] + b2 * points[2] + b3),
          static_cast<float>(b1 * points[1] + b2 * points[3] + b3)};
}

double EaseIn(double t)
{
  static constexpr std::array<double, 4> kEaseIn{0.42, 0.0, 1.0, 1.0};
  return CubicBezier(t, kEaseIn).Y;
}
