// Charts whose programs once meant something other than the chart: names of the chart that hide
// the flowchart's constants (pi, nan, infinity, neginfinity), call results stored into array
// elements, and counting loops whose end reads their own counter. The interpreter must print what
// each row says, and every language's program, compiled and run by its real toolchain, the same.

#include "ProgramTestUtil.h"
#include "Toolchains.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/OutputBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::unique_ptr<TTVCBProjectObjectOutput> Print(const char* format, std::vector<std::string> values)
{
  auto output = std::make_unique<TTVCBProjectObjectOutput>();
  output->Format = std::string(format) + "%\\n";
  output->Expressions = std::move(values);
  return output;
}

std::unique_ptr<TTVCBProjectObjectAssign> Assign(const char* lines)
{
  return std::make_unique<TTVCBProjectObjectAssign>(lines);
}

std::unique_ptr<TTVCBProjectObjectCall> Call(const char* call, const char* target)
{
  return std::make_unique<TTVCBProjectObjectCall>(call, target);
}

std::unique_ptr<TTVCBProjectObjectFor> Loop(const char* counter, const char* from, const char* to, bool down,
                                            std::unique_ptr<TTVCBProjectObject> body)
{
  auto loop = std::make_unique<TTVCBProjectObjectFor>();
  loop->Iterator = counter;
  loop->RangeFrom = from;
  loop->RangeTo = to;
  loop->IsDownTo = down;
  loop->Body->Add(std::move(body));
  return loop;
}

TTVCBAlgMemoryVarList& Variables(TTVCBFunctionFlowchart& flowchart) { return flowchart.MemoryManager->Variables; }
TTVCBFunctionFlowchart& Main(TTVCBAlgorithmProject& project) { return *project.Flowcharts->MainFlowchart(); }

// ---- names that hide the flowchart's constants ----

// The circle's area with a variable pi of the chart.
void VariablePi(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(Variables(main), "pi", mvkReal, TVariant::Double(0));
  Declare(Variables(main), "r", mvkReal, TVariant::Double(2));
  main.Root->Body->Add(Assign("pi := 3.14\nr := pi * r * r"));
  main.Root->Body->Add(Print("%s %s", {"tostring(pi)", "tostring(r)"}));
}

// A constant of the chart named pi, in capitals where it is read.
void ConstantPi(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(main.MemoryManager->Constants, "pi", mvkInteger, TVariant::Int64(3));
  Declare(Variables(main), "r", mvkInteger, TVariant::Int64(2));
  main.Root->Body->Add(Assign("r := PI * r"));
  main.Root->Body->Add(Print("%d %d", {"pi", "r"}));
}

// A parameter pi, and a local variable Pi set in the function's body.
void LocalPi(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(Variables(main), "a", mvkReal, TVariant::Double(0));
  Declare(Variables(main), "b", mvkReal, TVariant::Double(0));
  TTVCBFunctionFlowchart& area = AddFunction(project, "area", mrkReal, "pi * r * r");
  Declare(area.MemoryManager->Parameters, "pi", mvkReal, TVariant::Double(0));
  Declare(area.MemoryManager->Parameters, "r", mvkReal, TVariant::Double(0));
  TTVCBFunctionFlowchart& half = AddFunction(project, "half", mrkReal, "pi");
  Declare(half.MemoryManager->Parameters, "r", mvkReal, TVariant::Double(0));
  Declare(Variables(half), "Pi", mvkReal, TVariant::Double(0));
  half.Root->Body->Add(Assign("PI := r / 2"));
  main.Root->Body->Add(Call("area(3, 2)", "a"));
  main.Root->Body->Add(Call("half(5)", "b"));
  main.Root->Body->Add(Print("%s %s", {"tostring(a)", "tostring(b)"}));
}

// Variables named like the other three constants, in any case.
void OtherConstantNames(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(Variables(main), "NaN", mvkInteger, TVariant::Int64(3));
  Declare(Variables(main), "infinity", mvkReal, TVariant::Double(2.5));
  Declare(Variables(main), "NEGINFINITY", mvkString, TVariant::String("low"));
  main.Root->Body->Add(Assign("nan := nan * 1\nInfinity := infinity + 0\nneginfinity := NegInfinity + ''"));
  main.Root->Body->Add(Print("%d %s %s", {"NAN", "tostring(infinity)", "neginfinity"}));
}

// A function sees its own names first, then the flowchart's constants, and only then the main
// program's names: the main program's pi is no function's.
void FunctionScopes(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(Variables(main), "pi", mvkReal, TVariant::Double(0));
  Declare(Variables(main), "c", mvkReal, TVariant::Double(0));
  Declare(Variables(main), "d", mvkReal, TVariant::Double(0));
  TTVCBFunctionFlowchart& circle = AddFunction(project, "circle", mrkReal, "pi * r");
  Declare(circle.MemoryManager->Parameters, "r", mvkReal, TVariant::Double(0));
  TTVCBFunctionFlowchart& fixed = AddFunction(project, "fixed", mrkReal, "pi * r");
  Declare(fixed.MemoryManager->Parameters, "r", mvkReal, TVariant::Double(0));
  Declare(fixed.MemoryManager->Constants, "pi", mvkReal, TVariant::Double(2));
  main.Root->Body->Add(Assign("pi := 3.14"));
  main.Root->Body->Add(Call("circle(1)", "c"));
  main.Root->Body->Add(Call("fixed(1)", "d"));
  main.Root->Body->Add(Print("%s %s %s", {"tostring(pi)", "tostring(c)", "tostring(d)"}));
}

// ---- call results stored into array elements ----

// Elements chosen by an integer variable, by mod, div and a built-in, beside a variable named
// like that built-in; a real result rounded into an integer element; a two-dimensional element;
// and a local array of a function filled in a loop.
void ElementTargets(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  main.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "a", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 5, TVariant::Int64(0)), TVariant::Int64(0)));
  main.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "m", mvkArrayOfReal, TTVCBAlgMemoryVar::NewArray(2, 3, TVariant::Double(0)), TVariant::Double(0)));
  Declare(Variables(main), "i", mvkInteger, TVariant::Int64(0));
  Declare(Variables(main), "abs", mvkInteger, TVariant::Int64(3));
  TTVCBFunctionFlowchart& f = AddFunction(project, "f", mrkInteger, "k * k + 1");
  Declare(f.MemoryManager->Parameters, "k", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& g = AddFunction(project, "g", mrkReal, "x / 4");
  Declare(g.MemoryManager->Parameters, "x", mvkReal, TVariant::Double(0));
  TTVCBFunctionFlowchart& fill = AddFunction(project, "fill", mrkNone);
  fill.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "t", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(0)), TVariant::Int64(0)));
  Declare(Variables(fill), "k", mvkInteger, TVariant::Int64(0));
  fill.Root->Body->Add(Loop("k", "0", "2", false, Call("f(k + 1)", "t[k]")));
  fill.Root->Body->Add(Print("%d %d %d", {"t[0]", "t[1]", "t[2]"}));

  main.Root->Body->Add(Loop("i", "0", "4", false, Call("f(i)", "a[i]")));
  main.Root->Body->Add(Print("%d %d %d %d %d", {"a[0]", "a[1]", "a[2]", "a[3]", "a[4]"}));
  main.Root->Body->Add(Assign("i := 4"));
  main.Root->Body->Add(Call("f(10)", "a[i mod 3]"));
  main.Root->Body->Add(Call("f(2)", "a[7 div 2]"));
  main.Root->Body->Add(Call("f(abs)", " a[abs(i - 6)] "));
  main.Root->Body->Add(Call("g(10)", "A[0]"));
  main.Root->Body->Add(Call("g(a[2])", "m[i - 3][abs - 1]"));
  main.Root->Body->Add(Print("%d %d %d %d %d %s", {"a[0]", "a[1]", "a[2]", "a[3]", "a[4]", "tostring(m[1][2])"}));
  main.Root->Body->Add(Call("fill()", ""));
}

// A function that changes the main program's variable the target's index reads: the element is
// the one the index names after the call. A local of the calling function is out of its reach.
void CallThatMovesItsTarget(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  main.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "a", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(0)), TVariant::Int64(0)));
  Declare(Variables(main), "i", mvkInteger, TVariant::Int64(0));
  TTVCBFunctionFlowchart& bump = AddFunction(project, "bump", mrkInteger, "7");
  bump.Root->Body->Add(Assign("i := i + 1"));
  TTVCBFunctionFlowchart& own = AddFunction(project, "own", mrkNone);
  own.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "a", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(0)), TVariant::Int64(0)));
  Declare(Variables(own), "i", mvkInteger, TVariant::Int64(2));
  own.Root->Body->Add(Call("bump()", "a[i * 2 - i]"));
  own.Root->Body->Add(Print("%d %d %d", {"a[1]", "a[2]", "i"}));

  main.Root->Body->Add(Call("bump()", "a[i * 2 - i]"));
  main.Root->Body->Add(Print("%d %d %d", {"a[0]", "a[1]", "i"}));
  main.Root->Body->Add(Call("own()", ""));
  main.Root->Body->Add(Print("%d", {"i"}));
}

// ---- counting loops whose end reads their own counter ----

// The end is taken once, before the counter gets its start. Read again before each pass, each of
// these ends would stop its loop early (rather than keep it going for good, as "to i + 1" would).
void LoopEndsReadingTheCounter(TTVCBAlgorithmProject& project)
{
  TTVCBFunctionFlowchart& main = Main(project);
  Declare(Variables(main), "i", mvkInteger, TVariant::Int64(0));
  Declare(Variables(main), "acc", mvkInteger, TVariant::Int64(0));
  Declare(Variables(main), "s", mvkInteger, TVariant::Int64(0));
  main.MemoryManager->Variables.Add(std::make_unique<TTVCBAlgMemoryVar>(
      "a", mvkArrayOfInteger, TTVCBAlgMemoryVar::NewArray(1, 3, TVariant::Int64(0)), TVariant::Int64(0)));
  TTVCBFunctionFlowchart& sum = AddFunction(project, "sum", mrkInteger, "total");
  Declare(sum.MemoryManager->Parameters, "k", mvkInteger, TVariant::Int64(0));
  Declare(Variables(sum), "total", mvkInteger, TVariant::Int64(0));
  sum.Root->Body->Add(Loop("k", "1", "9 - k", false, Assign("total := total + k")));

  main.Root->Body->Add(Loop("i", "1", "12 - 2 * i", false, Assign("acc := acc + i")));
  main.Root->Body->Add(Print("%d", {"acc"}));
  main.Root->Body->Add(Assign("i := 3\nacc := 0"));
  main.Root->Body->Add(Loop("i", "6", "2 * i - 4", true, Assign("acc := acc + i")));
  main.Root->Body->Add(Print("%d", {"acc"}));
  main.Root->Body->Add(Assign("i := 0\nacc := 0\na[0] := 2"));
  main.Root->Body->Add(Loop("i", "0", "a[I]", false, Assign("acc := acc + i")));
  main.Root->Body->Add(Print("%d", {"acc"}));
  main.Root->Body->Add(Call("sum(3)", "s"));
  main.Root->Body->Add(Print("%d", {"s"}));
}

struct TStatementCase {
  const char* Name;
  void (*Build)(TTVCBAlgorithmProject& project);
  const char* Printed;  // by the interpreter
};

const TStatementCase Cases[] = {
    {"VariablePi", VariablePi, "3.14 12.56\n"},
    {"ConstantPi", ConstantPi, "3 6\n"},
    {"LocalPi", LocalPi, "12 2.5\n"},
    {"OtherConstantNames", OtherConstantNames, "3 2.5 low\n"},
    {"FunctionScopes", FunctionScopes, "3.14 3.14159265358979 2\n"},
    {"ElementTargets", ElementTargets, "1 2 5 10 17\n2 101 10 5 17 2.5\n2 5 10\n"},
    {"CallThatMovesItsTarget", CallThatMovesItsTarget, "0 7 1\n0 7 2\n2\n"},
    {"LoopEndsReadingTheCounter", LoopEndsReadingTheCounter, "78\n20\n3\n21\n"},
};

void PrintTo(const TStatementCase& row, std::ostream* out) { *out << row.Name; }

class StatementPrograms : public testing::TestWithParam<TStatementCase> {};

TEST_P(StatementPrograms, EveryLanguagePrintsWhatTheInterpreterPrints)
{
  ExpectChartPrintsEverywhere(GetParam().Build, GetParam().Printed);
}

INSTANTIATE_TEST_SUITE_P(Charts, StatementPrograms, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TStatementCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
