// A teacher's whole test, tried as a teacher would: signed in as the welcome window signs in,
// the fixture project opened, the test prepared in the test manager from the New Test command,
// hosted on loopback for two `ndclass student` processes, given extra time and ended; then one
// saved hand-in opened in the main window. Once in the light and once in the dark scheme, with
// pictures of every step where NODREL_SCREENSHOTS points.
#include "tests/app/NdclassProcess.h"
#include "tests/app/StartupFixture.h"

#include "app/ActionList.h"
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/TestMngLockPage.h"
#include "collab/forms/TestMngRunPage.h"
#include "collab/forms/TestMngSelectionPage.h"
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
#include "ui/theme/Palette.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr int WaitMs = TNdclassProcess::WaitMs;

// "handin FILE delivered": the file, which may hold spaces.
QString HandInFileOfLine(const QString& line)
{
  const QString rest = line.mid(QStringLiteral("handin ").size());
  return rest.left(rest.lastIndexOf(QLatin1Char(' ')));
}

void ClickShown(QWidget* widget, QPoint at = {})
{
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible());
  QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// A person's double click: the view opens an editor only for the item the first press went to.
void DoubleClickAt(QWidget* widget, QPoint at)
{
  QTest::mousePress(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

void ClickItem(QListWidget& list, QListWidgetItem* item)
{
  ASSERT_NE(item, nullptr);
  list.scrollToItem(item);
  QCoreApplication::processEvents();
  ClickShown(list.viewport(), list.visualItemRect(item).center());
}

// A pick-list cell opened by a double click, the entry that holds TEXT reached with the arrow
// keys, and Enter.
void Pick(QTableWidget& grid, int row, const QString& text)
{
  const int column = 2;
  DoubleClickAt(grid.viewport(), grid.visualItemRect(grid.item(row, column)).center());
  // The editor of an earlier pick may still wait for its deletion: the shown one is this cell's.
  QComboBox* combo = nullptr;
  for (QComboBox* editor : grid.findChildren<QComboBox*>())
    if (editor->isVisible()) combo = editor;
  ASSERT_NE(combo, nullptr) << "the cell opens its pick list";
  const int target = combo->findText(text, Qt::MatchContains);
  ASSERT_GE(target, 1) << text.toStdString();
  while (combo->currentIndex() < target)
    QTest::keyClick(combo, Qt::Key_Down);
  while (combo->currentIndex() > target)
    QTest::keyClick(combo, Qt::Key_Up);
  QTest::keyClick(combo, Qt::Key_Return);
  QCoreApplication::processEvents();
}

QStringList Lines(const QListWidget& list)
{
  QStringList lines;
  for (int row = 0; row < list.count(); ++row)
    lines << list.item(row)->text();
  return lines;
}

class TestManagerWalkthroughTest : public StartupFixture {
protected:
  void SetUp() override
  {
    if (!TNdclassProcess::Available()) GTEST_SKIP() << "ndclass is not built";
    StartupFixture::SetUp();
    if (HasFatalFailure()) return;
    Window = StartupWindow<TfrmTestMng>("frmTestMng");
    ASSERT_NE(Window, nullptr);
    Main->ApplyColorMode(true);
    Main->resize(1280, 860);
    Main->show();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main));
    QObject::connect(Session, &TNDSession::HandInSaved,
                     [this](std::uint32_t id, const QString& file) { Saved[id] = file; });
    QObject::connect(Session, &TNDSession::ErrorReported, [this](const QString& e) { Errors << e; });
  }
  void TearDown() override
  {
    if (Session != nullptr && Session->Running) Session->StopTest();
    Students.clear();
    StartupFixture::TearDown();
  }
  void BeforeWindows() override { SeedDatabase(); }

  // The teacher, the group "3a" with Anna and Bob, in the data folder's database file, which the
  // program's own database reads at the sign-in.
  void SeedDatabase()
  {
    TNDDatabase db;
    db.PasswordIterations = 2;
    Database().PasswordIterations = 2;
    ASSERT_EQ(db.FileName(), Database().FileName());
    ASSERT_TRUE(db.Open(QStringLiteral("nodrel-admin"))) << db.LastError.toStdString();
    db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    GroupId = db.AddGroup("3a", "teacher", 0)->Id;
    AnnaId = db.AddUser("Anna", "Nowak", "anowak", "secret1", 0, 0, -1)->Id;
    BobId = db.AddUser("Bob", "Kowal", "bkowal", "secret1", 0, 0, -1)->Id;
    for (const std::uint32_t student : {AnnaId, BobId}) {
      db.Node(GroupId)->Links.Add(student);
      db.Node(student)->Links.Add(GroupId);
    }
    db.Save();
  }

  // A student's own project: one assignment that tells whose it is.
  QString StudentProject(const char* login, const char* statement)
  {
    const QString fileName = FTemp.filePath(QString::fromLatin1(login) + QStringLiteral(".ndproj"));
    TTVCBHeadlessEditor editor;
    editor.Project()->Name = "Mine";
    TTVCBFunctionFlowchart& main = *editor.Project()->Flowcharts->MainFlowchart();
    main.Root->Body->Add(new TTVCBProjectObjectAssign(statement));
    main.Root->SetEditor(&editor);
    editor.Project()->SaveToFile(fileName.toStdString());
    return fileName;
  }

  // Each student process with a data and a temporary folder of its own.
  TNdclassProcess& StartStudent(const char* login, const char* statement, const QString& round)
  {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString own = FTemp.filePath(QStringLiteral("student-%1-%2").arg(QString::fromLatin1(login), round));
    QDir().mkpath(own + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("APPDATA"), own);
    environment.insert(QStringLiteral("TEMP"), own + QStringLiteral("/tmp"));
    Students.push_back(std::make_unique<TNdclassProcess>(
        QStringList{QStringLiteral("student"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                    QStringLiteral("--port"), QString::number(Session->Tcp.Port()), QStringLiteral("--login"),
                    QString::fromLatin1(login), QStringLiteral("--password"), QStringLiteral("secret1"),
                    QStringLiteral("--project"), StudentProject(login, statement),
                    // A loaded machine may take longer than the program's 8 s to answer.
                    QStringLiteral("--wait"), QStringLiteral("60")},
        environment));
    return *Students.back();
  }

  bool Run(const char* action) { return Main->ActionList1->Execute(ActionIndex(action)); }

  void Shot(QWidget* widget, const QString& name)
  {
    QCoreApplication::processEvents();
    QTest::qWait(30);
    const QString file = QStringLiteral("testmng-walk/%1_%2.png").arg(++FShot, 2, 10, QLatin1Char('0')).arg(name);
    EXPECT_TRUE(NodrelTest::SaveScreenshot(widget->grab().toImage().convertToFormat(QImage::Format_RGB32), file))
        << file.toStdString();
  }

  // A port free on loopback just now, for the port dialog.
  static quint16 FreePort()
  {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
  }

  void PrepareTest(const QString& mode);
  void HostTest(const QString& mode);

  // Signed in as the welcome window signs in, hosting on loopback, the fixture project open.
  void SignInWithFixture()
  {
    ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
        << Session->LastError.toStdString();
    Session->ListenAddress = QHostAddress::LocalHost;
    const QString fixture = FTemp.filePath(QStringLiteral("loops.ndproj"));
    ASSERT_TRUE(QFile::copy(NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")), fixture));
    Dialogs.TaskAnswers = {saDontSave};
    Dialogs.FileAnswers = {fixture};
    ASSERT_TRUE(Run("acProjectOpen"));
    Main->UpdateAllActions();
  }

  // Steps 1 to 3 walked and the test started on a free port; STEP runs on the run page, and the
  // window is closed afterwards however it went.
  void WithHostedTest(const QString& mode, const std::function<void()>& step)
  {
    bool walked = false;
    QTimer::singleShot(0, Window, [&] {
      walked = true;
      PrepareTest(mode);
      if (!HasFatalFailure()) {
        Dialogs.InputAnswers = {QString::number(FreePort())};
        ClickShown(Window->pgRun->RunButtons[2]);
        ClickShown(Window->pgRun->RunButtons[0]);
        if (Session->Running) step();
        else ADD_FAILURE() << Errors.join(QLatin1Char('\n')).toStdString();
      }
      if (Session->Running) Window->acStartStopTest->trigger();
      Window->close();
    });
    ASSERT_TRUE(Run("acCollabTest"));
    ASSERT_TRUE(walked);
  }

  TfrmTestMng* Window = nullptr;
  std::vector<std::unique_ptr<TNdclassProcess>> Students;
  std::map<std::uint32_t, QString> Saved;
  QStringList Errors;
  std::uint32_t GroupId = 0;
  std::uint32_t AnnaId = 0;
  std::uint32_t BobId = 0;
  int FShot = 0;
  // The hand-ins of the last hosted test, by student.
  std::map<std::uint32_t, QString> HandIns;
};

// Steps 1 to 3 as a teacher clicks them, and the run page reached.
void TestManagerWalkthroughTest::PrepareTest(const QString& mode)
{
  ASSERT_TRUE(Window->isVisible());
  EXPECT_TRUE(Window->isModal());
  EXPECT_EQ(Window->CurrentStep(), TfrmTestMng::stParams);
  EXPECT_EQ(Window->edtParamsTime()->text(), QStringLiteral("45 min"));
  Shot(Window, mode + QStringLiteral("-1-new"));

  // Step 1: the name typed, the 45 of the time deleted and 30 typed in its place.
  ClickShown(Window->edtParamsName());
  QTest::keyClicks(Window->edtParamsName(), QStringLiteral("Loops 1"));
  ClickShown(Window->edtParamsTime());
  QTest::keyClick(Window->edtParamsTime(), Qt::Key_Home);
  QTest::keyClick(Window->edtParamsTime(), Qt::Key_Delete);
  QTest::keyClick(Window->edtParamsTime(), Qt::Key_Delete);
  QTest::keyClicks(Window->edtParamsTime(), QStringLiteral("30"));
  EXPECT_EQ(Window->edtParamsTime()->text(), QStringLiteral("30 min"));
  EXPECT_EQ(Window->Setup.Name, "Loops 1");
  Shot(Window, mode + QStringLiteral("-1-params"));
  ClickShown(Window->btnNext);
  ASSERT_EQ(Window->CurrentStep(), TfrmTestMng::stSelectStudents);
  EXPECT_EQ(Window->Setup.Duration, 1800) << "taken when Next ended the editing";

  // Step 2: the main function, then the group on the first section and Anna on the second; Anna
  // is in the group, so Next stays off until Bob takes the first section instead.
  QListWidget& functions = *Window->pgSelectStudents->lstFuncCharts;
  ASSERT_EQ(functions.count(), 1);
  ClickItem(functions, functions.item(0));
  QTableWidget& grid = *Window->pgSelectStudents->SectionStringGrid;
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("First"));
  EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("Second"));
  Pick(grid, 0, QStringLiteral(": 3a"));
  Pick(grid, 1, QStringLiteral(": anowak"));
  EXPECT_TRUE(grid.item(0, 2)->text().endsWith(QStringLiteral(": 3a")));
  EXPECT_TRUE(grid.item(1, 2)->text().endsWith(QStringLiteral(": anowak")));
  EXPECT_FALSE(Window->acNext->isEnabled()) << "Anna would get two sections";
  Shot(Window, mode + QStringLiteral("-2-refused"));
  Pick(grid, 0, QStringLiteral(": bkowal"));
  ASSERT_TRUE(Window->acNext->isEnabled());
  Shot(Window, mode + QStringLiteral("-2-sections"));
  ClickShown(Window->btnNext);
  ASSERT_EQ(Window->CurrentStep(), TfrmTestMng::stLockedActions);
  ASSERT_EQ(Window->Setup.Sections.size(), 2u);
  EXPECT_EQ(Window->Setup.Sections[0].TargetId, BobId);
  EXPECT_EQ(Window->Setup.Sections[1].TargetId, AnnaId);

  // Step 3: Options locked beside the input command, which always is.
  QListWidget& available = *Window->pgLockedActions->VSTActionsAvail;
  EXPECT_EQ(available.count(), 35);
  QListWidgetItem* options = nullptr;
  for (int row = 0; row < available.count(); ++row)
    if (available.item(row)->data(Qt::UserRole).toInt() == ActionIdx::acOptions) options = available.item(row);
  ClickItem(available, options);
  ClickShown(Window->pgLockedActions->btnAddLock);
  EXPECT_EQ(available.count(), 34);
  EXPECT_EQ(Window->pgLockedActions->VSTActionsBlock->count(), 2);
  const std::vector<std::int32_t> locked = Window->Setup.BlockedActions;
  EXPECT_EQ(locked.size(), 2u);
  EXPECT_NE(std::find(locked.begin(), locked.end(), ActionIdx::acOptions), locked.end());
  EXPECT_NE(std::find(locked.begin(), locked.end(), ActionIndex(AlwaysLockedActionName)), locked.end());
  Shot(Window, mode + QStringLiteral("-3-locks"));
  ClickShown(Window->btnNext);
  ASSERT_EQ(Window->CurrentStep(), TfrmTestMng::stRun);
  EXPECT_FALSE(Window->acNext->isEnabled());
  Shot(Window, mode + QStringLiteral("-4-prepared"));
}

// Step 4: the port, the start, two students, extra time and the end with every hand-in.
void TestManagerWalkthroughTest::HostTest(const QString& mode)
{
  TTestMngRunPage& run = *Window->pgRun;
  ASSERT_EQ(run.RunButtons.size(), 5u);
  const quint16 port = FreePort();
  ASSERT_NE(port, 0);
  Dialogs.InputAnswers = {QString::number(port)};
  ClickShown(run.RunButtons[2]);
  EXPECT_EQ(Window->Setup.Port, port);
  EXPECT_TRUE(Dialogs.InputAnswers.empty()) << "the port dialog asked once";

  Saved.clear();
  ClickShown(run.RunButtons[0]);
  ASSERT_TRUE(Session->Running) << Errors.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Session->Tcp.Port(), port);
  EXPECT_EQ(Window->acStartStopTest->text(), QStringLiteral("End Test"));
  const QString folder = QDir::fromNativeSeparators(run.edtHandIns->text());
  EXPECT_EQ(folder, Session->HandInFolder());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  Main->UpdateAllActions();
  EXPECT_FALSE(Main->ActionList1->Action(ActionIdx::acOptions)->isEnabled()) << "locked while the test runs";

  TNdclassProcess& anna = StartStudent("anowak", "anna := 1", mode);
  TNdclassProcess& bob = StartStudent("bkowal", "bob := 2", mode);
  QStringList indexes;
  for (const std::int32_t index : Window->Setup.BlockedActions)
    indexes << QString::number(index);
  const QString lockedWord = indexes.join(QLatin1Char(','));
  EXPECT_EQ(anna.Take(QStringLiteral("accepted ")),
            QStringLiteral("accepted %1 1800 Anna Nowak %2").arg(AnnaId).arg(lockedWord))
      << anna.Transcript();
  EXPECT_EQ(bob.Take(QStringLiteral("accepted ")),
            QStringLiteral("accepted %1 1800 Bob Kowal %2").arg(BobId).arg(lockedWord))
      << bob.Transcript();
  QListWidget& logged = *run.lstLoggedStudents;
  ASSERT_TRUE(QTest::qWaitFor([&] { return logged.count() == 2; }, WaitMs)) << Lines(logged).join('\n').toStdString();
  QStringList lines = Lines(logged);
  lines.sort();
  const auto [first, second] = std::minmax(AnnaId, BobId);
  const QString loginOfFirst = first == AnnaId ? QStringLiteral("anowak") : QStringLiteral("bkowal");
  const QString loginOfSecond = first == AnnaId ? QStringLiteral("bkowal") : QStringLiteral("anowak");
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[%1] %2 | 127.0.0.1:").arg(first).arg(loginOfFirst)))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[%1] %2 | 127.0.0.1:").arg(second).arg(loginOfSecond)))
      << lines[1].toStdString();
  ClickItem(logged, logged.item(0));
  EXPECT_TRUE(Window->acForceEnd->isEnabled());
  Shot(Window, mode + QStringLiteral("-4-hosting"));

  // Two more minutes for everyone.
  Dialogs.InputAnswers = {QStringLiteral("120")};
  ClickShown(run.RunButtons[3]);
  EXPECT_EQ(anna.Take(QStringLiteral("addtime")), QStringLiteral("addtime 120")) << anna.Transcript();
  EXPECT_EQ(bob.Take(QStringLiteral("addtime")), QStringLiteral("addtime 120")) << bob.Transcript();
  EXPECT_EQ(Session->Summary.GetItem(AnnaId).Info.TimeLimit, 1920);

  // The window stays while the test runs.
  Window->close();
  EXPECT_TRUE(Window->isVisible());

  // End Test: both hand in and leave.
  ClickShown(run.RunButtons[0]);
  EXPECT_FALSE(Session->Running);
  EXPECT_EQ(Window->acStartStopTest->text(), QStringLiteral("Start Test"));
  const std::pair<TNdclassProcess*, std::uint32_t> students[] = {{&anna, AnnaId}, {&bob, BobId}};
  for (auto [student, id] : students) {
    EXPECT_EQ(student->Finish(), 0) << student->Transcript();
    EXPECT_EQ(student->Take(QStringLiteral("end")), QStringLiteral("end")) << student->Transcript();
  }
  // The files are written on worker threads; each equals the student's own last copy.
  HandIns.clear();
  for (auto [student, id] : students) {
    const QString own = HandInFileOfLine(student->Last(QStringLiteral("handin ")));
    ASSERT_FALSE(own.isEmpty()) << student->Transcript();
    const QByteArray bytes = NodrelTest::ReadFileBytes(own);
    EXPECT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Saved.count(id) != 0 && NodrelTest::ReadFileBytes(Saved[id]) == bytes; }, WaitMs))
        << id << " " << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QFileInfo(Saved[id]).absolutePath(), QFileInfo(folder).absoluteFilePath()) << "in the folder shown";
    HandIns[id] = Saved[id];
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
  Shot(Window, mode + QStringLiteral("-4-ended"));
}

}  // namespace

TEST_F(TestManagerWalkthroughTest, TeacherPreparesHostsAndEndsATestForTwoStudents)
{
  // Signed in as the welcome window will sign in, with the fixture project opened.
  ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
      << Session->LastError.toStdString();
  Session->ListenAddress = QHostAddress::LocalHost;
  const QString fixture = FTemp.filePath(QStringLiteral("loops.ndproj"));
  ASSERT_TRUE(QFile::copy(NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")), fixture));
  // The program starts with a new project that counts as changed: its save question is answered.
  Dialogs.TaskAnswers = {saDontSave};
  Dialogs.FileAnswers = {fixture};
  ASSERT_TRUE(Run("acProjectOpen"));
  EXPECT_EQ(Main->Editor->Project()->Name, "Loops 1");
  EXPECT_EQ(QString::fromStdString(Main->Editor->Project()->FileName), fixture);
  EXPECT_FALSE(Main->Editor->Project()->Modified);
  Main->UpdateAllActions();
  QAction* newTest = Main->ActionList1->Action(ActionIndex("acCollabTest"));
  ASSERT_TRUE(newTest->isEnabled());
  Shot(Main, QStringLiteral("main-signed-in"));

  for (const bool light : {true, false}) {
    const QString mode = light ? QStringLiteral("light") : QStringLiteral("dark");
    if (!light) {
      ASSERT_TRUE(Run("acSwitchColorModes"));
      ASSERT_TRUE(IsDarkPalette(Main->GetColorScheme()));
    }
    bool walked = false;
    QTimer::singleShot(0, Window, [&] {
      walked = true;
      PrepareTest(mode);
      if (!HasFatalFailure()) HostTest(mode);
      // Whatever failed, the window goes, so the command below returns.
      if (Session->Running) Window->acStartStopTest->trigger();
      Window->close();
    });
    // The command itself: the teacher's ribbon tab is made hidden before the sign-in and does not
    // follow it yet.
    ASSERT_TRUE(Run("acCollabTest"));
    ASSERT_TRUE(walked);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Session->BlockedActions.Count(), 0) << "closing releases the locks";
    EXPECT_TRUE(Main->ActionList1->Action(ActionIdx::acOptions)->isEnabled());
    Students.clear();
  }

  // Anna's hand-in opened in the main window.
  ASSERT_EQ(HandIns.count(AnnaId), 1u);
  const QString handIn = HandIns[AnnaId];
  Dialogs.FileAnswers = {handIn};
  const std::size_t questions = Dialogs.AskedTasks.size();
  ASSERT_TRUE(Run("acProjectOpen"));
  EXPECT_EQ(Dialogs.AskedTasks.size(), questions) << "the teacher's project was not changed by the test";
  EXPECT_EQ(QString::fromStdString(Main->Editor->Project()->FileName), handIn);
  EXPECT_EQ(Main->Editor->Project()->Name, "Mine");
  EXPECT_NE(Main->Editor->Project()->SaveToString().find("anna := 1"), std::string::npos);
  EXPECT_TRUE(Dialogs.Errors.empty());
  Main->ApplyColorMode(true);
  Shot(Main, QStringLiteral("main-hand-in"));
}

namespace {

// Counts the show events the desktop sends on its own, as a restore from the task bar does.
class TSpontaneousShows : public QObject {
public:
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Show && event->spontaneous()) ++Count;
    return false;
  }
};

}  // namespace

TEST_F(TestManagerWalkthroughTest, MinimisedAndRestoredDuringATestTheTeacherKeepsControl)
{
  SignInWithFixture();
  WithHostedTest(QStringLiteral("minimise"), [this] {
    TTestMngRunPage& run = *Window->pgRun;
    TNdclassProcess& anna = StartStudent("anowak", "anna := 1", QStringLiteral("minimise"));
    ASSERT_FALSE(anna.Take(QStringLiteral("accepted ")).isEmpty()) << anna.Transcript();
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.lstLoggedStudents->count() == 1; }, WaitMs));
    const QString folder = run.edtHandIns->text();

    // Minimised from the title bar, which takes the whole program down, and restored.
    TSpontaneousShows shows;
    Window->installEventFilter(&shows);
    Window->showMinimized();
    Main->showMinimized();
    QTest::qWait(50);
    Main->showNormal();
    Window->showNormal();
    QTest::qWait(50);
    Window->removeEventFilter(&shows);
    EXPECT_GE(shows.Count, 1) << "the restore comes as the desktop's own show";
    EXPECT_EQ(Window->CurrentStep(), TfrmTestMng::stRun);
    EXPECT_EQ(Window->edtParamsName()->text(), QStringLiteral("Loops 1"));
    EXPECT_EQ(run.edtHandIns->text(), folder);
    EXPECT_EQ(run.lstLoggedStudents->count(), 1);
    EXPECT_EQ(Window->acStartStopTest->text(), QStringLiteral("End Test"));
    EXPECT_TRUE(Window->acExtraTime->isEnabled());
    Window->close();
    EXPECT_TRUE(Window->isVisible()) << "still refused while the test runs";

    // The collection timer still collects.
    Window->TestTimer->setInterval(20);
    EXPECT_EQ(anna.Take(QStringLiteral("collect")), QStringLiteral("collect")) << anna.Transcript();
    Window->TestTimer->setInterval(300000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, WaitMs));

    // Extra time and the end, from the run page's buttons.
    Dialogs.InputAnswers = {QStringLiteral("60")};
    ClickShown(run.RunButtons[3]);
    EXPECT_EQ(anna.Take(QStringLiteral("addtime")), QStringLiteral("addtime 60")) << anna.Transcript();
    ClickShown(run.RunButtons[0]);
    EXPECT_FALSE(Session->Running);
    EXPECT_EQ(anna.Finish(), 0) << anna.Transcript();
    EXPECT_EQ(anna.Take(QStringLiteral("end")), QStringLiteral("end")) << anna.Transcript();
  });
}

TEST_F(TestManagerWalkthroughTest, BadFramesGoToTheRunPagesLogWithoutADialog)
{
  SignInWithFixture();
  WithHostedTest(QStringLiteral("badframes"), [this] {
    TTestMngRunPage& run = *Window->pgRun;
    const QString message = QStringLiteral("Sent data that is not a classroom message");
    const std::size_t asked = Dialogs.AskedTasks.size();
    for (int i = 0; i < 10; ++i) {
      QTcpSocket peer;
      peer.connectToHost(QHostAddress::LocalHost, Session->Tcp.Port());
      ASSERT_TRUE(peer.waitForConnected(WaitMs));
      const quint16 port = peer.localPort();
      // A frame whose code is no message of the protocol, claiming four gigabytes.
      peer.write(QByteArray::fromHex("0900ffffffff"));
      ASSERT_TRUE(peer.waitForBytesWritten(WaitMs));
      ASSERT_TRUE(QTest::qWaitFor([&] { return run.lstPeerLog->count() == i + 1; }, WaitMs)) << i;
      const QString line = run.lstPeerLog->item(i)->text();
      EXPECT_TRUE(line.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << line.toStdString();
      EXPECT_TRUE(line.contains(message)) << line.toStdString();
      EXPECT_FALSE(line.contains(QStringLiteral("4294967295"))) << "no protocol jargon: " << line.toStdString();
    }
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeModalWidget(), Window) << "no other modal window";
    EXPECT_EQ(Dialogs.AskedTasks.size(), asked) << "no error dialog";
    EXPECT_TRUE(Dialogs.Errors.empty());
    EXPECT_EQ(run.lstPeerLog->count(), 10);
    Shot(Window, QStringLiteral("badframes-log"));
  });
}

// A student's program goes and his connection with it: his line stays, marked, the teacher picks
// it while another student signs in, and Force End reaches him there; back, he has no time left.
TEST_F(TestManagerWalkthroughTest, ForceEndReachesAStudentWhoseConnectionDropped)
{
  SignInWithFixture();
  WithHostedTest(QStringLiteral("dropped"), [this] {
    TTestMngRunPage& run = *Window->pgRun;
    QListWidget& logged = *run.lstLoggedStudents;
    TNdclassProcess& anna = StartStudent("anowak", "anna := 1", QStringLiteral("dropped"));
    ASSERT_FALSE(anna.Take(QStringLiteral("accepted ")).isEmpty()) << anna.Transcript();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged.count() == 1; }, WaitMs));
    Students.clear();
    const QString gone = QStringLiteral("[%1] anowak | not connected").arg(AnnaId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Lines(logged) == QStringList{gone}; }, WaitMs))
        << Lines(logged).join('\n').toStdString();
    ClickItem(logged, logged.item(0));
    ASSERT_TRUE(Window->acForceEnd->isEnabled());

    TNdclassProcess& bob = StartStudent("bkowal", "bob := 2", QStringLiteral("dropped"));
    ASSERT_FALSE(bob.Take(QStringLiteral("accepted ")).isEmpty()) << bob.Transcript();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged.count() == 2; }, WaitMs));
    EXPECT_EQ(logged.item(0)->text(), gone) << "her line stays first";
    EXPECT_TRUE(logged.item(0)->isSelected()) << "Bob's sign-in left the teacher's choice alone";

    ClickShown(run.RunButtons[4]);
    EXPECT_EQ(logged.item(0)->text(), gone + QStringLiteral(" | test ended"));
    EXPECT_TRUE(logged.item(0)->isSelected());
    ASSERT_EQ(run.lstPeerLog->count(), 1);
    EXPECT_TRUE(run.lstPeerLog->item(0)->text().contains(QStringLiteral("Force End: the test of anowak")))
        << run.lstPeerLog->item(0)->text().toStdString();
    Shot(Window, QStringLiteral("dropped-forced-end"));

    TNdclassProcess& back = StartStudent("anowak", "anna := 3", QStringLiteral("dropped-back"));
    const QString accepted = back.Take(QStringLiteral("accepted "));
    EXPECT_TRUE(accepted.startsWith(QStringLiteral("accepted %1 0 Anna Nowak ").arg(AnnaId)))
        << "no time left: " << back.Transcript();
  });
}
