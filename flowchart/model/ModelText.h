#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small text conversions the model needs for its file format. They never depend on the
// process locale: Qt switches the C locale to the user's, and a project written in Warsaw must
// read back in Berlin.
namespace ModelText {

// Removes bytes below 33 (blanks and control characters) at both ends.
std::string Trim(std::string_view text);
bool IsBlank(std::string_view text);
std::string Lower(std::string_view text);
// ASCII letters compared without regard to case; no allocation (the file reader calls it for
// every colour and style attribute).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Pascal-style integer text: optional leading blanks, optional sign, decimal digits or "$"
// followed by hexadecimal digits. Nothing may follow the number.
bool TryParseInt64(std::string_view text, std::int64_t& value);
// A decimal number with "." as separator and an optional exponent.
bool TryParseDouble(std::string_view text, double& value);

// Shortest text that reads back as the same single-precision value ("1", "1.5").
std::string FormatSingle(float value);

}  // namespace ModelText
