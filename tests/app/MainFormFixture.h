#pragma once

#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchartList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A main window in English over a settings folder of its own; the language tables it replaces
// are put back afterwards, so one test's language never leaks into the next.
class MainFormFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FOldAppData = qgetenv("APPDATA");
    qputenv("APPDATA", FTemp.path().toUtf8());
    TMainForm::WarningSink = [](const QString&) {};
    StartModules();
    Form = std::make_unique<TMainForm>();
    Form->Settings->SetLanguage(QStringLiteral("English"));
    Form->resize(1200, 800);
  }
  void TearDown() override
  {
    Form.reset();
    qputenv("APPDATA", FOldAppData);
    ResetAlgTables();
    ResetBlockTexts();
  }

  static QString DataPath(const char* name)
  {
    return QString::fromLocal8Bit(qgetenv("NODREL_TEST_DATA")) + QLatin1Char('/') + QString::fromLatin1(name);
  }
  // Opens a fixture of tests/data with its main program shown.
  void Load(const char* name)
  {
    Form->Editor->Project()->LoadFromFile(DataPath(name).toStdString());
    Form->Editor->Project()->Flowcharts->SetActiveIndex(0);
    Form->RefreshFunctionList();
  }
  bool Run(const char* action) { return Form->ActionList1->Execute(ActionIndex(action)); }

  QTemporaryDir FTemp;
  QByteArray FOldAppData;
  TNDSessionModule FSession;
  std::unique_ptr<TMainForm> Form;
};
