/*
 * Tests of TVariant, the tagged value the expression code computes with. Each factory keeps its
 * own kind tag, and the Is* predicates classify by kind. The As* accessors throw EVariantError
 * rather than convert across kinds, while the To* conversions parse text or round reals but throw
 * on input they cannot represent. Arrays have 1 to 10 dimensions with per-dimension bounds, are
 * numbered row-major, and give nullptr for a bad index list. Copies of arrays and text share
 * storage until a write, and equality compares whole values, arrays element by element.
 */
#include "expr/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Variant, KeepsTheIntegerWidthTag)
{
  const struct {
    TVariant Value;
    TVariantKind Kind;
    const char* Name;
  } cases[] = {
      {TVariant(), TVariantKind::vkEmpty, "empty"},
      {TVariant::Null(), TVariantKind::vkNull, "null"},
      {TVariant::Int8(-3), TVariantKind::vkInt8, "int8"},
      {TVariant::UInt8(200), TVariantKind::vkUInt8, "uint8"},
      {TVariant::Int32(-7), TVariantKind::vkInt32, "int32"},
      {TVariant::Int64(1LL << 40), TVariantKind::vkInt64, "int64"},
      {TVariant(2.5), TVariantKind::vkDouble, "double"},
      {TVariant(true), TVariantKind::vkBoolean, "bool"},
      {TVariant("ab"), TVariantKind::vkString, "string"},
      {TVariant::NewArray(1, 2), TVariantKind::vkArray, "array"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Value.Kind(), c.Kind) << c.Name;
    EXPECT_STREQ(c.Value.KindName(), c.Name);
  }
  // The unsigned tag is honoured when widening, so UInt8(200) gives 200, not a negative number.
  EXPECT_EQ(TVariant::UInt8(200).AsInt64(), 200);
  EXPECT_NE(TVariant::Int8(1), TVariant::Int64(1));  // same number, different tag
}

TEST(Variant, ClassesFollowTheKind)
{
  // A Boolean is integral and numeric but not an integer, and its integer value for true is -1.
  EXPECT_TRUE(TVariant(true).IsIntegral());
  EXPECT_TRUE(TVariant(true).IsNumeric());
  EXPECT_FALSE(TVariant(true).IsInteger());
  EXPECT_TRUE(TVariant(1.0).IsNumeric());
  EXPECT_FALSE(TVariant(1.0).IsIntegral());
  EXPECT_FALSE(TVariant("1").IsNumeric());
  EXPECT_FALSE(TVariant().IsNumeric());
  EXPECT_EQ(TVariant(true).AsInt64(), -1);
  EXPECT_EQ(TVariant(false).AsDouble(), 0.0);
  EXPECT_EQ(TVariant("").AsString(), "");
  // 1.5 has no exact int64 and an integer has no text view, so these As* reads throw instead of
  // converting.
  EXPECT_THROW(TVariant(1.5).AsInt64(), EVariantError);
  EXPECT_THROW(TVariant(1).AsString(), EVariantError);
}

TEST(Variant, ConversionsAndTheirFailures)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // ToInt64: half to even, and a real that does not fit is a range error, never garbage.
  EXPECT_EQ(TVariant(2.5).ToInt64(), 2);
  EXPECT_EQ(TVariant(3.5).ToInt64(), 4);
  EXPECT_EQ(TVariant(-2.5).ToInt64(), -2);
  // Text is read with the run-time integer syntax, leading space and $ prefix included, so " $ff"
  // gives 255.
  EXPECT_EQ(TVariant(" $ff").ToInt64(), 255);
  EXPECT_EQ(TVariant(true).ToInt64(), -1);
  // 2^63 is the first double above the int64 maximum, so it fails with vekRange; -2^63 is exactly
  // the int64 minimum and converts.
  for (double bad : {nan, std::numeric_limits<double>::infinity(), 9223372036854775808.0}) {
    try {
      (void)TVariant(bad).ToInt64();
      ADD_FAILURE() << bad;
    } catch (const EVariantError& e) {
      EXPECT_EQ(e.Kind(), TVariantErrorKind::vekRange);
    }
  }
  EXPECT_EQ(TVariant(-9223372036854775808.0).ToInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_THROW((void)TVariant("12a").ToInt64(), EVariantError);
  EXPECT_THROW((void)TVariant::Null().ToInt64(), EVariantError);

  EXPECT_EQ(TVariant("2.5").ToDouble(), 2.5);
  // Only a point separates decimals, so "2,5" is rejected.
  EXPECT_THROW((void)TVariant("2,5").ToDouble(), EVariantError);
  // Boolean text is trimmed and matched without regard to case, and a nonzero number counts as
  // true.
  EXPECT_TRUE(TVariant(" TRUE ").ToBoolean());
  EXPECT_FALSE(TVariant("false").ToBoolean());
  EXPECT_TRUE(TVariant(2).ToBoolean());
  EXPECT_THROW((void)TVariant("yes").ToBoolean(), EVariantError);

  EXPECT_EQ(TVariant(true).ToText(), "true");
  EXPECT_EQ(TVariant(2.5).ToText(), "2.5");
  // A whole real prints without a fraction, an empty value prints as empty text, and an array has
  // no text form.
  EXPECT_EQ(TVariant(5.0).ToText(), "5");
  EXPECT_EQ(TVariant::Int64(-12).ToText(), "-12");
  EXPECT_EQ(TVariant().ToText(), "");
  EXPECT_THROW((void)TVariant::NewArray(1, 1).ToText(), EVariantError);
}

TEST(VariantArray, ElementsByIndexListAndBounds)
{
  // Two dimensions, each with bounds 0..2, give 3 * 3 = 9 elements, all set to Int64 7.
  TVariant a = TVariant::NewArray(2, 3, TVariant::Int64(7));
  ASSERT_EQ(a.DimCount(), 2);
  EXPECT_EQ(a.Bounds(0), (TVariantBound{0, 2}));
  // A dimension past the last yields the empty range {0, -1} instead of throwing.
  EXPECT_EQ(a.Bounds(2), (TVariantBound{0, -1}));
  EXPECT_EQ(a.ElementCount(), 9u);
  ASSERT_TRUE(a.SetElement(std::vector<std::int64_t>{1, 2}, TVariant("x")));
  EXPECT_EQ(*a.ElementAt({1, 2}), TVariant("x"));
  EXPECT_EQ(*a.ElementAt({0, 0}), TVariant::Int64(7));
  EXPECT_EQ(a.FlatElement(5), TVariant("x"));  // row-major: 1 * 3 + 2
  // FlatIndices inverts the flat numbering: 5 splits into 5 / 3 = 1 and 5 % 3 = 2.
  EXPECT_EQ(a.FlatIndices(5), (std::vector<std::int64_t>{1, 2}));
  // Wrong index count, out of bounds, not an array: no element.
  EXPECT_EQ(a.ElementAt({1}), nullptr);
  EXPECT_EQ(a.ElementAt({3, 0}), nullptr);
  EXPECT_EQ(a.ElementAt({-1, 0}), nullptr);
  EXPECT_EQ(TVariant(1).ElementAt({0}), nullptr);
  EXPECT_FALSE(a.SetElement(std::vector<std::int64_t>{0, 3}, TVariant(1)));

  // Bounds may start below zero: the extents 2, 3 and 1 give 6 elements, which start empty. The
  // index {0, 0, 0} falls outside the first range 1..2.
  const TVariantBound bounds[] = {{1, 2}, {-1, 1}, {0, 0}};
  TVariant b = TVariant::NewArray(bounds);
  EXPECT_EQ(b.ElementCount(), 6u);
  EXPECT_TRUE(b.ElementAt({2, -1, 0})->IsEmpty());
  EXPECT_EQ(b.ElementAt({0, 0, 0}), nullptr);
}

TEST(VariantArray, RejectsImpossibleShapes)
{
  // These shapes are refused: zero dimensions, more than ten, a negative extent, and ten
  // dimensions of 2^20 each, which would mean 2^200 elements.
  EXPECT_THROW(TVariant::NewArray(0, 3), EVariantError);
  EXPECT_THROW(TVariant::NewArray(11, 1), EVariantError);
  EXPECT_THROW(TVariant::NewArray(1, -2), EVariantError);
  EXPECT_THROW(TVariant::NewArray(10, 1 << 20), EVariantError);
  // Ten dimensions of extent 1 hold one element, and extent 0 gives an empty array rather than an
  // error.
  EXPECT_EQ(TVariant::NewArray(10, 1).ElementCount(), 1u);
  EXPECT_EQ(TVariant::NewArray(1, 0).ElementCount(), 0u);
}

TEST(Variant, AppendTextNeverChangesACopy)
{
  TVariant a("ab");
  const TVariant copy = a;
  a.AppendText("cd");  // shared with the copy: a gets a text of its own
  EXPECT_EQ(a, TVariant("abcd"));
  EXPECT_EQ(copy, TVariant("ab"));
  a.AppendText("e");  // now the sole owner
  a.AppendText("");
  EXPECT_EQ(a, TVariant("abcde"));
  EXPECT_EQ(copy, TVariant("ab"));
  TVariant empty("");
  empty.AppendText("x");
  EXPECT_EQ(empty, TVariant("x"));
  TVariant number = TVariant::Int64(1);
  EXPECT_THROW(number.AppendText("x"), EVariantError);
  // A failed append leaves the value as it was.
  EXPECT_EQ(number, TVariant::Int64(1));
}

TEST(VariantArray, CopiesShareUntilWritten)
{
  TVariant a = TVariant::NewArray(1, 1000, TVariant::Int64(0));
  TVariant b = a;
  EXPECT_TRUE(b.SharesArrayWith(a));
  // Reading does not separate them; a failed write does not either.
  EXPECT_EQ(*b.ElementAt({999}), TVariant::Int64(0));
  // 1000 is one past the last index 999, so the write access fails and the copy stays shared.
  EXPECT_EQ(b.MutableElementAt({1000}), nullptr);
  EXPECT_TRUE(b.SharesArrayWith(a));

  *b.MutableElementAt({3}) = TVariant::Int64(9);
  EXPECT_FALSE(b.SharesArrayWith(a));
  EXPECT_EQ(*a.ElementAt({3}), TVariant::Int64(0));
  EXPECT_EQ(*b.ElementAt({3}), TVariant::Int64(9));

  // A sole owner writes in place.
  const TVariant* before = b.ElementAt({0});
  *b.MutableElementAt({0}) = TVariant::Int64(1);
  // The element's address is unchanged, so no new storage was made for the write.
  EXPECT_EQ(b.ElementAt({0}), before);

  // Nested arrays: writing into the outer copy leaves the inner array of the original alone.
  TVariant outer = TVariant::NewArray(1, 2, TVariant::NewArray(1, 2, TVariant(1)));
  // The inner arrays are shared as well, so a write through copy must separate both the outer and
  // the inner level.
  TVariant copy = outer;
  *copy.MutableElementAt({0})->MutableElementAt({1}) = TVariant(5);
  EXPECT_EQ(*outer.ElementAt({0})->ElementAt({1}), TVariant(1));
  EXPECT_EQ(*copy.ElementAt({0})->ElementAt({1}), TVariant(5));
}

TEST(Variant, EqualityIsDeep)
{
  EXPECT_EQ(TVariant::NewArray(2, 2, TVariant(1)), TVariant::NewArray(2, 2, TVariant(1)));
  EXPECT_NE(TVariant::NewArray(2, 2, TVariant(1)), TVariant::NewArray(1, 4, TVariant(1)));
  // NaN is unequal to itself here, as in IEEE comparison, and empty text differs from the empty
  // variant.
  EXPECT_NE(TVariant(std::nan("")), TVariant(std::nan("")));
  EXPECT_EQ(TVariant(""), TVariant(std::string()));
  EXPECT_NE(TVariant(""), TVariant());
}

}  // namespace
