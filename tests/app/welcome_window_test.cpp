// The welcome window over the real main window: the recent list, the new blank project, the
// pages and their keys, the address check and leaving without a choice.
#include "tests/app/WelcomeFixture.h"

#include "flowchart/interp/AlgoScript.h"
#include "ui/console/ConsoleControl.h"
#include "windows/FuncsMngForm.h"

#include <QTimer>

// Adds nothing to WelcomeFixture; every test uses its Main, Welcome, Dialogs, FTemp and helpers
// such as ShowWelcome and WriteProject.
class WelcomeWindowTest : public WelcomeFixture {};

TEST_F(WelcomeWindowTest, TwentyRecentEntriesGiveFifteenButtonsInOrder)
{
  QStringList recent;
  // The index is in both the folder and the file name, so entry 3 is "folder3/Project 3.ndproj"
  // and its expected caption is "Project 3": the name without folder or extension.
  for (int i = 0; i < 20; ++i)
    recent << FTemp.filePath(QStringLiteral("folder%1/Project %1.ndproj").arg(i));
  Main->Settings->RecentProjects = recent;
  ShowWelcome();
  const QList<TTVCBButton*> buttons = Welcome->RecentButtons();
  // Only the first fifteen of the twenty entries get buttons, in list order, while the settings
  // list itself is left untouched.
  ASSERT_EQ(buttons.size(), 15);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(buttons[i]->Caption(), QStringLiteral("Project %1").arg(i)) << i;
    EXPECT_EQ(buttons[i]->toolTip(), recent[i]) << i;
  }
  EXPECT_EQ(Main->Settings->RecentProjects.size(), 20) << "the list itself keeps its 20";
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 0);
  // A fresh welcome window opens on page 0 with the header animation already running.
  EXPECT_TRUE(Welcome->FHeaderTimer->isActive());
}

TEST_F(WelcomeWindowTest, AMissingRecentFileIsReportedAndOnlyItsEntryGoes)
{
  const QString a = WriteProject(QStringLiteral("Alpha"));
  // This path is never written, so the middle entry names a file that does not exist.
  const QString gone = FTemp.filePath(QStringLiteral("Gone.ndproj"));
  const QString c = WriteProject(QStringLiteral("Gamma"));
  Main->Settings->RecentProjects = {a, gone, c};
  ShowWelcome();
  Welcome->RecentProjectClick(*Welcome->RecentButtons()[1]);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{QStringLiteral("The project could not be found.")});
  // Only the missing path is dropped from the settings, and the buttons are rebuilt from the
  // shortened list. Gamma therefore moves from index 2 to index 1, while the welcome window stays
  // up and the main window stays hidden.
  EXPECT_EQ(Main->Settings->RecentProjects, (QStringList{a, c}));
  const QList<TTVCBButton*> buttons = Welcome->RecentButtons();
  ASSERT_EQ(buttons.size(), 2);
  EXPECT_EQ(buttons[1]->Caption(), QStringLiteral("Gamma"));
  EXPECT_TRUE(Welcome->isVisible());
  EXPECT_FALSE(Main->isVisible());
}

TEST_F(WelcomeWindowTest, ADamagedRecentFileShowsTheFileErrorAndTheWindowStays)
{
  const QString damaged = FTemp.filePath(QStringLiteral("Broken.ndproj"));
  {
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text stops inside an attribute value, so the file exists but cannot be loaded.
    f.write("<nodrel-project><flowcharts count=\"");
  }
  Main->Settings->RecentProjects = {damaged};
  ShowWelcome();
  Welcome->RecentProjectClick(*Welcome->RecentButtons()[0]);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  const TNDTaskDialog& shown = Dialogs.AskedTasks[0];
  EXPECT_EQ(shown.Owner, Welcome) << "over the always-on-top window, never behind it";
  EXPECT_TRUE(shown.Text.contains(QStringLiteral("Broken.ndproj"))) << shown.Text.toStdString();
  EXPECT_EQ(shown.Icon, TNDTaskIcon::tiWarning);
  EXPECT_TRUE(Welcome->isVisible());
  EXPECT_FALSE(Welcome->FChoiceMade);
  EXPECT_FALSE(Main->isVisible());
  // Unlike a missing file, a damaged one keeps its entry. FChoiceMade stays false, so the welcome
  // window still waits for a choice.
  EXPECT_EQ(Main->Settings->RecentProjects, QStringList{damaged}) << "a damaged file stays listed";
}

TEST_F(WelcomeWindowTest, ARecentProjectOpensInTheMainWindowAndKeepsItsPlace)
{
  const QString a = WriteProject(QStringLiteral("Alpha"));
  const QString b = WriteProject(QStringLiteral("Beta"));
  Main->Settings->RecentProjects = {a, b};
  ShowWelcome();
  // Written before the click, so the empty console afterwards shows that opening a project clears
  // earlier output.
  Main->Console->WriteLn(QStringLiteral("old output"), false);
  Welcome->RecentProjectClick(*Welcome->RecentButtons()[1]);
  EXPECT_EQ(Main->Editor->Project()->Name, "Beta");
  EXPECT_EQ(QString::fromStdString(Main->Editor->Project()->FileName), b);
  // Opening Beta leaves the order {a, b} as it was instead of moving the opened entry.
  EXPECT_EQ(Main->Settings->RecentProjects, (QStringList{a, b}));
  EXPECT_TRUE(Main->Console->Messages().empty());
  EXPECT_TRUE(Main->isVisible());
  EXPECT_FALSE(Welcome->isVisible());
  EXPECT_TRUE(Welcome->FChoiceMade);
  // FChoiceMade is set and no exit code is recorded, which tells a hand-over to the main window
  // apart from ending the program.
  EXPECT_TRUE(ExitCodes.empty()) << "closing with a choice does not end the program";
}

TEST_F(WelcomeWindowTest, NewBlankStopsTheRunAndHandsOverAClearedProject)
{
  Main->Settings->RecentProjects = {WriteProject(QStringLiteral("Running"))};
  ShowWelcome();
  Welcome->RecentProjectClick(*Welcome->RecentButtons()[0]);
  ASSERT_TRUE(Main->isVisible());
  // Starts the script so NewBlankClick later has a run to stop.
  Main->Script()->Run();
  ASSERT_TRUE(Main->Script()->IsRunning());
  Main->Console->WriteLn(QStringLiteral("output"), false);
  Main->ProjectManager().ShowPage(TFuncsMngForm::pgFuncs);

  // Queues the answer the fixture gives if returning to the welcome window asks whether to save.
  Dialogs.TaskAnswers = {saDontSave};
  ASSERT_TRUE(Main->ProjectCommands->ReturnToWelcome());
  ASSERT_TRUE(Welcome->isVisible());
  ASSERT_FALSE(Main->isVisible());
  Welcome->NewBlankClick();
  EXPECT_FALSE(Main->Script()->IsRunning());
  EXPECT_TRUE(Main->Console->Messages().empty());
  EXPECT_TRUE(Main->Editor->Project()->FileName.empty());
  // The new blank project has no file name and exactly one flowchart, and the main window is shown
  // again with the run stopped and the console empty.
  EXPECT_EQ(Main->Editor->Project()->Flowcharts->Count(), 1);
  EXPECT_TRUE(Main->isVisible());
  EXPECT_FALSE(Welcome->isVisible());
  EXPECT_EQ(Session->Mode, smNone);
  EXPECT_EQ(Tab(6) + Tab(7), 0);
  EXPECT_TRUE(ExitCodes.empty());
}

TEST_F(WelcomeWindowTest, ShiftOneAndShiftTwoSwitchPagesOnEveryLayout)
{
  ShowWelcome();
  // On X11 the key arrives as the shifted symbol of the layout: "!" and "@" (US, Polish) or a
  // double quote (German); elsewhere as the digit.
  const struct {
    Qt::Key Key;
    int Page;
  } cases[] = {{Qt::Key_2, 1}, {Qt::Key_1, 0}, {Qt::Key_At, 1}, {Qt::Key_Exclam, 0}, {Qt::Key_QuoteDbl, 1}};
  for (const auto& c : cases) {
    QTest::keyClick(Welcome, c.Key, Qt::ShiftModifier);
    EXPECT_EQ(Welcome->ntTabs->currentIndex(), c.Page) << c.Key;
  }
  // A plain 1 without Shift arrives while page 1 is shown, so the page must stay at 1.
  QTest::keyClick(Welcome, Qt::Key_1);
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 1) << "without Shift the digit does nothing";
}

TEST_F(WelcomeWindowTest, TheHeaderCaptionsSwitchPagesAndItsShapesSwingBackAndForth)
{
  ShowWelcome();
  const QRectF individual = Welcome->HeaderCaptionRect(0);
  const QRectF cooperation = Welcome->HeaderCaptionRect(1);
  EXPECT_LT(individual.right(), cooperation.left());
  // The two captions sit side by side on one line, with the first wholly to the left of the
  // second.
  EXPECT_EQ(individual.top(), cooperation.top());
  QTest::mouseClick(Welcome->pnlTop, Qt::LeftButton, {}, cooperation.center().toPoint());
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 1);
  QTest::mouseClick(Welcome->pnlTop, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 1) << "a click beside the captions changes nothing";
  QTest::mouseClick(Welcome->pnlTop, Qt::LeftButton, {}, individual.center().toPoint());
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 0);

  // The counter runs 0 to 100 and back without a pause.
  const QSignalBlocker quiet(Welcome->FHeaderTimer);
  Welcome->FHeaderCounter = 0;
  Welcome->FHeaderFalling = false;
  std::vector<int> seen;
  // 201 ticks cover one full swing of 200 steps plus one. It rises 1 to 100 in ticks 0 to 99,
  // falls 99 to 0 in ticks 100 to 199, and rises again to 1 at tick 200, with no tick spent
  // resting at either end.
  for (int tick = 0; tick < 201; ++tick) {
    Welcome->HeaderAnimationTimer();
    seen.push_back(Welcome->FHeaderCounter);
  }
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[99], 100);
  EXPECT_EQ(seen[100], 99);
  EXPECT_EQ(seen[198], 1);
  EXPECT_EQ(seen[199], 0);
  EXPECT_EQ(seen[200], 1);
  // At 15 ms per tick, one full swing of 200 ticks takes 3000 ms.
  EXPECT_EQ(Welcome->FHeaderTimer->interval(), 15);
}

TEST_F(WelcomeWindowTest, PasswordsMayHoldTheCharactersOfThePageKeys)
{
  ShowWelcome();
  Welcome->ShowPage(1);
  Welcome->edPassword->setFocus();
  // These are the same shifted keys that switch pages, but with the password field focused they
  // become text and page 1 stays.
  QTest::keyClick(Welcome->edPassword, Qt::Key_Exclam, Qt::ShiftModifier);
  QTest::keyClick(Welcome->edPassword, Qt::Key_At, Qt::ShiftModifier);
  QTest::keyClick(Welcome->edPassword, Qt::Key_QuoteDbl, Qt::ShiftModifier);
  EXPECT_EQ(Welcome->edPassword->text(), QStringLiteral("!@\""));
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 1);
  Welcome->edLogin->setFocus();
  // keyClicks types each character, so "!" and "@" reach the login field as text as well.
  QTest::keyClicks(Welcome->edLogin, QStringLiteral("a!b@"));
  EXPECT_EQ(Welcome->edLogin->text(), QStringLiteral("a!b@"));
  EXPECT_EQ(Welcome->ntTabs->currentIndex(), 1);
}

TEST_F(WelcomeWindowTest, TheAddressFieldKeepsOnlyAddressesThatPassTheCheck)
{
  ShowWelcome();
  Welcome->ShowPage(1);
  ASSERT_FALSE(Welcome->OnlineCheckOn());
  // The point (25, 37) lies inside the check box on pnlOnlineCheck, and the check starts off.
  QTest::mouseClick(Welcome->pnlOnlineCheck, Qt::LeftButton, {}, QPoint(25, 37));
  ASSERT_TRUE(Welcome->OnlineCheckOn()) << "a click on the check box turns it on";
  const struct {
    const char* Typed;
    const char* Kept;
  } cases[] = {
      {"192.168.1.10:6565", "192.168.1.10:6565"},
      {"10.0.0.1:0", "10.0.0.1:0"},
      {"10.0.0.1:0065", "10.0.0.1:0065"},
      {"256.1.1.1:80", "10.0.0.1:0065"},
      {"10.0.0.01:80", "10.0.0.1:0065"},
      {"10.0.0.1:65536", "10.0.0.1:0065"},
      {"10.0.0.1", "10.0.0.1:0065"},
      {"127.0.0.1:65535", "127.0.0.1:65535"},
      {"127.0.0.1:port", "127.0.0.1:65535"},
  };
  for (const auto& c : cases) {
    TypeAddress(QString::fromLatin1(c.Typed));
    EXPECT_EQ(Welcome->edAddress->text(), QString::fromLatin1(c.Kept)) << c.Typed;
    EXPECT_EQ(Welcome->FLastValidAddress, QString::fromLatin1(c.Kept)) << c.Typed;
  }
  Welcome->pnlOnlineCheck->setFocus();
  // With the check focused, Space turns it off and Return turns it back on.
  QTest::keyClick(Welcome->pnlOnlineCheck, Qt::Key_Space);
  EXPECT_FALSE(Welcome->OnlineCheckOn()) << "space toggles the focused check";
  QTest::keyClick(Welcome->pnlOnlineCheck, Qt::Key_Return);
  EXPECT_TRUE(Welcome->OnlineCheckOn());
  // Five pixels into the address field's column lies beside the check, so the click must leave it
  // on.
  QTest::mouseClick(Welcome->pnlOnlineCheck, Qt::LeftButton, {}, QPoint(Welcome->edAddress->x() + 5, 37));
  EXPECT_TRUE(Welcome->OnlineCheckOn()) << "a click beside the check does not toggle it";
}

TEST_F(WelcomeWindowTest, ClosingWithoutAChoiceEndsTheProgramWithoutTheCloseQuery)
{
  // A modified project and a settings file that must stay as it is.
  const QByteArray options = R"({"nodrel": {"language": "English", "theme": "dark"}})";
  WriteOptions(options);
  // The project is marked modified, so a save question would appear if closing ran the close
  // query.
  Main->Editor->Project()->Modified = true;
  ShowWelcome();
  // The real ending: the event loop ends with code 0.
  TfrmWelcome::Terminate = FOldTerminate;
  // Posted with zero delay so the close runs inside the event loop started below.
  QTimer::singleShot(0, Welcome, [this] { Welcome->close(); });
  // If the loop never ends, this watchdog stops it after 30 seconds with code 99, which fails the
  // check instead of hanging the test.
  QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(Welcome->FQuitting);
  EXPECT_FALSE(Welcome->isVisible());
  EXPECT_TRUE(Dialogs.AskedTasks.empty()) << "no save question";
  // The options file must read back byte for byte as it was written.
  EXPECT_EQ(NodrelTest::ReadFileBytes(FTemp.filePath("nodrel-data/options.json")), options);
}

TEST_F(WelcomeWindowTest, ClosingAfterReturningFromTheMainWindowAsksNothing)
{
  ShowWelcome();
  Welcome->NewBlankClick();
  ASSERT_TRUE(Main->isVisible());
  Main->Editor->Project()->Modified = true;
  Dialogs.TaskAnswers = {saDontSave};
  // Returning through the action asks once about the modified project, and the dont-save answer
  // lets it go on.
  ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acWelcomeReturn")));
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u) << "returning asks about the modified project";
  ASSERT_TRUE(Welcome->isVisible());
  EXPECT_FALSE(Main->isVisible());
  EXPECT_FALSE(Welcome->FChoiceMade);
  Welcome->close();
  // Closing without a choice ends with code 0 and asks no second question, and the project is
  // still marked modified.
  EXPECT_EQ(ExitCodes, std::vector<int>{0});
  EXPECT_EQ(Dialogs.AskedTasks.size(), 1u) << "closing the welcome window asks nothing";
  EXPECT_TRUE(Main->Editor->Project()->Modified);
}

TEST_F(WelcomeWindowTest, PicturesOfBothPagesInBothSchemesAndThreeLanguages)
{
  Main->Settings->RecentProjects = {WriteProject(QStringLiteral("Loops")), WriteProject(QStringLiteral("Sorting")),
                                    WriteProject(QStringLiteral("Primes"))};
  // Three languages, two schemes and two pages give twelve pictures.
  for (const char* language : {"English", "Polski", "Deutsch"}) {
    Main->Settings->SetLanguage(QString::fromLatin1(language));
    for (const bool light : {true, false}) {
      Main->ApplyColorMode(light);
      // Hiding before ShowWelcome shows the window again after each language and colour change.
      Welcome->hide();
      ShowWelcome();
      // Fixing the counter at 60 draws the header at the same animation point in every picture.
      Welcome->FHeaderCounter = 60;
      const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
      for (int page = 0; page < 2; ++page) {
        Welcome->ShowPage(page);
        if (page == 1) Welcome->edLogin->setFocus();
        Shot(Welcome, QStringLiteral("welcome/%1-%2-page%3.png").arg(QString::fromLatin1(language), scheme).arg(page));
      }
      // The window title must match the current language pack's text number 2900 after each
      // language change.
      EXPECT_EQ(Welcome->windowTitle(), Main->Settings->CurrentLanguagePack().GetText(2900));
    }
  }
}
