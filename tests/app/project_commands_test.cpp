/*
 * Tests the main window's project commands against a headless editor, a settings object and a
 * scripted dialog service: the save question, Save and Save As, New, Open, dropped files, the
 * recent list, closing and going back to the welcome window. Each test queues answers in the
 * dialog service, with TaskAnswers for questions and FileAnswers for file dialogs, where
 * std::nullopt stands for a cancelled dialog. It then reads back what was shown (AskedTasks,
 * AskedFiles, Messages) and which main-window hooks ran, recorded by name in Steps. SetUp must run
 * before any command, because it wires the dialog service and the hooks into Commands.
 */
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A headless project, English texts, a private data folder and a dialog service whose
// answers each test queues. The hooks record which of the main window's steps ran.
class ProjectCommandsTest : public ::testing::Test {
protected:
  // ASSERT_TRUE in SetUp stops the test before its body runs, so no test runs against an invalid
  // temporary directory.
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    // Emplaced here rather than at construction because the folder's path comes from FTemp;
    // TearDown ends its scope before the rest of the fixture is destroyed.
    FDataFolder.emplace(FTemp.filePath(QStringLiteral("appdata")));
    Settings.SetLanguage(QStringLiteral("English"));
    Commands.Dialogs = &Dialogs;
    // log(name) returns a closure that appends the name to Steps on each call; the names are
    // string literals, so the stored pointers stay valid for the whole test. Steps keeps the call
    // order, which NewBlankFollowsTheSaveQuestion checks by position.
    auto log = [this](const char* step) { return [this, step] { Steps.emplace_back(step); }; };
    Commands.Hooks.ClosePalette = log("palette");
    Commands.Hooks.StopInterpreter = log("stop");
    Commands.Hooks.EndInsertMode = log("select");
    Commands.Hooks.ClearConsole = log("console");
    Commands.Hooks.ShowFirstFunction = log("functions");
    Commands.Hooks.ResetProjectManager = log("manager");
    Commands.Hooks.CloseFileMenu = log("menu");
    Commands.Hooks.EndStudentSession = log("handin");
    // Read on every call, so a test can set Mode = 2 just before a command to take the student
    // path.
    Commands.Hooks.SessionMode = [this] { return Mode; };
    // A reported exception is only logged as "reported", so tests can check that file errors are
    // shown as messages and never go down this path.
    Commands.Hooks.ReportException = [this](const std::exception_ptr&) { Steps.emplace_back("reported"); };
  }
  void TearDown() override { FDataFolder.reset(); }

  // Path("") cleans to the temporary directory itself, a folder, which CloseWithEachAnswer uses as
  // a save target that must fail.
  QString Path(const char* name) const { return QDir::cleanPath(FTemp.filePath(QString::fromLatin1(name))); }
  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }

  // A saved project with two functions at Path(name).
  QString MakeProjectFile(const char* name, const char* projectName)
  {
    // A second editor writes the file, so the fixture's project, its name and its Modified flag
    // are untouched; AddNew adds the function that makes OpenLoadsListsAndResets count two.
    TTVCBHeadlessEditor other;
    other.Project()->SetName(projectName);
    other.Project()->Flowcharts->AddNew();
    other.Project()->SaveToFile(Path(name).toStdString());
    return Path(name);
  }
  bool Ran(const char* step) const { return std::find(Steps.begin(), Steps.end(), step) != Steps.end(); }
  // Only checks that the file exists, so tests that expect a write remove the file first.
  bool SettingsWritten() const { return QFile::exists(TNDSettings::FileName()); }

  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  TTVCBHeadlessEditor Editor;
  TNDSettings Settings;
  bool LastSaveSucceeded = false;
  // Built from references to Editor, Settings and LastSaveSucceeded, which are declared above it
  // and so exist first; the commands set LastSaveSucceeded after each save.
  TNDProjectCommands Commands{Editor, Settings, LastSaveSucceeded};
  // Declared after Commands; that is fine because only its address is handed over, in SetUp.
  TNDScriptedDialogService Dialogs;
  std::vector<std::string> Steps;
  // Zero is the ordinary session; the student tests set 2.
  int Mode = 0;
};

// AddRecentPath edits the list in place: a new path goes on top, a listed path keeps its place,
// paths differing only in letter case are different entries, and the list holds at most twenty.
TEST(RecentListRule, TopInsertionNoDuplicatesAtMostTwenty)
{
  // Twenty entries make a full list; adding "/new" keeps "/new" plus the first nineteen, so
  // "/p/19.ndproj" is the one dropped.
  QStringList full;
  for (int i = 0; i < 20; ++i)
    full << QStringLiteral("/p/%1.ndproj").arg(i);
  struct Case {
    const char* what;
    QStringList before;
    QString path;
    QStringList after;
  } cases[] = {
      {"new path goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
      {"listed path keeps its place", {"/a", "/b", "/c"}, "/c", {"/a", "/b", "/c"}},
      {"letter case tells files apart", {"/a/X.ndproj"}, "/a/x.ndproj", {"/a/x.ndproj", "/a/X.ndproj"}},
      {"full list drops the oldest", full, "/new", QStringList{"/new"} + full.mid(0, 19)},
      {"full list and a listed path", full, full[5], full},
  };
  for (const Case& c : cases) {
    QStringList list = c.before;
    AddRecentPath(list, c.path);
    EXPECT_EQ(list, c.after) << c.what;
  }
}

// An unmodified project returns saNotModified and shows nothing. The name is trimmed ("  Sum\t"
// becomes “Sum”), a blank name drops the quotes, and NoAnswer counts as saCancel even when no
// Cancel button is offered. The default button is Cancel when offered, else Save.
TEST_F(ProjectCommandsTest, SaveQuestionTitleButtonsAndAnswers)
{
  struct Case {
    const char* what;
    bool modified;
    std::string name;
    bool withCancel;
    int answer;
    int expected;
    QString title;
  } cases[] = {
      {"not modified asks nothing", false, "Sum", true, saDontSave, saNotModified, {}},
      {"name in quotes", true, "  Sum\t", true, saDontSave, saDontSave, "Do you want to save the project “Sum”?"},
      {"no name, no quotes", true, " \n ", true, saCancel, saCancel, "Do you want to save the project?"},
      {"without cancel", true, "", false, saDontSave, saDontSave, "Do you want to save the project?"},
      {"no answer counts as cancel", true, "x", true, TNDDialogService::NoAnswer, saCancel,
       "Do you want to save the project “x”?"},
      {"no answer without cancel too", true, "x", false, TNDDialogService::NoAnswer, saCancel,
       "Do you want to save the project “x”?"},
  };
  for (const Case& c : cases) {
    // Cleared each round, so index 0 below is always this case's dialog.
    Dialogs.AskedTasks.clear();
    Dialogs.TaskAnswers = {c.answer};
    Project().Name = c.name;
    Project().Modified = c.modified;
    EXPECT_EQ(Commands.SaveChangesPrompt(c.withCancel), c.expected) << c.what;
    if (!c.modified) {
      EXPECT_TRUE(Dialogs.AskedTasks.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u) << c.what;
    const TNDTaskDialog& d = Dialogs.AskedTasks[0];
    EXPECT_EQ(d.Caption, "Nodrel");
    EXPECT_EQ(d.Title, c.title) << c.what;
    EXPECT_TRUE(d.Text.isEmpty());
    ASSERT_EQ(d.Buttons.size(), c.withCancel ? 3u : 2u) << c.what;
    EXPECT_EQ(d.Buttons[0].Caption, "Save");
    EXPECT_EQ(d.Buttons[0].Result, saSave);
    EXPECT_EQ(d.Buttons[1].Caption, "Don't Save");
    EXPECT_EQ(d.Buttons[1].Result, saDontSave);
    if (c.withCancel) {
      EXPECT_EQ(d.Buttons[2].Caption, "Cancel");
      EXPECT_EQ(d.DefaultResult, saCancel);
    } else {
      EXPECT_EQ(d.DefaultResult, saSave);
    }
  }
}

// Save As asks for a file, writes it, clears Modified, takes the new file name and puts it on top
// of the recent list.
TEST_F(ProjectCommandsTest, SaveAsWritesTheFileAndListsIt)
{
  Project().SetName("Loop");
  Settings.RecentProjects = {QStringLiteral("/older.ndproj")};
  Dialogs.FileAnswers = {Path("loop.ndproj")};
  EXPECT_TRUE(Commands.SaveAs());
  EXPECT_TRUE(LastSaveSucceeded);
  EXPECT_FALSE(Project().Modified);
  EXPECT_EQ(Project().FileName, Path("loop.ndproj").toStdString());
  EXPECT_TRUE(QFile::exists(Path("loop.ndproj")));
  EXPECT_EQ(Settings.RecentProjects, QStringList({Path("loop.ndproj"), "/older.ndproj"}));
  EXPECT_EQ(Dialogs.AskedFiles, std::vector<QString>{"Save Project As"});
  // These hooks run on the way to saving; only that they ran is checked.
  EXPECT_TRUE(Ran("palette") && Ran("stop") && Ran("menu"));

  // Save with a file name writes in place, asks nothing and leaves the list alone.
  Settings.RecentProjects = {QStringLiteral("/older.ndproj")};
  Dialogs.AskedFiles.clear();
  Project().SetName("Loop 2");
  EXPECT_TRUE(Commands.Save());
  EXPECT_TRUE(LastSaveSucceeded);
  EXPECT_TRUE(Dialogs.AskedFiles.empty());
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/older.ndproj"}));
  // The new name in the bytes shows the file was rewritten, not just left from Save As.
  EXPECT_TRUE(NodrelTest::ReadFileBytes(Path("loop.ndproj")).contains("Loop 2"));
}

TEST_F(ProjectCommandsTest, SaveWithoutFileNameActsAsSaveAs)
{
  // The first file dialog is cancelled, the second answers; both come from Save, because without a
  // file name each Save opens the dialog.
  Dialogs.FileAnswers = {std::nullopt, Path("first.ndproj")};
  EXPECT_FALSE(Commands.Save());
  EXPECT_FALSE(LastSaveSucceeded);
  EXPECT_TRUE(Project().Modified);
  EXPECT_TRUE(Settings.RecentProjects.isEmpty());

  EXPECT_TRUE(Commands.Save());
  EXPECT_TRUE(LastSaveSucceeded);
  // The project has no name here, so both dialogs start with an empty proposed name.
  EXPECT_EQ(Dialogs.SaveInitialNames, std::vector<QString>({QString(), QString()}));
  EXPECT_EQ(Settings.RecentProjects, QStringList({Path("first.ndproj")}));
}

// A file that cannot be written is told in plain words; the project, its file name, its flag
// and the old file stay as they were.
TEST_F(ProjectCommandsTest, FailedSaveKeepsTheProjectAndTheOldFile)
{
  const QString old = MakeProjectFile("old.ndproj", "Old");
  const QByteArray oldBytes = NodrelTest::ReadFileBytes(old);
  // A folder now takes the file's name, so saving to it fails.
  ASSERT_TRUE(QDir().mkpath(Path("taken.ndproj")));  // a folder where the file should go
  QFile plain(Path("plain"));
  // An empty file named "plain" makes "plain/new.ndproj" a path through a file, which reads as a
  // missing folder.
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));  // a file where the folder should be
  plain.close();
  struct Case {
    const char* what;
    QString target;
    const char* reason;
  } cases[] = {
      {"a folder of that name", Path("taken.ndproj"), "The name belongs to a folder, not to a file."},
      {"the folder is a file", Path("plain/new.ndproj"), "The folder to save in does not exist."},
      {"no such folder", Path("no/such/new.ndproj"), "The folder to save in does not exist."},
  };
  for (const Case& c : cases) {
    // Reloading resets FileName to the old file; SetName then marks the project modified, which
    // the checks below expect to survive the failed save.
    Project().LoadFromFile(old.toStdString());
    Project().SetName("Changed");
    Dialogs.AskedTasks.clear();
    Dialogs.FileAnswers = {c.target};
    EXPECT_FALSE(Commands.SaveAs()) << c.what;
    EXPECT_FALSE(LastSaveSucceeded) << c.what;
    EXPECT_TRUE(Project().Modified) << c.what;
    EXPECT_EQ(Project().Name, "Changed") << c.what;
    EXPECT_EQ(Project().FileName, old.toStdString()) << c.what;
    EXPECT_EQ(NodrelTest::ReadFileBytes(old), oldBytes) << c.what;
    EXPECT_TRUE(Settings.RecentProjects.isEmpty()) << c.what;
    EXPECT_FALSE(Ran("reported")) << "a file error is no fault of the program";
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u) << c.what;
    const TNDTaskDialog& d = Dialogs.AskedTasks[0];
    EXPECT_EQ(d.Title, "The file could not be saved.") << c.what;
    // Message text is "File: " and the path, then CRLF and the reason.
    EXPECT_EQ(d.Text, "File: " + c.target + "\r\n" + c.reason) << c.what;
    EXPECT_EQ(d.Icon, TNDTaskIcon::tiWarning);
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Caption, "OK");
    EXPECT_TRUE(d.ExpandedText.isEmpty());
  }

  // Save in place to a path that has become unwritable: the same message, nothing changes.
  Project().FileName = Path("plain/old.ndproj").toStdString();
  Dialogs.AskedTasks.clear();
  EXPECT_FALSE(Commands.Save());
  EXPECT_FALSE(LastSaveSucceeded);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, "The file could not be saved.");

  // The same failure behind the save question: shown, and New keeps the project.
  Project().FileName.clear();
  Dialogs.AskedTasks.clear();
  Dialogs.TaskAnswers = {saSave};
  Dialogs.FileAnswers = {Path("taken.ndproj")};
  Commands.NewBlank();
  EXPECT_FALSE(Ran("reported"));
  ASSERT_EQ(Dialogs.AskedTasks.size(), 2u);
  EXPECT_EQ(Dialogs.AskedTasks[1].Title, "The file could not be saved.");
  EXPECT_EQ(Project().Name, "Changed");
  EXPECT_TRUE(Project().Modified);
}

// The answer to the save question decides whether New replaces the project: Cancel or a cancelled
// save dialog keeps it; Don't Save or a finished save replaces it.
TEST_F(ProjectCommandsTest, NewBlankFollowsTheSaveQuestion)
{
  struct Case {
    const char* what;
    int answer;
    std::optional<QString> saveAs;  // answer of the save dialog when Save is chosen
    bool replaced;
  } cases[] = {
      {"cancel keeps", saCancel, std::nullopt, false},
      {"don't save replaces", saDontSave, std::nullopt, true},
      {"save cancelled in the dialog keeps", saSave, std::nullopt, false},
      {"saved replaces", saSave, Path("saved.ndproj"), true},
  };
  for (const Case& c : cases) {
    // Reset, a name and one more function give a project that is told apart from a blank one by
    // its name and its count of two.
    Project().Reset();
    Project().SetName("Work");
    Project().Flowcharts->AddNew();
    Steps.clear();
    Dialogs.TaskAnswers = {c.answer};
    Dialogs.FileAnswers = {c.saveAs};
    Commands.NewBlank();
    EXPECT_EQ(Project().Name.empty(), c.replaced) << c.what;
    EXPECT_EQ(Project().Flowcharts->Count(), c.replaced ? 1 : 2) << c.what;
    // These four hooks run only when the project is replaced.
    EXPECT_EQ(Ran("console") && Ran("manager") && Ran("menu") && Ran("select"), c.replaced) << c.what;
    // The palette closes and the interpreter stops first, whatever the answer.
    EXPECT_EQ(Steps.front(), "palette");
    EXPECT_EQ(Steps[1], "stop") << "the interpreter stops before the question";
  }
}

TEST_F(ProjectCommandsTest, OpenLoadsListsAndResets)
{
  const QString file = MakeProjectFile("two.ndproj", "Two");
  Settings.RecentProjects = {"/a.ndproj", "/b.ndproj"};
  // Unmodified, so Open asks no save question and goes straight to the file dialog.
  Project().Modified = false;

  // A cancelled file dialog returns false and runs no hook that shows the project.
  Dialogs.FileAnswers = {std::nullopt};
  EXPECT_FALSE(Commands.Open());
  EXPECT_FALSE(Ran("functions"));

  Dialogs.FileAnswers = {file};
  EXPECT_TRUE(Commands.Open());
  EXPECT_EQ(Project().Name, "Two");
  EXPECT_EQ(Project().Flowcharts->Count(), 2);
  // The opened file goes on top of the recent list.
  EXPECT_EQ(Settings.RecentProjects, QStringList({file, "/a.ndproj", "/b.ndproj"}));
  EXPECT_TRUE(Ran("functions") && Ran("manager") && Ran("menu") && Ran("select"));

  // Opened again from the third place: the order stays.
  Settings.RecentProjects = {"/a.ndproj", "/b.ndproj", file};
  Dialogs.FileAnswers = {file};
  EXPECT_TRUE(Commands.Open());
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/a.ndproj", "/b.ndproj", file}));

  // Cancel in the question: no file dialog at all.
  Project().Modified = true;
  Dialogs.AskedFiles.clear();
  Dialogs.TaskAnswers = {saCancel};
  EXPECT_FALSE(Commands.Open());
  EXPECT_TRUE(Dialogs.AskedFiles.empty());
}

// A file cut off inside a tag fails to load: nothing is listed, no hook runs, and the message
// gives the file, the reason and the line.
TEST_F(ProjectCommandsTest, OpenOfABrokenFileShowsWhyAndListsNothing)
{
  QFile broken(Path("broken.ndproj"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("<nodrel-project><functions><function");
  broken.close();
  Project().Modified = false;
  Dialogs.FileAnswers = {Path("broken.ndproj")};
  EXPECT_FALSE(Commands.Open());
  EXPECT_TRUE(Settings.RecentProjects.isEmpty());
  EXPECT_FALSE(Ran("menu"));
  EXPECT_FALSE(Ran("functions"));
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, "The file could not be opened.");
  EXPECT_EQ(Dialogs.AskedTasks[0].Text, "File: " + Path("broken.ndproj")
                                            + "\r\nThe file ends too early; it seems to have been cut off.\r\nLine: 1");
}

TEST_F(ProjectCommandsTest, OpeningAFileWithControlCharactersTellsTheUserOnceInTheirLanguage)
{
  QFile file(MakeProjectFile("clean.ndproj", "Clean"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  file.close();
  // The literal is split so the hex escape \x01 ends there; "ea" are hex digits and would
  // otherwise join the escape. The raw byte and the reference &#2; make two replaced characters.
  text.replace("<name>Clean</name>", "<name>Cl\x01"
                                     "ean&#2;</name>");
  QFile spoiled(Path("spoiled.ndproj"));
  ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
  spoiled.write(text);
  spoiled.close();

  const struct {
    const char* Language;
    QString Title;
    QString Count;
  } cases[] = {
      {"English", "Some characters of the file were replaced.", "Replaced characters: 2."},
      {"Polski", "Niektóre znaki pliku zostały zastąpione.", "Zastąpione znaki: 2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    Settings.SetLanguage(QString::fromLatin1(c.Language));
    Project().Modified = false;
    Dialogs.AskedTasks.clear();
    Dialogs.FileAnswers = {Path("spoiled.ndproj")};
    ASSERT_TRUE(Commands.Open());
    // Split for the same reason: the escape would swallow "ea". Each control character was read as
    // U+FFFD.
    EXPECT_EQ(Project().Name, "Cl\xEF\xBF\xBD"
                              "ean\xEF\xBF\xBD");
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
    EXPECT_EQ(Dialogs.AskedTasks[0].Title, c.Title);
    // The file's path is shown with native separators.
    EXPECT_TRUE(Dialogs.AskedTasks[0].Text.contains(QDir::toNativeSeparators(Path("spoiled.ndproj"))));
    // The count at the end follows the language chosen for the case.
    EXPECT_TRUE(Dialogs.AskedTasks[0].Text.endsWith(c.Count)) << Dialogs.AskedTasks[0].Text.toStdString();

    // What was read can be saved, and the saved file opens without a word.
    Dialogs.AskedTasks.clear();
    Dialogs.FileAnswers = {Path("saved.ndproj")};
    ASSERT_TRUE(Commands.SaveAs());
    Dialogs.FileAnswers = {Path("saved.ndproj")};
    ASSERT_TRUE(Commands.Open());
    EXPECT_EQ(Project().Name, "Cl\xEF\xBF\xBD"
                              "ean\xEF\xBF\xBD");
    EXPECT_TRUE(Dialogs.AskedTasks.empty());
  }
}

// What the writer would refuse is read as U+FFFD and the user hears it once; the project then
// saves and opens again without a word. A file the writer would write itself is never touched.
TEST_F(ProjectCommandsTest, OpeningAFileTheWriterWouldRefuseTellsTheUserAndSavesAgain)
{
  QFile file(MakeProjectFile("clean.ndproj", "Clean"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray clean = file.readAll();
  file.close();
  const QByteArray fffd = "\xEF\xBF\xBD";
  const QByteArray valid = "\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" + fffd;
  const struct {
    const char* Name;
    QByteArray Input, Read;
    int Replaced;
  } cases[] = {
      {"references", "&#xD800;&#xFFFE;&#xFFFF;&#x11FFFF;", fffd + fffd + fffd + fffd, 4},
      {"raw U+FFFE", "\xEF\xBF\xBE", fffd, 1},
      {"bytes that are no UTF-8", QByteArray("\xFF|\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80"),
       fffd + "|" + fffd + "|" + fffd + "|" + fffd, 4},
      {"2-, 3- and 4-byte characters and U+FFFD", valid, valid, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray text = clean;
    text.replace("<name>Clean</name>", "<name>" + c.Input + "</name>");
    QFile spoiled(Path("spoiled.ndproj"));
    ASSERT_TRUE(spoiled.open(QIODevice::WriteOnly));
    spoiled.write(text);
    spoiled.close();

    Project().Modified = false;
    Dialogs.AskedTasks.clear();
    Dialogs.FileAnswers = {Path("spoiled.ndproj")};
    ASSERT_TRUE(Commands.Open());
    EXPECT_EQ(QByteArray::fromStdString(Project().Name), c.Read);
    // No replacement means no dialog at all.
    if (c.Replaced == 0) {
      EXPECT_TRUE(Dialogs.AskedTasks.empty());
    } else {
      ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
      EXPECT_EQ(Dialogs.AskedTasks[0].Title, "Some characters of the file were replaced.");
      EXPECT_TRUE(Dialogs.AskedTasks[0].Text.endsWith(QStringLiteral("Replaced characters: %1.").arg(c.Replaced)))
          << Dialogs.AskedTasks[0].Text.toStdString();
    }

    Dialogs.AskedTasks.clear();
    Dialogs.FileAnswers = {Path("saved.ndproj")};
    ASSERT_TRUE(Commands.SaveAs());
    Dialogs.FileAnswers = {Path("saved.ndproj")};
    ASSERT_TRUE(Commands.Open());
    EXPECT_EQ(QByteArray::fromStdString(Project().Name), c.Read);
    EXPECT_TRUE(Dialogs.AskedTasks.empty());
  }
}

// A drop loads only a single file with the project extension, compared without letter case; two
// files or another extension load nothing. A loaded file is listed like one from Open; a modified
// project first gets the save question.
TEST_F(ProjectCommandsTest, DroppedFiles)
{
  const QString file = MakeProjectFile("drop.ndproj", "Dropped");
  const QString upper = MakeProjectFile("UPPER.NDPROJ", "Upper");
  struct Case {
    const char* what;
    QStringList files;
    bool modified;
    int answer;
    QStringList recentBefore;
    bool loaded;
    QStringList recentAfter;
  } cases[] = {
      {"two files", {file, upper}, false, 0, {"/x"}, false, {"/x"}},
      {"other extension", {Path("notes.txt")}, false, 0, {"/x"}, false, {"/x"}},
      {"capital extension", {upper}, false, 0, {"/x"}, true, {upper, "/x"}},
      {"new path first", {file}, false, 0, {"/x"}, true, {file, "/x"}},
      {"listed path keeps its place", {file}, false, 0, {"/x", file, "/y"}, true, {"/x", file, "/y"}},
      {"cancel keeps project and list", {file}, true, saCancel, {"/x"}, false, {"/x"}},
      {"don't save loads", {file}, true, saDontSave, {"/x"}, true, {file, "/x"}},
  };
  for (const Case& c : cases) {
    // Reset leaves the name empty, so a non-empty name below means the file was loaded.
    Project().Reset();
    Project().Modified = c.modified;
    Settings.RecentProjects = c.recentBefore;
    Dialogs.TaskAnswers = {c.answer};
    EXPECT_EQ(Commands.DropFiles(c.files), c.loaded) << c.what;
    EXPECT_EQ(!Project().Name.empty(), c.loaded) << c.what;
    EXPECT_EQ(Settings.RecentProjects, c.recentAfter) << c.what;
  }
}

// DroppedFileNames keeps one entry per URL, so a file plus a web link gives two and CanDropFiles
// refuses the drop; plain text gives no names.
TEST(DroppedData, LocalFilesOnly)
{
  QMimeData one;
  one.setUrls({QUrl::fromLocalFile("/p/a.ndproj")});
  EXPECT_EQ(DroppedFileNames(one), QStringList({"/p/a.ndproj"}));
  EXPECT_TRUE(CanDropFiles(one));
  // A file and a web link: two entries, so the drop is not one file.
  QMimeData mixed;
  mixed.setUrls({QUrl::fromLocalFile("/p/a.ndproj"), QUrl("https://example.org/b.ndproj")});
  EXPECT_EQ(DroppedFileNames(mixed).size(), 2);
  EXPECT_FALSE(CanDropFiles(mixed));
  QMimeData text;
  text.setText("/p/a.ndproj");
  EXPECT_TRUE(DroppedFileNames(text).isEmpty());
  EXPECT_FALSE(CanDropFiles(text));
}

// A dropped file follows the twenty-entry rule: it goes on top and "/p/19.ndproj" falls off the
// end.
TEST_F(ProjectCommandsTest, DroppedFileTrimsTheListToTwenty)
{
  const QString file = MakeProjectFile("drop.ndproj", "Dropped");
  QStringList full;
  for (int i = 0; i < 20; ++i)
    full << QStringLiteral("/p/%1.ndproj").arg(i);
  Settings.RecentProjects = full;
  Project().Modified = false;
  ASSERT_TRUE(Commands.DropFiles({file}));
  ASSERT_EQ(Settings.RecentProjects.size(), 20);
  EXPECT_EQ(Settings.RecentProjects.front(), file);
  EXPECT_EQ(Settings.RecentProjects.back(), "/p/18.ndproj");
}

// CloseQuery allows closing on an unmodified project, a finished save or Don't Save, and writes
// the settings exactly when it allows it.
TEST_F(ProjectCommandsTest, CloseWithEachAnswer)
{
  struct Case {
    const char* what;
    bool modified;
    int answer;
    std::optional<QString> saveAs;
    bool mayClose;
  } cases[] = {
      {"not modified", false, 0, std::nullopt, true},
      {"saved", true, saSave, Path("closing.ndproj"), true},
      {"save cancelled in the dialog", true, saSave, std::nullopt, false},
      {"save fails", true, saSave, Path(""), false},
      {"don't save", true, saDontSave, std::nullopt, true},
      {"cancel", true, saCancel, std::nullopt, false},
      {"no answer", true, TNDDialogService::NoAnswer, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // Removed each round so SettingsWritten reflects this case only.
    QFile::remove(TNDSettings::FileName());
    Project().Reset();
    Project().Modified = c.modified;
    Dialogs.TaskAnswers = {c.answer};
    Dialogs.FileAnswers = {c.saveAs};
    // The written file must hold this entry, showing the recent list is part of the settings.
    Settings.RecentProjects = {"/kept.ndproj"};
    EXPECT_EQ(Commands.CloseQuery(), c.mayClose) << c.what;
    EXPECT_EQ(SettingsWritten(), c.mayClose) << c.what;
    if (c.mayClose) {
      EXPECT_TRUE(NodrelTest::ReadFileBytes(TNDSettings::FileName()).contains("kept.ndproj")) << c.what;
    }
  }
}

TEST_F(ProjectCommandsTest, SettingsThatCannotBeWrittenAreAPlainFileErrorAndTheWindowStillCloses)
{
  // Permissions do not stop root, so the way is blocked by what stands at the path.
  const struct {
    const char* what;
    const char* language;
    bool folderIsAFile;  // else the settings file's name is a folder's
    const char* text;
  } cases[] = {
      {"data folder is a file", "English", true, "File: %1\r\nThe folder to save in does not exist."},
      {"settings file is a folder", "Deutsch", false,
       "Datei: %1\r\nDer Name gehört zu einem Ordner, nicht zu einer Datei."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settings.SetLanguage(QString::fromUtf8(c.language));
    // Clears what the previous case left at the data folder's path, a folder or a file.
    QDir(TNDSettings::DataFolder()).removeRecursively();
    QFile::remove(TNDSettings::DataFolder());
    if (c.folderIsAFile) {
      // The parent must exist before a file can stand where the data folder should be.
      QDir().mkpath(QFileInfo(TNDSettings::DataFolder()).absolutePath());
      QFile blocker(TNDSettings::DataFolder());
      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
      blocker.write("not a folder");
    } else {
      // mkpath turns the settings file's own name into a folder.
      ASSERT_TRUE(QDir().mkpath(TNDSettings::FileName()));
    }
    Steps.clear();
    Dialogs.AskedTasks.clear();
    Project().Modified = false;
    // The window still closes although the settings could not be written.
    EXPECT_TRUE(Commands.CloseQuery());
    EXPECT_FALSE(Ran("reported"));
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
    const TNDTaskDialog& shown = Dialogs.AskedTasks.front();
    // The title comes from the current language pack, so it changes with the case's language.
    EXPECT_EQ(shown.Title, Settings.CurrentLanguagePack().GetText(5001));
    EXPECT_EQ(shown.Text, QString::fromUtf8(c.text).arg(QDir::toNativeSeparators(TNDSettings::FileName())));
    EXPECT_EQ(shown.Icon, TNDTaskIcon::tiWarning);
  }
  // Whatever stood in the way is left as it was.
  EXPECT_TRUE(QFileInfo(TNDSettings::FileName()).isDir());
}

// A student session closes a modified project without a question, runs the hand-in hook and writes
// no settings.
TEST_F(ProjectCommandsTest, StudentClosesWithoutQuestionAndKeepsTheSettingsFile)
{
  Mode = 2;
  Project().Modified = true;
  EXPECT_TRUE(Commands.CloseQuery());
  EXPECT_TRUE(Dialogs.AskedTasks.empty());
  EXPECT_TRUE(Ran("handin"));
  EXPECT_FALSE(SettingsWritten());
}

// A recent entry whose file is gone gives rrMissing, a message and its removal from the list; the
// remaining cases show the save question deciding whether the listed file opens.
TEST_F(ProjectCommandsTest, RecentEntryOfTheFileMenu)
{
  const QString file = MakeProjectFile("recent.ndproj", "Recent");
  const QString gone = Path("gone.ndproj");
  Settings.RecentProjects = {gone, "/b.ndproj", file};

  EXPECT_EQ(Commands.OpenRecent(gone), TNDProjectCommands::rrMissing);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"The project could not be found."});
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/b.ndproj", file}));

  struct Case {
    const char* what;
    int answer;
    std::optional<QString> saveAs;
    TNDProjectCommands::TRecentResult result;
  } cases[] = {
      {"cancel", saCancel, std::nullopt, TNDProjectCommands::rrKept},
      {"failed save keeps the project", saSave, std::nullopt, TNDProjectCommands::rrKept},
      {"don't save opens", saDontSave, std::nullopt, TNDProjectCommands::rrOpened},
  };
  for (const Case& c : cases) {
    // SetName leaves the project modified, so every case gets the save question.
    Project().Reset();
    Project().SetName("Mine");
    Dialogs.TaskAnswers = {c.answer};
    Dialogs.FileAnswers = {c.saveAs};
    EXPECT_EQ(Commands.OpenRecent(file), c.result) << c.what;
    EXPECT_EQ(Project().Name, c.result == TNDProjectCommands::rrOpened ? "Recent" : "Mine") << c.what;
    // The file is already listed, so the list stays the same whether it opened or not.
    EXPECT_EQ(Settings.RecentProjects, QStringList({"/b.ndproj", file})) << c.what;
  }
}

// Cancel in the save question stops the return, and neither shows the welcome window nor writes
// settings.
TEST_F(ProjectCommandsTest, ReturnToWelcome)
{
  bool welcome = false;
  Commands.Hooks.ShowWelcome = [&] { welcome = true; };
  Commands.Hooks.SubmitProject = [this] { Steps.emplace_back("submit"); };
  Project().Modified = true;
  Dialogs.TaskAnswers = {saCancel};
  EXPECT_FALSE(Commands.ReturnToWelcome());
  EXPECT_FALSE(welcome);

  EXPECT_FALSE(SettingsWritten());

  Mode = 2;  // a student hands the project in, asks nothing and writes no settings
  // The student path hands the project in through the submit hook and still shows the welcome
  // window.
  EXPECT_TRUE(Commands.ReturnToWelcome());
  EXPECT_TRUE(welcome);
  EXPECT_TRUE(Ran("submit"));
  // The one dialog is the cancelled question from the first call; the student path adds none.
  EXPECT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_FALSE(SettingsWritten());
}

// The welcome window ends the program without the close query: what was chosen in the main
// window is written when the user goes back to the welcome window.
TEST_F(ProjectCommandsTest, ReturnToWelcomeKeepsTheSettings)
{
  // The hook has nothing to do here; only the settings file is checked.
  Commands.Hooks.ShowWelcome = [] {};
  Project().Modified = false;
  Settings.RecentProjects = {QStringLiteral("/kept.ndproj")};
  ASSERT_FALSE(SettingsWritten());
  // Unmodified, so no question; the return writes the settings, and the kept entry shows up in the
  // file.
  EXPECT_TRUE(Commands.ReturnToWelcome());
  ASSERT_TRUE(SettingsWritten());
  EXPECT_TRUE(NodrelTest::ReadFileBytes(TNDSettings::FileName()).contains("kept.ndproj"));
}

}  // namespace
