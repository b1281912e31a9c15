#pragma once

#include <cmath>

// Rounding of every layout formula: halves go to even (the default rounding mode).
inline int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }
