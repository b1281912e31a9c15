// The student's countdown in the real main window, signed in to a teacher hosting on 127.0.0.1,
// with clocks the test sets: the caption in the three languages, extra time, a step of the wall
// clock, the end of the test with its hand-in, and the timer's label.
#include "tests/app/ClassroomFixture.h"

#include "app/ActionList.h"
#include "app/SessionCountdown.h"
#include "collab/DayCountDateTime.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "tests/support/Screenshots.h"
#include "ui/ribbon/Ribbon.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <limits>

namespace {

const QDateTime Accepted(QDate(2026, 12, 15), QTime(10, 0, 0));
// The monotonic clock's reading at the acceptance.
constexpr std::int64_t AcceptedMs = 7'000'000;

}  // namespace

class StudentCountdownTest : public ClassroomFixture {
protected:
  // Signed in to a test of DURATION seconds whose acceptance arrived at 10:00 on this machine,
  // marked on the session's monotonic clock.
  void SignInAt10(std::int64_t duration, std::vector<std::int32_t> blocked = {})
  {
    Session->Clock.Monotonic = [this] { return MonotonicMs; };
    Session->Clock.Wall = [this] { return Wall; };
    SignInAsStudent(duration, std::move(blocked));
    ASSERT_EQ(Session->AcceptedAt, AcceptedMs);
  }
  // Both clocks at NOW, as they run without a step.
  void SetClocks(const QDateTime& now)
  {
    Wall = now;
    MonotonicMs = AcceptedMs + Accepted.msecsTo(now);
  }
  void TickAt(const QDateTime& now)
  {
    SetClocks(now);
    Form->SessionTimerTimer();
  }
  std::int64_t MonotonicMs = AcceptedMs;
  QDateTime Wall = Accepted;
  bool Enabled(const char* action) const { return Form->ActionList1->Action(action)->isEnabled(); }
};

TEST_F(StudentCountdownTest, TheCaptionShowsTheEndAndTheWholeMinutesLeftInTheCurrentLanguage)
{
  SignInAt10(600);
  const struct {
    const char* Language;
    int SecondsIn;
    const char* Caption;
  } rows[] = {
      {"English", 30, "Test ends at 12/15/26 10:10:00 AM (in 9 min)"},
      {"English", 0, "Test ends at 12/15/26 10:10:00 AM (in 10 min)"},
      {"English", 599, "Test ends at 12/15/26 10:10:00 AM (in 0 min)"},
      {"Polski", 30, "Koniec testu o 15.12.2026 10:10:00 (za 9 min)"},
      {"Deutsch", 30, "Testende um 15.12.26 10:10:00 (in 9 Min)"},
  };
  for (const auto& row : rows) {
    Form->Settings->SetLanguage(QString::fromLatin1(row.Language));
    TickAt(Accepted.addSecs(row.SecondsIn));
    EXPECT_EQ(Form->lbTime->text().toStdString(), row.Caption) << row.Language << " at +" << row.SecondsIn << " s";
    EXPECT_EQ(Session->Mode, smStudent);
    EXPECT_TRUE(Form->SessionTimer->isActive());
  }
}

TEST_F(StudentCountdownTest, ExtraTimeFromTheTeacherMovesTheEndOnTheNextTick)
{
  SignInAt10(600);
  Teacher.AddTime(150);
  ASSERT_TRUE(QTest::qWaitFor([] { return Session->TimeLimit == 750; }, 5000));
  TickAt(Accepted.addSecs(600));
  EXPECT_EQ(Form->lbTime->text(), QStringLiteral("Test ends at 12/15/26 10:12:30 AM (in 2 min)"));
  EXPECT_EQ(Session->Mode, smStudent) << "the old end has passed, the new one has not";
}

TEST_F(StudentCountdownTest, TheEndIsKeptOnTheStudentsOwnClockWhateverTheTeachersClockSays)
{
  SignInAt10(600);
  // The teacher's clock an hour behind or ahead of this one: the test still lasts ten minutes here.
  for (const int offset : {-3600, 3600}) {
    Session->ServerTime = DateTimeToDayCount(Accepted.addSecs(offset));
    TickAt(Accepted.addSecs(60));
    EXPECT_TRUE(Form->lbTime->text().endsWith(QStringLiteral("10:10:00 AM (in 9 min)"))) << offset;
    EXPECT_EQ(Session->Mode, smStudent) << offset;
  }
  // A time limit no date can hold (a teacher's extra time piled up) still gives a far end, never
  // an overflow that would end the test at once.
  Session->TimeLimit = std::numeric_limits<std::int64_t>::max();
  TickAt(Accepted.addSecs(60));
  const QRegularExpressionMatch minutes =
      QRegularExpression(QStringLiteral("\\(in (\\d+) min\\)$")).match(Form->lbTime->text());
  ASSERT_TRUE(minutes.hasMatch()) << Form->lbTime->text().toStdString();
  EXPECT_GT(minutes.captured(1).toLongLong(), 50LL * 365 * 24 * 60);
  EXPECT_EQ(Session->Mode, smStudent);
}

TEST(SessionCountdown, WholeMinutesLeftAreCutDownAndNeverNegative)
{
  const struct {
    int SecondsLeft;
    std::int64_t Minutes;
  } rows[] = {{600, 10}, {599, 9}, {60, 1}, {59, 0}, {0, 0}, {-1, 0}, {-3600, 0}};
  for (const auto& row : rows)
    EXPECT_EQ(WholeMinutesLeft(std::int64_t{row.SecondsLeft} * 1000), row.Minutes) << row.SecondsLeft;
  EXPECT_EQ(WholeMinutesLeft(59'999), 0);
  EXPECT_EQ(WholeMinutesLeft(599'999), 9);
  // A limit taken away below zero ends the test before it began.
  EXPECT_LT(StudentTimeLeftMs(AcceptedMs, -30, AcceptedMs), 0);
  EXPECT_EQ(StudentTimeLeftMs(AcceptedMs, 600, AcceptedMs + 1), 599'999);
}

// A time synchronisation shortly after boot, or a clock set by hand: the wall clock jumps a day
// ahead, then two hours back. The end shown moves with it; the time left does not, so the test
// neither ends at once nor lasts longer.
TEST_F(StudentCountdownTest, AStepOfTheWallClockMovesTheEndShownButNotTheTimeLeft)
{
  SignInAt10(600);
  const struct {
    int SecondsIn;
    int WallStep;
    const char* Caption;
  } rows[] = {
      {60, 0, "Test ends at 12/15/26 10:10:00 AM (in 9 min)"},
      {120, 86400, "Test ends at 12/16/26 10:10:00 AM (in 8 min)"},
      {180, -7200, "Test ends at 12/15/26 8:10:00 AM (in 7 min)"},
      {599, -86400, "Test ends at 12/14/26 10:10:00 AM (in 0 min)"},
  };
  for (const auto& row : rows) {
    SetClocks(Accepted.addSecs(row.SecondsIn));
    Wall = Wall.addSecs(row.WallStep);
    Form->SessionTimerTimer();
    EXPECT_EQ(Form->lbTime->text().toStdString(), row.Caption) << row.SecondsIn;
    EXPECT_EQ(Session->Mode, smStudent) << row.SecondsIn;
    EXPECT_TRUE(Form->SessionTimer->isActive());
  }
  // The test's ten minutes on the monotonic clock end it, whatever the wall clock says.
  MonotonicMs = AcceptedMs + 600'000;
  Wall = Accepted.addDays(-3);
  Form->SessionTimerTimer();
  EXPECT_EQ(Session->Mode, smNone);
  EXPECT_FALSE(Form->SessionTimer->isActive());
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandIns[AnnaId].size() == 1; }, 5000)) << "handed in once";
}

TEST_F(StudentCountdownTest, WhenTheTimeIsUpTheProjectIsHandedInWholeAndTheSessionEndsWithTheWindowOpen)
{
  // Copying and Sync Changes are blocked by the test; the student has written one block.
  SignInAt10(600, {ActionIndex("acCopy"), ActionIndex("acProjectUpdate")});
  TTVCBFunctionFlowchart& main = *Form->Editor->Project()->Flowcharts->MainFlowchart();
  main.Root->Body->Add(new TTVCBProjectObjectAssign("answer := 42"));
  main.Root->SetEditor(Form->Editor.get());
  main.Selected = main.Root->Body->GetItem(0);
  main.SelectedList = main.Root->Body.get();
  Form->show();
  Form->Ribbon->SetActiveTab(7);
  Form->RefreshFunctionList();
  ASSERT_FALSE(Form->Ribbon->MenuVisible()) << "a student has no file menu";
  EXPECT_FALSE(Form->lbTime->isHidden()) << "the label shows while the countdown runs";
  EXPECT_FALSE(Enabled("acCopy"));
  EXPECT_FALSE(Enabled("acProjectSave"));

  QString captionAtHandIn;
  bool labelShownAtHandIn = false;
  QString studentCopy;
  QObject::connect(Session, &TNDSession::ProjectSubmitted, Form.get(), [&](const QString& file, bool delivered) {
    captionAtHandIn = Form->lbTime->text();
    labelShownAtHandIn = !Form->lbTime->isHidden();
    studentCopy = file;
    EXPECT_TRUE(delivered);
  });
  // Half a minute before the end the session goes on; the real timer then ticks past the end,
  // while the student's program is still running.
  TickAt(Accepted.addSecs(570));
  ASSERT_EQ(Session->Mode, smStudent);
  Form->Script()->Run();
  Form->Script()->Pause();
  SetClocks(Accepted.addSecs(600));
  Form->SessionTimer->setInterval(10);
  ASSERT_TRUE(QTest::qWaitFor([] { return Session->Mode == smNone; }, 5000));

  EXPECT_EQ(captionAtHandIn, QStringLiteral("Test ends at 12/15/26 10:10:00 AM (in 0 min)")) << "one last tick";
  EXPECT_FALSE(labelShownAtHandIn) << "the countdown is off before the hand-in";
  EXPECT_FALSE(Form->SessionTimer->isActive());
  EXPECT_TRUE(Form->lbTime->isHidden());
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandIns[AnnaId].size() == 1; }, 5000)) << "handed in once";
  QFile sent(studentCopy);
  QFile received(HandIns[AnnaId].front());
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  ASSERT_TRUE(received.open(QIODevice::ReadOnly));
  const QByteArray bytes = sent.readAll();
  EXPECT_TRUE(bytes.contains("answer := 42"));
  EXPECT_EQ(received.readAll(), bytes) << "the teacher has the whole project";

  EXPECT_FALSE(Form->Script()->IsRunning()) << "stopped before the hand-in";
  EXPECT_TRUE(Form->isVisible()) << "the window stays open";
  // ...as for no session: the file menu's button back, the student's tab gone, Welcome Screen.
  EXPECT_TRUE(Form->Ribbon->MenuVisible());
  EXPECT_FALSE(Form->Ribbon->Tabs().GetItem(7)->Visible());
  EXPECT_NE(Form->Ribbon->ActiveTab(), 7);
  EXPECT_EQ(Form->ActionList1->Action("acWelcomeReturn")->text(), Form->Settings->CurrentLanguagePack().GetText(4080));
  for (const char* action : {"acProjectNewBlank", "acProjectOpen", "acProjectSave", "acProjectSaveAs", "acCopy"})
    EXPECT_TRUE(Enabled(action)) << action << " is free again at once";
  EXPECT_FALSE(Enabled("acProjectUpdate"));
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StudentCountdownTest, TheLabelShowsExactlyWhileTheCountdownRuns)
{
  EXPECT_TRUE(Form->lbTime->isHidden()) << "no countdown before a student signs in";
  SignInAt10(600);
  EXPECT_FALSE(Form->lbTime->isHidden());

  // Closing the student's window hands in once and switches the countdown off.
  Form->show();
  EXPECT_TRUE(Form->close());
  EXPECT_FALSE(Form->SessionTimer->isActive());
  EXPECT_TRUE(Form->lbTime->isHidden());
  EXPECT_EQ(Session->Mode, smNone);
  ASSERT_TRUE(QTest::qWaitFor([this] { return HandIns[AnnaId].size() == 1; }, 5000));

  // Left some other way (a log-out): the next tick finds no student and stops counting.
  Form->SessionTimer->start();
  EXPECT_FALSE(Form->lbTime->isHidden());
  TickAt(Accepted);
  EXPECT_FALSE(Form->SessionTimer->isActive());
  EXPECT_TRUE(Form->lbTime->isHidden());
}

// In a window that is not maximised the caption wraps left of the search box, and the label is
// as wide as the wrapping was measured for: no line is cut at the top or bottom of the bar.
TEST_F(StudentCountdownTest, TheCaptionStaysWholeLeftOfTheSearchBoxInANarrowWindow)
{
  SignInAt10(1800);
  Form->resize(800, 500);
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    SCOPED_TRACE(language);
    Form->Settings->SetLanguage(QString::fromLatin1(language));
    TickAt(Accepted.addSecs(60));
    QCoreApplication::processEvents();
    const QLabel& label = *Form->lbTime;
    EXPECT_LT(label.geometry().right(), Form->SearchBoxRect.left());
    const QRect text =
        QFontMetrics(label.font())
            .boundingRect(QRect(0, 0, label.contentsRect().width(), 10000), Qt::TextWordWrap, label.text());
    EXPECT_LE(text.height(), label.contentsRect().height()) << label.text().toStdString();
  }
}

TEST_F(StudentCountdownTest, ScreenshotsOfTheStudentsTabWithTheCountdown)
{
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS is not set";
  SignInAt10(2700);
  // The welcome window's showing would do these: "Log Out" in a session, the student's tab.
  Form->ApplyLanguage();
  Form->Ribbon->Tabs().GetItem(7)->SetVisible(true);
  // Showing the window opens the first tab: the classroom tab is chosen after it.
  Form->show();
  Form->Ribbon->SetActiveTab(7);
  TickAt(Accepted.addSecs(754));
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    // The tab's underline slides into place first.
    QTest::qWait(500);
    const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("collab/student_tab_%1.png").arg(scheme)));
  }
}
