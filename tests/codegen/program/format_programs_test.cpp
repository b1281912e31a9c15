// The output block's format helpers compiled and run by each language's real toolchain: every
// (format, values) case must print what the interpreter's formatter gives.

#include "Toolchains.h"

#include "expr/FormatText.h"
#include "flowchart/codegen/Literals.h"
#include "flowchart/codegen/RuntimeHelpers.h"
#include "flowchart/codegen/program/ProgramText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line of a generated program: the format text and the values it takes, in order.
struct TFormatCase {
  std::string Format;
  std::vector<TVariant> Values;
};

const double Infinity = std::numeric_limits<double>::infinity();

// Builds every case in a fixed order, which is the order of the printed lines. Integers meet each
// integer conversion, including negatives and -(2^53-1). Reals include both zeros, halfway values
// such as 2.675 and 0.125, NaN and both infinities. Precisions 0 to 17 are tried with e and g.
// Texts hold characters of more than one byte. The last cases mix "%%", "*" widths, indexed
// specifiers and a format with no values.
std::vector<TFormatCase> FormatCases()
{
  std::vector<TFormatCase> cases;
  auto add = [&](const std::string& format, std::vector<TVariant> values) { cases.push_back({format, values}); };
  for (const char* f : {"%d", "%5d", "%-5d|", "%.3d", "%6.3d", "%-6.3d|", "%.0d", "%u", "%x", "%.4x", "%D", "%X"})
    for (std::int64_t v : {std::int64_t(0), std::int64_t(8), std::int64_t(-8), std::int64_t(255), std::int64_t(-1),
                           std::int64_t(-123456789012), std::int64_t(-9007199254740991)})
      add(f, {TVariant::Int64(v)});
  const std::vector<double> reals = {0.0,          -0.0,
                                     2.675,        0.5,
                                     1.5,          2.5,
                                     -3.625,       0.125,
                                     -0.125,       1e-7,
                                     1.5e20,       123456789012345678.0,
                                     1.0 / 3,      -2.0 / 3,
                                     1234567.891,  999.995,
                                     0.00001,      9.9999999999999995,
                                     3.0,          -42.0,
                                     1e15,         999999999999999.5,
                                     std::nan(""), Infinity,
                                     -Infinity};
  for (const char* f : {"%f", "%.0f", "%.1f", "%.2f", "%.3f", "%10.2f", "%-10.2f|", "%n", "%.0n", "%m", "%e", "%g",
                        "%12g|", "%F", "%E", "%G"})
    for (double v : reals)
      add(f, {TVariant::Double(v)});
  // 18 precisions times 10 values times 2 conversions give 360 cases.
  for (int p = 0; p <= 17; ++p)
    for (double v : {2.675, -3.625, 0.125, 1.5e20, 1e-7, 123456789012345678.0, 1.0 / 3, 0.0, 99999.5, 0.000123456})
      for (const char* t : {"e", "g"})
        add("%." + std::to_string(p) + t, {TVariant::Double(v)});
  for (const char* f : {"%s", "%8s|", "%-8s|", "%.3s", "%8.3s|", "%.0s|"})
    for (const char* v : {"", "abc", "zażółć gęślą jaźń", "Größe", "ąęłżźóśćń"})
      add(f, {TVariant(std::string(v))});
  for (const char* f : {"%s", "%7s|", "%.1s", "%-6s|"})
    for (bool v : {true, false})
      add(f, {TVariant::Boolean(v)});
  add("100%% of %d is %.1f, %s!", {TVariant::Int64(7), TVariant::Double(7.25), TVariant(std::string("ok"))});
  // Each "*" takes the next value as its width or precision: %*d gets width 5 for 42, %-*d width 4
  // for 1, and %.*f precision 3 for 3.14159.
  add("%*d|%-*d|%.*f", {TVariant::Int64(5), TVariant::Int64(42), TVariant::Int64(4), TVariant::Int64(1),
                        TVariant::Int64(3), TVariant::Double(3.14159)});
  // Indexed specifiers mixed with a plain one, so every language must follow the interpreter's
  // rule for which value the plain %s takes.
  add("%1:s %0:s %s", {TVariant(std::string("a")), TVariant(std::string("b"))});
  add("no values", {});
  return cases;
}

// The value as the generated program writes it; a real keeps every digit so that the program
// formats the very value the interpreter had.
std::string FormatLiteral(const TVariant& v, TTVCBProgrammingLanguage language)
{
  if (v.IsBoolean()) return OutputItem(BooleanLiteral(v.AsBoolean(), language), true, language);
  if (v.IsString()) return TextLiteral(v.AsString(), false, language);
  if (!v.IsFloating()) return IntegerLiteral(v.AsInt64(), language);
  const double d = v.AsDouble();
  // Python's real variables may hold an int after an assignment of one.
  if (language == tvPython && std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15 && !std::signbit(d))
    return IntegerLiteral(static_cast<std::int64_t>(d), language);
  // RealLiteral's text is kept only for NaN and the infinities. A finite value is rewritten with
  // %.17g, which is enough to round-trip any double. For example, 3.0 gives "3", which gets ".0"
  // so it stays a real, and 1.5e20 gives "1.5e+20", which already has an "e".
  std::string literal = RealLiteral(d, true, language);
  if (std::isfinite(d)) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    literal = text;
    if (literal.find_first_of(".e") == std::string::npos) literal += ".0";
    // %.17g writes negative zero as "-0"; "-0.0" keeps the sign on a real. FreePascal gets it in
    // brackets.
    if (std::signbit(d) && d == 0) literal = language == tvFreePascal ? "(-0.0)" : "-0.0";
  }
  return language == tvFreePascal ? "Double(" + literal + ")" : literal;
}

// Each case becomes one output statement whose format ends in "%\n", so case k prints line k.
// RuntimeModules is given the finished body, and the body is then wrapped in each language's entry
// point.
std::string Program(TTVCBProgrammingLanguage language, const std::vector<TFormatCase>& cases)
{
  std::string body;
  for (const TFormatCase& c : cases) {
    std::vector<std::string> items;
    for (const TVariant& v : c.Values)
      items.push_back(FormatLiteral(v, language));
    // Python and JavaScript statements stand at top level, so they get no indentation.
    body += (language == tvPython || language == tvJavaScript ? "" : "  ")
            + OutputStatement(c.Format + "%\\n", items, language) + "\n";
  }
  const std::string modules = RuntimeModules({body}, language);
  switch (language) {
    case tvFreePascal: return "program check;\n{$mode objfpc}{$H+}\n" + modules + "\nbegin\n" + body + "end.\n";
    case tvCpp: return modules + "\nint main() {\n" + body + "  return 0;\n}\n";
    case tvCSharp: return modules + "\nclass Program\n{\n  public static void Main()\n  {\n" + body + "  }\n}\n";
    case tvJava:
      return modules + "\nclass Check\n{\n  public static void main(String[] args)\n  {\n" + body + "  }\n}\n";
    // The remaining languages run the body as a script, after the modules.
    default: return modules + "\n" + body;
  }
}

// The expected lines come from the interpreter's FormatText over the same values.
TEST(FormatPrograms, PrintWhatTheInterpreterFormats)
{
  const std::vector<TFormatCase> cases = FormatCases();
  std::vector<std::string> expected;
  for (const TFormatCase& c : cases) {
    std::vector<TFormatArg> args;
    for (const TVariant& v : c.Values)
      args.push_back(FormatArgOf(v));
    expected.push_back(FormatText(c.Format, args));
  }

  const QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const fs::path root = fs::path(scratch.path().toStdString());
  // An empty file that every run is given as its input.
  std::ofstream(root / "input.txt") << "";
  std::vector<std::string> sources;
  // Every source is built before any run starts: the runs hold references into sources, and a
  // later push_back could move its strings.
  std::vector<std::future<std::string>> runs;
  for (const TToolchain& chain : Toolchains)
    sources.push_back(Program(chain.Language, cases));
  for (std::size_t i = 0; i < std::size(Toolchains); ++i)
    runs.push_back(std::async(std::launch::async, CompileAndRun, std::cref(Toolchains[i]), std::cref(sources[i]),
                              root / Toolchains[i].Name, root / "input.txt"));
  for (std::size_t i = 0; i < std::size(Toolchains); ++i) {
    // get waits for that toolchain's thread. An output that starts with "!" stops the test for it
    // before any line is compared.
    const std::string output = runs[i].get();
    ASSERT_NE(output.substr(0, 1), "!") << Toolchains[i].Name << ": " << output.substr(0, 2000);
    std::size_t at = 0, wrong = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
      // A missing line reads as empty: once at reaches the end of the output, substr gives "".
      const std::size_t end = output.find('\n', at);
      const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? output.size() : end + 1;
      // Only the first 20 mismatches are reported, but wrong counts them all for the check below.
      if (line != expected[k] && ++wrong <= 20)
        ADD_FAILURE() << Toolchains[i].Name << ": \"" << cases[k].Format << "\" case " << k << " gives \"" << line
                      << "\", expected \"" << expected[k] << "\"";
    }
    EXPECT_EQ(wrong, 0u) << Toolchains[i].Name;
  }
}

}  // namespace
