// Whole functions: header, local declarations, body, result.

#include "ProgramTestUtil.h"

#include "flowchart/codegen/program/FunctionCode.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/InputBlock.h"

#include <gtest/gtest.h>

namespace {

// Before each test, SetUp calls ResetBlockTexts and then creates a fresh headless code editor, so
// functions added by one test never appear in another.
class FunctionCode : public testing::Test {
protected:
  void SetUp() override
  {
    ResetBlockTexts();
    FEditor = NewCodeEditor();
  }

  // Dereferences the editor's project, so it is valid only after SetUp has run.
  TTVCBAlgorithmProject& Project() { return *FEditor->Project(); }

  // add(a, b: integer): integer = a + b, without blocks.
  TTVCBFunctionFlowchart& Add()
  {
    // The function has no blocks, and its result comes only from the return expression; parameter
    // a is declared before b, and every header below lists them in that order.
    TTVCBFunctionFlowchart& f = AddFunction(Project(), "add", mrkInteger, "a + b");
    Declare(f.MemoryManager->Parameters, "a", mvkInteger, TVariant::Int64(0));
    Declare(f.MemoryManager->Parameters, "b", mvkInteger, TVariant::Int64(0));
    return f;
  }

  std::unique_ptr<TTVCBHeadlessScriptEditor> FEditor;
};

TEST_F(FunctionCode, FunctionWithoutBlocks)
{
  TTVCBFunctionFlowchart& add = Add();
  // Each case gives a language, the indent level the function starts at, and the exact text
  // expected; at indent 1, C# and Java open the header with one tab and the body with two.
  const struct {
    TTVCBProgrammingLanguage Language;
    int Indent;
    const char* Expected;
  } cases[] = {
      {tvFreePascal, 0, "function add(a: Int64; b: Int64): Int64;\nbegin\n  // brak\n  Result := (a + b);\nend;"},
      {tvCpp, 0, "long long add(long long a, long long b) {\n  // brak\n  return (a + b);\n}"},
      {tvCSharp, 1, "\tpublic static long add(long a, long b) {\n\t\t// brak\n\t\treturn (a + b);\n\t}"},
      {tvJava, 1, "\tpublic static long add(long a, long b) {\n\t\t// brak\n\t\treturn (a + b);\n\t}"},
      {tvJavaScript, 0, "function add(a, b) {\n  // brak\n  return (a + b);\n}"},
      {tvPython, 0, "def add(a, b):\n    # brak\n    return (a + b)\n"},
  };
  // The language is streamed after a failed comparison, so the report names the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(GenerateFunctionCode(add, c.Indent, c.Language), c.Expected) << c.Language;
}

TEST_F(FunctionCode, ProceduresAndPlaceholders)
{
  // A function with mrkNone result becomes a procedure; the name P comes out as p, and Python's
  // body gets pass because it would otherwise hold only the placeholder comment.
  TTVCBFunctionFlowchart& p = AddFunction(Project(), "P", mrkNone);
  EXPECT_EQ(GenerateFunctionCode(p, 0, tvPython), "def p():\n    # brak\n    pass\n");
  EXPECT_EQ(GenerateFunctionCode(p, 0, tvFreePascal), "procedure p;\nbegin\n  // brak\nend;");
  EXPECT_EQ(GenerateFunctionCode(p, 0, tvCpp), "void p() {\n  // brak\n}");

  // A blank return expression leaves the placeholder comment in the return statement.
  TTVCBFunctionFlowchart& f = AddFunction(Project(), "f", mrkReal, "  ");
  // The expression holds only spaces, so it counts as blank.
  EXPECT_EQ(GenerateFunctionCode(f, 0, tvFreePascal),
            "function f: double;\nbegin\n  // brak\n  Result := {brak};\nend;");
  EXPECT_EQ(GenerateFunctionCode(f, 0, tvCpp), "double f() {\n  // brak\n  return /*brak*/;\n}");
}

TEST_F(FunctionCode, NamesBodiesAndDeclarations)
{
  // A recursive return expression is translated, and the parameter keeps its lower-case name.
  TTVCBFunctionFlowchart& fact = AddFunction(Project(), "Fact", mrkInteger, "Count * fact(Count - 1)");
  // Count and Fact are written as count and fact, and each binary operation gets its own
  // parentheses: Count - 1 becomes (count - 1) inside the call.
  Declare(fact.MemoryManager->Parameters, "Count", mvkInteger, TVariant::Int64(0));
  EXPECT_EQ(GenerateFunctionCode(fact, 0, tvJavaScript),
            "function fact(count) {\n  // brak\n  return (count * fact((count - 1)));\n}");

  // g returns t, which is declared with the constant K = 2 and assigned K * 3 in the body.
  TTVCBFunctionFlowchart& g = AddFunction(Project(), "g", mrkInteger, "t");
  Declare(g.MemoryManager->Constants, "K", mvkInteger, TVariant::Int64(2));
  Declare(g.MemoryManager->Variables, "t", mvkInteger, TVariant::Int64(0));
  g.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("t := K * 3"));
  // Pascal puts a const section and then a var section before begin; a line holding only the
  // indent separates the body from the Result statement.
  EXPECT_EQ(GenerateFunctionCode(g, 0, tvFreePascal),
            "function g: Int64;\nconst \n  k: Int64 = 2;\nvar \n  t: Int64 = 0;\nbegin\n"
            "  t := (k * 3);\n  \n  Result := t;\nend;");
  // C++ declares the constant and the variable at the top of the body, then leaves a blank line
  // before the statements.
  EXPECT_EQ(GenerateFunctionCode(g, 0, tvCpp),
            "long long g() {\n  const long long k = 2;\n  long long t = 0;\n\n  t = (k * 3);\n  \n  return t;\n}");
}

// Python makes every name a function assigns local unless it is declared global; a function of
// the flowchart writes the main program's variables it does not hide.
TEST_F(FunctionCode, PythonFunctionsNameTheMainVariablesGlobal)
{
  // Main holds Total, by and LIMIT, and bump's own parameter by hides main's by; LIMIT is a
  // constant and is never assigned, so total is the only name that needs global.
  TTVCBAlgMemoryManager& main = *Project().Flowcharts->MainFlowchart()->MemoryManager;
  Declare(main.Variables, "Total", mvkInteger, TVariant::Int64(0));
  Declare(main.Variables, "by", mvkInteger, TVariant::Int64(0));
  Declare(main.Constants, "LIMIT", mvkInteger, TVariant::Int64(9));
  TTVCBFunctionFlowchart& bump = AddFunction(Project(), "bump", mrkNone);
  Declare(bump.MemoryManager->Parameters, "by", mvkInteger, TVariant::Int64(0));
  // The assignment writes total in lower case, yet it still matches the main variable declared as
  // Total.
  bump.Root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("total := total + by"));
  EXPECT_EQ(GenerateFunctionCode(bump, 0, tvPython), "def bump(by):\n    global total\n\n    total = (total + by)\n");
  // JavaScript functions can already assign outer variables, so no declaration is added.
  EXPECT_EQ(GenerateFunctionCode(bump, 0, tvJavaScript), "function bump(by) {\n  total = (total + by);\n}");

  // Only what the function writes: input, call results, loop counters and array elements count;
  // names only read need no global statement.
  Declare(main.Variables, "a", mvkInteger, TVariant::Int64(0));
  Declare(main.Variables, "b", mvkInteger, TVariant::Int64(0));
  Declare(main.Variables, "i", mvkInteger, TVariant::Int64(0));
  Declare(main.Variables, "t", mvkArrayOfInteger, TVariant::Int64(0));
  Declare(main.Variables, "read", mvkInteger, TVariant::Int64(0));
  // use writes a through input (read as A), i as the loop counter, an element of t, and b as the
  // call's result; x is not a main variable and read is only read, so neither is listed.
  TTVCBFunctionFlowchart& use = AddFunction(Project(), "use", mrkNone);
  auto input = std::make_unique<TTVCBProjectObjectInput>();
  input->Variables = {"A"};
  use.Root->Body->Add(std::move(input));
  auto loop = std::make_unique<TTVCBProjectObjectFor>();
  loop->Iterator = "i";
  loop->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("x := read\nt[i] := by"));
  use.Root->Body->Add(std::move(loop));
  auto call = std::make_unique<TTVCBProjectObjectCall>();
  call->AssignTo = "b";
  use.Root->Body->Add(std::move(call));
  const std::string code = GenerateFunctionCode(use, 0, tvPython);
  // rfind with position 0 checks only that the code starts with this header and its global line.
  EXPECT_EQ(code.rfind("def use():\n    global a, b, i, t\n", 0), 0u) << code;
}

}  // namespace
