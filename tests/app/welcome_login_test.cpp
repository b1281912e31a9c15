// Signing in from the welcome window: a teacher against the data folder's database, a student
// against a real `ndclass teacher` on loopback, what the main window shows after each, the
// return to the welcome window, failed sign-ins and the tray icon.
#include "tests/app/NdclassProcess.h"
#include "tests/app/QuizHost.h"
#include "tests/app/WelcomeFixture.h"

#include "collab/KeptCopy.h"
#include "collab/ProtocolConnection.h"

#include "ui/menus/PopupMenu.h"

#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTimer>

#include <tuple>

class WelcomeLoginTest : public WelcomeFixture {
protected:
  void BeforeWindows() override { SeedDatabase(); }

  // The teacher's copy: a data folder of its own with the same accounts, the fixture project, a
  // test for Anna that blocks Sync Changes, listening on loopback.
  std::unique_ptr<TNdclassProcess> StartTeacher(quint16& port, const QString& project = {})
  {
    // The teacher process gets its own folder under the test's temporary directory, so its
    // database and temporary files stay apart from the ones this process's windows use.
    const QString own = FTemp.filePath(QStringLiteral("teacher"));
    EXPECT_TRUE(QDir().mkpath(own + QStringLiteral("/nodrel-data")));
    EXPECT_TRUE(QDir().mkpath(own + QStringLiteral("/tmp")));
    // The teacher's copy is seeded on its own, so both sides hold the same logins and the teacher
    // accepts the anowak and secret1 pair that the student types here.
    SeedDatabase(own + QStringLiteral("/nodrel-data/nodreldb.nddb"));
    // The changes go into a copy of the current environment, so APPDATA and TEMP point into the
    // teacher's folder only for the child process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("APPDATA"), own);
    environment.insert(QStringLiteral("TEMP"), own + QStringLiteral("/tmp"));
    // The process signs in as the teacher, opens the given project or the two-section fixture,
    // assigns section 0 to anowak and locks the action whose index is acProjectUpdate's, on the
    // loopback address only.
    auto teacher = std::make_unique<TNdclassProcess>(
        QStringList{QStringLiteral("teacher"), QStringLiteral("--login"), QStringLiteral("teacher"),
                    QStringLiteral("--password"), QStringLiteral("teach123"), QStringLiteral("--project"),
                    project.isEmpty() ? NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")) : project,
                    QStringLiteral("--function"), QStringLiteral("0"), QStringLiteral("--section"),
                    QStringLiteral("0=anowak"), QStringLiteral("--lock"),
                    QString::number(ActionIndex("acProjectUpdate")), QStringLiteral("--address"),
                    QStringLiteral("127.0.0.1")},
        environment, TNdclassProcess::endCloseInput);
    const QString listening = teacher->Take(QStringLiteral("listening "));
    // The port is the second space-separated word of the listening line, so "listening 49731"
    // gives 49731; a missing or non-numeric word makes toUInt give 0, and the check below then
    // fails with the transcript.
    port = static_cast<quint16>(listening.section(' ', 1, 1).toUInt());
    EXPECT_NE(port, 0) << teacher->Transcript();
    return teacher;
  }

  // Checks the main window after a sign-in, or after a blank project with no session; mode decides
  // which ribbon tabs, menu and timer are expected, and userLine is the expected first item of the
  // user menu.
  void ExpectShownFor(TNDSessionMode mode, const QString& userLine)
  {
    EXPECT_TRUE(Main->isVisible());
    EXPECT_FALSE(Welcome->isVisible());
    EXPECT_EQ(Session->Mode, mode);
    // Tab(6) is expected to be 1 only for a teacher, and Tab(7) only for a student.
    EXPECT_EQ(Tab(6), mode == smTeacher ? 1 : 0);
    EXPECT_EQ(Tab(7), mode == smStudent ? 1 : 0);
    EXPECT_EQ(Main->Ribbon->ActiveTab(), 0);
    // The ribbon menu is hidden only for a student; a teacher and the no-session case both show
    // it.
    EXPECT_EQ(Main->Ribbon->MenuVisible(), mode != smStudent);
    QAction* back = Main->ActionList1->Action("acWelcomeReturn");
    // Either signed-in mode labels the command "Log Out", and the text and the tool tip must
    // match.
    const QString caption = mode == smNone ? QStringLiteral("Welcome Screen") : QStringLiteral("Log Out");
    EXPECT_EQ(back->text(), caption);
    EXPECT_EQ(back->toolTip(), caption);
    EXPECT_EQ(Main->UserMenu->Items().GetItem(0)->Caption(), userLine);
    // The first test turns section view on before signing in, so these three checks show that a
    // sign-in turns it off and scrolls back to the top.
    EXPECT_FALSE(Main->ActionList1->Action("acCollabViewSections")->isChecked());
    EXPECT_FALSE(Main->Editor->ShowSections()) << "section blocks are hidden";
    EXPECT_EQ(Main->Editor->ScrollPos(), QPoint(0, 0));
    // The session timer runs only in a student session, and the time label starts empty in every
    // mode.
    EXPECT_EQ(Main->SessionTimer->isActive(), mode == smStudent);
    EXPECT_TRUE(Main->lbTime->text().isEmpty());
    EXPECT_TRUE(Welcome->edPassword->text().isEmpty()) << "the password is not kept after a sign-in";
  }
};

TEST_F(WelcomeLoginTest, ATeacherSignsInAndLogsOutAgain)
{
  ShowWelcome();
  TypeLogin(QStringLiteral("teacher"), QStringLiteral("teach123"));
  // Section display is switched on before the sign-in so that ExpectShownFor can see the sign-in
  // switch it off again.
  Main->Editor->SetShowSections(true);
  Main->ActionList1->Action("acCollabViewSections")->setChecked(true);
  // Return in the password field starts the sign-in, just as the button does.
  QTest::keyClick(Welcome->edPassword, Qt::Key_Return);
  // The streamed text is built only when the assertion fails, which is when a dialog was asked, so
  // element 0 exists then.
  ASSERT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString();
  ExpectShownFor(smTeacher, QStringLiteral("Tom Teacher (teacher)"));
  EXPECT_TRUE(Main->ActionList1->Action("acCollabTest")->isEnabled()) << "the commands follow the sign-in";
  Shot(Main, QStringLiteral("welcome/main-teacher.png"));

  // The new project counts as changed: the teacher lets it go.
  Dialogs.TaskAnswers = {saDontSave};
  // Leaving the session also disables the collaboration commands and puts the welcome window back
  // on its first tab.
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  EXPECT_EQ(Session->Mode, smNone);
  EXPECT_FALSE(Main->isVisible());
  EXPECT_TRUE(Welcome->isVisible());
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 0);
  EXPECT_FALSE(Main->ActionList1->Action("acCollabTest")->isEnabled());
  // A blank project opens the main window with no session, and the user line is then expected to
  // hold an empty name with the login "teacher" in brackets.
  Welcome->NewBlankClick();
  ExpectShownFor(smNone, QStringLiteral(" (teacher)"));
}

TEST_F(WelcomeLoginTest, FailedTeacherSignInsShowTheReasonAndKeepTheData)
{
  // The cases are a wrong password for a real teacher, the student's own login and password, and
  // an unknown login; each must produce the same message, so the dialog never shows which part was
  // wrong.
  const struct {
    const char* Login;
    const char* Password;
  } cases[] = {{"teacher", "wrong"}, {"anowak", "secret1"}, {"nobody", "x"}};
  ShowWelcome();
  for (const auto& c : cases) {
    // The list is cleared on each round so that the size check counts only this attempt's dialog.
    Dialogs.AskedTasks.clear();
    TypeLogin(QString::fromLatin1(c.Login), QString::fromLatin1(c.Password));
    Welcome->FLoginButton->Click();
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u) << c.Login;
    const TNDTaskDialog& error = Dialogs.AskedTasks[0];
    EXPECT_EQ(error.Text, QStringLiteral("The login details are not correct.")) << c.Login;
    EXPECT_EQ(error.Title, QStringLiteral("Unexpected error occurred"));
    EXPECT_EQ(error.Caption, QStringLiteral("Error"));
    // The main window is hidden at this point, so the error has to be owned by the welcome window.
    EXPECT_EQ(error.Owner, Welcome);
    EXPECT_EQ(Welcome->edLogin->text(), QString::fromLatin1(c.Login));
    // Both fields keep what was typed, so the user can correct a typo without typing everything
    // again.
    EXPECT_EQ(Welcome->edPassword->text(), QString::fromLatin1(c.Password)) << "the password stays";
    EXPECT_TRUE(Welcome->isVisible());
    EXPECT_TRUE(Welcome->isEnabled());
    EXPECT_FALSE(Main->isVisible());
    EXPECT_EQ(Session->Mode, smNone);
  }
}

TEST_F(WelcomeLoginTest, ADamagedDatabaseIsReportedClearly)
{
  {
    // Truncate drops the old contents, and the file is left holding only a short text that is no
    // database; the block scope closes the file before the sign-in reads it.
    QFile f(Database().FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("NDDB this is no database");
  }
  // The message is expected to show the path with the platform's own separators, so backslashes
  // appear on Windows.
  const QString file = QDir::toNativeSeparators(Database().FileName());
  // In the interface language, naming the file and the copy of the last save beside it (none
  // yet, then one), with the dialog's title kept.
  const struct {
    const char* Language;
    bool Backup;
    const char* Start;
    const char* Title;
    const char* Says;
  } cases[] = {
      {"English", false, "The user database", "Unexpected error occurred", "There is no copy of an earlier save"},
      {"Polski", false, "Baza użytkowników", "Wystąpił nieoczekiwany błąd", "nie ma kopii"},
      {"Deutsch", true, "Die Benutzerdatenbank", "Ein unerwarteter Fehler ist aufgetreten", "Die Kopie der letzten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    const QString backup = Database().FileName() + QStringLiteral(".bak");
    // The backup is removed on every round, so the rows that expect none really have none; the
    // German row then copies the damaged file to serve as the backup.
    QFile::remove(backup);
    if (c.Backup) ASSERT_TRUE(QFile::copy(Database().FileName(), backup));
    Main->Settings->SetLanguage(QString::fromUtf8(c.Language));
    Dialogs.AskedTasks.clear();
    ShowWelcome();
    TypeLogin(QStringLiteral("teacher"), QStringLiteral("teach123"));
    Welcome->Login();
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
    const QString text = Dialogs.AskedTasks[0].Text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.Start))) << text.toStdString();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    // The path of the backup is expected in the text whether or not the file exists.
    EXPECT_TRUE(text.contains(file + QStringLiteral(".bak"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.Says))) << text.toStdString();
    EXPECT_EQ(Dialogs.AskedTasks[0].Title, QString::fromUtf8(c.Title));
    // The database keeps its last error after the failed open.
    EXPECT_FALSE(Database().LastError.isEmpty());
    EXPECT_TRUE(Welcome->isVisible());
    EXPECT_EQ(Session->Mode, smNone);
  }
}

TEST_F(WelcomeLoginTest, AStudentSignsInToATeacherAndLogsOutHandingIn)
{
  // An empty NDCLASS_PATH means the teacher executable was not built, so the test is skipped
  // instead of failing.
  if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
  quint16 port = 0;
  auto teacher = StartTeacher(port);
  ASSERT_NE(port, 0);
  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(port));
  Welcome->FLoginButton->Click();
  ASSERT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString() << teacher->Transcript();
  // Take looks for the teacher's "accepted " line, which confirms that the teacher side took
  // Anna's sign-in and not only that the window changed.
  EXPECT_FALSE(teacher->Take(QStringLiteral("accepted ")).isEmpty());
  ExpectShownFor(smStudent, QStringLiteral("Anna Nowak (anowak)"));
  // StartTeacher locked acProjectUpdate, so the student's session reports that action as blocked
  // and the command is disabled.
  EXPECT_TRUE(Session->IsBlocked(ActionIndex("acProjectUpdate")));
  EXPECT_FALSE(Main->ActionList1->Action("acProjectUpdate")->isEnabled());
  Shot(Main, QStringLiteral("welcome/main-student.png"));

  // Log Out hands the project in although the test blocks Sync Changes.
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  // The teacher's "handin " line is the evidence that Log Out still delivered the project while
  // Sync Changes was locked.
  EXPECT_FALSE(teacher->Take(QStringLiteral("handin ")).isEmpty()) << teacher->Transcript();
  EXPECT_EQ(Session->Mode, smNone);
  EXPECT_FALSE(Main->SessionTimer->isActive());
  EXPECT_FALSE(Main->isVisible());
  EXPECT_TRUE(Welcome->isVisible());
  EXPECT_TRUE(Dialogs.AskedTasks.empty()) << "a student is not asked to save";
}

TEST_F(WelcomeLoginTest, AHandInLostOnTheWayOutIsReportedOverTheWelcomeWindow)
{
  // A teacher hosting in this process, with Anna in a database of its own.
  TNDDatabase teacherDb;
  // The teacher runs inside this process with its own database and editor, so the test can destroy
  // it at will; anna is the id the kept-copy file name is built from.
  const std::uint32_t anna = SeedTeacherDatabase(teacherDb, FTemp.filePath(QStringLiteral("teacher.nddb")));
  TTVCBHeadlessEditor teacherEditor;
  auto teacher = std::make_unique<TNDSession>();
  ASSERT_NO_FATAL_FAILURE(HostQuiz(*teacher, teacherDb, teacherEditor, anna));

  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(teacher->Tcp.Port()));
  Welcome->FLoginButton->Click();
  ASSERT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString();
  ASSERT_EQ(Session->Mode, smStudent);

  // The teacher's copy goes away during the test; the student then logs out.
  teacher.reset();
  // Log Out has to start with the connection already lost, so the test waits until the student's
  // client is gone or closed, for at most WaitMs.
  ASSERT_TRUE(QTest::qWaitFor([] { return Session->Tcp.Client == nullptr || !Session->Tcp.Client->IsOpen(); },
                              TNdclassProcess::WaitMs));
  // Events delivered during this short wait are handled now, so a dialog raised by the lost
  // connection lands before the list is cleared.
  QTest::qWait(50);
  Dialogs.AskedTasks.clear();
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  // The hand-in error arrives after Execute returns, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.AskedTasks.empty(); }, TNdclassProcess::WaitMs));
  const TNDTaskDialog& error = Dialogs.AskedTasks.back();
  // The expected name is built the same way the session builds it, from the test name, the login
  // and the id; the message has to tell the student where the work was kept.
  EXPECT_TRUE(error.Text.contains(TNDKeptCopies("Quiz", QStringLiteral("anowak"), anna).FileName(1)))
      << error.Text.toStdString();
  EXPECT_TRUE(Welcome->isVisible());
  EXPECT_FALSE(Main->isVisible());
  EXPECT_EQ(error.Owner, Welcome) << "owned by the hidden main window, the modal message would hide behind the "
                                     "always-on-top welcome window and block it";
}

// The blocks of the main chart as their texts, with the two lock flags of each.
std::vector<std::tuple<std::string, bool, bool>> MainBlocks(const TTVCBAlgorithmProject& project)
{
  std::vector<std::tuple<std::string, bool, bool>> blocks;
  const TTVCBProjectObjects& body = *project.Flowcharts->MainFlowchart()->Root->Body;
  for (std::int64_t i = 0; i < body.Count(); ++i) {
    const TTVCBProjectObject* block = body.GetItem(i);
    blocks.emplace_back(block->GetDisplayText(), block->LockDeleting, block->LockModifing);
  }
  return blocks;
}

TEST_F(WelcomeLoginTest, AStudentStartsFromTheSectionWithItsLocksAndAgainFromTheHandIn)
{
  if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
  // The block after the first section is locked against deleting and changing.
  QByteArray text = NodrelTest::ReadFileBytes(NodrelTest::QDataPath(QStringLiteral("collab/two_sections.ndproj")));
  const QByteArray unlocked = QByteArrayLiteral("<assign-block lock-deleting=\"false\" lock-modifing=\"false\"");
  const qsizetype first = text.indexOf(unlocked);
  ASSERT_GE(first, 0);
  text.replace(first, unlocked.size(),
               QByteArrayLiteral("<assign-block lock-deleting=\"true\" lock-modifing=\"true\""));
  // The changed project goes to a temporary file, so the shared fixture stays unchanged for the
  // other tests.
  const QString locked = FTemp.filePath(QStringLiteral("locked.ndproj"));
  {
    QFile f(locked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  quint16 port = 0;
  auto teacher = StartTeacher(port, locked);
  ASSERT_NE(port, 0);
  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(port));
  Welcome->FLoginButton->Click();
  ASSERT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString() << teacher->Transcript();
  ASSERT_EQ(Session->Mode, smStudent);

  // The section's start instructions, then its blocks with their locks; no section block.
  TTVCBAlgorithmProject& project = *Main->Editor->Project();
  using TBlock = std::tuple<std::string, bool, bool>;
  // The locked block is expected second, between two free ones, and its flags have to survive the
  // trip from the teacher.
  EXPECT_EQ(MainBlocks(project),
            (std::vector<TBlock>{{"x := 0", false, false}, {"a := 1", true, true}, {"b := 2", false, false}}));
  EXPECT_EQ(project.Name, "Loops 1") << "the test's name";
  // A student's project arrives from the teacher, so no file name is attached to it.
  EXPECT_TRUE(project.FileName.empty()) << "tied to no file";
  Shot(Main, QStringLiteral("welcome/main-student-section.png"));

  // The locked block refuses deletion, as a command and as the model's own operation.
  TTVCBFunctionFlowchart& main = *project.Flowcharts->MainFlowchart();
  // Selecting block 1 by hand and then calling UpdateAllActions recomputes the commands for that
  // selection.
  main.Selected = main.Root->Body->GetItem(1);
  main.SelectedList = main.Root->Body.get();
  Main->UpdateAllActions();
  EXPECT_FALSE(Main->ActionList1->Action("acDelete")->isEnabled());
  EXPECT_FALSE(Main->ActionList1->Action("acBlockContent")->isEnabled());
  // The model refuses as well, not only the disabled commands, so the body still has three blocks.
  EXPECT_FALSE(main.DeleteSelected());
  EXPECT_EQ(main.Root->Body->Count(), 3);
  // The free one goes.
  main.Selected = main.Root->Body->GetItem(2);
  main.SelectedList = main.Root->Body.get();
  EXPECT_TRUE(main.DeleteSelected());

  // Logged out, the work is handed in; signed in again, the student goes on from it.
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  EXPECT_FALSE(teacher->Take(QStringLiteral("handin ")).isEmpty()) << teacher->Transcript();
  // The address is not typed again, so the sign-in relies on the field still holding the teacher's
  // address.
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  Welcome->FLoginButton->Click();
  ASSERT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString() << teacher->Transcript();
  // The second sign-in starts from the handed-in work: the deleted block stays gone and the locked
  // block keeps both flags.
  EXPECT_EQ(MainBlocks(*Main->Editor->Project()),
            (std::vector<TBlock>{{"x := 0", false, false}, {"a := 1", true, true}}));
}

TEST_F(WelcomeLoginTest, AnUnreadableStartingProjectIsToldAndTheEmptyProjectKept)
{
  // A teacher in this process whose starting project for Anna is no project at all.
  TNDDatabase teacherDb;
  const std::uint32_t anna = SeedTeacherDatabase(teacherDb, FTemp.filePath(QStringLiteral("teacher.nddb")));
  TTVCBHeadlessEditor teacherEditor;
  TNDSession teacher;
  ASSERT_NO_FATAL_FAILURE(HostQuiz(teacher, teacherDb, teacherEditor, anna));
  // The record is copied into a local variable, changed, and written back with SetItem, so the
  // teacher then serves text that is no project as Anna's starting project.
  TNDSessionTestStudent record = teacher.Summary.GetItem(anna);
  record.Info.Project = "<html>no project</html>";
  teacher.Summary.SetItem(anna, record);

  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(teacher.Tcp.Port()));
  Welcome->FLoginButton->Click();
  ASSERT_EQ(Session->Mode, smStudent);
  EXPECT_TRUE(Main->isVisible());
  // This failure is reported through Errors rather than AskedTasks, and the sign-in itself still
  // succeeds.
  ASSERT_EQ(Dialogs.Errors.size(), 1u);
  EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("starting project"))) << Dialogs.Errors[0].toStdString();
  EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("empty project"))) << Dialogs.Errors[0].toStdString();
  // The empty project stays in the editor, with no blocks in the main chart.
  EXPECT_EQ(Main->Editor->Project()->Flowcharts->MainFlowchart()->Root->Body->Count(), 0);
  // Both sides are ended explicitly before the local teacher objects go out of scope.
  Session->Reset();
  teacher.StopTest();
}

// The teacher's refusal ends the wait for his answer and is told as a refusal, in the window's
// language, with the password kept for another try.
TEST_F(WelcomeLoginTest, ARefusedStudentIsToldOfTheRefusalWhenItComes)
{
  if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
  quint16 port = 0;
  auto teacher = StartTeacher(port);
  ASSERT_NE(port, 0);
  // A wait that runs out is told as a failed connection, never as a refusal.
  Session->LoginWaitMs = 600000;
  const struct {
    const char* Language;
    const char* Text;
  } rows[] = {
      {"English", "The teacher did not accept this sign-in: the login or the password is not correct, or this login "
                  "takes no part in this test."},
      {"Polski", "Nauczyciel nie przyjął tego logowania: login lub hasło jest niepoprawne albo ten login nie bierze "
                 "udziału w tym teście."},
      {"Deutsch", "Die Lehrkraft hat diese Anmeldung nicht angenommen: Der Benutzername oder das Passwort ist nicht "
                  "korrekt, oder dieser Benutzername nimmt an diesem Test nicht teil."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Language);
    Main->Settings->SetLanguage(QString::fromLatin1(row.Language));
    Dialogs.AskedTasks.clear();
    ShowWelcome();
    // The teacher's own account is no student of the test.
    TypeLogin(QStringLiteral("teacher"), QStringLiteral("teach123"));
    TypeAddress(QStringLiteral("127.0.0.1:%1").arg(port));
    Welcome->FLoginButton->Click();
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
    EXPECT_EQ(Dialogs.AskedTasks[0].Text, QString::fromUtf8(row.Text));
    EXPECT_EQ(Session->Mode, smNone);
    EXPECT_TRUE(Welcome->isVisible());
    EXPECT_FALSE(Main->isVisible());
    // The password stays in its field after a refusal, ready for another try.
    EXPECT_EQ(Welcome->edPassword->text(), QStringLiteral("teach123"));
  }
}

TEST_F(WelcomeLoginTest, AnAddressThatFailsTheCheckNeverReachesTheConnection)
{
  // wrongPlace counts every connection made to it, while closed reserves a free port and releases
  // it, so nothing listens on the port called nobody.
  QTcpServer wrongPlace;
  ASSERT_TRUE(wrongPlace.listen(QHostAddress::LocalHost, 0));
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 nobody = closed.serverPort();
  closed.close();
  int reached = 0;
  QObject::connect(&wrongPlace, &QTcpServer::newConnection, [&] { ++reached; });

  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  // A valid address is entered first, so the field has an accepted value to fall back on.
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(nobody));
  // A port that, cut to 16 bits, would be the listening one; typed and signed in with Enter
  // while still in the field.
  Welcome->edAddress->selectAll();
  // Adding 65536 gives a port that points back at wrongPlace when cut to 16 bits, so 50000 becomes
  // 115536, which wraps to 50000.
  QTest::keyClicks(Welcome->edAddress, QStringLiteral("127.0.0.1:%1").arg(wrongPlace.serverPort() + 65536));
  // Calling Login while focus is still in the field starts the sign-in without the field first
  // being left.
  Welcome->Login();
  // The 200 ms wait gives any stray connection to wrongPlace time to arrive, so reached would
  // count it.
  QTest::qWait(200);
  EXPECT_EQ(reached, 0);
  // Afterwards the field shows the earlier address again, and the sign-in ends with a connection
  // failure because nothing listens there.
  EXPECT_EQ(Welcome->edAddress->text(), QStringLiteral("127.0.0.1:%1").arg(nobody));
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Text, QStringLiteral("Cannot connect to the remote database."));
  EXPECT_EQ(Session->Mode, smNone);
}

TEST_F(WelcomeLoginTest, EnterWhileASignInRunsStartsNoSecondOne)
{
  // A "teacher" that takes the connection and never answers.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  int connections = 0;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    // Pending sockets are accepted and parented to the server, so they stay open but never answer;
    // connections counts the newConnection signals.
    while (silent.hasPendingConnections())
      silent.nextPendingConnection()->setParent(&silent);
    ++connections;
  });
  // The sign-in gives up after 1.5 s, and the 300 ms timer fires while it is still waiting.
  Session->LoginWaitMs = 1500;
  ShowWelcome();
  TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
  TypeAddress(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
  bool busyDuringWait = false;
  bool closedDuringWait = true;
  // During the wait the timer records whether the window is busy and disabled, then tries Enter, a
  // direct Login and a close; closedDuringWait records whether the window was hidden.
  QTimer::singleShot(300, [&] {
    busyDuringWait = Welcome->FLoginRunning && !Welcome->isEnabled();
    QTest::keyClick(Welcome->edPassword, Qt::Key_Return);
    Welcome->Login();
    Welcome->close();
    closedDuringWait = !Welcome->isVisible();
  });
  Welcome->edPassword->setFocus();
  // The checks below expect this call to return only after the sign-in has ended, with the timer
  // having fired inside its wait.
  QTest::keyClick(Welcome->edPassword, Qt::Key_Return);
  EXPECT_TRUE(busyDuringWait);
  EXPECT_FALSE(closedDuringWait) << "the window cannot close while a sign-in runs";
  // One connection shows that neither the second Enter nor the direct Login started another
  // sign-in.
  EXPECT_EQ(connections, 1);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Text, QStringLiteral("Cannot connect to the remote database."));
  EXPECT_TRUE(Welcome->isEnabled());
  EXPECT_FALSE(Welcome->FLoginRunning);
  EXPECT_TRUE(Welcome->isVisible());
  // The attempt to close during the sign-in must not have ended the program.
  EXPECT_TRUE(ExitCodes.empty());
  EXPECT_EQ(Welcome->edPassword->text(), QStringLiteral("secret1"));
}

TEST_F(WelcomeLoginTest, TheTrayIconFollowsTheMainWindowWhereATrayExists)
{
  // TrayAvailable is a replaceable check; the test swaps in a fixed answer for each round and puts
  // the original back at the end.
  const auto oldTray = TMainForm::TrayAvailable;
  for (const bool tray : {false, true}) {
    TMainForm::TrayAvailable = [tray] { return tray; };
    ShowWelcome();
    Welcome->NewBlankClick();
    ASSERT_TRUE(Main->isVisible());
    if (!tray) {
      EXPECT_TRUE(Main->NDTrayIcon == nullptr || !Main->NDTrayIcon->isVisible()) << "no tray, no icon";
    } else {
      ASSERT_NE(Main->NDTrayIcon, nullptr);
      EXPECT_TRUE(Main->NDTrayIcon->isVisible());
      EXPECT_EQ(Main->NDTrayIcon->toolTip(), QStringLiteral("Nodrel 1.2.0"));
      const QList<QAction*> items = Main->NDTrayPopupMenu->actions();
      ASSERT_EQ(items.size(), 3);
      EXPECT_EQ(items[0]->text(), QStringLiteral("Bring To Front"));
      EXPECT_TRUE(items[1]->isSeparator());
      EXPECT_EQ(items[2], Main->ActionList1->Action("acExit"));
      // The first menu item, Bring To Front, has to restore a minimized window.
      Main->showMinimized();
      items[0]->trigger();
      EXPECT_FALSE(Main->isMinimized());
    }
    // Leaving the blank project discards it, and the icon is expected to be gone or hidden once
    // the main window is hidden.
    Dialogs.TaskAnswers = {saDontSave};
    ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
    EXPECT_FALSE(Main->isVisible());
    EXPECT_TRUE(Main->NDTrayIcon == nullptr || !Main->NDTrayIcon->isVisible());
    // The welcome window is hidden again, so the next round's ShowWelcome starts from the same
    // state.
    Welcome->hide();
  }
  // A welcome window that is ending the program keeps the icon away.
  Welcome->FQuitting = true;
  Main->show();
  EXPECT_FALSE(Main->NDTrayIcon->isVisible());
  TMainForm::TrayAvailable = oldTray;
}
