#pragma once

#include "ui/theme/Dpi.h"

// Forces a density for one test and restores the screen's afterwards.
struct PpiGuard {
  explicit PpiGuard(double ppi) { SetPixelsPerInch(ppi); }
  ~PpiGuard() { SetPixelsPerInch(0.0); }
  PpiGuard(const PpiGuard&) = delete;
  PpiGuard& operator=(const PpiGuard&) = delete;
};
