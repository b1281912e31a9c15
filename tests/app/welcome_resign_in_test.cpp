// A student whose connection the teacher's side closes during a test: what the window tells him,
// and signing in again from the welcome window, to a teacher hosting in this process on 127.0.0.1.
#include "tests/app/QuizHost.h"
#include "tests/app/WelcomeFixture.h"

#include "collab/KeptCopy.h"
#include "collab/ProtocolConnection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace {

// ServerTime is scaled by this value, so it is counted in days.
constexpr double SecondsPerDay = 86400.0;

// Looks for the text anywhere in the saved project string; a block's text is enough to recognise
// it.
bool HasBlock(const std::string& project, const char* text) { return project.find(text) != std::string::npos; }

}  // namespace

class WelcomeResignInTest : public WelcomeFixture {
protected:
  void BeforeWindows() override { SeedDatabase(); }

  // The base set-up runs first and the test stops here if it failed; after that the teacher's own
  // database gets Anna and a quiz is hosted in this process for her.
  void SetUp() override
  {
    WelcomeFixture::SetUp();
    if (HasFatalFailure()) return;
    AnnaId = SeedTeacherDatabase(TeacherDb, FTemp.filePath(QStringLiteral("teacher.nddb")));
    ASSERT_NO_FATAL_FAILURE(HostQuiz(Teacher, TeacherDb, TeacherEditor, AnnaId));
  }
  // The student's session is reset before the teacher stops, then the base fixture tears down the
  // windows.
  void TearDown() override
  {
    if (Session != nullptr) Session->Reset();
    if (Teacher.Running) Teacher.StopTest();
    WelcomeFixture::TearDown();
  }

  // Typing the address each time points the sign-in at the port of the teacher hosted in this
  // process.
  void SignIn()
  {
    ShowWelcome();
    TypeLogin(QStringLiteral("anowak"), QStringLiteral("secret1"));
    TypeAddress(QStringLiteral("127.0.0.1:%1").arg(Teacher.Tcp.Port()));
    Welcome->FLoginButton->Click();
  }

  void AddBlock(const char* text)
  {
    TTVCBFunctionFlowchart& main = *Main->Editor->Project()->Flowcharts->MainFlowchart();
    // The block is appended to the end of the main chart's root body, and SetEditor is then called
    // on the root with the student's editor.
    main.Root->Body->Add(new TTVCBProjectObjectAssign(text));
    main.Root->SetEditor(Main->Editor.get());
  }

  // The teacher's side closes Anna's connection; the student is told, and the test waits for that.
  void TeacherClosesAnnaAndSheIsTold()
  {
    // Anna's connection is looked up on the teacher's side, and the list is cleared so that the
    // wait sees only the notice caused by the disconnect.
    TNDProtocolConnection* connection = Teacher.Summary.GetItem(AnnaId).Socket;
    ASSERT_NE(connection, nullptr);
    Dialogs.AskedTasks.clear();
    connection->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.AskedTasks.empty(); }, 10000));
  }

  // Gives the end in seconds: a ServerTime of 2.5 days is 216000 s, and with a TimeLimit of 1800
  // the end is 217800.
  double StudentsEnd() const { return Session->ServerTime * SecondsPerDay + static_cast<double>(Session->TimeLimit); }

  // Every place work can be kept in (the data folder with its kept folder, the home folder and
  // the temporary folder) under a plain file, where nobody, root included, can write, while the
  // result lives.
  std::vector<std::unique_ptr<NodrelTest::TScopedEnvironmentVariable>> NothingWritable()
  {
    // plain is an empty file, so paths such as plain/HOME can never become folders; the returned
    // objects keep the variables set only while they live.
    const QString plain = FTemp.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);
    std::vector<std::unique_ptr<NodrelTest::TScopedEnvironmentVariable>> blocked;
    for (const char* variable : {"APPDATA", "HOME", "TEMP"})
      blocked.push_back(std::make_unique<NodrelTest::TScopedEnvironmentVariable>(
          variable, (plain + QLatin1Char('/') + QString::fromLatin1(variable)).toUtf8()));
    return blocked;
  }

  TNDDatabase TeacherDb;
  TTVCBHeadlessEditor TeacherEditor;
  TNDSession Teacher;
  std::uint32_t AnnaId = 0;
};

TEST_F(WelcomeResignInTest, CutOffByTheTeacherTheStudentIsToldAndSigningInAgainBringsHisWorkAndHisEndBack)
{
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  AddBlock("mine := 42");
  // The end is recorded before the cut-off so that it can be compared after the second sign-in.
  const double end = StudentsEnd();

  TeacherClosesAnnaAndSheIsTold();
  // The notice is copied because the list is cleared further on.
  const TNDTaskDialog notice = Dialogs.AskedTasks[0];
  const QString kept = TNDKeptCopies("Quiz", QStringLiteral("anowak"), AnnaId).FileName(1);
  EXPECT_EQ(notice.Caption, QStringLiteral("Error"));
  EXPECT_EQ(notice.Title, QStringLiteral("Not connected to the teacher"));
  EXPECT_TRUE(notice.Text.contains(kept)) << notice.Text.toStdString();
  EXPECT_EQ(Session->Mode, smStudent);

  // Sync Changes fails and says where the work is; Log Out; the teacher adds time meanwhile.
  Dialogs.AskedTasks.clear();
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.AskedTasks.empty(); }, 10000));
  EXPECT_TRUE(Dialogs.AskedTasks.back().Text.contains(kept)) << Dialogs.AskedTasks.back().Text.toStdString();
  // Time added while Anna is away has to move her end by the same 120 s when she signs in again.
  Teacher.AddTime(120);

  Dialogs.AskedTasks.clear();
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  EXPECT_TRUE(Dialogs.AskedTasks.empty());
  EXPECT_TRUE(HasBlock(Main->Editor->Project()->SaveToString(), "mine := 42")) << "his change is back";
  EXPECT_NEAR(StudentsEnd(), end + 120, 1.0) << "the countdown keeps its end, the added time included";

  // Sync after the second sign-in has to deliver the restored block to the teacher's summary.
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acProjectUpdate")));
  ASSERT_TRUE(
      QTest::qWaitFor([this] { return HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "mine := 42"); }, 10000));
}

TEST_F(WelcomeResignInTest, AStudentWhoseTimeRanOutWhileAwayIsHandedInAndSignedOutAtOnce)
{
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  AddBlock("late := 7");
  TeacherClosesAnnaAndSheIsTold();
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  // Taking an hour away puts the end in the past before Anna signs in again.
  Teacher.AddTime(-3600);

  // What the log-out told is out of the way first.
  QCoreApplication::processEvents();
  Dialogs.AskedTasks.clear();
  SignIn();
  // The hand-in is checked at once and, if it has not yet arrived, waited for up to 10 s.
  EXPECT_TRUE(
      HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "late := 7")
      || QTest::qWaitFor([this] { return HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "late := 7"); }, 10000))
      << "his kept copy is handed in";
  EXPECT_EQ(Session->Mode, smNone) << "the session ends as at the end of the countdown";
  EXPECT_FALSE(Main->SessionTimer->isActive());
  EXPECT_TRUE(Main->isVisible());
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u) << "he is told, not dropped without a word";
  EXPECT_EQ(Dialogs.AskedTasks[0].Text,
            QStringLiteral("Your test has ended. Your work kept on this computer was handed in."));
}

TEST_F(WelcomeResignInTest, AtTheEndOfTheTestTheStudentIsToldAndLogsOutWithoutAnErrorOrAKeptCopy)
{
  for (const char* language : {"Polski", "Deutsch"}) {
    SCOPED_TRACE(language);
    Main->Settings->SetLanguage(QString::fromUtf8(language));
    // The previous round's StopTest ended the quiz, so each later round hosts it again.
    if (!Teacher.Running) ASSERT_NO_FATAL_FAILURE(HostQuiz(Teacher, TeacherDb, TeacherEditor, AnnaId));
    SignIn();
    ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
    ASSERT_TRUE(Main->SessionTimer->isActive());
    AddBlock("done := 1");
    Dialogs.AskedTasks.clear();
    Teacher.StopTest();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.AskedTasks.empty(); }, 10000));
    // The expected text comes from the current language pack, so each round is compared with its
    // own language.
    const QString ended = Main->Settings->CurrentLanguagePack().GetText(2252);
    EXPECT_EQ(Dialogs.AskedTasks[0].Text, ended);
    EXPECT_EQ(Dialogs.AskedTasks[0].Icon, TNDTaskIcon::tiInformation);
    EXPECT_FALSE(Main->SessionTimer->isActive()) << "the countdown stops";
    EXPECT_TRUE(HasBlock(Teacher.Summary.GetItem(AnnaId).Info.Project, "done := 1"));

    // Synchronise says the same; Log Out asks nothing and tells no error.
    Dialogs.AskedTasks.clear();
    ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acProjectUpdate")));
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
    EXPECT_EQ(Dialogs.AskedTasks[0].Text, ended);
    Dialogs.AskedTasks.clear();
    ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dialogs.AskedTasks.empty()) << Dialogs.AskedTasks[0].Text.toStdString();
    EXPECT_EQ(Session->Mode, smNone);
    // A test that ended normally leaves no kept copy behind.
    EXPECT_TRUE(TNDKeptCopies("Quiz", QStringLiteral("anowak"), AnnaId).Slots().empty());
  }
}

TEST_F(WelcomeResignInTest, LogOutAsksBeforeLeavingWorkThatIsOnlyInTheWindow)
{
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  AddBlock("only := 1");
  // Holding the result keeps every folder unwritable until the test ends, so the notice can only
  // say that the work is only in the window.
  const auto blocked = NothingWritable();
  TeacherClosesAnnaAndSheIsTold();
  EXPECT_TRUE(Dialogs.AskedTasks.back().Text.contains(QStringLiteral("only in this window")));

  // Cancel: the window stays, out of the session, with the work in it.
  Dialogs.AskedTasks.clear();
  Dialogs.TaskAnswers = {2};
  // With the queued answer, ReturnToWelcome returns false, and the window stays with the session
  // already left.
  EXPECT_FALSE(Main->ProjectCommands->ReturnToWelcome());
  ASSERT_FALSE(Dialogs.AskedTasks.empty());
  EXPECT_EQ(Dialogs.AskedTasks.back().Icon, TNDTaskIcon::tiWarning);
  EXPECT_TRUE(Main->isVisible());
  EXPECT_EQ(Session->Mode, smNone);
  EXPECT_TRUE(HasBlock(Main->Editor->Project()->SaveToString(), "only := 1"));
}

TEST_F(WelcomeResignInTest, WhenNothingCanBeWrittenTheNoticeIsWhollyInTheStudentsLanguageAndNamesNoFileNotWritten)
{
  Main->Settings->SetLanguage(QStringLiteral("Polski"));
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  AddBlock("only := 1");
  const auto blocked = NothingWritable();
  TeacherClosesAnnaAndSheIsTold();
  const QString text = Dialogs.AskedTasks[0].Text;
  // The notice is split on CRLF; its first line is the translated sentence, and the reasons follow
  // on later lines.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  // The sentence first, all of it Polish; the system's and the program's own reasons apart after it.
  EXPECT_EQ(lines[0], QStringLiteral("Połączenie z nauczycielem zostało zakończone. Twoja praca nie została oddana i nie "
                                     "udało się jej zapisać nigdzie na tym komputerze: jest tylko w tym oknie. Nie "
                                     "zamykaj okna; zawołaj nauczyciela."));
  EXPECT_GT(lines.size(), 1) << text.toStdString();
  // Every token ending in .ndproj, without whitespace or plain or Polish quotation marks, is taken
  // as a file name and has to exist on disk.
  const QRegularExpression named(QStringLiteral("[^\"„”\\s]+\\.ndproj"));
  for (auto match = named.globalMatch(text); match.hasNext();) {
    const QString file = match.next().captured();
    EXPECT_TRUE(QFileInfo::exists(file)) << "named but never written: " << file.toStdString();
  }
  EXPECT_TRUE(Session->WorkOnlyInWindow());
}

TEST_F(WelcomeResignInTest, TheNoticeSpeaksTheInterfaceLanguage)
{
  Main->Settings->SetLanguage(QStringLiteral("Polski"));
  SignIn();
  ASSERT_EQ(Session->Mode, smStudent) << Session->LastError.toStdString();
  TeacherClosesAnnaAndSheIsTold();
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, QStringLiteral("Brak połączenia z nauczycielem"));
  EXPECT_TRUE(Dialogs.AskedTasks[0].Text.startsWith(QStringLiteral("Połączenie z nauczycielem zostało zakończone.")));
}
