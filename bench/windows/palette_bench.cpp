// One keystroke in the command palette: the search and the rebuild of the list, offscreen. The
// block searches run over the project of bench/model (20 functions of 500 blocks, 10,000 in all);
// the command search over 81 commands with captions and hints of the program's lengths.
//
// Targets: a block search under 30 ms, a command search under 2 ms (medians).

#include "bench/model/GeneratedProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "windows/palette/PaletteForm.h"
#include "windows/palette/PaletteModel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TPaletteBench {
  TTVCBHeadlessEditor Editor;
  QObject Owner;
  QList<QAction*> Actions;
  std::unique_ptr<TfrmPalette> Palette;

  TPaletteBench()
  {
    NodrelBench::BuildProject(*Editor.Project(), 20, 500);
    for (int i = 0; i < 81; ++i) {
      auto* action = new QAction(QStringLiteral("Command number %1").arg(i), &Owner);
      action->setToolTip(QStringLiteral("<b>Command number %1</b><br><br>Does what command %1 does<br>to the "
                                        "selected block of the flowchart.")
                             .arg(i));
      action->setProperty("Tag", i % 9 == 0 ? 1 : 0);
      Actions << action;
    }
    TfrmPaletteHost host;
    host.Editor = &Editor;
    host.Actions = [this] { return Actions; };
    Palette = std::make_unique<TfrmPalette>(std::move(host));
    Palette->resize(640, 600);
    Palette->ShowPalette();
  }
};

// Made at the first benchmark and destroyed in main() while the application still exists: a
// widget must never outlive it.
std::unique_ptr<TPaletteBench>& BenchSlot()
{
  static std::unique_ptr<TPaletteBench> bench;
  return bench;
}

TPaletteBench& Bench()
{
  std::unique_ptr<TPaletteBench>& bench = BenchSlot();
  if (!bench) bench = std::make_unique<TPaletteBench>();
  return *bench;
}

// Types the text into the search box (one search) and lays the list out as a paint would.
void Keystroke(benchmark::State& state, const char* text)
{
  TPaletteBench& b = Bench();
  std::size_t rows = 0;
  for (auto _ : state) {
    // Every round is a new text, as a keystroke is.
    state.PauseTiming();
    b.Palette->edSearch->clear();
    state.ResumeTiming();
    b.Palette->edSearch->setText(QString::fromLatin1(text));
    b.Palette->lstResults->doItemsLayout();
    rows = b.Palette->Results().Items().size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_BlocksApproximate(benchmark::State& state) { Keystroke(state, "@ab"); }
void BM_BlocksExact(benchmark::State& state) { Keystroke(state, "@!ab"); }
void BM_BlocksRegular(benchmark::State& state) { Keystroke(state, "@#a.b"); }
// Not a target: most blocks hit, so the list rebuilds thousands of rows.
void BM_BlocksManyHits(benchmark::State& state) { Keystroke(state, "@!s"); }
void BM_Commands(benchmark::State& state) { Keystroke(state, "co"); }

BENCHMARK(BM_BlocksApproximate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BlocksExact)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BlocksRegular)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BlocksManyHits)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Commands)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  BenchSlot().reset();
  return 0;
}
