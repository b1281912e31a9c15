#pragma once

#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The program's modules started over a settings folder of the test's own; the language tables a
// window replaces are put back afterwards, so one test's language never leaks into the next.
// Tests that make their own windows derive from this one.
class MainFormEnvironmentFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder.emplace(FTemp.path());
    TMainForm::WarningSink = [](const QString&) {};
    StartModules();
  }
  void TearDown() override
  {
    FDataFolder.reset();
    ResetAlgTables();
    ResetBlockTexts();
  }

  // Options that the next window reads when it is made.
  void WriteOptions(const QByteArray& json)
  {
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("nodrel-data")));
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }

  static QString DataPath(const char* name) { return NodrelTest::QDataPath(QString::fromLatin1(name)); }

  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  TNDSessionModule FSession;
};

// A main window in English over a settings folder of its own.
class MainFormFixture : public MainFormEnvironmentFixture {
protected:
  void SetUp() override
  {
    MainFormEnvironmentFixture::SetUp();
    if (HasFatalFailure()) return;
    Form = std::make_unique<TMainForm>();
    Form->Settings->SetLanguage(QStringLiteral("English"));
    Form->resize(1200, 800);
  }
  void TearDown() override
  {
    Form.reset();
    MainFormEnvironmentFixture::TearDown();
  }

  // Opens a fixture of tests/data with its main program shown.
  void Load(const char* name)
  {
    Form->Editor->Project()->LoadFromFile(DataPath(name).toStdString());
    Form->Editor->Project()->Flowcharts->SetActiveIndex(0);
    Form->RefreshFunctionList();
  }
  bool Run(const char* action) { return Form->ActionList1->Execute(ActionIndex(action)); }

  std::unique_ptr<TMainForm> Form;
};
