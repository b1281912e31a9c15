/*
 * Times code generation with Google Benchmark: translating an expression to a target language,
 * declaring large arrays, formatting values into text and looking up language definitions. Each
 * case is registered with BENCHMARK, and arguments pick the target language or the number of array
 * dimensions. DoNotOptimize keeps each result, so the timed calls are not dropped.
 */
#include <benchmark/benchmark.h>

#include "expr/FormatText.h"
#include "flowchart/codegen/Declarations.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Translation.h"

namespace {

// One line as a block generator handles it: prepare, evaluate, translate.
void BM_TranslateLine(benchmark::State& state)
{
  // A fresh expression is built in every iteration, so setting the variables, setting the
  // expression and evaluating it are all timed along with the translation.
  for (auto _ : state) {
    TTVCBAlgExpression e;
    e.SetVariable("x", TVariant(std::int64_t{1}));
    e.SetVariable("a", TVariant(std::int64_t{2}));
    e.SetVariable("b", TVariant(2.5));
    e.SetVariable("flag", TVariant(true));
    e.SetExpression("x := a + round(sqrt(b) * 2) mod 7 - max(a, 3)");
    e.Evaluate();
    benchmark::DoNotOptimize(TranslateExpression(e, tvCpp));
  }
}
BENCHMARK(BM_TranslateLine);

// Translation alone, on an evaluated expression.
void BM_TranslateOnly(benchmark::State& state)
{
  // The setup happens once, outside the loop, so only TranslateExpression is timed.
  TTVCBAlgExpression e;
  e.SetVariable("x", TVariant(std::int64_t{1}));
  e.SetVariable("a", TVariant(std::int64_t{2}));
  e.SetVariable("b", TVariant(2.5));
  e.SetExpression("x := a + round(sqrt(b) * 2) mod 7 - max(a, 3)");
  e.Evaluate();
  // state.range(0) is cast to the language enum. DenseRange(0, 5) runs six cases, from 0 to 5.
  const auto lang = static_cast<TTVCBProgrammingLanguage>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(TranslateExpression(e, lang));
}
BENCHMARK(BM_TranslateOnly)->DenseRange(0, 5);

// The largest array the declarations grid makes: a million elements in one initialiser.
void BM_DeclareArray(benchmark::State& state)
{
  const auto dims = static_cast<int>(state.range(0));
  // Each dimension count keeps one million elements in all: 1000000, then 1000 × 1000, then 100 ×
  // 100 × 100.
  const int size = dims == 1 ? 1000000 : (dims == 2 ? 1000 : 100);
  const TTVCBAlgMemoryVar v("a", mvkArrayOfReal, TTVCBAlgMemoryVar::NewArray(dims, size, TVariant(0.5)), TVariant(0.5));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = GenerateDeclaration(v, 1, tvCSharp, false, false, true);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Reports the size of the last generated text next to the time, so output growth can be compared
  // across the three cases.
  state.counters["bytes"] = static_cast<double>(bytes);
}
// Milliseconds, because a single declaration of a million elements takes far longer than the other
// cases.
BENCHMARK(BM_DeclareArray)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_FormatVariants(benchmark::State& state)
{
  // The values mix integers, reals and a string, so one call exercises several conversions.
  const std::vector<TVariant> values = {TVariant(std::int64_t{42}), TVariant(3.14159), TVariant("text"),
                                        TVariant(1234567.891), TVariant(6.02e23)};
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatVariants("i=%5d r=%.3f s=%-8s%\\nn=%n e=%e", values));
}
BENCHMARK(BM_FormatVariants);

void BM_LookupLangDefinition(benchmark::State& state)
{
  for (auto _ : state) {
    // Two lookups per iteration, both for Python, so the time reported covers the pair.
    benchmark::DoNotOptimize(LookupLangDefinition("f:sqrt", tvPython));
    benchmark::DoNotOptimize(LookupLangDefinition("v:limit", tvPython));
  }
}
BENCHMARK(BM_LookupLangDefinition);

}  // namespace
