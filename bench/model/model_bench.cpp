#include "GeneratedProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/WhileBlock.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using NodrelBench::BuildProject;

// pugixml alone reads and writes the same file with its own file functions; the project's
// figures should stay within three times theirs.

// Resident memory of the whole process, in bytes.
double ResidentBytes()
{
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

struct TBigFile {
  std::string Path;
  std::string Text;
  TBigFile()
  {
    Path = QDir::temp().filePath("nodrel-model-bench.ndproj").toStdString();
    TTVCBHeadlessEditor editor;
    BuildProject(*editor.Project(), 20, 500);
    editor.Project()->SaveToFile(Path);
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    Text = out.str();
  }
};

const TBigFile& BigFile()
{
  static const TBigFile file;
  return file;
}

void BM_ProjectLoad(benchmark::State& state)
{
  const TBigFile& file = BigFile();
  TTVCBHeadlessEditor editor;
  std::size_t held = 0;
  for (auto _ : state) {
    // Freeing the previous project is not part of loading this one.
    state.PauseTiming();
    editor.Project()->Reset();
    state.ResumeTiming();
    const std::size_t before = HeapInUse();
    editor.Project()->LoadFromFile(file.Path);
    held = HeapInUse() - before;
  }
  state.counters["heap_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
  state.counters["process_MB"] = ResidentBytes() / (1024.0 * 1024.0);
  state.counters["file_MB"] = static_cast<double>(file.Text.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ProjectLoad)->Unit(benchmark::kMillisecond);

void BM_PugiParse(benchmark::State& state)
{
  const TBigFile& file = BigFile();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(file.Path.c_str(), ModelXml::ParseFlags, pugi::encoding_utf8));
  }
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMillisecond);

void BM_ProjectSave(benchmark::State& state)
{
  TTVCBHeadlessEditor editor;
  editor.Project()->LoadFromFile(BigFile().Path);
  const std::string path = BigFile().Path + ".out";
  for (auto _ : state) {
    editor.Project()->SaveToFile(path);
  }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

void BM_PugiSerialise(benchmark::State& state)
{
  pugi::xml_document document;
  document.load_string(BigFile().Text.c_str(), ModelXml::ParseFlags);
  const std::string path = BigFile().Path + ".pugi";
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8));
  }
}
BENCHMARK(BM_PugiSerialise)->Unit(benchmark::kMillisecond);

double Seconds(std::chrono::steady_clock::time_point from)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The project's load and pugixml's own parse of the same file, alternated within every
// iteration so that both see the same machine load; "ratio" is load time over parse time.
void BM_LoadVersusPugi(benchmark::State& state)
{
  const TBigFile& file = BigFile();
  TTVCBHeadlessEditor editor;
  double load = 0.0;
  double parse = 0.0;
  for (auto _ : state) {
    editor.Project()->Reset();
    auto start = std::chrono::steady_clock::now();
    editor.Project()->LoadFromFile(file.Path);
    load += Seconds(start);
    start = std::chrono::steady_clock::now();
    {
      pugi::xml_document document;
      benchmark::DoNotOptimize(document.load_file(file.Path.c_str(), ModelXml::ParseFlags, pugi::encoding_utf8));
    }
    parse += Seconds(start);
  }
  state.counters["ratio"] = load / parse;
  state.counters["ours_ms"] = load * 1000.0 / static_cast<double>(state.iterations());
  state.counters["pugi_ms"] = parse * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadVersusPugi)->Unit(benchmark::kMillisecond);

// The same for saving: the project's save against pugixml writing the parsed document.
void BM_SaveVersusPugi(benchmark::State& state)
{
  const TBigFile& file = BigFile();
  TTVCBHeadlessEditor editor;
  editor.Project()->LoadFromFile(file.Path);
  pugi::xml_document document;
  document.load_file(file.Path.c_str(), ModelXml::ParseFlags, pugi::encoding_utf8);
  const std::string ours = file.Path + ".out";
  const std::string theirs = file.Path + ".pugi";
  double save = 0.0;
  double serialise = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    editor.Project()->SaveToFile(ours);
    save += Seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(document.save_file(theirs.c_str(), "  ", pugi::format_default, pugi::encoding_utf8));
    serialise += Seconds(start);
  }
  state.counters["ratio"] = save / serialise;
  state.counters["ours_ms"] = save * 1000.0 / static_cast<double>(state.iterations());
  state.counters["pugi_ms"] = serialise * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveVersusPugi)->Unit(benchmark::kMillisecond);

// One undo point of a function of 1,000 blocks; the undo list is full, so each snapshot also
// frees the oldest one, as every edit of a long session does.
void BM_UndoSnapshot1000(benchmark::State& state)
{
  TTVCBHeadlessEditor editor;
  BuildProject(*editor.Project(), 1, 1000);
  TTVCBFunctionFlowchart& chart = *editor.Project()->Flowcharts->MainFlowchart();
  std::int64_t blocks = 0;
  chart.Root->Body->ForEach([&](TTVCBProjectObject*) { ++blocks; });
  for (int i = 0; i < UndoLimit; ++i) {
    chart.Clipboard->SaveSnapshot();
  }
  for (auto _ : state) {
    chart.Clipboard->SaveSnapshot();
  }
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_UndoSnapshot1000)->Unit(benchmark::kMicrosecond);

}  // namespace
