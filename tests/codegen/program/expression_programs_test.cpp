// Expressions whose operands a language may type narrower or wider than the interpreter's
// 64-bit integers and doubles, each printed by an output block of one project: the program of
// every language, compiled and run by its real toolchain, must print what the interpreter
// prints. FreePascal types a character's code as a byte and computes its real built-ins in
// 80-bit Extended.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TExpressionCase {
  const char* Expression;
  const char* Printed;  // what the interpreter prints
};

// c holds 'm' (109), d 'z' (122), s 'abc', b true, x 0.3, and y cosh(sin(x)) as a double.
const TExpressionCase CharacterCodes[] = {
    {"not ascharcode(c)", "-110"},
    {"not ascharcode(charat(s, 2))", "-99"},
    {"not (ascharcode(c) and ascharcode(d))", "-105"},
    {"not (ascharcode(c) xor 200)", "-166"},
    {"not (ascharcode(c) or 1)", "-110"},
    // Sums and products of two codes, or of a code and a literal beyond a signed byte, are
    // signed 64-bit integers.
    {"ascharcode(c) * ascharcode(d) - 20000", "-6702"},
    {"ascharcode(c) + ascharcode(d) - 1000", "-769"},
    {"ascharcode(c) + 200 - 1000", "-691"},
    {"not (ascharcode(c) * 200)", "-21801"},
    // With a 64-bit operand they already were.
    {"ascharcode(c) * 100000000 * 100", "1090000000000"},
    {"ascharcode(d) * ascharcode(d) * ascharcode(d) * ascharcode(d) * ascharcode(d)", "27027081632"},
    {"ascharcode(c) shl 40", "119846767427584"},
    {"not (ascharcode(c) shl 3)", "-873"},
    {"(ascharcode(c) - ascharcode(d)) div 2", "-6"},
    {"slength(s) * 2000000000 * 3", "18000000000"},
    {"not slength(s)", "-4"},
    // A Boolean counts as -1, a sign is -1, 0 or 1.
    {"not tointeger(b)", "0"},
    {"tointeger(b) * 3000000000", "-3000000000"},
    {"not sign(x)", "-2"},
};

const TExpressionCase RealBuiltIns[] = {
    {"x ** 2 - x * x", "0"},
    {"power(x, 2) - x * x", "0"},
    {"trunc(x ** 2 * 100)", "9"},
    {"trunc(power(x, 2) * 100)", "9"},
    {"x ** 2 >= x * x", "true"},
    {"power(x, 2) < x * x", "false"},
    // Each built-in of a nested call is a double before the next one takes it.
    {"power(cosh(sin(x)), 2) - y * y", "0"},
    {"asdouble('0.1') * 3 - 0.3", "5.55111512312578E-17"},
    {"pi * 3 - 9.42477796076938", "0"},
    // A product of two doubles, not FreePascal's product with an Extended 180/pi.
    {"radtodeg(asdouble('0.1')) - 5.729577951308233", "0"},
    {"degtorad(asdouble('3.1')) - 0.054105206811824215", "0"},
    // One over the double tan, not FreePascal's cot in Extended.
    {"tan(1) * cot(1) - 1", "0"},
    // ln(y) / ln(x), not one over ln(x) times ln(y).
    {"logn(2, 31)", "4.95419631038688"},
    // 19.84716604455154964...: the 15 digits of the exact value, not of a 17-digit rounding.
    {"sqrt(393.91)", "19.8471660445515"},
};

// v holds -886.7020492553711, whose exact square lies halfway between two doubles: the product
// rounds it to even, as the interpreter squares it, a power the other way (...675). FreePascal
// computes sqrt, sqr and abs of a literal while compiling, in 80 bits; the interpreter and the
// other languages compute in doubles, so that sqrt(2.0) * sqrt(2.0) is 2.0000000000000004.
const TExpressionCase SquaresAndLiterals[] = {
    {"sqr(v)", "786240.524153674"},
    {"sqr(v * 1)", "786240.524153674"},
    {"sqr(-886.7020492553711)", "786240.524153674"},
    {"sqr(v) - v * v", "0"},
    {"sqrt(2.0) * sqrt(2.0) = 2", "false"},
    {"sqrt(2.0) * sqrt(2.0) - 2", "4.44089209850063E-16"},
    {"round(power(sqrt(abs(0.5)), 2))", "1"},
    {"-sqrt(3.0) * sqrt(3.0) + 3", "4.44089209850063E-16"},
    {"abs(-0.1) * 3 - 0.3", "5.55111512312578E-17"},
    {"sqr(1.1) - 1.21", "2.22044604925031E-16"},
    {"sqrt(todouble(2)) * sqrt(2) > 2", "true"},
    {"trunc(sqrt(2.0) * sqrt(2.0) * 1e16)", "20000000000000004"},
};

// A comparison "<" over a call of two arguments whose first converts a value: C# writes each
// conversion without a cast, which mcs would read there as the start of a type argument list. n
// holds 9 and r 1.5.
const TExpressionCase ComparisonsOverConversions[] = {
    {"r < max(n / 2, 1) + 1", "true"},
    {"r < power(n / 7, 2) - 1", "false"},
    {"r < 2 * min(n / 2, 3)", "true"},
    {"r < max(n / (n - 8), 1) + 1", "true"},
    {"r < max(todouble(n), 2) + 1", "true"},
    {"n < max(ceil(r), 2) + 1", "false"},
    {"n < max(floor(-r), 2) + 1", "false"},
    {"n < max(trunc(r * 7), 2) + 1", "true"},
    {"n < max(round(r), 2) + 1", "false"},
    {"n < max(tointeger(r * 5), 2) + 1", "false"},
    {"n < max(ascharcode(charat(s, 1)), 2) + 1", "true"},
    {"n < max(ascharcode(c), 2) + 1", "true"},
    {"n < max(slength(s) * slength(s), 2) + 1", "true"},
    {"n < max(n shl 1, 2) + 1", "true"},
    // The count taken modulo 64: 9 shl 72 is 9 shl 8.
    {"n < max(n shl (n * 8), 2) + 1", "true"},
    {"n shl (n * 8)", "2304"},
    // A character's code beyond 16 bits as the cast cuts it: 65601 is 65 in the low 16 bits.
    {"n < max(ascharcode(aschar(n + 65592)), 2) + 1", "true"},
};

// g++ works out the C library's real functions of constants while compiling, correctly rounded;
// the C library, which the interpreter calls when it runs, ends one digit apart for these
// arguments. k is the declared constant -6.39. The languages with mathematics of their own may
// print them otherwise, as the README lists, so only C++'s and Python's values are compared.
// clang-format off
const TExpressionCase LibraryFunctionsOfConstants[] = {
    {"sinh(-6.39)", "-297.927450715907"},
    {"cosh(7.53)", "931.553020147385"},
    {"tanh(0.89)", "0.711393731818962"},
    {"log10(1.91)", "0.281033367247727"},
    {"power(75.03, 3.7)", "8676994.0943285"},
    {"75.03 ** 3.7", "8676994.0943285"},
    {"sinh(k)", "-297.927450715907"},
    {"sinh(-6.39 * 1)", "-297.927450715907"},
    {"sinh(abs(-6.39))", "297.927450715907"},
    {"round(sinh(-6.39) * 1e12)", "-297927450715907"},
};
// clang-format on

TVariant Text(const char* text) { return TVariant(std::string(text)); }

// Every language's program must build and run; the values of those in `compared` (all six when
// empty) must be the interpreter's.
void CheckPrograms(const TExpressionCase* begin, const TExpressionCase* end,
                   std::initializer_list<TTVCBProgrammingLanguage> compared = {})
{
  auto editor = NewCodeEditor();
  TTVCBFunctionFlowchart& main = *editor->Project()->Flowcharts->MainFlowchart();
  TTVCBAlgMemoryVarList& variables = main.MemoryManager->Variables;
  Declare(variables, "c", mvkChar, Text("m"));
  Declare(variables, "d", mvkChar, Text("z"));
  Declare(variables, "s", mvkString, Text("abc"));
  Declare(variables, "b", mvkBoolean, TVariant(true));
  Declare(variables, "x", mvkReal, TVariant(0.3));
  Declare(variables, "y", mvkReal, TVariant(0.0));
  Declare(variables, "v", mvkReal, TVariant(-886.7020492553711));
  Declare(variables, "n", mvkInteger, TVariant::Int64(9));
  Declare(variables, "r", mvkReal, TVariant(1.5));
  Declare(main.MemoryManager->Constants, "k", mvkReal, TVariant(-6.39));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("y := cosh(sin(x))"));
  std::string expected;
  for (const TExpressionCase* c = begin; c != end; ++c) {
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    output->Format = "%s%\\n";
    output->Expressions = {"tostring(" + std::string(c->Expression) + ")"};
    main.Root->Body->Add(std::move(output));
    expected += std::string(c->Printed) + "\n";
  }
  std::string problem;
  ASSERT_EQ(InterpreterOutput(*editor, problem), expected) << problem;

  const TTVCBProgrammingLanguageArray sources = GenerateSources(*editor);
  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path root = fs::path(scratch.path().toStdString());
  const std::vector<std::string> outputs = RunEveryLanguage(sources, root);
  for (std::size_t i = 0; i < std::size(Toolchains); ++i) {
    const std::string& output = outputs[i];
    ASSERT_NE(output.substr(0, 1), "!") << Toolchains[i].Name << ": " << output;
    if (compared.size() != 0 && std::find(compared.begin(), compared.end(), Toolchains[i].Language) == compared.end())
      continue;
    std::istringstream got(output);
    std::string line;
    for (const TExpressionCase* c = begin; c != end; ++c) {
      std::getline(got, line);
      EXPECT_EQ(line, c->Printed) << Toolchains[i].Name << ": " << c->Expression;
    }
  }
}

TEST(ExpressionPrograms, CharacterCodesAreSixtyFourBitIntegers)
{
  CheckPrograms(std::begin(CharacterCodes), std::end(CharacterCodes));
}

TEST(ExpressionPrograms, RealBuiltInsAreDoubles) { CheckPrograms(std::begin(RealBuiltIns), std::end(RealBuiltIns)); }

TEST(ExpressionPrograms, SquaresAndLiteralsAreComputedInDoubles)
{
  CheckPrograms(std::begin(SquaresAndLiterals), std::end(SquaresAndLiterals));
}

TEST(ExpressionPrograms, ComparisonsOverCallsOfConversionsCompile)
{
  CheckPrograms(std::begin(ComparisonsOverConversions), std::end(ComparisonsOverConversions));
}

TEST(ExpressionPrograms, LibraryFunctionsOfConstantsAreComputedWhenTheProgramRuns)
{
  CheckPrograms(std::begin(LibraryFunctionsOfConstants), std::end(LibraryFunctionsOfConstants), {tvCpp, tvPython});
}

}  // namespace
