/*
 * Implements TVariant's construction, kind queries, accessors and conversions, plus the
 * copy-on-write storage behind strings and arrays. Scalars live in the FInt/FDouble/FBool union
 * selected by FKind, while strings and arrays sit behind the shared FRef, so copies of a value
 * share them. The As* accessors read only a matching kind, and the To* conversions also parse
 * text; both raise EVariantError through CastError on failure. Every writer (AppendText,
 * MutableArray and the element setters built on it) checks whether FRef is shared and copies
 * first, so other holders keep the old contents. Arrays are stored flat in row-major order, and
 * FlatOffset and FlatIndices translate between index tuples and flat positions.
 */
#include "expr/Variant.h"

#include <cmath>
#include <limits>

#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"
#include "expr/WrappingArithmetic.h"

namespace {

// A string value with no FRef reads as this one static empty text, so AsString can return a
// reference without allocating.
const std::string& EmptyText()
{
  static const std::string empty;
  return empty;
}

[[noreturn]] void CastError(const TVariant& v, const char* target)
{
  throw EVariantError(TVariantErrorKind::vekTypeCast, std::string("Could not convert variant of type (") + v.KindName()
                                                          + ") into type (" + target + ")");
}


}  // namespace

// An empty text leaves FRef null; AsString and AppendText treat a null FRef as the empty string.
TVariant::TVariant(std::string v) : FKind(TVariantKind::vkString), FInt(0)
{
  if (!v.empty()) FRef = std::make_shared<std::string>(std::move(v));
}

TVariant TVariant::Null() noexcept
{
  TVariant v;
  v.FKind = TVariantKind::vkNull;
  return v;
}

TVariant TVariant::NewArray(std::span<const TVariantBound> bounds, const TVariant& fill)
{
  if (bounds.empty() || bounds.size() > static_cast<std::size_t>(MaxDimensions))
    throw EVariantError(TVariantErrorKind::vekRange, "Invalid array dimension count");
  // The element count is capped at 2^40: each factor is checked against 2^40 / n before
  // multiplying, so the product never overflows. For bounds 0..999 in three dimensions, total goes
  // 1000, 1000000, 1000000000. A dimension with zero elements skips the check and makes the whole
  // array empty.
  std::size_t total = 1;
  for (const TVariantBound& b : bounds) {
    if (b.Count() < 0) throw EVariantError(TVariantErrorKind::vekRange, "Invalid array bounds");
    const auto n = static_cast<std::size_t>(b.Count());
    if (n != 0 && total > (std::size_t{1} << 40) / n)
      throw EVariantError(TVariantErrorKind::vekRange, "Array too large");
    total *= n;
  }
  auto arr = std::make_shared<TVariantArray>();
  arr->Bounds.assign(bounds.begin(), bounds.end());
  arr->Elements.assign(total, fill);
  TVariant v;
  v.FKind = TVariantKind::vkArray;
  v.FRef = std::move(arr);
  return v;
}

TVariant TVariant::NewArray(int dimensions, std::int64_t size, const TVariant& fill)
{
  if (dimensions < 1 || dimensions > MaxDimensions)
    throw EVariantError(TVariantErrorKind::vekRange, "Invalid array dimension count");
  // Each dimension runs 0..size-1, so size 0 gives empty dimensions {0,-1}, and a negative size
  // gives a negative count, which the span overload rejects.
  std::vector<TVariantBound> bounds(static_cast<std::size_t>(dimensions), TVariantBound{0, size - 1});
  return NewArray(bounds, fill);
}

bool TVariant::IsInteger() const noexcept
{
  switch (FKind) {
    case TVariantKind::vkInt8:
    case TVariantKind::vkUInt8:
    case TVariantKind::vkInt32:
    case TVariantKind::vkInt64: return true;
    default: return false;
  }
}

const char* TVariant::KindName(TVariantKind kind) noexcept
{
  switch (kind) {
    case TVariantKind::vkEmpty: return "empty";
    case TVariantKind::vkNull: return "null";
    case TVariantKind::vkInt8: return "int8";
    case TVariantKind::vkUInt8: return "uint8";
    case TVariantKind::vkInt32: return "int32";
    case TVariantKind::vkInt64: return "int64";
    case TVariantKind::vkDouble: return "double";
    case TVariantKind::vkBoolean: return "bool";
    case TVariantKind::vkString: return "string";
    case TVariantKind::vkArray: return "array";
  }
  return "unknown";
}

const char* TVariant::KindName() const noexcept { return KindName(FKind); }

std::int64_t TVariant::AsInt64() const
{
  if (IsInteger()) return FInt;
  // Boolean True reads as -1, all bits set, the same value AsDouble and ToInt64 give it.
  if (IsBoolean()) return FBool ? -1 : 0;
  CastError(*this, "int64");
}

double TVariant::AsDouble() const
{
  if (IsFloating()) return FDouble;
  if (IsInteger()) return static_cast<double>(FInt);
  if (IsBoolean()) return FBool ? -1.0 : 0.0;
  CastError(*this, "double");
}

bool TVariant::AsBoolean() const
{
  if (IsBoolean()) return FBool;
  CastError(*this, "bool");
}

const std::string& TVariant::AsString() const
{
  if (!IsString()) CastError(*this, "string");
  return FRef ? *static_cast<const std::string*>(FRef.get()) : EmptyText();
}

std::int64_t TVariant::ToInt64() const
{
  switch (FKind) {
    case TVariantKind::vkEmpty: return 0;
    case TVariantKind::vkDouble: {
      // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The upper test uses >= because
      // 2^63 itself is no Int64, while -2^63 is one and passes.
      const double r = std::nearbyint(FDouble);  // default rounding mode: half to even
      if (!std::isfinite(r) || r >= TwoPow63 || r < -TwoPow63)
        throw EVariantError(TVariantErrorKind::vekRange,
                            "Invalid floating point value " + FloatToText(FDouble) + " for an integer");
      return static_cast<std::int64_t>(r);
    }
    case TVariantKind::vkString: {
      std::int64_t v = 0;
      if (!TryTextToInt(AsString(), v)) CastError(*this, "int64");
      return v;
    }
    default:
      // Integer kinds and Boolean (as -1/0) go through AsInt64; Null and Array fall through to the
      // cast error.
      if (IsIntegral()) return AsInt64();
      CastError(*this, "int64");
  }
}

double TVariant::ToDouble() const
{
  if (IsNumeric()) return AsDouble();
  if (IsEmpty()) return 0.0;
  if (IsString()) {
    double d = 0;
    if (!TextToFloat(AsString(), d)) CastError(*this, "double");
    return d;
  }
  CastError(*this, "double");
}

bool TVariant::ToBoolean() const
{
  if (IsBoolean()) return FBool;
  if (IsInteger()) return FInt != 0;
  if (IsFloating()) return FDouble != 0.0;
  if (IsEmpty()) return false;
  if (IsString()) {
    // The text is trimmed and lower-cased before matching, so " TRUE " is true. Otherwise a number
    // decides, so "0.0" gives false, and any other text falls through to the cast error below.
    const std::string t = LowerCaseText(TrimText(AsString()));
    if (t == "true") return true;
    if (t == "false") return false;
    double d = 0;
    if (TextToFloat(t, d)) return d != 0.0;
  }
  CastError(*this, "bool");
}

std::string TVariant::ToText() const
{
  if (IsInteger()) return IntToText(FInt);
  if (IsFloating()) return FloatToText(FDouble);
  if (IsBoolean()) return FBool ? "true" : "false";
  if (IsString()) return AsString();
  if (IsEmpty()) return {};
  CastError(*this, "string");
}

void TVariant::AppendText(std::string_view text)
{
  if (!IsString()) CastError(*this, "string");
  if (text.empty()) return;
  // There are three cases. With no storage yet, a fresh string is made. With sole ownership, the
  // text is appended in place. With shared storage, the old text and the new text are copied into
  // a new string, so the other holders keep theirs.
  if (!FRef) {
    FRef = std::make_shared<std::string>(text);
  } else if (FRef.use_count() == 1) {
    static_cast<std::string*>(FRef.get())->append(text);
  } else {
    // Shared with another value: that one keeps its text.
    const std::string& shared = *static_cast<const std::string*>(FRef.get());
    auto joined = std::make_shared<std::string>();
    joined->reserve(shared.size() + text.size());
    joined->append(shared).append(text);
    FRef = std::move(joined);
  }
}

// ---- arrays ---------------------------------------------------------------------------------

const TVariantArray* TVariant::ArrayPtr() const noexcept
{
  return IsArray() ? static_cast<const TVariantArray*>(FRef.get()) : nullptr;
}

TVariantArray& TVariant::MutableArray()
{
  // Detaching only when shared means the first write to a shared array copies it once, and later
  // writes to the now private array cost nothing extra.
  if (FRef.use_count() > 1)  // shared with another value: take a private copy first
    FRef = std::make_shared<TVariantArray>(*static_cast<const TVariantArray*>(FRef.get()));
  return *static_cast<TVariantArray*>(FRef.get());
}

int TVariant::DimCount() const noexcept
{
  const TVariantArray* a = ArrayPtr();
  return a ? static_cast<int>(a->Bounds.size()) : 0;
}

TVariantBound TVariant::Bounds(int dim) const noexcept
{
  const TVariantArray* a = ArrayPtr();
  if (!a || dim < 0 || dim >= static_cast<int>(a->Bounds.size())) return {};
  return a->Bounds[static_cast<std::size_t>(dim)];
}

std::size_t TVariant::ElementCount() const noexcept
{
  const TVariantArray* a = ArrayPtr();
  return a ? a->Elements.size() : 0;
}

namespace {

// Row-major flat offset of the indices, or npos when they address no element.
std::size_t FlatOffset(const TVariantArray& a, std::span<const std::int64_t> indices)
{
  // Each dimension folds into the offset as offset*Count+(index-Low). For bounds 1..2 and 0..2,
  // the indices (2,1) give (0*2+1)*3+1 = 4.
  if (indices.size() != a.Bounds.size()) return std::string::npos;
  std::size_t offset = 0;
  for (std::size_t d = 0; d < indices.size(); ++d) {
    const TVariantBound& b = a.Bounds[d];
    if (indices[d] < b.Low || indices[d] > b.High) return std::string::npos;
    offset = offset * static_cast<std::size_t>(b.Count()) + static_cast<std::size_t>(indices[d] - b.Low);
  }
  return offset;
}

}  // namespace

const TVariant* TVariant::ElementAt(std::span<const std::int64_t> indices) const noexcept
{
  const TVariantArray* a = ArrayPtr();
  if (!a) return nullptr;
  const std::size_t at = FlatOffset(*a, indices);
  return at == std::string::npos ? nullptr : &a->Elements[at];
}

TVariant* TVariant::MutableElementAt(std::span<const std::int64_t> indices)
{
  if (!IsArray()) return nullptr;
  // Check before detaching so a failed lookup never copies the array.
  const std::size_t at = FlatOffset(*ArrayPtr(), indices);
  if (at == std::string::npos) return nullptr;
  return &MutableArray().Elements[at];
}

bool TVariant::SetElement(std::span<const std::int64_t> indices, TVariant value)
{
  TVariant* e = MutableElementAt(indices);
  if (!e) return false;
  *e = std::move(value);
  return true;
}

const TVariant& TVariant::FlatElement(std::size_t i) const
{
  const TVariantArray* a = ArrayPtr();
  if (!a || i >= a->Elements.size()) throw std::out_of_range("TVariant::FlatElement");
  return a->Elements[i];
}

TVariant& TVariant::MutableFlatElement(std::size_t i)
{
  if (!IsArray() || i >= ArrayPtr()->Elements.size()) throw std::out_of_range("TVariant::MutableFlatElement");
  return MutableArray().Elements[i];
}

std::vector<std::int64_t> TVariant::FlatIndices(std::size_t i) const
{
  const TVariantArray* a = ArrayPtr();
  if (!a) return {};
  std::vector<std::int64_t> out(a->Bounds.size());
  // Indices are peeled off from the last dimension, which varies fastest. With bounds 0..1 and
  // 0..2, i = 4 gives 4%3 = 1 for the last dimension, then 4/3 = 1 for the first, so (1,1). An
  // empty dimension contributes its Low and leaves i unchanged.
  for (std::size_t d = a->Bounds.size(); d-- > 0;) {
    const auto n = static_cast<std::size_t>(a->Bounds[d].Count());
    out[d] = a->Bounds[d].Low + static_cast<std::int64_t>(n ? i % n : 0);
    if (n) i /= n;
  }
  return out;
}

bool TVariant::SharesArrayWith(const TVariant& other) const noexcept
{
  return IsArray() && other.IsArray() && FRef == other.FRef;
}

bool TVariant::operator==(const TVariant& other) const
{
  if (FKind != other.FKind) return false;
  switch (FKind) {
    case TVariantKind::vkEmpty:
    case TVariantKind::vkNull: return true;
    case TVariantKind::vkDouble: return FDouble == other.FDouble;
    case TVariantKind::vkBoolean: return FBool == other.FBool;
    case TVariantKind::vkString: return AsString() == other.AsString();
    case TVariantKind::vkArray: {
      // Shared storage is equal without a walk. Otherwise the bounds and then every element are
      // compared with this same operator, which recurses into nested arrays.
      if (FRef == other.FRef) return true;
      const TVariantArray& a = *ArrayPtr();
      const TVariantArray& b = *other.ArrayPtr();
      return a.Bounds == b.Bounds && a.Elements == b.Elements;
    }
    // The integer kinds compare FInt. Because kinds must match first, an Int8 1 and an Int64 1 are
    // unequal.
    default: return FInt == other.FInt;
  }
}
