/*
 * Tests the expression language's built-in functions and constants. A parameterised table runs
 * each expression through a fresh TTVCBAlgExpression and compares one compact string: the result's
 * kind and text, or the error kind and position. Further tests check that random() is seedable and
 * stays in [0, 1), and that loadtext turns every line end into CR LF. They also check that
 * loadtext refuses non-regular and oversized files, that ReadRegularFile accepts a file of exactly
 * its byte limit, and that the function table is sorted and has the expected arities.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <QTemporaryDir>

#include <sys/stat.h>

#include "expr/BuiltIns.h"
#include "expr/Expression.h"
#include "expr/TextFile.h"
#include "expr/TextHelpers.h"
#include "tests/support/RowNames.h"

namespace {

// "int64:7", "double:1024", "bool:true", "string:abc", "uint8:97", or "ekKind@pos:message".
std::string Eval(const std::string& text)
{
  // Each call builds a new expression, so no variable or error carries over between rows; the
  // table expects alength(arr2) to be 3 and alength(arr1) to be 4.
  TTVCBAlgExpression e;
  e.SetVariable("arr2", TVariant::NewArray(2, 3, TVariant::Int64(0)));
  e.SetVariable("arr1", TVariant::NewArray(1, 4, TVariant::Int64(0)));
  e.SetExpression(text);
  const TVariant v = e.Evaluate();
  // On failure the value is ignored: the string is the error kind's name and position, e.g.
  // "ekInvalidValue@1" for tointeger(nan).
  if (e.HasError()) {
    std::string s = std::string(AlgErrorKindName(e.ErrorReporter.Kind)) + "@" + IntToText(e.ErrorReporter.Position);
    // Only custom errors carry a message worth comparing, so only they append ":message".
    if (e.ErrorReporter.Kind == ekCustom) s += ":" + e.ErrorReporter.Message;
    return s;
  }
  // An array has no text form here, so an array result shows as its kind name and a bare colon.
  return std::string(v.KindName()) + ":" + (v.IsArray() ? "" : v.ToText());
}

// One row: the expression text and the exact string Eval must return for it.
struct BuiltInCase {
  const char* Text;
  const char* Want;
};

class BuiltInTest : public ::testing::TestWithParam<BuiltInCase> {};

// Streaming the text names the failing expression in the report, besides the row name.
TEST_P(BuiltInTest, ValueOrError) { EXPECT_EQ(Eval(GetParam().Text), GetParam().Want) << GetParam().Text; }

// Rows show rounding half to even (2.5 to 2, 3.5 to 4, -2.5 to -2), "$" as hex ("$10" is 16) and
// true as -1. A wrong argument type (abs('x'), sin('a')) gives int8:0 with no error, while failed
// text conversions and non-finite or out-of-range roundings are errors.
const BuiltInCase kBuiltInCases[] = {
    // Conversions.
    {"tointeger(2.5)", "int64:2"},
    {"tointeger(3.5)", "int64:4"},
    {"tointeger(-2.5)", "int64:-2"},
    {"tointeger(true)", "int64:-1"},
    {"tointeger(' 42')", "int64:42"},
    {"tointeger('$10')", "int64:16"},
    {"tointeger($7FFFFFFF)", "int64:2147483647"},
    {"tointeger('4x')", "ekCustom@1:Could not convert variant of type (string) into type (int64)"},
    {"tointeger(nan)", "ekInvalidValue@1"},
    {"tointeger(infinity)", "ekInvalidValue@1"},
    {"tointeger(1e19)", "ekInvalidValue@1"},
    {"todouble(3)", "double:3"},
    {"todouble('2.5')", "double:2.5"},
    {"todouble(' -1e3 ')", "double:-1000"},
    {"todouble('2,5')", "ekCustom@1:Could not convert variant of type (string) into type (double)"},
    {"todouble(false)", "double:0"},
    {"toboolean('true')", "bool:true"},
    {"toboolean('FALSE')", "bool:false"},
    {"toboolean(0)", "bool:false"},
    {"toboolean(2.5)", "bool:true"},
    {"toboolean('maybe')", "ekCustom@1:Could not convert variant of type (string) into type (bool)"},
    {"tostring(true)", "string:true"},
    {"tostring(1/3)", "string:0.333333333333333"},
    {"tostring(-12)", "string:-12"},
    {"tostring(arr1)", "ekCustom@1:Could not convert variant of type (array) into type (string)"},
    {"tochar('xyz')", "string:x"},
    {"tochar(42)", "string:4"},
    {"tochar('')", "string:"},
    {"aschar(65)", "string:A"},
    {"aschar(321)", "string:A"},  // low 8 bits
    {"aschar('A')", "string:"},
    {"ascharcode('a')", "uint8:97"},
    {"ascharcode('ab')", "int8:0"},
    {"ascharcode(1)", "int8:0"},
    {"asinteger('17')", "int64:17"},
    {"asinteger('%101')", "int64:5"},
    {"asinteger('seven')", "ekCustom@1:\"seven\" is an invalid integer"},
    {"asinteger(7)", "int8:0"},
    {"asdouble('2.5e1')", "double:25"},
    {"asdouble('x')", "ekCustom@1:\"x\" is an invalid float"},
    {"asdouble(2)", "double:0"},
    {"asstring(5)", "string:5"},
    {"asstring(2.5)", "string:2.5"},
    {"asstring(1e20)", "string:1E20"},
    {"asstring(nan)", "string:Nan"},
    {"asstring(neginfinity)", "string:-Inf"},
    {"asstring('x')", "string:"},
    // Texts and arrays.
    {"slength('\xC5\xBC')", "int64:2"},
    {"slength('')", "int64:0"},
    {"slength(5)", "int8:0"},
    {"alength(arr2)", "int64:3"},
    {"alength(arr1)", "int64:4"},
    {"alength('abc')", "int8:0"},
    {"charat('abc', 0)", "string:"},
    {"charat('abc', 4)", "string:"},
    {"charat('abc', 1)", "string:a"},
    {"charat('abc', 3)", "string:c"},
    {"charat('abc', 1.0)", "string:"},
    // Numbers.
    {"abs(-3)", "int64:3"},
    {"abs(-2.5)", "double:2.5"},
    {"abs(-9223372036854775807 - 1)", "int64:-9223372036854775808"},
    {"abs('x')", "int8:0"},
    {"power(2, 10)", "double:1024"},
    {"power(0, 0)", "double:1"},
    {"power(0, 2)", "double:0"},
    {"power(2, -1)", "double:0.5"},
    {"sin('a')", "int8:0"},
    {"sin(0)", "double:0"},
    {"cos(0)", "double:1"},
    {"tan(0)", "double:0"},
    {"cot(pi / 4)", "double:1"},
    {"arctan(1) * 4", "double:3.14159265358979"},
    {"arcsin(1)", "double:1.5707963267949"},
    {"arccos(1)", "double:0"},
    {"sinh(0) + cosh(0) + tanh(0)", "double:1"},
    {"degtorad(180)", "double:3.14159265358979"},
    {"radtodeg(pi)", "double:180"},
    {"sqr(-4)", "int64:16"},
    {"sqr(1.5)", "double:2.25"},
    {"sqr(4294967296)", "int64:0"},  // wraps
    {"sqrt(16)", "double:4"},
    {"sqrt(-1)", "double:Nan"},
    {"log10(1000)", "double:3"},
    {"log2(8)", "double:3"},
    {"ln(1)", "double:0"},
    {"exp(0)", "double:1"},
    {"logn(2, 8)", "double:3"},
    {"min(1, 2.5)", "double:1"},
    {"min(3, 2)", "int64:2"},
    {"min(nan, 1)", "double:1"},
    {"isnan(min(1, nan))", "bool:true"},
    {"max(3, 2)", "int64:3"},
    {"max(1, 2.5)", "double:2.5"},
    {"max(1, nan)", "double:Nan"},
    {"isnan(max(nan, 1))", "bool:false"},
    {"max('a', 1)", "int8:0"},
    {"isnan(nan)", "bool:true"},
    {"isnan(1)", "bool:false"},
    {"isnan('x')", "bool:false"},
    {"isinfinite(neginfinity)", "bool:true"},
    {"isinfinite(1e308 * 10)", "bool:true"},
    {"isinfinite(7)", "bool:false"},
    {"round(2.5)", "int64:2"},
    {"round(3.5)", "int64:4"},
    {"round(-2.5)", "int64:-2"},
    {"round(7)", "int64:7"},
    {"round(9007199254740993)", "int64:9007199254740993"},  // integers pass unchanged
    {"trunc(-2.7)", "int64:-2"},
    {"floor(-2.5)", "int64:-3"},
    {"ceil(2.1)", "int64:3"},
    {"ceil(-2.1)", "int64:-2"},
    {"round(nan)", "ekInvalidValue@1"},
    {"trunc(infinity)", "ekInvalidValue@1"},
    {"floor(9.3e18)", "ekInvalidValue@1"},
    {"ceil(-9.3e18)", "ekInvalidValue@1"},
    {"round('x')", "int8:0"},
    {"sign(-5)", "int8:-1"},
    {"sign(0.0)", "int8:0"},
    {"sign(2.5)", "int8:1"},
    {"sign('x')", "int8:0"},
    {"sign(nan)", "int8:0"},
    // Constants.
    {"pi", "double:3.14159265358979"},
    {"isnan(nan) and isinfinite(infinity) and (neginfinity < 0)", "bool:true"},
    // Files.
    {"fileexists('/no/such/file')", "bool:false"},
    {"fileexists('/')", "bool:false"},  // a directory is no file
    {"fileexists(1)", "bool:false"},
    {"loadtext('/no/such/file')", "string:"},
    {"loadtext(1)", "string:"},
};

// RowNames derives each instance's name from the row's Text field, so results are reported by
// expression.
INSTANTIATE_TEST_SUITE_P(Calls, BuiltInTest, ::testing::ValuesIn(kBuiltInCases),
                         NodrelTest::RowNames(kBuiltInCases, &BuiltInCase::Text));

// Seeding twice with the same number must replay the sequence, and 200 draws must be nearly all
// distinct.
TEST(BuiltIns, RandomIsInTheUnitIntervalAndSeedable)
{
  // Seeding first makes the run reproducible and lets the reseed below replay the same first draw.
  SeedAlgRandom(1234);
  std::set<double> seen;
  double first = -1;
  TTVCBAlgExpression e;
  e.SetExpression("random()");
  // Evaluating the same parsed expression repeatedly draws a new number each time.
  for (int k = 0; k < 200; ++k) {
    const TVariant v = e.Evaluate();
    ASSERT_TRUE(v.IsFloating());
    EXPECT_GE(v.AsDouble(), 0.0);
    EXPECT_LT(v.AsDouble(), 1.0);
    if (k == 0) first = v.AsDouble();
    seen.insert(v.AsDouble());
  }
  // At least 191 of 200 distinct values: repeats are tolerated, but not a stuck or short
  // generator.
  EXPECT_GT(seen.size(), 190u);
  SeedAlgRandom(1234);
  EXPECT_EQ(e.Evaluate().AsDouble(), first);
}

// Every line of the result ends in CR LF, whatever the file used; a last line without an end gets
// one, and an empty file stays empty, e.g. "a\nb" reads as "a\r\nb\r\n".
TEST(BuiltIns, LoadTextEndsEveryLineWithCrLf)
{
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const std::filesystem::path dir = temporary.path().toStdString();
  const struct {
    const char* Name;
    std::string Content;
    std::string Want;
  } cases[] = {
      {"crlf.txt", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"lf.txt", "a\nb", "a\r\nb\r\n"},
      {"cr.txt", "a\rb\r", "a\r\nb\r\n"},
      {"blank.txt", "\n\n", "\r\n\r\n"},
      {"empty.txt", "", ""},
      {"utf8.txt", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.Name).string();
    // Binary mode writes the bytes as given, so the file really holds LF or CR alone.
    std::ofstream(path, std::ios::binary) << c.Content;
    TTVCBAlgExpression e;
    e.SetVariable("p", TVariant(path));
    e.SetExpression("loadtext(p)");
    EXPECT_EQ(e.Evaluate(), TVariant(c.Want)) << c.Name;
    // The same path must also count as existing, so fileexists agrees with loadtext on regular
    // files.
    e.SetExpression("fileexists(p)");
    EXPECT_EQ(e.Evaluate(), TVariant(true)) << c.Name;
  }
}

// loadtext refuses a device, a FIFO and a file one byte over TextFileMaxBytes, each with an
// ekCustom error naming the path and the reason.
TEST(BuiltIns, LoadTextReadsOnlyRegularFilesWithinTheLimit)
{
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const std::string dir = temporary.path().toStdString();
  // A named pipe nobody writes to: reading it would wait for ever.
  const std::string pipe = dir + "/pipe";
  // Opening this FIFO for reading would block, so the refusal must come from checking the file
  // type before reading.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // One byte over the limit, without a byte on the disk.
  const std::string big = dir + "/big.txt";
  std::ofstream(big, std::ios::binary).close();
  // resize_file extends the empty file to limit + 1 bytes without writing them, so the test stays
  // fast.
  std::filesystem::resize_file(big, static_cast<std::uintmax_t>(TextFileMaxBytes) + 1);
  const struct {
    std::string Path;
    const char* Why;
  } cases[] = {
      {"/dev/zero", "is not a regular file."},
      {pipe, "is not a regular file."},
      {big, "is too large to be read."},
  };
  for (const auto& c : cases) {
    TTVCBAlgExpression e;
    e.SetVariable("p", TVariant(c.Path));
    e.SetExpression("loadtext(p)");
    // A refused load evaluates to Int8(0), the same value a wrong argument type gives.
    EXPECT_EQ(e.Evaluate(), TVariant::Int8(0)) << c.Path;
    EXPECT_EQ(e.ErrorReporter.Kind, ekCustom) << c.Path;
    EXPECT_EQ(e.ErrorReporter.Message, "File \"" + c.Path + "\" " + c.Why);
  }
}

// The limit is inclusive: 10 bytes pass with a limit of 10 but throw std::runtime_error with 9,
// and a directory also throws.
TEST(BuiltIns, ReadRegularFileTakesAFileOfExactlyTheLimit)
{
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const std::string path = temporary.path().toStdString() + "/ten.txt";
  std::ofstream(path, std::ios::binary) << "abcdefghij";
  EXPECT_EQ(ReadRegularFile(path, 10), "abcdefghij");
  EXPECT_THROW(ReadRegularFile(path, 9), std::runtime_error);
  EXPECT_THROW(ReadRegularFile(temporary.path().toStdString(), 10), std::runtime_error);  // a folder
}

// The table must be sorted strictly by name, which also rules out duplicates, and must hold 46
// functions, with pi as the first of the four constants.
TEST(BuiltIns, TableListsNamesAndArities)
{
  const auto fns = AlgBuiltInFunctions();
  ASSERT_EQ(fns.size(), 46u);
  int twoArgs = 0, noArgs = 0;
  for (std::size_t k = 0; k < fns.size(); ++k) {
    // Comparing each name with the one before it checks ascending order over the whole table in a
    // single pass.
    if (k) EXPECT_LT(std::string(fns[k - 1].Name), std::string(fns[k].Name));
    if (fns[k].Arity == 2) ++twoArgs;
    if (fns[k].Arity == 0) ++noArgs;
  }
  EXPECT_EQ(twoArgs, 5);  // charat, logn, max, min, power
  EXPECT_EQ(noArgs, 1);   // random
  ASSERT_EQ(AlgBuiltInConstants().size(), 4u);
  EXPECT_STREQ(AlgBuiltInConstants()[0].Name, "pi");
}

}  // namespace
