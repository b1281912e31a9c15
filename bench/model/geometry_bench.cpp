// Layout, painting of one viewport and hit testing on a generated chart of 10,000 blocks
// (nested ifs and loops), offscreen.

#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Groups of 10 blocks: an if holding a while with 3 assigns in one branch and 3 assigns in
// the other, then one more assign at the top level.
std::unique_ptr<TTVCBProjectObjectStartStop> MakeChart(int blocks)
{
  auto root = std::make_unique<TTVCBProjectObjectStartStop>();
  int made = 0;
  // The root body alternates if and assign, one pair per pass; 10,000 gives 1,000 passes.
  while (made < blocks) {
    auto branch = std::make_unique<TTVCBProjectObjectIf>();
    branch->Condition = "x" + std::to_string(made) + " > 0";
    auto loop = std::make_unique<TTVCBProjectObjectWhile>();
    loop->Condition = "i < " + std::to_string(made);
    for (int k = 0; k < 3; ++k) {
      // release hands the block to Add, which takes a raw pointer.
      loop->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("i := i + " + std::to_string(k)).release());
      branch->ElseBody->Add(std::make_unique<TTVCBProjectObjectAssign>("y := " + std::to_string(k)).release());
    }
    branch->TrueBody->Add(loop.release());
    root->Body->Add(branch.release());
    root->Body->Add(std::make_unique<TTVCBProjectObjectAssign>("z := z + 1").release());
    made += 10;
  }
  return root;
}

struct TChart {
  // Built once, on first use through Chart, after main has created the QGuiApplication.
  std::unique_ptr<TTVCBProjectObjectStartStop> Root = MakeChart(10000);
  QImage Canvas{1280, 800, QImage::Format_ARGB32_Premultiplied};
};

TChart& Chart()
{
  static TChart chart;
  return chart;
}

void BM_Relayout(benchmark::State& state)
{
  TChart& c = Chart();
  // MeasureAndPlace needs a painter; a 1×1 image gives one without a canvas-sized target.
  QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter surface(&probe);
  for (auto _ : state) {
    MeasureAndPlace(*c.Root, 0, 0, 1.0, surface);
  }
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);

void BM_PaintViewport(benchmark::State& state)
{
  TChart& c = Chart();
  {
    // The chart is laid out first so Location.Height is set before scrollY is taken; the scope
    // ends this painter before the loop opens another on the same image.
    QPainter surface(&c.Canvas);
    MeasureAndPlace(*c.Root, 0, 0, 1.0, surface);
  }
  // A viewport in the middle of the chart.
  const int scrollY = c.Root->Location.Height / 2;
  for (auto _ : state) {
    QPainter surface(&c.Canvas);
    surface.fillRect(c.Canvas.rect(), Qt::white);
    surface.setClipRect(c.Canvas.rect());
    // Shifts the chart so that y = scrollY lands at the image top; the clip keeps painting to the
    // 800-pixel band.
    surface.translate(0, -scrollY);
    PaintBlock(*c.Root, surface);
  }
}
BENCHMARK(BM_PaintViewport)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state)
{
  TChart& c = Chart();
  {
    QPainter surface(&c.Canvas);
    MeasureAndPlace(*c.Root, 0, 0, 1.0, surface);
  }
  // Count() - 2 is the last if, since the root body ends in an assign; the point sits at its
  // horizontal centre, 5 px below its top.
  const TTVCBProjectObject& target = *c.Root->Body->GetItem(c.Root->Body->Count() - 2);
  const QPoint point(target.Location.Left + target.Location.Width / 2, target.Location.Top + 5);
  TTVCBProjectObject* block = nullptr;
  TTVCBProjectObjects* list = nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.Root->HitTest(point, block, list));
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  // Set unconditionally, overriding any platform given in the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
