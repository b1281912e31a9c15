// The runtime helpers compiled and run by each language's real toolchain over a table of values:
// each must print what the interpreter's own function gives.

#include "Toolchains.h"

#include "expr/BuiltIns.h"
#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"
#include "flowchart/codegen/RuntimeHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program that prints each expression on a line of its own.
std::string CheckProgram(TTVCBProgrammingLanguage language, const std::vector<std::string>& expressions)
{
  // The table is indexed by language value, in the order the switch below also follows:
  // FreePascal, C++, C#, Java, JavaScript, Python. The indents fit where each line sits inside its
  // frame.
  static const char* const Print[] = {"  WriteLn(%s);",
                                      "  std::cout << %s << '\\n';",
                                      "    Console.WriteLine(%s);",
                                      "    System.out.println(%s);",
                                      "console.log(%s);",
                                      "print(%s)"};
  // Each expression is filled into the language's print line, one line per expression.
  std::string body;
  for (const std::string& e : expressions)
    body += FillTemplate(Print[language], std::vector<std::string>{e}) + "\n";
  // RuntimeModules receives the body, so the program's header is built from the calls the body
  // makes.
  const std::string modules = RuntimeModules({body}, language);
  // FreePascal, C++, C# and Java wrap the body in a program block, main or Main; JavaScript and
  // Python run it at the top level.
  switch (language) {
    case tvFreePascal: return "program check;\n{$mode objfpc}{$H+}\n" + modules + "\nbegin\n" + body + "end.\n";
    case tvCpp: return modules + "\nint main() {\n" + body + "  return 0;\n}\n";
    case tvCSharp: return modules + "\nclass Program\n{\n  public static void Main()\n  {\n" + body + "  }\n}\n";
    case tvJava:
      return modules + "\nclass Check\n{\n  public static void main(String[] args)\n  {\n" + body + "  }\n}\n";
    default: return modules + "\n" + body;
  }
}

// Finds the interpreter's built-in by exact name with a linear search; an unknown name throws
// invalid_argument, so a mistyped case fails instead of giving a silent result.
TVariant BuiltIn(const char* name, std::vector<TVariant> args)
{
  for (const TTVCBAlgBuiltInInfo& f : AlgBuiltInFunctions())
    if (std::string_view(f.Name) == name) return f.Function(args);
  throw std::invalid_argument(name);
}

std::string Literal(const TVariant& v, TTVCBProgrammingLanguage language)
{
  if (v.IsFloating() && std::isfinite(v.AsDouble())) {
    // Every digit, so that the program computes with the very value the interpreter had.
    char text[40];
    // %.17g gives enough digits to read back the exact double: 0.1 prints as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v.AsDouble());
    const std::string literal = text;
    // Whole values such as 100.0 print as 100, and the appended .0 keeps them real in every
    // language; 1e20 prints as 1e+20 and keeps its form.
    return literal.find_first_of(".e") == std::string::npos ? literal + ".0" : literal;
  }
  // NaN and the infinities have no digits, so they go through the generator's own real literal.
  if (v.IsFloating()) return RealLiteral(v.AsDouble(), true, language);
  if (v.IsString()) return TextLiteral(v.AsString(), false, language);
  return IntegerLiteral(v.AsInt64(), language);
}

// One helper checked against one interpreter built-in over a list of argument sets.
struct THelperCase {
  const char* Name;
  TTVCBProgrammingLanguageArray Calls;  // per language the printed expression, "%s" the arguments; empty: none
  const char* BuiltIn;                  // the interpreter's function giving the expected value
  std::vector<std::vector<TVariant>> Arguments;
  // Turns the built-in's result into the line the program is expected to print.
  std::function<std::string(const TVariant&)> Expected;
};

std::string AsText(const TVariant& v) { return v.ToText(); }
// Booleans print as 1 or 0, matching the Ord and int conversions in the calls.
std::string AsDigit(const TVariant& v) { return v.ToBoolean() ? "1" : "0"; }
std::string AsCode(const TVariant& v)
{
  const std::string t = v.ToText();
  // Empty text gives 0, and the byte is read as unsigned, so codes above 127 stay positive.
  return std::to_string(t.empty() ? 0 : static_cast<unsigned char>(t[0]));
}

// One single-argument call per value.
std::vector<std::vector<TVariant>> Reals(std::vector<double> values)
{
  std::vector<std::vector<TVariant>> args;
  for (double v : values)
    args.push_back({TVariant::Double(v)});
  return args;
}

// One single-argument call per text.
std::vector<std::vector<TVariant>> Texts(std::vector<std::string> values)
{
  std::vector<std::vector<TVariant>> args;
  for (const std::string& v : values)
    args.push_back({TVariant(v)});
  return args;
}

const double Inf = std::numeric_limits<double>::infinity();

// Each case's Calls follow the language order of Print, and an empty call skips that language.
const THelperCase Cases[] = {
    {"RealToString",
     {"RealToStr(%s)", "real_to_string(%s)", "RealToString(%s)", "NodrelRuntime.realToString(%s)", "realToString(%s)",
      "real_to_string(%s)"},
     "tostring",
     Reals({0.0,
            -0.0,
            1.0,
            -1.0,
            0.1,
            2.5,
            1.0 / 3,
            -2.0 / 3,
            100.0,
            0.1 + 0.2,
            2.675,
            1e14,
            1e15,
            -1e15,
            123456789012345.0,
            1234567890123456.0,
            999999999999999.5,
            0.00001,
            0.0000123456,
            1e-6,
            1.5e-7,
            1e20,
            1.7976931348623157e308,
            5e-324,
            std::nan(""),
            Inf,
            -Inf,
            // The 16th digit a 5 that ends the exact value: the 15th is rounded to even.
            100000000000000.5,
            100000000000001.5,
            1000000000000005.0,
            -8165619676597685.0,
            120563.2705078125,
            // 9.88344746135223499...: no tie, though its 17 digits end in 50.
            9.883447461352235}),
     AsText},
    {"RealToStringOfFourDigits",
     {"RealToStr(%s, 4)", "real_to_string(%s, 4)", "RealToString(%s, 4)", "NodrelRuntime.realToString(%s, 4)",
      "realToString(%s, 4)", "real_to_string(%s, 4)"},
     "todouble",
     Reals({12345.0, 12355.0, -12345.0, 99995.0, 0.0078125, 0.0078135, 2.5, 1.0 / 3, 123456789.0}),
     [](const TVariant& v) { return FloatToText(v.AsDouble(), 4); }},
    // What tostring gives a value of a kind the translation cannot tell: the same digits.
    {"tostring",
     {"tostring(%s)", "tostring(%s)", "tostring(%s)", "NodrelRuntime.tostring(%s)", "tostring(%s)", "tostring(%s)"},
     "tostring",
     Reals({100000000000000.5, 100000000000001.5, -100000000000002.5, 120563.2705078125, 9.883447461352235, 0.1, 2.5,
            -1234.5, 1.0 / 3}),
     AsText},
    {"CharAt",
     {"CharAt(%s, %s)", "char_at(%s, %s)", "CharAt(%s, %s)", "NodrelRuntime.charAt(%s, %s)", "", "char_at(%s, %s)"},
     "charat",
     {{TVariant("abc"), TVariant::Int64(-1)},
      {TVariant("abc"), TVariant::Int64(0)},
      {TVariant("abc"), TVariant::Int64(1)},
      {TVariant("abc"), TVariant::Int64(3)},
      {TVariant("abc"), TVariant::Int64(4)},
      {TVariant(""), TVariant::Int64(1)}},
     AsText},
    {"FirstChar",
     {"Ord(FirstChar(%s))", "(int)first_char(%s)", "(int)FirstChar(%s)", "(int)NodrelRuntime.firstChar(%s)", "", ""},
     "tochar",
     Texts({"abc", "", " x", "Z"}),
     AsCode},
    {"TextToBoolean",
     {"Ord(TextToBoolean(%s))", "(int)text_to_boolean(%s)", "(TextToBoolean(%s) ? 1 : 0)",
      "(NodrelRuntime.textToBoolean(%s) ? 1 : 0)", "(textToBoolean(%s) ? 1 : 0)", "int(text_to_boolean(%s))"},
     "toboolean",
     Texts({"true", " TRUE ", "False", "fAlSe", "0", "1", "-2.5", "0.0", "1e3", " 0 ", "nan", "-inf"}),
     AsDigit},
    {"RoundHalfEven",
     {"", "", "", "", "String(roundHalfEven(%s))", ""},
     "round",
     Reals({0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 2.4, 2.6, -2.6, 0.49999999999999994, 4503599627370497.0, 1e16}),
     AsText},
};

class RuntimeHelperPrograms : public testing::TestWithParam<THelperCase> {};

TEST_P(RuntimeHelperPrograms, PrintWhatTheInterpreterGives)
{
  const THelperCase& c = GetParam();
  // The expected output is computed once in the interpreter, one line per argument set, and every
  // language must print exactly this.
  std::string expected;
  for (const auto& args : c.Arguments)
    expected += c.Expected(BuiltIn(c.BuiltIn, args)) + "\n";

  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path root = fs::path(scratch.path().toStdString());
  // The check programs read nothing, but each run still receives an input file.
  std::ofstream(root / "input.txt") << "";
  std::vector<std::future<std::string>> runs;
  // The vector gets its full size before any run starts and never grows afterward, so the
  // references passed to the runs stay valid.
  std::vector<std::string> sources(std::size(Toolchains));
  for (std::size_t i = 0; i < std::size(Toolchains); ++i) {
    const TToolchain& chain = Toolchains[i];
    const std::string& call = c.Calls[chain.Language];
    // Languages without a call for this helper are neither built nor run.
    if (call.empty()) continue;
    std::vector<std::string> expressions;
    for (const auto& args : c.Arguments) {
      std::vector<std::string> literals;
      for (const TVariant& a : args)
        literals.push_back(Literal(a, chain.Language));
      expressions.push_back(FillTemplate(call, literals));
    }
    sources[i] = CheckProgram(chain.Language, expressions);
    // All toolchains compile and run at the same time, each in its own subfolder.
    runs.push_back(std::async(std::launch::async, CompileAndRun, std::cref(chain), std::cref(sources[i]),
                              root / chain.Name, root / "input.txt"));
  }
  // The skip test matches the first loop's, so run counts the futures in the order they were
  // created.
  std::size_t run = 0;
  for (std::size_t i = 0; i < std::size(Toolchains); ++i) {
    if (c.Calls[Toolchains[i].Language].empty()) continue;
    EXPECT_EQ(runs[run++].get(), expected) << Toolchains[i].Name << "\n" << sources[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Helpers, RuntimeHelperPrograms, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<THelperCase>& info) { return std::string(info.param.Name); });

}  // namespace
