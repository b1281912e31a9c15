/*
 * Builds one shared editor holding a generated chart of exactly 10,000 nested blocks, then times
 * relayout, scrolling, painting one viewport, painting the chart alone and a hit test on it. Fill
 * recurses through if and while bodies, counting every block in the file-level FBlocks, which the
 * shared editor resets before filling and BM_Relayout reports afterwards. Every benchmark uses
 * that same editor, so each one sets its own scroll position before timing.
 */
#include "flowchart/editor/AlgorithmEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Counts blocks across all recursion levels; Fill stops on it, so it must be 0 before a chart is
// built.
int FBlocks = 0;

void Append(TTVCBProjectObjects& list, std::unique_ptr<TTVCBProjectObject> block)
{
  ++FBlocks;
  // Inserting at index Count() appends, keeping blocks in creation order.
  list.Insert(list.Count(), std::move(block));
}

// Ifs and loops nested a few levels deep, with plain statements between them, until the chart
// holds the wanted number of blocks.
void Fill(TTVCBProjectObjects& list, int depth, int wanted)
{
  // i caps each call at six blocks per list, so control returns to the parent; the constructor
  // calls Fill again to keep growing the root body.
  int i = 0;
  while (FBlocks < wanted && i < 6) {
    const std::string n = std::to_string(FBlocks);
    // The kind rotates with position and depth: at depth 0 a list runs assign, if, while, output,
    // assign, if; at depth 1 it starts with if.
    switch ((i + depth) % 4) {
      case 0: Append(list, std::make_unique<TTVCBProjectObjectAssign>("x" + n + " := x" + n + " + 1")); break;
      case 1: {
        auto branch = std::make_unique<TTVCBProjectObjectIf>();
        branch->Condition = "x" + n + " > 0";
        // The reference is taken before the move, because branch is empty once Append owns the
        // block.
        TTVCBProjectObjectIf& ref = *branch;
        Append(list, std::move(branch));
        // Nesting stops here, so ifs and whiles at depth 4 stay empty.
        if (depth < 4) {
          // The true body is filled first and may use up the budget, leaving the else body empty.
          Fill(*ref.TrueBody, depth + 1, wanted);
          Fill(*ref.ElseBody, depth + 1, wanted);
        }
        break;
      }
      case 2: {
        auto loop = std::make_unique<TTVCBProjectObjectWhile>();
        loop->Condition = "i < " + n;
        TTVCBProjectObjectWhile& ref = *loop;
        Append(list, std::move(loop));
        if (depth < 4) {
          Fill(*ref.Body, depth + 1, wanted);
        }
        break;
      }
      default: Append(list, std::make_unique<TTVCBProjectObjectOutput>()); break;
    }
    ++i;
  }
}

struct TBenchEditor {
  TBenchEditor()
  {
    // Matches the 1280×800 image and clip rectangle the paint benchmarks use.
    Editor.resize(1280, 800);
    TTVCBProjectObjects& body = *Editor.GetActiveFlowchart()->Root->Body;
    FBlocks = 0;
    // The total ends at exactly 10,000, because every Append is preceded by the FBlocks < wanted
    // check.
    while (FBlocks < 10000) {
      Fill(body, 0, 10000);
    }
    Editor.GetActiveFlowchart()->Root->SetEditor(&Editor);
    Editor.Relayout();
  }
  TTVCBAlgorithmEditor Editor;
};

TBenchEditor& Shared()
{
  // Built on first use, after main has created the QApplication that a widget needs.
  static TBenchEditor editor;
  return editor;
}

void BM_Relayout(benchmark::State& state)
{
  TBenchEditor& b = Shared();
  for (auto _ : state) {
    b.Editor.Relayout();
  }
  // The counters report the chart size from the last timed relayout.
  const auto& root = b.Editor.GetActiveFlowchart()->Root->Location;
  state.counters["blocks"] = FBlocks;
  state.counters["chart_w"] = root.Width;
  state.counters["chart_h"] = root.Height;
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);

// Scrolling moves the view to the middle of the chart and lays it out again.
void BM_ScrollStep(benchmark::State& state)
{
  TBenchEditor& b = Shared();
  int y = 0;
  for (auto _ : state) {
    // y runs 30, 60 … 2970, then 0, so the requested position moves from 2030 to 4970 and wraps.
    y = (y + 30) % 3000;
    b.Editor.SetScrollPos({0, 2000 + y});
    b.Editor.ClampScroll();
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

void BM_PaintViewport(benchmark::State& state)
{
  TBenchEditor& b = Shared();
  b.Editor.SetScrollPos({0, 2000});
  b.Editor.ClampScroll();
  QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    b.Editor.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintViewport)->Unit(benchmark::kMillisecond);

// The chart alone, without the widget's paint machinery around it.
void BM_PaintChartClipped(benchmark::State& state)
{
  TBenchEditor& b = Shared();
  b.Editor.SetScrollPos({0, 2000});
  b.Editor.ClampScroll();
  QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // A new painter each iteration, ended at the close of the scope, as a paint event does.
    QPainter surface(&image);
    surface.setClipRect(QRect(0, 0, 1280, 800));
    b.Editor.GetActiveFlowchart()->Paint(surface);
  }
}
BENCHMARK(BM_PaintChartClipped)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state)
{
  TBenchEditor& b = Shared();
  b.Editor.SetScrollPos({0, 2000});
  b.Editor.ClampScroll();
  TTVCBProjectObjectStartStop& root = *b.Editor.GetActiveFlowchart()->Root;
  // The centre of the last plain block inside the view: a hit several lists deep.
  QPoint point(640, 400);
  // Keeps the last assign block lying wholly within 0..1280 × 0..800; if none does, the point
  // stays at (640, 400).
  root.ForEach([&](TTVCBProjectObject* block) {
    const TTVCBProjectObjectLocation& l = block->Location;
    if (block->Kind == pokAssign && l.Top >= 0 && l.Top + l.Height <= 800 && l.Left >= 0 && l.Left + l.Width <= 1280) {
      point = QPoint(l.Left + l.Width / 2, l.Top + l.Height / 2);
    }
  });
  for (auto _ : state) {
    TTVCBProjectObject* block = nullptr;
    TTVCBProjectObjects* list = nullptr;
    benchmark::DoNotOptimize(root.HitTest(point, block, list));
    benchmark::DoNotOptimize(block);
  }
  TTVCBProjectObject* block = nullptr;
  TTVCBProjectObjects* list = nullptr;
  // 1 only when the point lands on an assign block, showing the timed calls found a real block.
  state.counters["hit"] = root.HitTest(point, block, list) && block != nullptr && block->Kind == pokAssign;
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  // Set only when unset, so a platform given in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Must exist before any benchmark runs, since Shared builds a widget.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
