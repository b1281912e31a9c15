// Expressions whose operands a language may type narrower or wider than the interpreter's
// 64-bit integers and doubles, each printed by an output block of one project: the program of
// every language, compiled and run by its real toolchain, must print what the interpreter
// prints. FreePascal types a character's code as a byte and computes its real built-ins in
// 80-bit Extended.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "expr/Completion.h"
#include "expr/Expression.h"
#include "flowchart/codegen/program/ProgramCode.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TExpressionCase {
  std::string Expression;
  std::string Printed;   // what the interpreter prints
  bool Unknown = false;  // a made case: whatever the interpreter prints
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
    // A code beyond a byte, of which aschar keeps the low 8 bits: 65601 gives 65.
    {"n < max(ascharcode(aschar(n + 65592)), 2) + 1", "true"},
};

// ascharcode gives the code of a text of exactly one byte, 0 of any other text and of a number.
// e holds the empty text.
const TExpressionCase CharacterCodesOfTexts[] = {
    {"ascharcode('Abc')", "0"},
    {"ascharcode(s)", "0"},
    {"ascharcode('')", "0"},
    {"ascharcode(e)", "0"},
    {"ascharcode(s + e)", "0"},
    {"ascharcode('A')", "65"},
    {"ascharcode(c)", "109"},
    {"ascharcode(charat(s, 2))", "98"},
    {"ascharcode(charat(s, 5))", "0"},
    {"ascharcode(tochar(s))", "97"},
    {"ascharcode(tostring(n))", "57"},
    {"ascharcode(n)", "0"},
    {"ascharcode(r)", "0"},
    {"n < max(ascharcode(s), 2) + 1", "false"},
};

// aschar keeps the low 8 bits of an integer (a Boolean is -1) and gives the empty text for a real,
// a character or a text. The codes from 128 on print no character most languages can print, so
// their codes are printed.
const TExpressionCase CharactersOfCodes[] = {
    {"aschar(300)", ","},
    {"aschar(65 + 256 * n)", "A"},
    {"aschar(n + 56)", "A"},
    {"aschar(65601)", "A"},
    {"ascharcode(aschar(-1))", "255"},
    {"ascharcode(aschar(-n))", "247"},
    {"ascharcode(aschar(b))", "255"},
    {"ascharcode(aschar(200))", "200"},
    {"ascharcode(aschar(n + 191))", "200"},
    {"aschar(r * 60)", ""},
    {"slength(aschar(r * 60))", "0"},
    {"aschar(x)", ""},
    {"aschar('5')", ""},
    {"aschar(c)", ""},
    {"aschar(s) + 'z'", "z"},
};

// The lowest integer divided by -1 is itself, with the remainder 0, as the interpreter wraps it.
// JavaScript has no 64-bit integers and Python's have no bounds (the README lists both), so only
// the other four are compared.
// clang-format off
const TExpressionCase LowestIntegerByMinusOne[] = {
    {"(-huge - 1) div -1", "-9223372036854775808"},
    {"(-huge - 1) mod -1", "0"},
    {"n div -1", "-9"},
    {"-n mod -1", "0"},
    {"(-huge - 1) div 1", "-9223372036854775808"},
    {"(-huge - 1) mod 7", "-1"},
};
// clang-format on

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
  Declare(variables, "e", mvkString, Text(""));
  Declare(variables, "w", mvkString, Text("12"));
  Declare(variables, "i", mvkInteger, TVariant::Int64(2));
  Declare(variables, "huge", mvkInteger, TVariant::Int64(9223372036854775807));
  variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "a", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(4)), TVariant::Int64(4)));
  Declare(main.MemoryManager->Constants, "k", mvkReal, TVariant(-6.39));
  main.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("y := cosh(sin(x))"));
  for (const TExpressionCase* c = begin; c != end; ++c) {
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    output->Format = "%s%\\n";
    output->Expressions = {"tostring(" + c->Expression + ")"};
    main.Root->Body->Add(std::move(output));
  }
  std::string problem;
  const std::string interpreted = InterpreterOutput(*editor, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  std::vector<std::string> printed;
  {
    std::istringstream lines(interpreted);
    for (std::string line; std::getline(lines, line);)
      printed.push_back(line);
  }
  ASSERT_EQ(printed.size(), static_cast<std::size_t>(end - begin)) << interpreted;
  for (const TExpressionCase* c = begin; c != end; ++c)
    if (!c->Unknown) EXPECT_EQ(printed[static_cast<std::size_t>(c - begin)], c->Printed) << c->Expression;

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
      line.clear();
      std::getline(got, line);
      EXPECT_EQ(line, printed[static_cast<std::size_t>(c - begin)]) << Toolchains[i].Name << ": " << c->Expression;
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

// Every operation the translation writes, each as the first argument of a call of two arguments
// right of "<": mcs must not read a type argument list there, whatever the argument holds (C#
// wrote "n < (Math.Max((n << s.Length), 1) + 1)", which it refuses). The operators are every
// kind of operator token, tried with integers (a count C# writes as it is and one it converts),
// reals, Booleans and texts; the built-ins are the documented ones, with an argument of each
// parameter's type. A text or character result is measured, as the calls take numbers.
std::vector<TExpressionCase> ComparisonsOverEveryOperation()
{
  struct TOperands {
    const char* Left;
    const char* Right;
    bool Text;
  };
  const TOperands integers[] = {{"n", "slength(s)", false}, {"n", "i", false}, {"slength(s)", "n", false}};
  const TOperands reals[] = {{"r", "x", false}};
  const TOperands booleans[] = {{"b", "b", false}};
  const TOperands texts[] = {{"s", "w", true}};
  const struct {
    const char* Spelled;
    bool Real, Boolean, Text;
  } binary[] = {
      {"+", true, false, true},    {"-", true, false, false},    {"*", true, false, false},
      {"/", true, false, false},   {"div", false, false, false}, {"mod", false, false, false},
      {"**", true, false, false},  {"shl", false, false, false}, {"shr", false, false, false},
      {"and", false, true, false}, {"or", false, true, false},   {"xor", false, true, false},
      {"=", true, true, true},     {"<>", true, true, true},     {"<", true, true, true},
      {"<=", true, true, true},    {">", true, true, true},      {">=", true, true, true},
  };
  const std::pair<const char*, const char*> unary[] = {{"+", "n"}, {"-", "n"}, {"not", "n"},
                                                       {"+", "r"}, {"-", "r"}, {"not", "b"}};

  TTVCBAlgExpression tokenizer;
  std::set<int> spelled;
  std::vector<std::string> forms;
  const auto add = [&](const std::string& form, bool text) { forms.push_back(text ? "slength(" + form + ")" : form); };
  for (const auto& op : binary) {
    const TTVCBAlgTokenDeque tokens = tokenizer.Tokenize(std::string("n ") + op.Spelled + " i");
    spelled.insert(tokens.ItemRef(1).Kind);
    const auto tryWith = [&](const auto& operands) {
      for (const TOperands& o : operands)
        add(std::string(o.Left) + " " + op.Spelled + " " + o.Right, o.Text && std::string(op.Spelled) == "+");
    };
    tryWith(integers);
    if (op.Real) tryWith(reals);
    if (op.Boolean) tryWith(booleans);
    if (op.Text) tryWith(texts);
  }
  for (const auto& [op, operand] : unary) {
    spelled.insert(tokenizer.Tokenize(std::string(op) + " " + operand).ItemRef(0).Kind);
    add(std::string(op) + " " + operand, false);
  }
  // Every kind of token but the operands, brackets, separators and the assignment is an operator.
  const std::set<int> others = {
      atkBracketOpen, atkBracketClose, atkInteger,  atkReal,       atkBoolean,          atkString,           atkChar,
      atkVariable,    atkComma,        atkFunction, atkAssignment, atkArrayOpenElement, atkArrayCloseElement};
  for (int kind = 0; kind < AlgTokenKindCount; ++kind)
    EXPECT_TRUE(others.count(kind) != 0 || spelled.count(kind) != 0) << AlgTokenKindName(TTVCBAlgTokenKind(kind));

  TTVCBSynCompletionList builtIns;
  builtIns.AddBuiltIns();
  int functions = 0;
  for (std::int64_t at = 0; at < builtIns.Count(); ++at) {
    const TTVCBSynCompletionItem& item = builtIns.ItemAt(at);
    if (item.Kind != kkFunc) continue;
    ++functions;
    // It would read a file named so, which the programs of four languages require to exist.
    if (item.Name == "loadtext") continue;
    std::string call = item.Name + "(";
    for (std::size_t p = 0; p < item.Params.size(); ++p) {
      // By type index: integer, real, Boolean, text, character, the arrays, number, any value.
      static const char* const arguments[] = {"n", "x", "b", "w", "c", "a", "a", "a", "a", "a", "a", "n", "n"};
      call += (p != 0 ? ", " : "") + std::string(arguments[item.Params[p].TypeIndex]);
    }
    call += ")";
    forms.push_back(item.Type == 3 ? "slength(" + call + ")" : item.Type == 4 ? "ascharcode(" + call + ")" : call);
  }
  EXPECT_EQ(functions, 46);

  std::vector<TExpressionCase> cases;
  for (const std::string& form : forms)
    for (const char* shape : {"n < max(%, 1) + 1", "r < power(%, 2) - 1", "n < 2 * min(%, 50)"}) {
      std::string line = shape;
      line.replace(line.find('%'), 1, form);
      cases.push_back({line, "", true});
    }
  return cases;
}

TEST(ExpressionPrograms, ComparisonsOverEveryOperationCompile)
{
  const std::vector<TExpressionCase> cases = ComparisonsOverEveryOperation();
  CheckPrograms(cases.data(), cases.data() + cases.size());
}

TEST(ExpressionPrograms, CharacterCodesOfTextsOfOtherLengthsAreZero)
{
  CheckPrograms(std::begin(CharacterCodesOfTexts), std::end(CharacterCodesOfTexts));
}

TEST(ExpressionPrograms, CharactersOfCodesKeepTheLowByte)
{
  CheckPrograms(std::begin(CharactersOfCodes), std::end(CharactersOfCodes));
}

TEST(ExpressionPrograms, LowestIntegerDividedByMinusOneWraps)
{
  CheckPrograms(std::begin(LowestIntegerByMinusOne), std::end(LowestIntegerByMinusOne),
                {tvFreePascal, tvCpp, tvCSharp, tvJava});
}

TEST(ExpressionPrograms, LibraryFunctionsOfConstantsAreComputedWhenTheProgramRuns)
{
  CheckPrograms(std::begin(LibraryFunctionsOfConstants), std::end(LibraryFunctionsOfConstants), {tvCpp, tvPython});
}

}  // namespace
