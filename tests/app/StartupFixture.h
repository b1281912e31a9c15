#pragma once

// The program's windows as the start-up makes them, over a data folder and a temporary folder of
// the test's own, with every question answered by a scripted dialog service and the main window
// in English.
#include "app/MainForm.h"
#include "app/Startup.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/model/BlockKinds.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

class StartupFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder.emplace(FTemp.path());
    FTempFolder.emplace("TEMP", FTemp.filePath("tmp").toUtf8());
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("tmp")));
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("nodrel-data")));
    BeforeWindows();
    if (HasFatalFailure()) return;
    TMainForm::WarningSink = [](const QString& m) { ADD_FAILURE() << "warning: " << m.toStdString(); };
    StartModules();
    FOldDialogs = SetDialogService(&Dialogs);
    FDialogsSet = true;
    FSession.emplace();
    FStartup.emplace();
    FStartup->CreateWindows();
    Main = FStartup->Main();
    Main->Settings->SetLanguage(QStringLiteral("English"));
  }
  void TearDown() override
  {
    if (Session != nullptr && Session->Running) Session->StopTest();
    if (Session != nullptr) Session->Reset();
    FStartup.reset();
    FSession.reset();
    if (FDialogsSet) SetDialogService(FOldDialogs);
    FTempFolder.reset();
    FDataFolder.reset();
    ResetAlgTables();
    ResetBlockTexts();
  }

  // What a test puts in the data folder before the windows read it.
  virtual void BeforeWindows() {}

  // One of the start-up's windows by its object name.
  template <class T>
  T* StartupWindow(const char* name)
  {
    return dynamic_cast<T*>(FStartup->Window(QString::fromLatin1(name)));
  }

  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  std::optional<NodrelTest::TScopedEnvironmentVariable> FTempFolder;
  TNDScriptedDialogService Dialogs;
  TNDDialogService* FOldDialogs = nullptr;
  bool FDialogsSet = false;
  std::optional<TNDSessionModule> FSession;
  std::optional<TNDStartup> FStartup;
  TMainForm* Main = nullptr;
};
