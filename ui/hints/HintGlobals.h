#pragma once

// Set by the main window: HintDarkMode each time it applies a colour scheme (true for a dark
// scheme), HintScale once at creation (pixels per inch / 96). Hint windows read both on every
// paint.
extern bool HintDarkMode;
extern double HintScale;

// Room around the hint's body, 96-DPI pixels: left and right (shadow), above, and twice the
// vertical margin below; the text spacing sits between the body's edge and the text.
inline constexpr int HintMarginX = 10;
inline constexpr int HintMarginY = 10;
inline constexpr int HintTextSpacing = 10;
