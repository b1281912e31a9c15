#pragma once

#include "ui/theme/Colors.h"

#include <QString>

#include <optional>

// Reads a whole number the way the mark-up writes them: optional sign, decimal digits, or
// hexadecimal after "$" or "0x". Anything else (spaces, trailing text, overflow) fails.
std::optional<int> ParseMarkupInt(const QString& text);

// A mark-up colour: "#RRGGBB" or "$RRGGBB" or a decimal RRGGBB, or a colour name with or
// without its "cl" prefix (red, clRed, clWindowText), any case. Empty or unknown text gives
// the default.
TColor ParseMarkupColor(const QString& text, TColor defaultColor);

// The colour of a "cl" name (case-insensitive), system colours resolved from the application
// palette; nullopt for an unknown name.
std::optional<TColor> ColorFromName(const QString& name);
