#pragma once

// The program's windows as the start-up makes them, over a data folder of the test's own, with
// the welcome window in front and every question answered by a scripted dialog service.
#include "tests/app/StartupFixture.h"

#include "app/ActionList.h"
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "app/welcome/Welcome.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/ribbon/Ribbon.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

class WelcomeFixture : public StartupFixture {
protected:
  void SetUp() override
  {
    FOldTerminate = TfrmWelcome::Terminate;
    TfrmWelcome::Terminate = [this](int code) { ExitCodes.push_back(code); };
    StartupFixture::SetUp();
    if (HasFatalFailure()) return;
    Session->LoginWaitMs = 8000;
    Welcome = StartupWindow<TfrmWelcome>("frmWelcome");
    ASSERT_NE(Welcome, nullptr);
  }
  void TearDown() override
  {
    StartupFixture::TearDown();
    TfrmWelcome::Terminate = FOldTerminate;
  }

  void WriteOptions(const QByteArray& json)
  {
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }

  // A small project file of its own name, with one assignment.
  QString WriteProject(const QString& name)
  {
    const QString fileName = FTemp.filePath(name + QStringLiteral(".ndproj"));
    TTVCBHeadlessEditor editor;
    editor.Project()->Name = name.toStdString();
    TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
    main.Root->Body->Add(new TTVCBProjectObjectAssign("x := 1"));
    main.Root->SetEditor(&editor);
    editor.Project()->SaveToFile(fileName.toStdString());
    return fileName;
  }

  // The teacher and a student in the data folder's database, which the program's own reads.
  void SeedDatabase(const QString& fileName = QString())
  {
    TNDDatabase db;
    db.PasswordIterations = 2;
    Database().PasswordIterations = 2;
    if (!fileName.isEmpty()) db.SetFileName(fileName);
    ASSERT_TRUE(db.Open(QStringLiteral("nodrel-admin"))) << db.LastError.toStdString();
    db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    db.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1);
    db.Save();
  }

  void ShowWelcome()
  {
    Welcome->show();
    QCoreApplication::processEvents();
  }

  // The welcome window's sign-in page filled in as a user types.
  void TypeLogin(const QString& login, const QString& password)
  {
    Welcome->ShowPage(1);
    Welcome->edLogin->clear();
    Welcome->edPassword->clear();
    QTest::keyClicks(Welcome->edLogin, login);
    QTest::keyClicks(Welcome->edPassword, password);
  }

  // Types into the address field and leaves it, as the user would.
  void TypeAddress(const QString& text)
  {
    if (!Welcome->OnlineCheckOn()) Welcome->ToggleOnlineCheck();
    Welcome->edAddress->selectAll();
    QTest::keyClicks(Welcome->edAddress, text);
    emit Welcome->edAddress->editingFinished();
  }

  int Tab(int index) const { return Main->Ribbon->Tabs().GetItem(index)->Visible() ? 1 : 0; }

  void Shot(QWidget* widget, const QString& name)
  {
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), name))
        << name.toStdString();
  }

  std::function<void(int)> FOldTerminate;
  std::vector<int> ExitCodes;
  TfrmWelcome* Welcome = nullptr;
};
