#pragma once
// TVariant: the value type of the expression language.
//
// A small tagged value: Empty, Null, four integer widths, Double, Boolean, String (UTF-8 bytes)
// and Array (1..10 dimensions of TVariant elements). The integer width is kept as a tag because
// callers depend on it (a counting loop's bounds must share one type, the evaluator returns an
// 8-bit 0 on errors, "$" literals are 32-bit).
//
// Copying is cheap: strings are immutable and shared, arrays are shared and copied on the first
// write through a non-const accessor (copy-on-write), so copying a value holding a large array
// costs O(1) until someone writes to one of the copies. Not thread-safe for concurrent writers
// of copies of the same array; the program evaluates on one thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

enum class TVariantKind : std::uint8_t {
  vkEmpty,  // unassigned (an array element never written, a missing result)
  vkNull,   // explicit "no value" (e.g. an array that could not be made)
  vkInt8,
  vkUInt8,
  vkInt32,
  vkInt64,
  vkDouble,
  vkBoolean,
  vkString,
  vkArray,
};

// Bounds of one array dimension, both inclusive. An empty dimension has High = Low - 1.
struct TVariantBound {
  std::int64_t Low = 0;
  std::int64_t High = -1;
  std::int64_t Count() const { return High - Low + 1; }
  bool operator==(const TVariantBound&) const = default;
};

// Why a conversion or operation on a value failed; the evaluator maps it to its error kinds.
enum class TVariantErrorKind : std::uint8_t {
  vekTypeCast,   // the value cannot be read as the requested type ("abc" as a number, an array as text)
  vekRange,      // the value has the right class but does not fit (NaN/Inf/2^63 as a 64-bit integer)
  vekInvalidOp,  // the operation is not defined for the operands
};

class EVariantError : public std::runtime_error {
public:
  EVariantError(TVariantErrorKind kind, const std::string& message) : std::runtime_error(message), FKind(kind) {}
  TVariantErrorKind Kind() const { return FKind; }

private:
  TVariantErrorKind FKind;
};

class TVariantArray;

class TVariant {
public:
  static constexpr int MaxDimensions = 10;

  // ---- construction -------------------------------------------------------------------------
  TVariant() noexcept : FKind(TVariantKind::vkEmpty), FInt(0) {}
  TVariant(std::int8_t v) noexcept : FKind(TVariantKind::vkInt8), FInt(v) {}
  TVariant(std::uint8_t v) noexcept : FKind(TVariantKind::vkUInt8), FInt(v) {}
  TVariant(std::int32_t v) noexcept : FKind(TVariantKind::vkInt32), FInt(v) {}
  TVariant(long v) noexcept : FKind(TVariantKind::vkInt64), FInt(v) {}  // int64_t
  TVariant(long long v) noexcept : FKind(TVariantKind::vkInt64), FInt(v) {}
  TVariant(double v) noexcept : FKind(TVariantKind::vkDouble), FDouble(v) {}
  TVariant(bool v) noexcept : FKind(TVariantKind::vkBoolean), FInt(0) { FBool = v; }
  TVariant(std::string v);
  TVariant(std::string_view v) : TVariant(std::string(v)) {}
  TVariant(const char* v) : TVariant(std::string(v)) {}

  // Explicit factories for call sites where the C++ type would be ambiguous.
  static TVariant Null() noexcept;
  static TVariant Int8(std::int8_t v) noexcept { return TVariant(v); }
  static TVariant UInt8(std::uint8_t v) noexcept { return TVariant(v); }
  static TVariant Int32(std::int32_t v) noexcept { return TVariant(v); }
  static TVariant Int64(std::int64_t v) noexcept { return TVariant(v); }
  static TVariant Double(double v) noexcept { return TVariant(v); }
  static TVariant Boolean(bool v) noexcept { return TVariant(v); }
  static TVariant String(std::string v) { return TVariant(std::move(v)); }

  // A new array with the given bounds per dimension (1..MaxDimensions dimensions), every element
  // a copy of Fill (Empty by default). Throws EVariantError(vekRange) for 0 or more than
  // MaxDimensions dimensions, a negative element count or a total beyond the addressable size.
  static TVariant NewArray(std::span<const TVariantBound> bounds, const TVariant& fill = TVariant());
  // The usual shape: Dimensions dimensions, each 0..Size-1.
  static TVariant NewArray(int dimensions, std::int64_t size, const TVariant& fill = TVariant());

  // ---- kind and classes -----------------------------------------------------------------------
  TVariantKind Kind() const noexcept { return FKind; }
  bool IsEmpty() const noexcept { return FKind == TVariantKind::vkEmpty; }
  bool IsNull() const noexcept { return FKind == TVariantKind::vkNull; }
  // Any of the four integer widths (not Boolean).
  bool IsInteger() const noexcept;
  // Integer or Boolean: the operands of div, mod, shl, bitwise and/or/xor/not.
  bool IsIntegral() const noexcept { return IsInteger() || FKind == TVariantKind::vkBoolean; }
  bool IsFloating() const noexcept { return FKind == TVariantKind::vkDouble; }
  // Integer, Double or Boolean.
  bool IsNumeric() const noexcept { return IsIntegral() || IsFloating(); }
  bool IsBoolean() const noexcept { return FKind == TVariantKind::vkBoolean; }
  bool IsString() const noexcept { return FKind == TVariantKind::vkString; }
  bool IsArray() const noexcept { return FKind == TVariantKind::vkArray; }

  // Lower-case kind word: empty, null, int8, uint8, int32, int64, double, bool, string, array.
  const char* KindName() const noexcept;
  static const char* KindName(TVariantKind kind) noexcept;

  // ---- direct accessors (no conversion; the kind must match, else EVariantError vekTypeCast) ---
  // Integer value of an integer kind; a Boolean reads as -1 (True) or 0 (False).
  std::int64_t AsInt64() const;
  // Numeric value as double: integer kinds converted, Boolean -1/0, Double itself.
  double AsDouble() const;
  // Boolean kind only.
  bool AsBoolean() const;
  // String kind only; the bytes.
  const std::string& AsString() const;

  // ---- conversions (throw EVariantError on failure) -----------------------------------------
  // Integer kinds as they are; Boolean -1/0; Double rounded half to even (vekRange when NaN,
  // infinite or outside Int64); String read by TextToInt's syntax (vekTypeCast when it is no
  // integer); Empty 0; Null and Array vekTypeCast.
  std::int64_t ToInt64() const;
  // Numbers as double; Boolean -1/0; String read with the fixed format settings (also "nan",
  // "inf", "-inf"; surrounding blanks allowed); Empty 0; Null and Array vekTypeCast.
  double ToDouble() const;
  // Boolean itself; numbers: non-zero is True; String "true"/"false" (any case, surrounding
  // blanks allowed) or a number; Empty False; Null and Array vekTypeCast.
  bool ToBoolean() const;
  // Integers in decimal; Double in the general format (FloatToText); Boolean "true"/"false";
  // String itself; Empty the empty text; Null and Array vekTypeCast.
  std::string ToText() const;

  // Appends the text to this string value (String kind only, else EVariantError vekTypeCast).
  // A string no other value shares grows in place, so a chain of joins builds one text instead
  // of copying the growing left side at every step.
  void AppendText(std::string_view text);

  // ---- arrays ----------------------------------------------------------------------------------
  // Number of dimensions; 0 for a value that is no array.
  int DimCount() const noexcept;
  // Bounds of dimension dim (0-based); {0,-1} when out of range or no array.
  TVariantBound Bounds(int dim) const noexcept;
  // Total number of elements; 0 for a value that is no array.
  std::size_t ElementCount() const noexcept;
  // The element at the given indices (one per dimension, within the bounds), or nullptr when the
  // value is no array, the index count differs from DimCount() or an index is out of bounds.
  const TVariant* ElementAt(std::span<const std::int64_t> indices) const noexcept;
  const TVariant* ElementAt(std::initializer_list<std::int64_t> indices) const noexcept
  {
    return ElementAt(std::span<const std::int64_t>(indices.begin(), indices.size()));
  }
  // The same for writing; makes this value's array private first (copy-on-write).
  TVariant* MutableElementAt(std::span<const std::int64_t> indices);
  TVariant* MutableElementAt(std::initializer_list<std::int64_t> indices)
  {
    return MutableElementAt(std::span<const std::int64_t>(indices.begin(), indices.size()));
  }
  // Writes one element; false when the indices do not address an element.
  bool SetElement(std::span<const std::int64_t> indices, TVariant value);
  // Flat, row-major access (the last index varies fastest), 0 <= i < ElementCount().
  // FlatElement throws std::out_of_range outside the range.
  const TVariant& FlatElement(std::size_t i) const;
  TVariant& MutableFlatElement(std::size_t i);
  // The indices of flat position i (row-major), one per dimension.
  std::vector<std::int64_t> FlatIndices(std::size_t i) const;
  // True when this value shares its array storage with another value (for tests of sharing).
  bool SharesArrayWith(const TVariant& other) const noexcept;

  // Deep equality: same kind and equal value (arrays: same bounds and equal elements).
  // Doubles compare with ==, so NaN differs from itself.
  bool operator==(const TVariant& other) const;

private:
  TVariantArray& MutableArray();
  const TVariantArray* ArrayPtr() const noexcept;

  TVariantKind FKind;
  union {
    std::int64_t FInt;
    double FDouble;
    bool FBool;
  };
  // vkString: std::string (immutable once shared); vkArray: TVariantArray.
  std::shared_ptr<void> FRef;
};

// Storage of an array value: bounds per dimension and the elements in row-major order.
class TVariantArray {
public:
  std::vector<TVariantBound> Bounds;
  std::vector<TVariant> Elements;
};
