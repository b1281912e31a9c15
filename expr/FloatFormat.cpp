#include "expr/FloatFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

const TFormatSettings FixedFormatSettings = {
    1,  // currency format
    5,  // negative currency format
    ',',
    '.',
    2,  // currency decimals
    '-',
    ':',
    ',',
    "$",
    "d/m/y",
    "dd\" \"mmmm\" \"yyyy",
    "AM",
    "PM",
    "hh:nn",
    "hh:nn:ss",
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    50,
};

std::string FloatToText(double value, int precision)
{
  if (std::isnan(value)) return "Nan";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  if (value == 0) return "0";  // also -0
  if (precision < 1) precision = 1;
  if (precision > 15) precision = 15;

  // Round once to `precision` significant digits; the exponent is read after rounding, so
  // 999999999999999.5 becomes 1E15 rather than a 16-digit plain number.
  char buf[64];
  // to_chars, unlike printf, never follows the process locale (Qt sets it from the environment).
  const auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific,
                                 precision - 1);  // "-d.dddde+XX"
  *res.ptr = '\0';
  const char* p = buf;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();

  const bool tooSmall = std::fabs(value) < 0.00001;
  const bool tooLarge = exponent >= precision;
  std::string out = negative ? "-" : "";
  if (tooSmall || tooLarge) {
    out += digits[0];
    if (digits.size() > 1) {
      out += FixedFormatSettings.DecimalSeparator;
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    out += '0';
    out += FixedFormatSettings.DecimalSeparator;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= intLen) {
    out += digits;
    out.append(intLen - digits.size(), '0');
  } else {
    out.append(digits, 0, intLen);
    out += FixedFormatSettings.DecimalSeparator;
    out.append(digits, intLen, std::string::npos);
  }
  return out;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool TextToFloat(std::string_view text, double& value)
{
  while (!text.empty() && IsBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()))
    text.remove_suffix(1);
  if (text.empty()) return false;

  std::string_view body = text;
  bool negative = false;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualsNoCase(body, "nan") && body.size() == text.size()) {
    value = std::nan("");
    return true;
  }
  if (EqualsNoCase(body, "inf")) {
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
  }

  // Validate the shape ourselves: strtod would also take hex floats, "infinity" and locale
  // decimal points, none of which belong to this format.
  std::size_t i = 0, intDigits = 0, fracDigits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9')
    ++i, ++intDigits;
  if (i < body.size() && body[i] == FixedFormatSettings.DecimalSeparator) {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
      ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9')
      ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != body.size()) return false;

  // from_chars is locale-independent; it takes no "+" sign, so the sign is applied here.
  double d = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), d, std::chars_format::general);
  if (res.ptr != body.data() + body.size()) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is no real.
    const std::size_t e = body.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-') {
      d = 0;
    } else {
      // The largest double written with 15 digits (1.79769313486232E308) rounds up past it;
      // read such a text as the largest double so every written value reads back.
      long double ld = 0;
      const auto wide = std::from_chars(body.data(), body.data() + body.size(), ld);
      if (wide.ec != std::errc() || ld > static_cast<long double>(std::numeric_limits<double>::max()) * (1.0L + 1e-14L))
        return false;
      d = std::numeric_limits<double>::max();
    }
  } else if (res.ec != std::errc()) {
    return false;
  }
  value = negative ? -d : d;
  return true;
}
