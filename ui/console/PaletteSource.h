#pragma once

#include "ui/theme/Palette.h"

// Whoever owns the program's current colour scheme (the ribbon). The console and other
// windows read the scheme and the accent colour from it at paint time, so a scheme change
// reaches them on their next repaint without any of them holding a copy.
class TTVCBPaletteSource {
public:
  virtual ~TTVCBPaletteSource() = default;
  virtual const TTVCBPalette& GetPalette() const = 0;
  // The scheme's accent, or the owner's own accent while the scheme leaves it at clDefault.
  virtual TColor GetAccentColor() const = 0;
};
