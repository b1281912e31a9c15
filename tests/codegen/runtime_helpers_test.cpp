// The table of runtime pieces and the choice of the pieces a program needs.

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/RuntimeHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const std::vector<const TRuntimePiece*>& pieces)
{
  std::vector<std::string> names;
  for (const TRuntimePiece* piece : pieces)
    names.emplace_back(piece->Name);
  return names;
}

using TNames = std::vector<std::string>;

TEST(RuntimeHelpers, NamesAreUniqueAndNeedsExist)
{
  std::set<std::pair<int, std::string_view>> seen;
  for (const TRuntimePiece& piece : RuntimePieces()) {
    EXPECT_TRUE(seen.insert({piece.Language, piece.Name}).second) << piece.Name;
    EXPECT_FALSE(piece.Code.empty()) << piece.Name;
    std::string_view needs = piece.Needs;
    while (!needs.empty()) {
      const std::size_t space = needs.find(' ');
      const std::string_view name = needs.substr(0, space);
      EXPECT_NE(FindRuntimePiece(piece.Language, name), nullptr) << piece.Name << " needs " << name;
      needs = space == std::string_view::npos ? std::string_view() : needs.substr(space + 1);
    }
    // Only C# and Java have a helper class, only FreePascal units.
    if (piece.Section == rsMember) EXPECT_TRUE(piece.Language == tvCSharp || piece.Language == tvJava) << piece.Name;
    if (piece.Section == rsUnit) EXPECT_EQ(piece.Language, tvFreePascal) << piece.Name;
  }
}

// What a piece's own code calls of other pieces is among what it needs.
TEST(RuntimeHelpers, APieceNeedsWhatItsCodeCalls)
{
  for (const TRuntimePiece& piece : RuntimePieces()) {
    const std::vector<const TRuntimePiece*> alone = NeededRuntimePieces({piece.Name}, piece.Language);
    const std::set<const TRuntimePiece*> closure(alone.begin(), alone.end());
    for (const TRuntimePiece* called : NeededRuntimePieces({piece.Code}, piece.Language))
      EXPECT_TRUE(closure.count(called) == 1) << piece.Name << " calls " << called->Name;
  }
}

TEST(RuntimeHelpers, ChoosesByWholeNamesWithRequirementsInTableOrder)
{
  const struct {
    TTVCBProgrammingLanguage Language;
    const char* Code;
    TNames Expected;
  } cases[] = {
      {tvPython, "x = math.sqrt(2)\nprint(format_text(\"%d\", x), end = \"\")", {"math", "format_text"}},
      {tvPython, "y = int_mod(a, b)", {"int_div", "int_mod"}},
      {tvPython, "read_integerx = mymath.pi + a.math", {}},  // parts of names and members are not calls
      {tvPython, "x = read_integer()", {"sys", "read_text", "read_integer"}},
      {tvPython, "k: Final = 5", {"Final"}},
      {tvPython, "s = \"math.pi\\\" sign\" + 'random' # it's math", {"math"}},  // texts name nothing
      {tvFreePascal, "x := Power(2, 3); s := LOADTEXT('a')", {"Classes", "Math", "LoadText"}},
      {tvCpp, "string s = to_string(sqrt(x));", {"<cmath>", "string", "to_string"}},
      {tvCpp,
       "cout << format_text(\"%d\", std::max(1, 2));",
       {"<cstdio>", "<initializer_list>", "cout", "format_text"}},
      {tvJava,
       "x = NodrelRuntime.readInteger(); y = readText();",
       {"java.io", "java.nio.charset", "NodrelRuntime.readText", "NodrelRuntime.readInteger"}},
      {tvJava, "boolean b = (new File(s)).exists();", {"java.io"}},
      {tvCSharp,
       "x = ReadChar(); s = File.ReadAllText(p, Encoding.UTF8);",
       {"System.IO", "System.Text", "ReadText", "ReadChar"}},
      {tvJavaScript, "var c = tochar(x); y = 1.5e3;", {"formatDigits", "tostring", "tochar"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(NeededRuntimePieces({c.Code}, c.Language)), c.Expected) << c.Code;
}

TEST(RuntimeHelpers, ModulesOfAProgram)
{
  // Nothing used: the modules text alone.
  for (auto lang : AllProgrammingLanguages)
    EXPECT_EQ(RuntimeModules({"x = 1"}, lang), GetLangDefinition("@modules", lang));
  // FreePascal's units join the one uses clause.
  EXPECT_EQ(RuntimeModules({"x := power(2, 3)"}, tvFreePascal), "uses\n  SysUtils, Math;");
  // C# and Java helpers are members of a class written around them; C# names it in a using.
  const std::string cs = RuntimeModules({"x = ReadBoolean();"}, tvCSharp);
  EXPECT_EQ(cs.rfind("using System;\nusing static NodrelRuntime;\n\nstatic class NodrelRuntime\n{\n"
                     "\t// One console line",
                     0),
            0u)
      << cs;
  EXPECT_NE(cs.find("\tpublic static bool ReadBoolean() {"), std::string::npos);
  EXPECT_EQ(cs.substr(cs.size() - 2), "\n}");
  const std::string java = RuntimeModules({"NodrelRuntime.tochar(x)"}, tvJava);
  EXPECT_EQ(java.rfind("final class NodrelRuntime\n{\n\tstatic String tostring(Object v)\n\t{\n\t\tif (v", 0), 0u)
      << java;
  // Helpers are parted by an empty line; their indent is the language's.
  const std::string python = RuntimeModules({"y = int_mod(a, b)"}, tvPython);
  EXPECT_NE(python.find("\n" + GetLangDefinition("@indent", tvPython) + "return q if"), std::string::npos) << python;
  EXPECT_NE(python.find("else -q\n\ndef int_mod(a, b):"), std::string::npos) << python;
}

}  // namespace
