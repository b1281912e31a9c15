#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Type codes of database values as the file stores them (OLE variant codes, and 256 and 258 for
// 8-bit and Unicode text). 0 is the empty value, which the file never holds.
enum TNDDatabaseValueType : std::uint16_t {
  dvtEmpty = 0,
  dvtInt32 = 3,
  dvtDouble = 5,
  dvtDate = 7,
  dvtUInt8 = 17,
  dvtUInt32 = 19,
  dvtInt64 = 20,
  dvtUInt64 = 21,
  dvtString = 256,
  dvtUString = 258,
};

// Whether CODE is one of the codes above other than the empty one.
bool IsStorableDatabaseValueType(std::uint16_t code);

// A property value of a database node. It keeps its type code, so a value read from a file is
// written back with the same code. Texts are bytes (UTF-8).
class TNDDatabaseValue {
public:
  TNDDatabaseValue() = default;

  static TNDDatabaseValue Int32(std::int32_t value);
  static TNDDatabaseValue UInt8(std::uint8_t value);
  static TNDDatabaseValue UInt32(std::uint32_t value);
  static TNDDatabaseValue Int64(std::int64_t value);
  static TNDDatabaseValue UInt64(std::uint64_t value);
  // TYPE is dvtDouble or dvtDate.
  static TNDDatabaseValue Real(double value, TNDDatabaseValueType type = dvtDouble);
  // TYPE is dvtString or dvtUString.
  static TNDDatabaseValue Text(const QByteArray& bytes, TNDDatabaseValueType type = dvtString);
  static TNDDatabaseValue Text(const QString& text) { return Text(text.toUtf8()); }

  TNDDatabaseValueType Type() const { return FType; }
  bool IsEmpty() const { return FType == dvtEmpty; }
  bool IsInteger() const;
  bool IsReal() const { return FType == dvtDouble || FType == dvtDate; }
  bool IsText() const { return FType == dvtString || FType == dvtUString; }

  // The integer as a 64-bit signed number (a 64-bit unsigned value above its range wraps);
  // 0 for a value that is no integer.
  std::int64_t AsInt64() const;
  // The raw 64 bits of a 64-bit unsigned value, or AsInt64 of any other integer.
  std::uint64_t AsUInt64() const { return FType == dvtUInt64 ? FBits : static_cast<std::uint64_t>(AsInt64()); }
  double AsReal() const;
  // The bytes of a text; empty for any other value.
  const QByteArray& AsBytes() const { return FText; }
  QString AsText() const { return QString::fromUtf8(FText); }

  // Integers compare by number whatever their codes, reals with numbers by number, texts byte for
  // byte whatever their codes; a text never equals a number, and the empty value only itself.
  friend bool operator==(const TNDDatabaseValue& a, const TNDDatabaseValue& b);

private:
  static TNDDatabaseValue Integer(TNDDatabaseValueType type, std::uint64_t bits);

  TNDDatabaseValueType FType = dvtEmpty;
  // Integers sign- or zero-extended to 64 bits; reals by their bit pattern.
  std::uint64_t FBits = 0;
  QByteArray FText;
};
