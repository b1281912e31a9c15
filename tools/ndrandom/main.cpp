// ndrandom --seed N [--blocks M]
//
// Writes a random project to standard output that the interpreter runs to its end without
// input: assignments, outputs with formats, conditions, loops that always end (each counted by
// a variable of its own nesting level), calls of functions with parameters and results,
// comments and breakpoints, over integers, reals, Booleans, texts and an integer array. The
// same seed gives the same bytes on every platform; M (default 20) is roughly how many blocks
// the main program gets.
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

#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int MaxNesting = 2;
constexpr std::int64_t ArraySize = 5;
constexpr const char* TextVariable = "s0";

int Usage(const std::string& message)
{
  std::cerr << "ndrandom: " << message << "\n"
            << "usage: ndrandom --seed N [--blocks M]\n";
  return 2;
}

std::string Counter(int nesting) { return "k" + std::to_string(nesting); }

// A called function as the main program sees it.
struct TRandomFunction {
  std::string Name;
  TTVCBAlgMemoryReturnKind ReturnKind;
};

// Fills one function's chart. Loop counters are read only inside their own loop, because what
// a for loop leaves in its iterator differs between the target languages.
class TChartBuilder {
public:
  TChartBuilder(TRandomSource& random, std::vector<TRandomFunction> callees)
    : FRandom(random), FCallees(std::move(callees))
  {
    FScope.Integers = {"i0", "i1"};
    FScope.Reals = {"r0"};
    FScope.Booleans = {"b0"};
    FScope.Texts = {TextVariable};
    FScope.ArrayName = "a";
    FScope.ArraySize = ArraySize;
  }

  // Adds the function's variables; parameters join the scope but are never assigned.
  void Declare(TTVCBAlgMemoryManager& manager, bool withParameters)
  {
    const auto add = [](TTVCBAlgMemoryVarList& list, const std::string& name, TTVCBAlgMemoryVarKind kind,
                        const TVariant& initial) {
      const TVariant value = IsMemoryArrayKind(kind) ? TTVCBAlgMemoryVar::NewArray(1, ArraySize, initial) : initial;
      list.Add(std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, initial));
    };
    if (withParameters) {
      add(manager.Parameters, "p0", mvkInteger, TVariant(std::int64_t{0}));
      add(manager.Parameters, "p1", mvkReal, TVariant(0.0));
      FScope.Integers.push_back("p0");
      FScope.Reals.push_back("p1");
    }
    add(manager.Variables, "i0", mvkInteger, TVariant(FRandom.Between(-9, 9)));
    add(manager.Variables, "i1", mvkInteger, TVariant(std::int64_t{0}));
    add(manager.Variables, "r0", mvkReal, TVariant(1.5));
    add(manager.Variables, "b0", mvkBoolean, TVariant(FRandom.Chance(50)));
    add(manager.Variables, TextVariable, mvkString, TVariant(std::string("Żółw")));
    add(manager.Variables, "a", mvkArrayOfInteger, TVariant(std::int64_t{0}));
    for (int nesting = 0; nesting < MaxNesting; ++nesting)
      add(manager.Variables, Counter(nesting), mvkInteger, TVariant(std::int64_t{0}));
  }

  void Fill(TTVCBProjectObjects& list, int budget, int nesting)
  {
    while (budget > 0) budget -= AddBlock(list, nesting, budget);
  }

  std::string ReturnExpression(TTVCBAlgMemoryReturnKind kind)
  {
    TRandomExpression expression(FRandom, FScope);
    return kind == mrkInteger ? "(" + expression.Make(TRandomType::rtInteger, 2) + ") mod 1000"
                              : expression.Make(TRandomType::rtReal, 2);
  }

private:
  // Adds one block (with whatever it holds) and returns how much of the budget it used.
  int AddBlock(TTVCBProjectObjects& list, int nesting, int budget)
  {
    const bool canNest = nesting < MaxNesting && budget > 2;
    switch (FRandom.Between(0, 13)) {
    case 0: case 1: case 2: list.Add(MakeAssign()); return 1;
    case 3: case 4: case 5: list.Add(MakeOutput()); return 1;
    case 6: case 7:
      if (!canNest) return 0;
      return AddIf(list, nesting, budget);
    case 8: if (!canNest) return 0; return AddFor(list, nesting, budget);
    case 9: if (!canNest) return 0; return AddWhile(list, nesting, budget, false);
    case 10: if (!canNest) return 0; return AddWhile(list, nesting, budget, true);
    case 11:
      if (FCallees.empty()) return 0;
      list.Add(MakeCall());
      return 1;
    case 12: {
      static const std::vector<std::string> notes = {"licznik pętli", "Prüfung der Größe", "zwykły komentarz",
                                                     "note"};
      list.Add(std::make_unique<TTVCBProjectObjectComment>(FRandom.Pick(notes)));
      return 1;
    }
    default: list.Add(std::make_unique<TTVCBProjectObjectBreakpoint>(FRandom.Chance(70))); return 1;
    }
  }

  int InnerBudget(int budget) { return static_cast<int>(FRandom.Between(1, std::min(budget - 1, 5))); }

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

  std::string AssignLine()
  {
    TRandomExpression expression(FRandom, FScope);
    switch (FRandom.Between(0, 5)) {
    case 0: return FRandom.Pick(std::vector<std::string>{"i0", "i1"}) + " := (" + expression.Make(TRandomType::rtInteger, 2) + ") mod 1000";
    case 1: return expression.ArrayElement() + " := (" + expression.Make(TRandomType::rtInteger, 2) + ") mod 1000";
    case 2: return "r0 := " + expression.Make(TRandomType::rtReal, 2);
    case 3: return "b0 := " + expression.Make(TRandomType::rtBoolean, 2);
    case 4: {
      // The text never reads itself, so it cannot double on every pass through a loop.
      TRandomScope without = FScope;
      without.Texts.clear();
      TRandomExpression fresh(FRandom, without);
      return std::string(TextVariable) + " := " + fresh.Make(TRandomType::rtText, 2);
    }
    default: return "i1 := (i1 + " + expression.IntegerLiteral() + ") mod 1000";
    }
  }

  std::unique_ptr<TTVCBProjectObjectOutput> MakeOutput()
  {
    static const std::vector<std::string> labels = {"", "x=", "wynik ", "Größe: ", "ł ", "; "};
    auto output = std::make_unique<TTVCBProjectObjectOutput>();
    TRandomExpression expression(FRandom, FScope);
    const int items = static_cast<int>(FRandom.Between(0, 3));
    for (int item = 0; item < items; ++item) {
      output->Format += FRandom.Pick(labels);
      switch (FRandom.Between(0, 5)) {
      case 0: output->Format += "%d"; output->Expressions.push_back(FRandom.Pick(FScope.Integers)); break;
      case 1: output->Format += "%d"; output->Expressions.push_back(expression.ArrayElement()); break;
      case 2:
        output->Format += FRandom.Chance(50) ? "%.2f" : "%.3f";
        output->Expressions.push_back(FRandom.Pick(FScope.Reals));
        break;
      case 3: output->Format += "%s"; output->Expressions.push_back("b0"); break;
      case 4: output->Format += "%s"; output->Expressions.push_back(TextVariable); break;
      default: output->Format += "%4d"; output->Expressions.push_back(FRandom.Pick(FScope.Integers)); break;
      }
      output->Format += " ";
    }
    if (items == 0) output->Format += FRandom.Pick(labels);
    output->Format += "%\\n";
    return output;
  }

  std::unique_ptr<TTVCBProjectObjectCall> MakeCall()
  {
    TRandomExpression expression(FRandom, FScope);
    const TRandomFunction& callee = FRandom.Pick(FCallees);
    const std::string call = callee.Name + "(" + expression.Make(TRandomType::rtInteger, 1) + ", "
                             + expression.Make(TRandomType::rtReal, 1) + ")";
    const std::string target = callee.ReturnKind == mrkInteger ? FRandom.Pick(std::vector<std::string>{"i0", "i1"})
                               : callee.ReturnKind == mrkReal  ? "r0"
                                                               : "";
    return std::make_unique<TTVCBProjectObjectCall>(call, target);
  }

  int AddIf(TTVCBProjectObjects& list, int nesting, int budget)
  {
    auto block = std::make_unique<TTVCBProjectObjectIf>();
    block->Condition = TRandomExpression(FRandom, FScope).Make(TRandomType::rtBoolean, 2);
    const int inner = InnerBudget(budget);
    const int elseBudget = FRandom.Chance(50) ? 0 : static_cast<int>(FRandom.Between(0, std::max(0, budget - 1 - inner)));
    Fill(*block->TrueBody, inner, nesting + 1);
    Fill(*block->ElseBody, elseBudget, nesting + 1);
    list.Add(std::move(block));
    return 1 + inner + elseBudget;
  }

  int AddFor(TTVCBProjectObjects& list, int nesting, int budget)
  {
    auto block = std::make_unique<TTVCBProjectObjectFor>();
    block->Iterator = Counter(nesting);
    block->IsDownTo = FRandom.Chance(30);
    const std::int64_t low = FRandom.Between(0, 2);
    const std::string high = FRandom.Chance(70) ? std::to_string(FRandom.Between(0, 4))
                                                : "abs(" + FRandom.Pick(FScope.Integers) + ") mod 4";
    block->RangeFrom = block->IsDownTo ? high : std::to_string(low);
    block->RangeTo = block->IsDownTo ? std::to_string(low) : high;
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
    FScope.Integers.push_back(Counter(nesting));
    Fill(body, budget, nesting + 1);
    FScope.Integers.pop_back();
  }

  TRandomSource& FRandom;
  std::vector<TRandomFunction> FCallees;
  TRandomScope FScope;
};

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

  // Functions first, so that the main program knows what it can call; they call nothing.
  std::vector<TRandomFunction> callees;
  const int functions = static_cast<int>(random.Between(0, 2));
  for (int f = 1; f <= functions; ++f) {
    TTVCBFunctionFlowchart* flowchart = project.Flowcharts->AddNew();
    TTVCBAlgMemoryManager& manager = *flowchart->MemoryManager;
    manager.Name = "f" + std::to_string(f);
    manager.ReturnKind = random.Between(0, 2) == 0 ? mrkNone : random.Chance(50) ? mrkInteger : mrkReal;
    TChartBuilder builder(random, {});
    builder.Declare(manager, true);
    builder.Fill(*flowchart->Root->Body, static_cast<int>(random.Between(1, std::max(1, blocks / 3))), 0);
    if (manager.ReturnKind != mrkNone) manager.ReturnExpression = builder.ReturnExpression(manager.ReturnKind);
    callees.push_back({manager.Name, manager.ReturnKind});
  }
  TTVCBFunctionFlowchart* main = project.Flowcharts->MainFlowchart();
  TChartBuilder builder(random, callees);
  builder.Declare(*main->MemoryManager, false);
  builder.Fill(*main->Root->Body, blocks, 0);
  return project.SaveToString();
}

} // namespace

int main(int argc, char** argv)
{
  QCoreApplication application(argc, argv);

  std::int64_t seed = -1;
  std::int64_t blocks = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--seed" || argument == "--blocks") && i + 1 < argc) {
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
