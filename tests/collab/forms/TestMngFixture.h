// The test manager over the session fixture's database and project, with scripted dialogs and
// a small action list of the main window's kind.
//
// Actions: index 0 "acExit" (not lockable), then the 35 lockable commands in their listed
// order from index 1, then "acInsertBlockInput" (36). Captions are "Command <name>" except:
// acCopy "<b>Copy</b> text", acPaste "Paste<br>here", acCut with no caption and the hint "cut
// it", acFontName and acFontSize with their hints "Font name" and "font size", and acUndo
// "undo" (lower case).
#pragma once

#include "collab/ProtocolConnection.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/TestMngLockPage.h"
#include "collab/forms/TestMngParamsPage.h"
#include "collab/forms/TestMngRunPage.h"
#include "collab/forms/TestMngSelectionPage.h"
#include "tests/collab/SessionTestUtil.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/DialogService.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTcpSocket>

#include <map>

class TestMngTest : public SessionTest {
protected:
  void SetUp() override
  {
    SessionTest::SetUp();
    ASSERT_TRUE(Teacher.TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
    auto* first =
        static_cast<TTVCBProjectObjectSection*>(Source.Project()->Flowcharts->MainFlowchart()->Root->Body->GetItem(0));
    first->InitInstructions = "x := 5";
    first->FinalConditions = {"a = 1", "b = 2"};
    first->FinalRequires = {"1", "0"};
    first->FinalPoints = {"3", "x"};
    // A second function with one section, for changing the function.
    TTVCBFunctionFlowchart* other = Source.Project()->Flowcharts->AddNew();
    other->MemoryManager->Name = "helper";
    auto third = std::make_unique<TTVCBProjectObjectSection>(other->Root.get());
    third->Name = "Third";
    other->Root->Body->Add(third.release());
    QObject::connect(&Teacher, &TNDSession::HandInSaved,
                     [this](std::uint32_t id, const QString& file) { Saved[id] = file; });
    QObject::connect(&Teacher, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
    Form = std::make_unique<TfrmTestMng>(MakeHost());
  }

  void TearDown() override
  {
    if (Teacher.Running) Teacher.StopTest();
    Form.reset();
    SessionTest::TearDown();
  }

  static std::vector<TTestMngAction> FixtureActions()
  {
    std::vector<TTestMngAction> actions;
    const auto add = [&actions](const char* name) {
      TTestMngAction action;
      action.Index = static_cast<std::int32_t>(actions.size());
      action.Name = QString::fromLatin1(name);
      action.Caption = QStringLiteral("Command ") + action.Name;
      action.Hint = QStringLiteral("Hint of ") + action.Name;
      actions.push_back(action);
    };
    add("acExit");
    for (const char* name : LockableActionNames())
      add(name);
    add(AlwaysLockedActionName);
    for (TTestMngAction& action : actions) {
      if (action.Name == QLatin1String("acCopy")) action.Caption = QStringLiteral("<b>Copy</b> text");
      if (action.Name == QLatin1String("acPaste")) action.Caption = QStringLiteral("Paste<br>here");
      if (action.Name == QLatin1String("acCut")) {
        action.Caption.clear();
        action.Hint = QStringLiteral("cut it");
      }
      if (action.Name == QLatin1String("acFontName")) action.Hint = QStringLiteral("Font name");
      if (action.Name == QLatin1String("acFontSize")) action.Hint = QStringLiteral("font size");
      if (action.Name == QLatin1String("acUndo")) action.Caption = QStringLiteral("undo");
    }
    return actions;
  }

  static std::int32_t IndexOf(const char* name)
  {
    for (const TTestMngAction& action : FixtureActions())
      if (action.Name == QLatin1String(name)) return action.Index;
    return -1;
  }

  TTestMngHost MakeHost()
  {
    TTestMngHost host;
    host.Actions = [] { return FixtureActions(); };
    host.Editor = &Source;
    host.ColorScheme = [this] { return Scheme; };
    host.Dialogs = &Dialogs;
    host.Session = &Teacher;
    host.Database = &FDatabase;
    host.UpdateAllActions = [this] { ++MainUpdates; };
    return host;
  }

  // The window shown as the New Test command shows it, without its modal loop.
  void Open()
  {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  QListWidget& Functions() { return *Form->pgSelectStudents->lstFuncCharts; }
  QTableWidget& Grid() { return *Form->pgSelectStudents->SectionStringGrid; }
  QListWidget& Available() { return *Form->pgLockedActions->VSTActionsAvail; }
  QListWidget& Locked() { return *Form->pgLockedActions->VSTActionsBlock; }

  QString Target(const char* prefix, std::uint32_t id, const char* name) const
  {
    return QStringLiteral("[%1] %2: %3").arg(id).arg(QString::fromLatin1(prefix), QString::fromLatin1(name));
  }
  QString Student(std::uint32_t id, const char* login) const { return Target("User", id, login); }
  QString Group(std::uint32_t id, const char* name) const { return Target("Group", id, name); }

  void ChooseFunction(int index) { Functions().setCurrentRow(index); }

  // Step 1 with a name, step 2 with Anna on section 0 and Bob on section 1, then step 4.
  void PrepareToRun() { PrepareToRun(Student(AnnaId, "anowak"), Student(BobId, "bkowal")); }

  // The same with FIRST and SECOND (pick-list entries) on the two sections.
  void PrepareToRun(const QString& first, const QString& second)
  {
    Open();
    Form->edtParamsName()->setText(QStringLiteral("Loops 1"));
    Form->acNext->trigger();
    ChooseFunction(0);
    Form->pgSelectStudents->SetTarget(0, first);
    Form->pgSelectStudents->SetTarget(1, second);
    Form->acNext->trigger();
    Form->acNext->trigger();
    ASSERT_EQ(Form->CurrentStep(), TfrmTestMng::stRun);
    // A free loopback port: a fixed one could be taken on a shared machine.
    Form->Setup.Port = 0;
  }

  void Start()
  {
    Form->acStartStopTest->trigger();
    ASSERT_TRUE(Teacher.Running) << Errors.join("\n").toStdString();
  }

  QStringList LoggedLines() const
  {
    QStringList lines;
    for (int row = 0; row < Form->lstLoggedStudents()->count(); ++row)
      lines << Form->lstLoggedStudents()->item(row)->text();
    return lines;
  }

  QString LineOf(std::uint32_t id, const char* login, TStudent& student) const
  {
    return QStringLiteral("[%1] %2 | 127.0.0.1:%3")
        .arg(id)
        .arg(QString::fromLatin1(login))
        .arg(student.Session.Tcp.Client->Socket()->localPort());
  }

  // After the views' delayed layouts have run, as they have on the screen.
  void Shot(const QString& name)
  {
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), name));
  }

  TTVCBPalette Scheme = LightPalette();
  TNDScriptedDialogService Dialogs;
  std::unique_ptr<TfrmTestMng> Form;
  std::map<std::uint32_t, QString> Saved;
  QStringList Errors;
  int MainUpdates = 0;
};
