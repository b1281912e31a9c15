// ndrandom --seed N [--blocks M] [--extended]
//
// Writes a random project to standard output that the interpreter runs to its end without
// input, for the differential test of the code generators (tools/difftest.sh). The same seed
// gives the same bytes on every platform; M (default 20) is roughly how many blocks the main
// program gets.
//
// What the projects hold:
//   - blocks: assignments of one to three lines, calls (with and without a result target),
//     outputs, if with and without else, while, repeat, for counting up and down, comments
//     and breakpoints; no input blocks;
//   - types: integer, real, Boolean, text and character variables, parameters and results;
//     one-dimensional integer and real arrays; literals of each type, one-character literals,
//     hexadecimal ($..) integer literals, texts with Polish and German letters;
//   - operators: + - * / div mod ** shl shr and or xor not, the six comparisons (reals only
//     ordered), unary - and +, on integers, reals, mixed integers and reals, Booleans, texts and
//     characters (text and character joined with +);
//   - built-ins: tointeger todouble toboolean tostring tochar aschar ascharcode asinteger
//     asdouble asstring slength alength charat abs power sin cos tan cot arcsin arccos arctan
//     sinh cosh tanh degtorad radtodeg sqr sqrt ln log2 log10 logn exp min max isnan isinfinite
//     round ceil floor trunc sign (not random, fileexists, loadtext);
//   - functions: up to three, with up to four parameters of any scalar type and a result of any
//     type or none; a function calls only functions further down the list (so a call may come
//     before the callee's definition, and nothing is recursive); user functions are called by
//     call blocks only, as the interpreter wants;
//   - output formats: %d %x %f %e %g %s with "-", width and precision, "%%", and line breaks.
// What they keep out, because the interpreter and the generated programs differ there on
// purpose or the program would stop on an error: input; reading a for loop's counter after its
// loop; recursion; any value beyond 32 bits (see RandomExpression.h for the guards); division
// by zero with div and mod; indices out of range; negative or too wide shifts; slength, charat
// and ascharcode of texts that may hold letters beyond ASCII; aschar beyond 32..126; NaN,
// infinities and -0.0 made on purpose.
//
// --extended: the charts the generated programs were not tuned on. Functions declare only some
// of the names above and read and write the main program's variables in their blocks and return
// expressions; calls come more often, inside conditions and loops too; integers go beyond 32
// bits up to 2^50 (within the 2^53 to which JavaScript's numbers are exact), with literals
// beyond 32 bits and shifts by 64 places and more; character codes come under not and shifts,
// and squares of decimal fractions as real built-ins (power, **), and other real built-ins,
// under trunc, subtraction and ordering. Without it a seed gives the bytes it always gave.
//
// Exit status: 0 written, 2 the arguments were wrong.

#include "tools/ndrandom/RandomExpression.h"

#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int MaxNesting = 2;
constexpr std::int64_t ArraySize = 5;

int Usage(const std::string& message)
{
  std::cerr << "ndrandom: " << message << "\n"
            << "usage: ndrandom --seed N [--blocks M] [--extended]\n";
  return 2;
}

std::string Counter(int nesting) { return "k" + std::to_string(nesting); }

std::string Reduced(const TRandomValue& value)
{
  return value.Bound <= VariableBound
             ? value.Text
             : "(" + value.Text + ") mod " + std::to_string(static_cast<std::int64_t>(VariableBound));
}

// A function of the project with its parameters' names.
struct TRandomFunction {
  TRandomCallee Callee;
  std::vector<std::string> ParameterNames;
};

TTVCBAlgMemoryVarKind KindOf(TRandomType type)
{
  switch (type) {
    case TRandomType::rtInteger: return mvkInteger;
    case TRandomType::rtReal: return mvkReal;
    case TRandomType::rtBoolean: return mvkBoolean;
    case TRandomType::rtChar: return mvkChar;
    default: return mvkString;
  }
}

TTVCBAlgMemoryReturnKind ReturnKindOf(const TRandomCallee& callee)
{
  if (!callee.HasResult) return mrkNone;
  switch (callee.Result) {
    case TRandomType::rtInteger: return mrkInteger;
    case TRandomType::rtReal: return mrkReal;
    case TRandomType::rtBoolean: return mrkBoolean;
    case TRandomType::rtChar: return mrkChar;
    default: return mrkString;
  }
}

TVariant InitialValue(TRandomType type)
{
  switch (type) {
    case TRandomType::rtInteger: return TVariant(std::int64_t{0});
    case TRandomType::rtReal: return TVariant(0.0);
    case TRandomType::rtBoolean: return TVariant(false);
    case TRandomType::rtChar: return TVariant(std::string("a"));
    default: return TVariant(std::string());
  }
}

// Fills one function's chart. Loop counters are read only inside their own loop, because what
// a for loop leaves in its iterator differs between the target languages; parameters are
// never assigned.
class TChartBuilder {
public:
  TChartBuilder(TRandomSource& random, std::vector<TRandomCallee> callees)
      : FRandom(random), FCallees(std::move(callees))
  {
    FScope.Integers = {{"i0"}, {"i1"}};
    FScope.Reals = {{"r0"}};
    FScope.Booleans = {"b0"};
    FScope.Texts = {"s0"};
    FScope.AsciiTexts = {"t0"};
    FScope.Chars = {"c0"};
    FScope.IntegerArray = "a";
    FScope.RealArray = "x";
    FScope.ArraySize = ArraySize;
  }

  void Declare(TTVCBAlgMemoryManager& manager, const TRandomFunction* function)
  {
    const auto add = [](TTVCBAlgMemoryVarList& list, const std::string& name, TTVCBAlgMemoryVarKind kind,
                        const TVariant& initial) {
      const TVariant value = IsMemoryArrayKind(kind) ? TTVCBAlgMemoryVar::NewArray(1, ArraySize, initial) : initial;
      list.Add(std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, initial));
    };
    if (function != nullptr) {
      for (std::size_t i = 0; i < function->ParameterNames.size(); ++i) {
        const TRandomType type = function->Callee.Parameters[i];
        const std::string& name = function->ParameterNames[i];
        add(manager.Parameters, name, KindOf(type), InitialValue(type));
        switch (type) {
          case TRandomType::rtInteger: FScope.Integers.push_back({name}); break;
          case TRandomType::rtReal: FScope.Reals.push_back({name}); break;
          case TRandomType::rtBoolean: FScope.Booleans.push_back(name); break;
          case TRandomType::rtChar: FScope.Chars.push_back(name); break;
          default: FScope.Texts.push_back(name); break;
        }
      }
    }
    static const std::vector<std::string> asciiStarts = {"abc", "Nodrel", "x y"};
    static const std::vector<std::string> wideStarts = {"Żółw", "Größe", ""};
    static const std::vector<std::string> charStarts = {"x", "A", "7"};
    // In the extended charts a function declares each of these names only now and then; the
    // others it reads and writes are the main program's.
    const auto local = [&] { return !Extended || function == nullptr || FRandom.Chance(50); };
    if (local()) add(manager.Variables, "i0", mvkInteger, TVariant(FRandom.Between(-9, 9)));
    if (local()) add(manager.Variables, "i1", mvkInteger, TVariant(std::int64_t{0}));
    if (local()) add(manager.Variables, "r0", mvkReal, TVariant(1.5));
    if (local()) add(manager.Variables, "b0", mvkBoolean, TVariant(FRandom.Chance(50)));
    if (local()) add(manager.Variables, "s0", mvkString, TVariant(FRandom.Pick(wideStarts)));
    if (local()) add(manager.Variables, "t0", mvkString, TVariant(FRandom.Pick(asciiStarts)));
    if (local()) add(manager.Variables, "c0", mvkChar, TVariant(FRandom.Pick(charStarts)));
    if (local()) add(manager.Variables, "a", mvkArrayOfInteger, TVariant(std::int64_t{0}));
    if (local()) add(manager.Variables, "x", mvkArrayOfReal, TVariant(0.25));
    for (int nesting = 0; nesting < MaxNesting; ++nesting)
      add(manager.Variables, Counter(nesting), mvkInteger, TVariant(std::int64_t{0}));
  }

  void Fill(TTVCBProjectObjects& list, int budget, int nesting)
  {
    while (budget > 0)
      budget -= AddBlock(list, nesting, budget);
  }

  std::string ReturnExpression(TRandomType type)
  {
    TRandomExpression expression(FRandom, FScope);
    switch (type) {
      case TRandomType::rtInteger: return Reduced(expression.Make(type, 2));
      case TRandomType::rtReal: return expression.Bounded(type, 2, VariableBound).Text;
      default: return expression.Text(type, 2);
    }
  }

private:
  // Adds one block (with whatever it holds) and returns how much of the budget it used.
  int AddBlock(TTVCBProjectObjects& list, int nesting, int budget)
  {
    const bool canNest = nesting < MaxNesting && budget > 2;
    switch (FRandom.Between(0, 15)) {
      case 0:
      case 1:
      case 2: list.Add(MakeAssign()); return 1;
      case 3:
      case 4:
      case 5: list.Add(MakeOutput()); return 1;
      case 6:
      case 7:
        if (!canNest) return 0;
        return AddIf(list, nesting, budget);
      case 8:
        if (!canNest) return 0;
        return AddFor(list, nesting, budget);
      case 9:
        if (!canNest) return 0;
        return AddWhile(list, nesting, budget, false);
      case 10:
        if (!canNest) return 0;
        return AddWhile(list, nesting, budget, true);
      case 11:
      case 12:
        if (FCallees.empty()) return 0;
        list.Add(MakeCall());
        return 1;
      case 13: {
        // The extended charts call more often, inside conditions and loops too.
        if (Extended && !FCallees.empty() && FRandom.Chance(50)) {
          list.Add(MakeCall());
          return 1;
        }
        static const std::vector<std::string> notes = {"licznik pętli", "Prüfung der Größe", "zwykły komentarz",
                                                       "note"};
        list.Add(std::make_unique<TTVCBProjectObjectComment>(FRandom.Pick(notes)));
        return 1;
      }
      case 14: list.Add(std::make_unique<TTVCBProjectObjectBreakpoint>(FRandom.Chance(70))); return 1;
      default: list.Add(MakeAssign()); return 1;
    }
  }

  int InnerBudget(int budget) { return static_cast<int>(FRandom.Between(1, std::min(budget - 1, 5))); }

  int Depth() { return FRandom.Chance(70) ? 2 : 3; }

  std::unique_ptr<TTVCBProjectObjectAssign> MakeAssign()
  {
    std::string text;
    const int lines = static_cast<int>(FRandom.Between(1, 3));
    for (int line = 0; line < lines; ++line) {
      if (line > 0) text += "\n";
      text += AssignLine();
    }
    return std::make_unique<TTVCBProjectObjectAssign>(text);
  }

  // The scope for a text that is assigned to a text variable: it reads no text that could
  // hold itself, so no text doubles on every pass through a loop.
  TRandomScope WithoutTexts(bool ascii) const
  {
    TRandomScope scope = FScope;
    scope.Texts.clear();
    if (ascii) scope.AsciiTexts.clear();
    return scope;
  }

  std::string AssignLine()
  {
    TRandomExpression expression(FRandom, FScope);
    const int depth = Depth();
    switch (FRandom.Between(0, 9)) {
      case 0:
      case 1:
        return FRandom.Pick(std::vector<std::string>{"i0", "i1"})
               + " := " + Reduced(expression.Make(TRandomType::rtInteger, depth));
      case 2: {
        const std::string index = expression.Index(1);
        return "a[" + index + "] := " + Reduced(expression.Make(TRandomType::rtInteger, depth));
      }
      case 3: {
        // Now and then an integer for the real.
        const TRandomType type = FRandom.Chance(15) ? TRandomType::rtInteger : TRandomType::rtReal;
        return "r0 := " + expression.Bounded(type, depth, VariableBound).Text;
      }
      case 4: {
        const std::string index = expression.Index(1);
        return "x[" + index + "] := " + expression.Bounded(TRandomType::rtReal, depth, VariableBound).Text;
      }
      case 5: return "b0 := " + expression.Text(TRandomType::rtBoolean, depth);
      case 6: {
        const TRandomScope scope = WithoutTexts(false);
        return "s0 := " + TRandomExpression(FRandom, scope).Text(TRandomType::rtText, depth);
      }
      case 7: {
        const TRandomScope scope = WithoutTexts(true);
        return "t0 := " + TRandomExpression(FRandom, scope).Text(TRandomType::rtAscii, 2);
      }
      case 8: return "c0 := " + expression.Text(TRandomType::rtChar, depth);
      default: return "i1 := (i1 + " + expression.IntegerLiteral().Text + ") mod 1000";
    }
  }

  // "-", width and precision, each now and then.
  std::string Flags(bool precision, int maxPrecision)
  {
    std::string text = "%";
    if (FRandom.Chance(25)) text += "-";
    if (FRandom.Chance(40)) text += std::to_string(FRandom.Between(1, 12));
    if (precision && FRandom.Chance(60)) text += "." + std::to_string(FRandom.Between(0, maxPrecision));
    return text;
  }

  std::unique_ptr<TTVCBProjectObjectOutput> MakeOutput()
  {
    static const std::vector<std::string> labels = {"", "x=", "wynik ", "Größe: ", "ł ", "; ", "100%% ", "żółć="};
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    TRandomExpression expression(FRandom, FScope);
    const int items = static_cast<int>(FRandom.Between(0, 3));
    for (int item = 0; item < items; ++item) {
      output->Format += FRandom.Pick(labels);
      const int depth = static_cast<int>(FRandom.Between(0, 2));
      switch (FRandom.Between(0, 9)) {
        case 0:
        case 1:
          output->Format += Flags(FRandom.Chance(20), 4) + "d";
          output->Expressions.push_back(expression.Text(TRandomType::rtInteger, depth));
          break;
        case 2:
          output->Format += Flags(false, 0) + "x";
          output->Expressions.push_back("abs(" + expression.Text(TRandomType::rtInteger, depth) + ")");
          break;
        case 3:
        case 4:
          output->Format += Flags(true, 4) + FRandom.Pick(std::vector<std::string>{"f", "f", "e", "g"});
          output->Expressions.push_back(expression.Text(TRandomType::rtReal, depth));
          break;
        case 5:
        case 6:
          output->Format += Flags(true, 6) + "s";
          output->Expressions.push_back(expression.Text(TRandomType::rtText, depth));
          break;
        case 7:
          output->Format += Flags(false, 0) + "s";
          output->Expressions.push_back(expression.Text(TRandomType::rtChar, depth));
          break;
        case 8:
          output->Format += "%s";
          output->Expressions.push_back(expression.Text(TRandomType::rtBoolean, depth));
          break;
        default:
          output->Format += "%d";
          output->Expressions.push_back(FRandom.Pick(FScope.Integers).Name);
          break;
      }
      output->Format += " ";
    }
    if (items == 0) output->Format += FRandom.Pick(labels);
    if (FRandom.Chance(85)) output->Format += "%\\n";
    return output;
  }

  std::unique_ptr<TTVCBProjectObjectCall> MakeCall()
  {
    const TRandomCallee& callee = FRandom.Pick(FCallees);
    std::string target;
    if (callee.HasResult && FRandom.Chance(80)) {
      switch (callee.Result) {
        case TRandomType::rtInteger: target = FRandom.Pick(std::vector<std::string>{"i0", "i1"}); break;
        case TRandomType::rtReal: target = "r0"; break;
        case TRandomType::rtBoolean: target = "b0"; break;
        case TRandomType::rtChar: target = "c0"; break;
        default: target = "s0"; break;
      }
    }
    // A text result read from the target's own value could double on every pass of a loop.
    const TRandomScope scope = target == "s0" ? WithoutTexts(false) : FScope;
    const std::string call = TRandomExpression(FRandom, scope).Call(callee, 2);
    return std::make_unique<TTVCBProjectObjectCall>(call, target);
  }

  int AddIf(TTVCBProjectObjects& list, int nesting, int budget)
  {
    auto block = std::make_unique<TTVCBProjectObjectIf>();
    block->Condition = TRandomExpression(FRandom, FScope).Text(TRandomType::rtBoolean, Depth());
    const int inner = InnerBudget(budget);
    const int elseBudget =
        FRandom.Chance(50) ? 0 : static_cast<int>(FRandom.Between(0, std::max(0, budget - 1 - inner)));
    Fill(*block->TrueBody, inner, nesting + 1);
    Fill(*block->ElseBody, elseBudget, nesting + 1);
    list.Add(std::move(block));
    return 1 + inner + elseBudget;
  }

  int AddFor(TTVCBProjectObjects& list, int nesting, int budget)
  {
    auto block = std::make_unique<TTVCBProjectObjectFor>();
    block->Iterator = Counter(nesting);
    block->IsDownTo = FRandom.Chance(35);
    const std::int64_t low = FRandom.Between(-1, 2);
    const std::string high = FRandom.Chance(70) ? std::to_string(FRandom.Between(0, 4))
                                                : "abs(" + FRandom.Pick(FScope.Integers).Name + ") mod 4";
    const std::string lowText = low < 0 ? "(" + std::to_string(low) + ")" : std::to_string(low);
    block->RangeFrom = block->IsDownTo ? high : lowText;
    block->RangeTo = block->IsDownTo ? lowText : high;
    const int inner = InnerBudget(budget);
    FillLoopBody(*block->Body, nesting, inner);
    list.Add(std::move(block));
    return 1 + inner;
  }

  // A while (or repeat) loop that runs its counter from 0 up to a small bound.
  int AddWhile(TTVCBProjectObjects& list, int nesting, int budget, bool repeat)
  {
    const std::string counter = Counter(nesting);
    const std::string bound = std::to_string(FRandom.Between(0, 4));
    list.Add(std::make_unique<TTVCBProjectObjectAssign>(counter + " := 0"));
    const int inner = InnerBudget(budget);
    const auto fillBody = [&](TTVCBProjectObjects& body) {
      FillLoopBody(body, nesting, inner);
      body.Add(std::make_unique<TTVCBProjectObjectAssign>(counter + " := " + counter + " + 1"));
    };
    if (repeat) {
      auto block = std::make_unique<TTVCBProjectObjectRepeat>();
      block->UntilCondition = counter + " >= " + bound;
      fillBody(*block->Body);
      list.Add(std::move(block));
    } else {
      auto block = std::make_unique<TTVCBProjectObjectWhile>();
      block->Condition = counter + " < " + bound;
      fillBody(*block->Body);
      list.Add(std::move(block));
    }
    return 2 + inner;
  }

  // The counter may be read inside its loop only.
  void FillLoopBody(TTVCBProjectObjects& body, int nesting, int budget)
  {
    FScope.Integers.push_back({Counter(nesting), 5});
    Fill(body, budget, nesting + 1);
    FScope.Integers.pop_back();
  }

  TRandomSource& FRandom;
  std::vector<TRandomCallee> FCallees;
  TRandomScope FScope;
};

TRandomType AnyType(TRandomSource& random)
{
  static const std::vector<TRandomType> types = {TRandomType::rtInteger, TRandomType::rtReal, TRandomType::rtBoolean,
                                                 TRandomType::rtText, TRandomType::rtChar};
  return random.Pick(types);
}

std::string MakeProject(std::uint64_t seed, int blocks)
{
  TRandomSource random(seed);
  TTVCBAlgorithmProject project(nullptr);
  project.Flowcharts->Reset();
  project.Name = "random" + std::to_string(seed);
  project.Description = "Random program of seed " + std::to_string(seed) + ".";
  project.Author = "ndrandom";
  // Fixed dates keep the bytes the same from run to run.
  project.DateCreated = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
  project.DateModified = project.DateCreated;

  // The signatures first: a function calls those after it in the list.
  std::vector<TRandomFunction> functions(static_cast<std::size_t>(random.Between(0, 3)));
  for (std::size_t f = 0; f < functions.size(); ++f) {
    TRandomCallee& callee = functions[f].Callee;
    callee.Name = "f" + std::to_string(f + 1);
    const std::int64_t count = random.Between(0, 4);
    for (std::int64_t p = 0; p < count; ++p) {
      callee.Parameters.push_back(AnyType(random));
      functions[f].ParameterNames.push_back("p" + std::to_string(p));
    }
    callee.HasResult = random.Chance(75);
    if (callee.HasResult) callee.Result = AnyType(random);
  }
  for (std::size_t f = 0; f < functions.size(); ++f) {
    std::vector<TRandomCallee> later;
    for (std::size_t g = f + 1; g < functions.size(); ++g)
      later.push_back(functions[g].Callee);
    TTVCBFunctionFlowchart* flowchart = project.Flowcharts->AddNew();
    TTVCBAlgMemoryManager& manager = *flowchart->MemoryManager;
    manager.Name = functions[f].Callee.Name;
    manager.ReturnKind = ReturnKindOf(functions[f].Callee);
    TChartBuilder builder(random, later);
    builder.Declare(manager, &functions[f]);
    builder.Fill(*flowchart->Root->Body, static_cast<int>(random.Between(1, std::max(1, blocks / 3))), 0);
    if (functions[f].Callee.HasResult) manager.ReturnExpression = builder.ReturnExpression(functions[f].Callee.Result);
  }
  std::vector<TRandomCallee> all;
  for (const TRandomFunction& function : functions)
    all.push_back(function.Callee);
  TTVCBFunctionFlowchart* main = project.Flowcharts->MainFlowchart();
  TChartBuilder builder(random, all);
  builder.Declare(*main->MemoryManager, nullptr);
  builder.Fill(*main->Root->Body, blocks, 0);
  // The end state, so that every program prints something. It takes no random numbers: a seed
  // keeps the project it had before this line was added, one block longer.
  auto last = std::make_unique<TTVCBProjectObjectOutput>();
  last->Format = "koniec: %d %d %.3f%\\n";
  last->Expressions = {"i0", "i1", "r0"};
  main->Root->Body->Add(std::move(last));
  return project.SaveToString();
}

}  // namespace

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);

  std::int64_t seed = -1;
  std::int64_t blocks = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--extended") {
      UseExtendedCharts();
    } else if ((argument == "--seed" || argument == "--blocks") && i + 1 < argc) {
      const std::string number = argv[++i];
      std::size_t used = 0;
      std::int64_t value = -1;
      try {
        value = std::stoll(number, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != number.size() || value < 0) return Usage(argument + " needs a number of 0 or more");
      (argument == "--seed" ? seed : blocks) = value;
    } else {
      return Usage("unknown or incomplete argument " + argument);
    }
  }
  if (seed < 0) return Usage("no seed given");
  if (blocks < 1 || blocks > 1000) return Usage("--blocks needs a number from 1 to 1000");

  const std::string text = MakeProject(static_cast<std::uint64_t>(seed), static_cast<int>(blocks));
  if (text.empty()) {
    std::cerr << "ndrandom: the project could not be written\n";
    return 2;
  }
  std::cout << "<?xml version=\"1.0\"?>\n" << text;
  std::cout.flush();
  return std::cout ? 0 : 2;
}
