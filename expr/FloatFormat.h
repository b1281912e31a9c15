#pragma once
// The one writer and reader of reals for everything the user sees or the program stores:
// asstring, the memory manager's XML, completion hints, the variable watch, generated code.
// Locale-independent: "." as decimal point, no thousands separators, whatever the system locale.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The fixed, locale-independent format settings (the neutral settings with "-" as date separator).
struct TFormatSettings {
  std::uint8_t CurrencyFormat;
  std::uint8_t NegCurrFormat;
  char ThousandSeparator;
  char DecimalSeparator;
  std::uint8_t CurrencyDecimals;
  char DateSeparator;
  char TimeSeparator;
  char ListSeparator;
  const char* CurrencyString;
  const char* ShortDateFormat;
  const char* LongDateFormat;
  const char* TimeAMString;
  const char* TimePMString;
  const char* ShortTimeFormat;
  const char* LongTimeFormat;
  std::array<const char*, 12> ShortMonthNames;
  std::array<const char*, 12> LongMonthNames;
  std::array<const char*, 7> ShortDayNames;  // Sunday first
  std::array<const char*, 7> LongDayNames;
  std::uint16_t TwoDigitYearCenturyWindow;
};

extern const TFormatSettings FixedFormatSettings;

// A real in the general format with up to `precision` (1..15, default 15) significant digits:
// plain notation unless the value is below 0.00001 in magnitude (and not 0) or its decimal
// exponent after rounding reaches `precision`; then "<mantissa>E<exponent>" with no "+" and no
// leading zeros in the exponent. Trailing zeros are dropped. Specials are "Nan", "+Inf", "-Inf";
// -0 is written "0". Examples: 2.5, 0.333333333333333, 1E20, 1.5E-7, 0.00001.
std::string FloatToText(double value, int precision = 15);

// Reads a real written with FixedFormatSettings: optional surrounding blanks, an optional sign,
// digits with an optional "." (".5" and "5." are fine), an optional exponent "e"/"E" with an
// optional sign; also "nan", "inf" (either case, "inf" signed). False, leaving `value` alone,
// when the text is no real or its magnitude overflows a double.
bool TextToFloat(std::string_view text, double& value);
