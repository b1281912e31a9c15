#include "expr/FormatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"

namespace {

// A finite real as decimal digits: value = 0.Digits x 10^Exponent, Digits without leading zeros
// (empty for zero). Only the 15 significant digits a double holds reliably are taken, and later
// rounding works on them, so 2.675 rounds to 2.68 as the user wrote it, not to its binary
// neighbour 2.67.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

TDecimal ToDecimal(double v)
{
  TDecimal d;
  d.Negative = std::signbit(v);
  if (v == 0.0) return d;
  char buf[40];
  // d.ddddddddddddddde[+-]xx, never in the user's locale
  const auto result = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14);
  *result.ptr = '\0';
  d.Digits += buf[0];
  d.Digits.append(buf + 2, 14);
  d.Exponent = std::atoi(buf + 17) + 1;
  return d;
}

// Keeps the first `count` digits, rounding half away from zero; count may be 0 or negative
// (everything is rounded away, possibly up to one unit of the next higher place).
void RoundTo(TDecimal& d, int count)
{
  if (count >= static_cast<int>(d.Digits.size())) return;
  if (count < 0) {
    d.Digits.clear();
    return;
  }
  const bool up = d.Digits[static_cast<std::size_t>(count)] >= '5';
  d.Digits.resize(static_cast<std::size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9')
      d.Digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<std::size_t>(i)];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  while (!d.Digits.empty() && d.Digits.back() == '0')
    d.Digits.pop_back();
}

char DigitAt(const TDecimal& d, int i)
{
  return i >= 0 && i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<std::size_t>(i)] : '0';
}

std::string Group(const std::string& digits)
{
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += FixedFormatSettings.ThousandSeparator;
    out += digits[i];
  }
  return out;
}

// Fixed notation with `decimals` digits after the point; thousands grouped when asked.
// A value that rounds to zero loses its sign.
std::string FixedText(double v, int decimals, bool grouped)
{
  TDecimal d = ToDecimal(v);
  RoundTo(d, d.Exponent + decimals);
  std::string whole;
  for (int i = 0; i < d.Exponent; ++i)
    whole += DigitAt(d, i);
  if (whole.empty()) whole = "0";
  std::string out = (d.Negative && !d.Digits.empty()) ? "-" : "";
  out += grouped ? Group(whole) : whole;
  if (decimals > 0) {
    out += FixedFormatSettings.DecimalSeparator;
    for (int k = 0; k < decimals; ++k)
      out += DigitAt(d, d.Exponent + k);
  }
  return out;
}

// Scientific notation with `digits` significant digits and a signed exponent of at least three
// digits: -1.50E+003.
std::string ExponentText(double v, int digits)
{
  TDecimal d = ToDecimal(v);
  RoundTo(d, digits);
  std::string out = (d.Negative && !d.Digits.empty()) ? "-" : "";
  out += DigitAt(d, 0);
  out += FixedFormatSettings.DecimalSeparator;
  for (int i = 1; i < digits; ++i)
    out += DigitAt(d, i);
  const int exponent = d.Digits.empty() ? 0 : d.Exponent - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + buf;
}

std::string SpecialText(double v)
{
  if (std::isnan(v)) return "Nan";
  return v > 0 ? "+Inf" : "-Inf";
}

std::string HexText(std::uint64_t v)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), digits[v & 15]);
    v >>= 4;
  } while (v != 0);
  return out;
}

// Number of UTF-8 characters (continuation bytes are not counted).
std::size_t CharCount(std::string_view text)
{
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `count` UTF-8 characters of the text.
std::string_view FirstChars(std::string_view text, std::size_t count)
{
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

class TFormatter {
public:
  TFormatter(std::string_view format, std::span<const TFormatArg> args) : FFormat(format), FArgs(args) {}

  std::string Run()
  {
    std::string out;
    std::size_t i = 0;
    while (i < FFormat.size()) {
      const std::size_t percent = FFormat.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(FFormat.substr(i));
        break;
      }
      out.append(FFormat.substr(i, percent - i));
      i = percent + 1;
      if (i < FFormat.size() && FFormat[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      out += Specifier(i);
    }
    return out;
  }

private:
  [[noreturn]] void InvalidSpecifier() const
  {
    throw ETVCBConvertError("Invalid format specifier : \"" + std::string(FFormat) + "\"");
  }
  [[noreturn]] void InvalidArgument() const
  {
    throw ETVCBConvertError("Invalid argument index in format \"" + std::string(FFormat) + "\"");
  }

  const TFormatArg& NextArg()
  {
    if (FNext < 0 || FNext >= static_cast<std::int64_t>(FArgs.size())) InvalidArgument();
    return FArgs[static_cast<std::size_t>(FNext++)];
  }

  // Digits or "*" at i; nothing when neither is there. A number taken from an argument may be
  // negative.
  std::optional<std::int64_t> Number(std::size_t& i)
  {
    if (i < FFormat.size() && FFormat[i] == '*') {
      ++i;
      const TFormatArg& arg = NextArg();
      if (arg.Kind != TFormatArg::fakInteger) InvalidSpecifier();
      if (arg.Integer > MaxFormatWidth || arg.Integer < -MaxFormatWidth) InvalidSpecifier();
      return arg.Integer;
    }
    if (i >= FFormat.size() || FFormat[i] < '0' || FFormat[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    while (i < FFormat.size() && FFormat[i] >= '0' && FFormat[i] <= '9') {
      value = value * 10 + (FFormat[i++] - '0');
      if (value > MaxFormatWidth) InvalidSpecifier();
    }
    return value;
  }

  // Parses one specifier after its "%" and returns its text.
  std::string Specifier(std::size_t& i)
  {
    bool left = false;
    std::optional<std::int64_t> width = Number(i);
    if (width && i < FFormat.size() && FFormat[i] == ':') {
      FNext = *width;  // it was an index
      ++i;
      width.reset();
    }
    if (!width) {
      if (i < FFormat.size() && FFormat[i] == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    }
    std::int64_t precision = -1;  // none
    if (i < FFormat.size() && FFormat[i] == '.') {
      ++i;
      // "%.f" asks for no decimals; a negative precision from an argument asks for none.
      precision = Number(i).value_or(0);
      if (precision < 0) precision = -1;
    }
    if (i >= FFormat.size()) InvalidSpecifier();
    const char type = static_cast<char>(FFormat[i] | 0x20);  // ASCII lower case
    ++i;
    std::string text = Convert(type, precision);
    // A width taken from an argument may be negative; its size counts.
    const std::size_t w = width ? static_cast<std::size_t>(std::abs(*width)) : 0;
    const std::size_t length = CharCount(text);
    if (w > length) {
      const std::string pad(w - length, ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  std::string Convert(char type, std::int64_t precision)
  {
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const TFormatArg& arg = NextArg();
        if (arg.Kind != TFormatArg::fakInteger) InvalidArgument();
        std::string digits;
        bool negative = false;
        if (type == 'd') {
          negative = arg.Integer < 0;
          digits = IntToText(arg.Integer);
          if (negative) digits.erase(0, 1);
        } else if (type == 'u') {
          digits = std::to_string(static_cast<std::uint64_t>(arg.Integer));
        } else {
          digits = HexText(static_cast<std::uint64_t>(arg.Integer));
        }
        if (precision > static_cast<std::int64_t>(digits.size()))
          digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const TFormatArg& arg = NextArg();
        if (arg.Kind != TFormatArg::fakFloat) InvalidArgument();
        const double v = arg.Float;
        if (!std::isfinite(v)) return SpecialText(v);
        switch (type) {
          case 'e':
            return ExponentText(v, static_cast<int>(std::clamp<std::int64_t>(precision < 0 ? 15 : precision, 2, 17)));
          case 'g':
            return FloatToText(v, static_cast<int>(std::clamp<std::int64_t>(precision < 0 ? 15 : precision, 2, 15)));
          case 'f': return FixedText(v, static_cast<int>(precision < 0 ? 2 : precision), false);
          case 'n': return FixedText(v, static_cast<int>(precision < 0 ? 2 : precision), true);
          default: {
            const int decimals = static_cast<int>(precision < 0 ? FixedFormatSettings.CurrencyDecimals : precision);
            // Currency format 1 puts the sign after the amount; negative format 5 adds a leading "-".
            return FixedText(v, decimals, true) + FixedFormatSettings.CurrencyString;
          }
        }
      }
      case 's': {
        const TFormatArg& arg = NextArg();
        std::string_view text;
        if (arg.Kind == TFormatArg::fakString)
          text = arg.Text;
        else if (arg.Kind == TFormatArg::fakBoolean)
          text = arg.Boolean ? "true" : "false";
        else
          InvalidArgument();
        if (precision >= 0) text = FirstChars(text, static_cast<std::size_t>(precision));
        return std::string(text);
      }
      case 'p': NextArg(); InvalidArgument();
      default: InvalidSpecifier();
    }
  }

  std::string_view FFormat;
  std::span<const TFormatArg> FArgs;
  std::int64_t FNext = 0;
};

}  // namespace

std::string FormatText(std::string_view format, std::span<const TFormatArg> args)
{
  return TFormatter(format, args).Run();
}

TFormatArg FormatArgOf(const TVariant& value)
{
  switch (value.Kind()) {
    case TVariantKind::vkInt8:
    case TVariantKind::vkUInt8:
    case TVariantKind::vkInt32:
    case TVariantKind::vkInt64: return TFormatArg::OfInteger(value.AsInt64());
    case TVariantKind::vkDouble: return TFormatArg::OfFloat(value.AsDouble());
    case TVariantKind::vkBoolean: return TFormatArg::OfBoolean(value.AsBoolean());
    case TVariantKind::vkString: return TFormatArg::OfText(value.AsString());
    default: return TFormatArg::OfInteger(0);
  }
}

std::string FormatVariants(std::string_view format, std::span<const TVariant> values)
{
  std::string text;
  text.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 3, "%\\n") == 0) {
      text += "\r\n";
      i += 2;
    } else {
      text += format[i];
    }
  }
  std::vector<TFormatArg> args;
  args.reserve(values.size());
  for (const auto& v : values)
    args.push_back(FormatArgOf(v));
  return FormatText(text, args);
}
