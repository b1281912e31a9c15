/*
 * Checks how one interpreter variable is written as a declaration in each target language. The
 * checks cover indentation, const and static modifiers, nested array initialisers for one, two and
 * three dimensions, and literals escaped for their language. They also cover HiddenDeclarations,
 * which picks the parameters, variables and constants left out when names clash regardless of
 * case, and the bare type words. Rows are built with the Scalar and Array helpers and compared
 * through CheckAll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "flowchart/codegen/Declarations.h"

namespace {

// Passes the same value twice: once as the variable's value and once as its initial value.
TTVCBAlgMemoryVar Scalar(const char* name, TTVCBAlgMemoryVarKind kind, TVariant initial)
{
  return TTVCBAlgMemoryVar(name, kind, initial, initial);
}

// NewArray builds the nested value, with size elements in each of dims levels, all equal to
// initial. For example, dims 2 and size 2 give the four zeros of the grid rows below.
TTVCBAlgMemoryVar Array(const char* name, TTVCBAlgMemoryVarKind kind, int dims, int size, TVariant initial)
{
  return TTVCBAlgMemoryVar(name, kind, TTVCBAlgMemoryVar::NewArray(dims, size, initial), initial);
}

struct TDeclarationCase {
  TTVCBAlgMemoryVar Variable;
  std::int32_t Indent;
  TTVCBProgrammingLanguage Language;
  bool IsConst;
  bool IsStatic;
  const char* Expected;
};

// Always passes true as the last argument, so every row here expects an initialiser. The message
// names the variable and the language when a row fails.
void CheckAll(const std::vector<TDeclarationCase>& cases)
{
  for (const auto& c : cases)
    EXPECT_EQ(GenerateDeclaration(c.Variable, c.Indent, c.Language, c.IsConst, c.IsStatic, true), c.Expected)
        << c.Variable.GetName() << " in language " << c.Language;
}

// Held as 64-bit integers, to match the integer kind used in the rows.
const TVariant Zero(std::int64_t{0});
const TVariant Five(std::int64_t{5});

// Indentation is two spaces per level in Free Pascal and C++ and one tab per level in Java and C#.
// Const and static combine per language: C# gives "const" alone and "static readonly" together,
// Java gives "static final", JavaScript gives "const" only with both set, and Python gets ":
// Final" only with both set. A real 2.0 is written as "2".
TEST(Declarations, ScalarsInEveryLanguage)
{
  CheckAll({
      {Scalar("max", mvkInteger, TVariant(std::int64_t{10})), 1, tvFreePascal, true, false, "  max: Int64 = 10;"},
      {Scalar("s", mvkString, TVariant("abc")), 1, tvFreePascal, false, false, "  s: string = 'abc';"},
      {Scalar("flag", mvkBoolean, TVariant(true)), 1, tvJava, true, false, "\tfinal boolean flag = true;"},
      {Scalar("x", mvkReal, TVariant(2.5)), 0, tvPython, false, false, "x = 2.5"},
      {Scalar("x", mvkReal, TVariant(2.5)), 0, tvPython, true, true, "x: Final = 2.5"},
      {Scalar("flag", mvkBoolean, TVariant(false)), 0, tvPython, false, false, "flag = False"},
      {Scalar("flag", mvkBoolean, TVariant(true)), 1, tvFreePascal, false, true, "  flag: boolean = True;"},
      {Scalar("x", mvkInteger, Zero), 0, tvJavaScript, false, false, "var x = 0;"},
      {Scalar("x", mvkInteger, Zero), 0, tvJavaScript, true, true, "const x = 0;"},
      {Scalar("x", mvkInteger, Five), 2, tvCSharp, true, false, "\t\tconst long x = 5;"},
      {Scalar("x", mvkInteger, Five), 1, tvCSharp, true, true, "\tstatic readonly long x = 5;"},
      {Scalar("x", mvkInteger, Five), 1, tvCSharp, false, true, "\tstatic long x = 5;"},
      {Scalar("x", mvkInteger, Five), 1, tvJava, true, true, "\tstatic final long x = 5;"},
      {Scalar("x", mvkInteger, Five), 0, tvCpp, true, true, "const long long x = 5;"},
      {Scalar("x", mvkReal, TVariant(0.1)), 1, tvCpp, false, false, "  double x = 0.1;"},
      {Scalar("x", mvkReal, TVariant(2.0)), 1, tvCpp, false, false, "  double x = 2;"},
      {Scalar("c", mvkChar, TVariant("x")), 0, tvCSharp, false, false, "char c = 'x';"},
      {Scalar("c", mvkChar, TVariant("x")), 0, tvJava, false, false, "char c = 'x';"},
      {Scalar("c", mvkChar, TVariant("x")), 0, tvPython, false, false, "c = 'x'"},
      {Scalar("s", mvkString, TVariant("abc")), 0, tvJava, false, false, "String s = \"abc\";"},
      {Scalar("s", mvkString, TVariant("abc")), 0, tvPython, false, false, "s = \"abc\""},
      {Scalar("s", mvkString, TVariant("")), 0, tvFreePascal, false, false, "s: string = '';"},
      {Scalar("s", mvkString, TVariant("")), 0, tvCpp, false, false, "string s = \"\";"},
      {Scalar("s", mvkString, TVariant("")), 0, tvPython, false, false, "s = \"\""},
  });
}

TEST(Declarations, NamesAreWrittenInLowerCase)
{
  const auto count = Scalar("Count", mvkInteger, Zero);
  // The texts are indexed by the enum value of each language, so their order must follow the
  // values in AllProgrammingLanguages.
  const char* expected[] = {"count: Int64 = 0;", "long long count = 0;", "long count = 0;",
                            "long count = 0;",   "var count = 0;",       "count = 0"};
  for (auto lang : AllProgrammingLanguages)
    EXPECT_EQ(GenerateDeclaration(count, 0, lang, false, false, true), expected[lang]);
}

TEST(Declarations, WithoutValue)
{
  const auto x = Scalar("x", mvkInteger, Zero);
  // With false as the last argument no value is written, so Python is left with the bare name.
  const char* expected[] = {"x: Int64;", "long long x;", "long x;", "long x;", "var x;", "x"};
  for (auto lang : AllProgrammingLanguages)
    EXPECT_EQ(GenerateDeclaration(x, 0, lang, false, false, false), expected[lang]);
}

// Each dimension of size n becomes the Pascal range 0..n-1, or [n] in C++. C# nests "new long []"
// inside "new long [][]". The C# row with const but not static and indent 2 gets no modifier at
// all. The 10 by 10 row spells out all 100 zeros.
TEST(Declarations, ArraysOfOneAndTwoDimensions)
{
  const auto grid = Array("a", mvkArrayOfInteger, 2, 2, Zero);
  CheckAll({
      {grid, 0, tvFreePascal, false, false, "a: array[0..1, 0..1] of Int64 = ((0, 0), (0, 0));"},
      {grid, 0, tvCpp, false, false, "long long a[2][2] = {{0, 0}, {0, 0}};"},
      {grid, 0, tvCSharp, false, false, "long[][] a = new long [][] {new long [] {0, 0}, new long [] {0, 0}};"},
      {grid, 0, tvJava, false, false, "long[][] a = {{0, 0}, {0, 0}};"},
      {grid, 0, tvJavaScript, false, false, "var a = [[0, 0], [0, 0]];"},
      {grid, 0, tvPython, false, false, "a = [[0, 0], [0, 0]]"},
      {Array("a", mvkArrayOfInteger, 2, 10, Zero), 0, tvCpp, true, false,
       "const long long a[10][10] = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "
       "{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "
       "{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "
       "{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};"},
      {Array("a", mvkArrayOfReal, 1, 3, TVariant(1.5)), 1, tvCSharp, true, true,
       "\tstatic readonly double[] a = new double [] {1.5, 1.5, 1.5};"},
      {Array("a", mvkArrayOfInteger, 1, 2, Five), 2, tvCSharp, true, false, "\t\tlong[] a = new long [] {5, 5};"},
      {Array("v", mvkArrayOfString, 1, 2, TVariant("ab")), 0, tvFreePascal, false, false,
       "v: array[0..1] of string = ('ab', 'ab');"},
      {Array("v", mvkArrayOfChar, 1, 2, TVariant("q")), 0, tvCSharp, false, false,
       "char[] v = new char [] {'q', 'q'};"},
      {Array("b", mvkArrayOfBoolean, 1, 2, TVariant(true)), 0, tvPython, true, true, "b: Final = [True, True]"},
      {Array("b", mvkArrayOfBoolean, 1, 1, TVariant(false)), 0, tvJava, true, true,
       "static final boolean[] b = {false};"},
  });
}

// Every dimension gets its initialiser, so three and more dimensions compile and start with the
// declared value like the others.
TEST(Declarations, ArraysOfThreeDimensions)
{
  // A 2 by 2 by 2 cube of fives gives eight 5s, nested three deep in every language shown.
  const auto cube = Array("a", mvkArrayOfInteger, 3, 2, Five);
  CheckAll({
      {cube, 0, tvCpp, false, false, "long long a[2][2][2] = {{{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}};"},
      {cube, 0, tvFreePascal, false, false,
       "a: array[0..1, 0..1, 0..1] of Int64 = (((5, 5), (5, 5)), ((5, 5), (5, 5)));"},
      {cube, 0, tvCSharp, false, false,
       "long[][][] a = new long [][][] {new long [][] {new long [] {5, 5}, new long [] {5, 5}}, "
       "new long [][] {new long [] {5, 5}, new long [] {5, 5}}};"},
      {cube, 0, tvPython, false, false, "a = [[[5, 5], [5, 5]], [[5, 5], [5, 5]]]"},
  });
}

TEST(Declarations, LiteralsStayValidInTheirLanguage)
{
  // Pascal doubles a quote, writes CR LF as #13#10 between quoted pieces, and writes a NUL
  // character as #0, which Java writes as '\000'. Java escapes quotes and backslashes. 3000000000
  // does not fit in 32 bits and gets L in Java or LL in C++. NaN and minus infinity use the
  // library names, and 1e20 is written as 1E20.
  CheckAll({
      {Scalar("s", mvkString, TVariant("it's")), 0, tvFreePascal, false, false, "s: string = 'it''s';"},
      {Scalar("s", mvkString, TVariant("it's")), 0, tvCpp, false, false, "string s = \"it's\";"},
      {Scalar("s", mvkString, TVariant("say \"hi\"\\")), 0, tvJava, false, false, "String s = \"say \\\"hi\\\"\\\\\";"},
      {Scalar("s", mvkString, TVariant("a\r\nb")), 0, tvFreePascal, false, false, "s: string = 'a'#13#10'b';"},
      {Scalar("s", mvkString, TVariant("a\r\nb")), 0, tvPython, false, false, "s = \"a\\r\\nb\""},
      {Scalar("c", mvkChar, TVariant("'")), 0, tvFreePascal, false, false, "c: char = '''';"},
      {Scalar("c", mvkChar, TVariant("'")), 0, tvCSharp, false, false, "char c = '\\'';"},
      {Scalar("c", mvkChar, TVariant(std::string(1, '\0'))), 0, tvFreePascal, false, false, "c: char = #0;"},
      {Scalar("c", mvkChar, TVariant(std::string(1, '\0'))), 0, tvJava, false, false, "char c = '\\000';"},
      {Scalar("n", mvkInteger, TVariant(std::int64_t{3000000000})), 0, tvJava, false, false, "long n = 3000000000L;"},
      {Scalar("n", mvkInteger, TVariant(std::int64_t{3000000000})), 0, tvCpp, false, false,
       "long long n = 3000000000LL;"},
      {Scalar("r", mvkReal, TVariant(std::nan(""))), 0, tvCSharp, false, false, "double r = Double.NaN;"},
      {Scalar("r", mvkReal, TVariant(-INFINITY)), 0, tvPython, false, false, "r = -math.inf"},
      {Scalar("r", mvkReal, TVariant(1e20)), 0, tvJava, false, false, "double r = 1E20;"},
  });
}

TEST(Declarations, AnArrayKindWithoutAnArrayValueIsRefused)
{
  // An array kind holding a scalar value makes GenerateDeclaration throw std::invalid_argument
  // instead of writing a declaration.
  const TTVCBAlgMemoryVar broken("a", mvkArrayOfInteger, Zero, Zero);
  EXPECT_THROW(GenerateDeclaration(broken, 0, tvCpp, false, false, true), std::invalid_argument);
}

// The declarations the interpreter reads when names differ only in case, or a variable shares its
// name with a parameter or a constant: one per name, the rest hidden. Each row: parameters,
// variables and constants as lists of names, and the hidden ones as "p:name", "v:name", "c:name"
// ("v:name2" for the second of one spelling).
struct THiddenCase {
  std::vector<const char*> Parameters, Variables, Constants;
  // Labels rather than pointers let each row state its expectation before the variables exist.
  std::set<std::string> Hidden;
};

TEST(Declarations, HiddenDeclarations)
{
  // The rows show three rules. Within one list the last of each case-insensitive spelling is kept:
  // "X","x" hides v:X, and in x,X,Y,y,Y only X and the second Y stay. A variable wins over a
  // parameter or a constant of the same name. A parameter wins over a constant: k hides c:K.
  const THiddenCase cases[] = {
      {{}, {"x", "y", "total"}, {"n"}, {}},
      {{}, {"X", "x"}, {}, {"v:X"}},
      {{}, {"x", "X", "Y", "y", "Y"}, {}, {"v:x", "v:Y", "v:y"}},
      {{"x"}, {"X"}, {}, {"p:x"}},
      {{"x", "X"}, {}, {}, {"p:x"}},
      {{}, {"x"}, {"X", "x"}, {"c:X", "c:x"}},
      {{"k"}, {}, {"K"}, {"c:K"}},
      {{}, {}, {"c", "C", "d"}, {"c:c"}},
  };
  for (const THiddenCase& c : cases) {
    // A fresh manager for each row, so no names carry over between rows.
    TTVCBAlgMemoryManager manager;
    std::map<const TTVCBAlgMemoryVar*, std::string> labels;
    const auto add = [&](TTVCBAlgMemoryVarList& list, const std::vector<const char*>& names, const char* prefix) {
      for (const char* name : names) {
        auto variable = std::make_unique<TTVCBAlgMemoryVar>(name, mvkInteger, Zero, Zero);
        // If this label was already given in the same list, "2" is appended, so the second "Y" of
        // the variables becomes "v:Y2".
        std::string label = std::string(prefix) + name;
        for (const auto& [other, text] : labels)
          if (text == label) label += "2";
        labels[variable.get()] = label;
        list.Add(std::move(variable));
      }
    };
    add(manager.Parameters, c.Parameters, "p:");
    add(manager.Variables, c.Variables, "v:");
    add(manager.Constants, c.Constants, "c:");
    std::set<std::string> hidden;
    // labels.at throws if HiddenDeclarations returns a variable that was not added above.
    for (const TTVCBAlgMemoryVar* variable : HiddenDeclarations(manager))
      hidden.insert(labels.at(variable));
    EXPECT_EQ(hidden, c.Hidden) << testing::PrintToString(c.Hidden);
  }
}

TEST(Declarations, TypeWords)
{
  // Java uses "String" for a string and for an array of strings, and Pascal uses "double" for a
  // real. C++ has no word for mvkArrayPart and JavaScript has none for an integer, and Python uses
  // "chr" for a char.
  EXPECT_EQ(LangTypeName(tvJava, mvkString), "String");
  EXPECT_EQ(LangTypeName(tvJava, mvkArrayOfString), "String");
  EXPECT_EQ(LangTypeName(tvFreePascal, mvkReal), "double");
  EXPECT_EQ(LangTypeName(tvCpp, mvkArrayPart), "");
  EXPECT_EQ(LangTypeName(tvJavaScript, mvkInteger), "");
  EXPECT_EQ(LangTypeName(tvPython, mvkChar), "chr");
}

}  // namespace
