/*
 * Builds and compares tagged database values. The factories keep integers as extended 64-bit
 * patterns, reals as their raw bits and texts as bytes, each under one type code. The accessors
 * and the equality operator then read FBits according to that code.
 */
#include "collab/DatabaseValue.h"

#include <bit>

bool IsStorableDatabaseValueType(std::uint16_t code)
{
  switch (code) {
    case dvtInt32:
    case dvtDouble:
    case dvtDate:
    case dvtUInt8:
    case dvtUInt32:
    case dvtInt64:
    case dvtUInt64:
    case dvtString:
    case dvtUString: return true;
    default: return false;
  }
}

// An integer value: its type code and its bits (signed values sign-extended to 64 bits).
TNDDatabaseValue TNDDatabaseValue::Integer(TNDDatabaseValueType type, std::uint64_t bits)
{
  TNDDatabaseValue v;
  v.FType = type;
  v.FBits = bits;
  return v;
}

TNDDatabaseValue TNDDatabaseValue::Int32(std::int32_t value)
{
  // Widening through int64 first sign-extends, so -1 becomes 0xFFFFFFFFFFFFFFFF and AsInt64 gives
  // -1 back.
  return Integer(dvtInt32, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

TNDDatabaseValue TNDDatabaseValue::UInt8(std::uint8_t value) { return Integer(dvtUInt8, value); }

TNDDatabaseValue TNDDatabaseValue::UInt32(std::uint32_t value) { return Integer(dvtUInt32, value); }

TNDDatabaseValue TNDDatabaseValue::Int64(std::int64_t value)
{
  return Integer(dvtInt64, static_cast<std::uint64_t>(value));
}

TNDDatabaseValue TNDDatabaseValue::UInt64(std::uint64_t value) { return Integer(dvtUInt64, value); }

TNDDatabaseValue TNDDatabaseValue::Real(double value, TNDDatabaseValueType type)
{
  TNDDatabaseValue v;
  // Any code other than dvtDate is stored as dvtDouble, so the value is always a real.
  v.FType = type == dvtDate ? dvtDate : dvtDouble;
  v.FBits = std::bit_cast<std::uint64_t>(value);
  return v;
}

TNDDatabaseValue TNDDatabaseValue::Text(const QByteArray& bytes, TNDDatabaseValueType type)
{
  TNDDatabaseValue v;
  v.FType = type == dvtUString ? dvtUString : dvtString;
  v.FText = bytes;
  return v;
}

bool TNDDatabaseValue::IsInteger() const
{
  return FType == dvtInt32 || FType == dvtUInt8 || FType == dvtUInt32 || FType == dvtInt64 || FType == dvtUInt64;
}

std::int64_t TNDDatabaseValue::AsInt64() const { return IsInteger() ? static_cast<std::int64_t>(FBits) : 0; }

double TNDDatabaseValue::AsReal() const
{
  if (IsReal()) return std::bit_cast<double>(FBits);
  // A 64-bit unsigned value above the signed range would turn negative through AsInt64; converting
  // FBits directly keeps it positive.
  if (FType == dvtUInt64) return static_cast<double>(FBits);
  return static_cast<double>(AsInt64());
}

bool operator==(const TNDDatabaseValue& a, const TNDDatabaseValue& b)
{
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
  if (a.IsText() || b.IsText()) return a.IsText() && b.IsText() && a.FText == b.FText;
  // A real against an integer compares as doubles, so Int32(2) equals Real(2.0).
  if (a.IsReal() || b.IsReal()) return a.AsReal() == b.AsReal();
  // Both integers: a 64-bit unsigned value above the signed range is equal only to itself.
  const bool aNegative = a.FType != dvtUInt64 && static_cast<std::int64_t>(a.FBits) < 0;
  const bool bNegative = b.FType != dvtUInt64 && static_cast<std::int64_t>(b.FBits) < 0;
  // For example, Int64(-1) and UInt64(0xFFFFFFFFFFFFFFFF) have the same bits but different sign
  // flags, so they are unequal.
  return aNegative == bNegative && a.FBits == b.FBits;
}
