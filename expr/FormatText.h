#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "expr/ConvertError.h"
#include "expr/Variant.h"

// Filling a user's format text with run-time values, in the syntax of Pascal's Format:
//
//   "%" [index ":"] ["-"] [width] ["." precision] type        and "%%" for a percent sign
//
// index, width and precision are decimal numbers or "*" (taken from the next argument, which
// must be an integer). An indexed specifier selects its argument; the next specifier without an
// index takes the argument after it. "-" left-aligns within the width. The types (either case):
//   d  integer, at least precision digits          u  the same, read as unsigned
//   x  integer in upper-case hexadecimal           s  text, cut to precision characters;
//                                                     a Boolean gives "true" or "false"
//   e  real, scientific, precision significant digits (default 15): 1.50000000000000E+003
//   f  real, precision decimals (default 2)        g  real, general format (default 15 digits)
//   n  as f with "," between thousands             m  as n followed by the currency sign "$"
//   p  pointer: no value of the language is one, so it always fails
// Reals use "." whatever the system locale. Width and precision of texts count characters
// (UTF-8 code points), so a text is never cut inside a character.
//
// Errors throw ETVCBConvertError with the format library's texts: a malformed specifier gives
// Invalid format specifier : "<format>", and a missing argument or one that does not fit
// its type gives Invalid argument index in format "<format>".

// One argument of the formatting call.
struct TFormatArg {
  enum TKind : std::uint8_t { fakInteger, fakFloat, fakBoolean, fakString };
  TKind Kind = fakInteger;
  std::int64_t Integer = 0;
  double Float = 0.0;
  bool Boolean = false;
  std::string Text;

  static TFormatArg OfInteger(std::int64_t v) { return {fakInteger, v, 0.0, false, {}}; }
  static TFormatArg OfFloat(double v) { return {fakFloat, 0, v, false, {}}; }
  static TFormatArg OfBoolean(bool v) { return {fakBoolean, 0, 0.0, v, {}}; }
  static TFormatArg OfText(std::string v) { return {fakString, 0, 0.0, false, std::move(v)}; }
};

// Width and precision beyond this are refused as malformed, so that a mistyped format cannot
// ask for gigabytes of padding.
inline constexpr std::int64_t MaxFormatWidth = 100000;

// The format filled with the arguments (see above).
std::string FormatText(std::string_view format, std::span<const TFormatArg> args);

// The argument that a value of the expression language becomes: every integer width as a
// 64-bit integer, a real as a real, a Boolean as a Boolean, a text as a text, anything else
// (empty, null, an array) as the integer 0.
TFormatArg FormatArgOf(const TVariant& value);

// The output block's formatting: every "%\n" (percent sign, backslash, n) of the format
// becomes CR LF, then the format is filled with the values (FormatArgOf each).
std::string FormatVariants(std::string_view format, std::span<const TVariant> values);
