/*
 * Checks program start-up and the main window's settings. The fixture points the data folder at a
 * fresh temporary directory and writes options.json there, so each TMainForm reads what the test
 * wrote and writes back to a file the test can read. Warnings go to a list through
 * TMainForm::WarningSink, so tests can check that none or exactly one was raised. Tests that close
 * a window holding a project set a TNDScriptedDialogService on ProjectCommands, and its queued
 * answers must be in place before the call that asks.
 */
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "collab/Session.h"
#include "flowchart/model/AlgorithmProject.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace {

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The temporary directory has to exist before the data folder is sent to it, or every later
    // read and write of options.json would miss the files the test controls.
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder.emplace(FTemp.path());
    // The lambda captures this, so it only holds for the lifetime of the fixture.
    TMainForm::WarningSink = [this](const QString& m) { Warnings << m; };
  }
  // Ends the redirected data folder at the end of each test, before the fixture and its temporary
  // directory go away.
  void TearDown() override { FDataFolder.reset(); }

  void WriteOptions(const QByteArray& json)
  {
    // mkpath creates the data subdirectory on first use and also succeeds when it already exists.
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("nodrel-data")));
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }
  QJsonObject ReadOptions()
  {
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    // A missing file and text that is no JSON object both give an empty object, so an isEmpty
    // check reads both as "no settings written".
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
  }

  QTemporaryDir FTemp;
  // Kept in an optional so it is only built after FTemp's path has been checked in SetUp, and is
  // reset in TearDown.
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  QStringList Warnings;
};

TEST_F(StartupTest, CreatesTheEightWindowsInOrderAndKeepsThemHidden)
{
  TNDStartup startup;
  startup.CreateWindows();
  std::vector<QString> names;
  for (QWidget* w : startup.Windows()) {
    names.push_back(w->objectName());
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(w->isWindow());
  }
  // Windows() must give the windows in the order of WindowNames(), with MainForm first.
  EXPECT_EQ(names, TNDStartup::WindowNames());
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names.front(), QStringLiteral("MainForm"));
  EXPECT_EQ(MainForm, startup.Main());
  // Only the main window ends the program when it closes.
  for (QWidget* w : startup.Windows())
    EXPECT_EQ(w->testAttribute(Qt::WA_QuitOnClose), w == startup.Main()) << w->objectName().toStdString();
  // The main window read its settings while it was created.
  EXPECT_FALSE(ReadOptions().isEmpty());
  EXPECT_EQ(startup.Main()->ActionList1->Count(), 81);
}

TEST_F(StartupTest, MainWindowTakesItsLanguageAndSchemeFromTheSettings)
{
  struct Case {
    const char* Json;
    const char* Copy;
    const char* ConsoleHint;
    bool Dark;
  };
  // Only the first row sets design.dark; the other rows leave it out and expect the light scheme.
  const Case cases[] = {
      {R"({"nodrel":{"view":{"language":"English"},"design":{"dark":true}}})", "Copy", "Enter the data or command",
       true},
      {R"({"nodrel":{"view":{"language":"Deutsch"}}})", "Kopieren", "Geben Sie Daten oder einen Befehl ein", false},
      {R"({"nodrel":{"view":{"language":"Polski"}}})", "Kopiuj", "Wprowadź dane lub polecenie", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Json);
    WriteOptions(c.Json);
    // A new form for each case, because it reads the file written just before it while it is
    // created.
    TMainForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ActionList1->Action("acCopy")->text(), QString::fromUtf8(c.Copy));
    EXPECT_EQ(form.findChild<QLineEdit*>("edConsoleInput")->placeholderText(), QString::fromUtf8(c.ConsoleHint));
    EXPECT_EQ(IsDarkPalette(form.GetColorScheme()), c.Dark);
  }
  EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(StartupTest, ClosingTheMainWindowWritesTheSettings)
{
  WriteOptions(R"({"nodrel":{"view":{"language":"English"}}})");
  TMainForm form;
  TNDScriptedDialogService dialogs;
  form.ProjectCommands->Dialogs = &dialogs;
  // A new project counts as modified until it is saved: the user is asked and declines.
  dialogs.TaskAnswers = {saDontSave};
  form.Settings->AddRecentProject(QStringLiteral("/home/u/a.ndproj"));
  // False selects the dark scheme, which the check of design.dark after closing expects to be
  // true.
  form.ApplyColorMode(false);
  form.show();
  EXPECT_TRUE(form.close());
  // Only the save question for the new, unsaved project is asked.
  EXPECT_EQ(dialogs.AskedTasks.size(), 1u);
  const QJsonObject nodrel = ReadOptions()["nodrel"].toObject();
  EXPECT_EQ(nodrel["view"].toObject()["language"].toString(), QStringLiteral("English"));
  EXPECT_TRUE(nodrel["design"].toObject()["dark"].toBool());
  EXPECT_EQ(nodrel["project"].toObject()["recent"].toVariant().toStringList(),
            QStringList{QStringLiteral("/home/u/a.ndproj")});
}

// The close query with every answer to the save question: the window closes and the settings
// file is written exactly when the project was saved, declined or not modified.
TEST_F(StartupTest, ClosingAsksToSaveAModifiedProject)
{
  const QString fixture = NodrelTest::QDataPath(QStringLiteral("loops.ndproj"));
  struct Case {
    const char* Name;
    bool Modify;        // an edit after the project was opened
    bool HasFile;       // the project has a file to save to
    bool WritableFile;  // that file can be written
    std::deque<int> Answers;
    std::deque<std::optional<QString>> SaveAs;
    bool Closes;
    size_t Asked;
  };
  // For example, in "Save, the file cannot be written" the save fails, and a second question with
  // the title checked below follows, so two questions are asked and the window stays open.
  const Case cases[] = {
      {"not modified: nothing asked", false, true, true, {}, {}, true, 0},
      {"Don't Save", true, true, true, {saDontSave}, {}, true, 1},
      {"Save to its file", true, true, true, {saSave}, {}, true, 1},
      {"Save, the file cannot be written", true, true, false, {saSave}, {}, false, 2},
      {"Save without a file, save-as cancelled", true, false, true, {saSave}, {std::nullopt}, false, 1},
      {"Cancel", true, true, true, {saCancel}, {}, false, 1},
      {"no answer", true, true, true, {TNDDialogService::NoAnswer}, {}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteOptions(R"({"nodrel":{"view":{"language":"English"}}})");
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("loops.ndproj"));
    ASSERT_TRUE(QFile::copy(fixture, copy));
    TNDScriptedDialogService dialogs;
    auto form = std::make_unique<TMainForm>();
    form->ProjectCommands->Dialogs = &dialogs;
    dialogs.FileAnswers = {copy};
    // Open first asks about the new project, which this answer gives up; the queued file answer
    // then picks the copy.
    dialogs.TaskAnswers = {saDontSave};  // the new project is given up
    ASSERT_TRUE(form->ProjectCommands->Open());
    TTVCBAlgorithmProject& project = *form->Editor->Project();
    form->show();
    EXPECT_FALSE(project.Modified) << "opening and showing are no edits";
    if (c.Modify) project.SetDescription("edited");
    if (!c.HasFile) project.FileName.clear();
    // The folder "missing" does not exist, so writing to this path fails.
    if (!c.WritableFile) project.FileName = work.filePath(QStringLiteral("missing/loops.ndproj")).toStdString();
    // The marker reaches options.json only if this close writes the settings, which the test
    // expects exactly when the window closes.
    form->Settings->AddRecentProject(QStringLiteral("/home/u/marker.ndproj"));
    // Clearing the questions and replacing the queues means that only the questions asked by close
    // are counted and answered.
    dialogs.AskedTasks.clear();
    dialogs.TaskAnswers = c.Answers;
    dialogs.FileAnswers = c.SaveAs;
    Warnings.clear();

    EXPECT_EQ(form->close(), c.Closes);
    EXPECT_EQ(dialogs.AskedTasks.size(), c.Asked);
    const QStringList recent =
        ReadOptions()["nodrel"].toObject()["project"].toObject()["recent"].toVariant().toStringList();
    EXPECT_EQ(recent.contains(QStringLiteral("/home/u/marker.ndproj")), c.Closes) << "settings written";
    // Modified clears only when saving succeeded: "Save to its file" gives true && !(true && true)
    // = false, while the unwritable file gives true && !(false && …) = true.
    EXPECT_EQ(project.Modified, c.Modify && !(c.Closes && c.Answers == std::deque<int>{saSave}));
    // A failed write is told to the user in a plain message, not as a fault of the program.
    EXPECT_TRUE(Warnings.isEmpty());
    if (!c.WritableFile) {
      ASSERT_EQ(dialogs.AskedTasks.size(), 2u);
      EXPECT_EQ(dialogs.AskedTasks[1].Title, QStringLiteral("The file could not be saved."));
    }
    if (!c.Closes) {
      // A second close that declines saving, so the form is closed before it is destroyed at the
      // end of the iteration.
      form->ProjectCommands->Dialogs = &dialogs;
      dialogs.TaskAnswers = {saDontSave};
      EXPECT_TRUE(form->close());
    }
  }
}

TEST_F(StartupTest, AFreshlyOpenedProjectIsNotModified)
{
  // Loading, listing the functions, showing the window and the first function are no edits,
  // so closing right after opening asks nothing.
  const QString fixture = NodrelTest::QDataPath(QStringLiteral("functions.ndproj"));
  TMainForm form;
  TNDScriptedDialogService dialogs;
  form.ProjectCommands->Dialogs = &dialogs;
  form.show();
  dialogs.FileAnswers = {fixture};
  dialogs.TaskAnswers = {saDontSave};  // the new project is given up
  ASSERT_TRUE(form.ProjectCommands->Open());
  EXPECT_FALSE(form.Editor->Project()->Modified);
  form.hide();
  form.show();
  form.RefreshFunctionList();
  // Hiding, showing again and listing the functions leave Modified unset.
  EXPECT_FALSE(form.Editor->Project()->Modified);
  dialogs.AskedTasks.clear();
  EXPECT_TRUE(form.close());
  EXPECT_TRUE(dialogs.AskedTasks.empty());
}

TEST_F(StartupTest, AStudentsCopyWritesNoSettingsOnClose)
{
  const QByteArray before = R"({"nodrel":{"view":{"language":"Deutsch"}}})";
  WriteOptions(before);
  TNDSessionModule session;
  // The session is in student mode before the form exists, so the language change made afterwards
  // must leave the file byte for byte as it was.
  Session->Mode = smStudent;
  TMainForm form;
  form.Settings->SetLanguage(QStringLiteral("English"));
  form.show();
  EXPECT_TRUE(form.close());
  QFile f(FTemp.filePath("nodrel-data/options.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(StartupTest, DamagedSettingsDoNotStopTheStart)
{
  // Text that is no JSON gives a single warning mentioning "damaged", and all eight windows are
  // still made.
  WriteOptions("{ not json");
  TNDStartup startup;
  startup.CreateWindows();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains(QStringLiteral("damaged"))) << Warnings[0].toStdString();
  EXPECT_EQ(startup.Windows().size(), 8u);
}

// The settings' message runs the event loop while the main window is made, and the splash, done
// meanwhile, asks for the welcome window before it exists: it still comes, once the windows do.
TEST_F(StartupTest, ASplashDoneWhileAStartUpMessageWaitsStillHandsOverToTheWelcomeWindow)
{
  WriteOptions("{ not json");
  TNDStartup startup;
  // ShowWelcome is called from inside the warning, while frmWelcome does not exist yet, in the
  // same way as a splash that finishes during the message.
  TMainForm::WarningSink = [this, &startup](const QString& m) {
    Warnings << m;
    startup.ShowWelcome();
  };
  startup.CreateWindows();
  ASSERT_EQ(Warnings.size(), 1);
  QWidget* welcome = startup.Window(QStringLiteral("frmWelcome"));
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(welcome->isVisible());
  // Only the welcome window shows; the main window stays hidden.
  EXPECT_FALSE(startup.Main()->isVisible());
  welcome->hide();
}

TEST_F(StartupTest, MainWindowScreenshot)
{
  for (const char* language : {"Polski", "English"}) {
    // The language name is put between the quotes of the view.language value.
    WriteOptions(QByteArray(R"({"nodrel":{"view":{"language":")") + language + R"("}}})");
    TMainForm form;
    form.resize(900, 560);
    form.show();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(form.grab(), QStringLiteral("nodrel_main_%1.png").arg(language)));
    form.hide();
  }
}

}  // namespace
