// Benchmarks of the expression language. Run from a Release build:
//   cmake --build build-rel --target expr_bench && build-rel/bench/expr/expr_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "expr/Expression.h"

namespace {

constexpr std::int64_t kScope = 0x1A2B3C4D5E6F7081;

std::string ScopedKey(const std::string& name)
{
  char buf[24];
  std::snprintf(buf, sizeof buf, "_%016llx", static_cast<unsigned long long>(kScope));
  return name + buf;
}

// Keys of `count` declared variables, "i" among them, as an interpreter step declares them.
std::vector<std::string> DeclaredKeys(int count)
{
  std::vector<std::string> keys;
  keys.push_back(ScopedKey("i"));
  for (int k = 1; k < count; ++k)
    keys.push_back(ScopedKey("v" + std::to_string(k)));
  return keys;
}

void Prepare(TTVCBAlgExpression& e)
{
  e.ScopedNames = true;
  e.ScopeHash = kScope;
  e.MainScopeHash = kScope;
}

// The whole per-line cost of one interpreter step: a fresh object with the built-ins, the
// visible variables declared, the line tokenized, parsed and evaluated, the value read back.
void BM_StepPipeline(benchmark::State& state)
{
  const std::vector<std::string> keys = DeclaredKeys(static_cast<int>(state.range(0)));
  const std::string line = "i := i + 1";
  std::int64_t i = 0;
  for (auto _ : state) {
    TTVCBAlgExpression e;
    Prepare(e);
    e.Variables.Reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
      e.SetVariable(keys[k], TVariant::Int64(k == 0 ? i : static_cast<std::int64_t>(k)));
    e.ErrorReporter.Clear();
    e.ErrorReporter.Expression = line;
    e.Parse(e.Tokenize(line));
    e.Evaluate();
    i = e.GetVariable(keys[0]).AsInt64();
    if (e.HasError()) state.SkipWithError("evaluation failed");
  }
  benchmark::DoNotOptimize(i);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StepPipeline)->Arg(20)->Arg(100)->Complexity(benchmark::oN);

// "a[i] := a[i] + 1" on an array of the given size; the array moves in and out of the object,
// as a value owned by one place at a time, so only the evaluator's own work is measured.
void BM_ArrayElementUpdate(benchmark::State& state)
{
  const std::string aKey = ScopedKey("a"), iKey = ScopedKey("i");
  TVariant array = TVariant::NewArray(1, state.range(0), TVariant::Int64(0));
  const std::string line = "a[i] := a[i] + 1";
  std::int64_t i = 0;
  const std::int64_t size = state.range(0);
  for (auto _ : state) {
    TTVCBAlgExpression e;
    Prepare(e);
    e.SetVariable(aKey, std::move(array));
    e.SetVariable(iKey, TVariant::Int64(i));
    e.ErrorReporter.Clear();
    e.ErrorReporter.Expression = line;
    e.Parse(e.Tokenize(line));
    e.Evaluate();
    if (e.HasError()) state.SkipWithError("evaluation failed");
    array = std::move(*e.GetVariableRef(aKey));
    i = (i + 7) % size;
  }
  benchmark::DoNotOptimize(array);
}
BENCHMARK(BM_ArrayElementUpdate)->Arg(10)->Arg(1000000);

std::string SumOf(int terms)
{
  std::string s = "1";
  for (int k = 1; k < terms; ++k)
    s += " + " + std::to_string(k);
  return s;
}

std::string Nested(int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); }

void ParseOnly(benchmark::State& state, const std::string& text)
{
  TTVCBAlgExpression e;
  for (auto _ : state) {
    e.ErrorReporter.Clear();
    e.Parse(e.Tokenize(text));
    benchmark::DoNotOptimize(e.Postfix.Size());
  }
  if (e.HasError()) state.SkipWithError("parse failed");
  state.SetComplexityN(state.range(0));
}

void BM_ParseSum(benchmark::State& state) { ParseOnly(state, SumOf(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ParseSum)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_ParseNested(benchmark::State& state) { ParseOnly(state, Nested(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_ParseNested)->Arg(10)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// A line that spends its time in the built-ins.
void BM_BuiltInHeavyLine(benchmark::State& state)
{
  const std::string line = "sqrt(sin(r) ** 2 + cos(r) ** 2) * max(i, 2)";
  TTVCBAlgExpression e;
  e.SetVariable("r", TVariant::Double(0.7));
  e.SetVariable("i", TVariant::Int64(3));
  e.SetExpression(line);
  for (auto _ : state)
    benchmark::DoNotOptimize(e.Evaluate());
  if (e.HasError()) state.SkipWithError("evaluation failed");
}
BENCHMARK(BM_BuiltInHeavyLine);

// The same line with its parse, as a console or watch evaluation pays it.
void BM_BuiltInHeavyLineWithParse(benchmark::State& state)
{
  const std::string line = "sqrt(sin(r) ** 2 + cos(r) ** 2) * max(i, 2)";
  for (auto _ : state) {
    TTVCBAlgExpression e;
    e.SetVariable("r", TVariant::Double(0.7));
    e.SetVariable("i", TVariant::Int64(3));
    e.SetExpression(line);
    benchmark::DoNotOptimize(e.Evaluate());
  }
}
BENCHMARK(BM_BuiltInHeavyLineWithParse);

// A line that joins texts into one of about the given size in bytes:
// "s := 'xxxxxxxxxx' + 'xxxxxxxxxx' + ...".
std::string JoinLine(std::size_t bytes)
{
  const std::string piece = "'xxxxxxxxxx'";
  std::string line = "s := " + piece;
  while (line.size() + 3 + piece.size() <= bytes)
    line += " + " + piece;
  return line;
}

// The evaluation of such a line, parsed once: the joins alone. The time per byte must not grow
// with the size.
void BM_JoinEvaluate(benchmark::State& state)
{
  const std::string line = JoinLine(static_cast<std::size_t>(state.range(0)));
  TTVCBAlgExpression e;
  e.SetVariable("s", TVariant(std::string()));
  e.SetExpression(line);
  std::size_t joined = 0;
  for (auto _ : state) {
    const TVariant v = e.Evaluate();
    if (e.HasError()) state.SkipWithError("evaluation failed");
    joined = v.AsString().size();
  }
  state.counters["text_bytes"] = static_cast<double>(joined);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JoinEvaluate)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The whole line as an assign block pays it: a fresh object, tokenized, parsed and evaluated.
// The 10 MB line spends most of its time taking fresh memory for its 700,000 tokens.
void BM_JoinLine(benchmark::State& state)
{
  const std::string line = JoinLine(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TTVCBAlgExpression e;
    e.SetVariable("s", TVariant(std::string()));
    e.SetExpression(line);
    const TVariant v = e.Evaluate();
    if (e.HasError()) state.SkipWithError("evaluation failed");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_JoinLine)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
