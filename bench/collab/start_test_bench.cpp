#include "BenchApplication.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "flowchart/model/SectionBlock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int Students = 200;
constexpr int Blocks = 1000;

// A teacher's database with one group of 200 students (linked both ways), written to FILE.
void FillDatabase(TNDDatabase& db, const QString& file)
{
  db.PasswordIterations = 1;
  db.SetFileName(file);
  db.CreateDefault(QStringLiteral("nodrel-admin"));
  db.AddUser(QStringLiteral("Tom"), QStringLiteral("Teacher"), QStringLiteral("teacher"), QStringLiteral("teach123"), 1,
             0, -1);
  TNDDatabaseNode* group = db.AddGroup(QStringLiteral("3a"), QStringLiteral("teacher"), 0);
  for (int s = 0; s < Students; ++s) {
    TNDDatabaseNode* user = db.AddUser(QStringLiteral("First%1").arg(s), QStringLiteral("Last%1").arg(s),
                                       QStringLiteral("student%1").arg(s), QStringLiteral("secret1"), 0, 0,
                                       static_cast<std::int32_t>(group->Id));
    group->Links.Add(user->Id);
  }
  db.Save();
}

// The main function: a test section, then 999 assignments that every student starts from.
void FillProject(TTVCBHeadlessEditor& editor)
{
  TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
  auto section = std::make_unique<TTVCBProjectObjectSection>(main.Root.get());
  section->Name = "Task";
  section->InitInstructions = "n := 10";
  main.Root->Body->Add(section.release());
  for (int b = 1; b < Blocks; ++b)
    main.Root->Body->Add(new TTVCBProjectObjectAssign("x" + std::to_string(b) + " := " + std::to_string(b) + " * 2"));
  main.Root->SetEditor(&editor);
}

// Start Test as the test manager runs it for a group of 200 from a 1,000-block chart: every
// student's starting project built in the scratch editor and written as XML, then the listen on
// loopback. The teacher waits for this after the click.
void BM_StartTestFor200Students(benchmark::State& state)
{
  EnsureBenchApplication();
  QTemporaryDir temp;
  // The hand-ins folders of the starts go into the temporary data folder.
  const QByteArray oldAppData = qgetenv("APPDATA");
  qputenv("APPDATA", temp.path().toUtf8());
  {
    TNDDatabase db;
    FillDatabase(db, temp.filePath(QStringLiteral("nodreldb.nddb")));
    TTVCBHeadlessEditor source;
    FillProject(source);
    TTVCBHeadlessEditor scratch;
    TNDSession teacher;
    teacher.SetDatabase(&db);
    teacher.ListenAddress = QHostAddress::LocalHost;
    teacher.Application.ProjectEditor = [&source]() -> ITVCBAlgorithmEditor* { return &source; };
    teacher.TestManager.ScratchEditor = &scratch;
    if (!teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123"))) {
      state.SkipWithError(teacher.LastError.toStdString().c_str());
      return;
    }
    TNDSessionTestSetup setup;
    setup.Name = "Bench";
    setup.Duration = 2700;
    setup.Port = 0;
    TNDSessionTestSection section;
    section.TargetId = db.FindCollection(QStringLiteral("groups"))->Links.GetItem(0);
    section.BlockIndex = 0;
    setup.Sections.push_back(section);

    for (auto _ : state) {
      teacher.StartTest(setup);
      state.PauseTiming();
      if (!teacher.Running) state.SkipWithError(teacher.LastError.toStdString().c_str());
      teacher.StopTest();
      state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(teacher.Summary.Count());
    std::size_t largest = 0;
    for (const auto& entry : teacher.Summary)
      largest = std::max(largest, entry.Value.Info.Project.size());
    state.counters["project_bytes"] = static_cast<double>(largest);
  }
  qputenv("APPDATA", oldAppData);
}
BENCHMARK(BM_StartTestFor200Students)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
