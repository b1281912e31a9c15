// Lengths of the options window's layout: scaled to the screen's density, halves to even.
#pragma once

#include "ui/theme/Dpi.h"

#include <cmath>

namespace OptionsMetrics {

inline int S(double x) { return static_cast<int>(std::nearbyint(ScaleF(x))); }

}  // namespace OptionsMetrics
