#pragma once

#include "ui/theme/Colors.h"

#include <string>
#include <string_view>

// The colour notation of the project file: a standard colour's name ("clBlack") when the value
// is one of the sixteen standard colours, otherwise "$" and eight hexadecimal digits.
std::string ColorToText(TColor color);

// Reads a standard colour name (also clNone and clDefault, any letter case) or an integer,
// decimal or hexadecimal after "$". Only the first 255 characters are looked at. Returns false
// and leaves the colour alone when the text is no colour.
bool TextToColor(std::string_view text, TColor& color);
