#include "tests/collab/forms/TestMngFixture.h"

#include "collab/Credentials.h"
#include "collab/ProtocolServer.h"
#include "ui/buttons/Button.h"
#include "ui/hints/HintManager.h"
#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTcpServer>
#include <QTimer>

#include <algorithm>

class TestMngRunTest : public TestMngTest {
protected:
  TStudent& Accepted(const char* login)
  {
    TStudent& student = LogIn(login);
    EXPECT_TRUE(student.Session.Accepted) << student.Session.LastError.toStdString();
    return student;
  }

  // The line of a student who signed in and whose connection is down, or whose test has ENDED.
  QString Gone(std::uint32_t id, const char* login, bool ended) const
  {
    return QStringLiteral("[%1] %2 | not connected").arg(id).arg(QString::fromLatin1(login))
           + (ended ? QStringLiteral(" | test ended") : QString());
  }

  // The hint a teacher gets by resting the mouse on ROW of the list of students.
  QString HintOverLine(int row)
  {
    QListWidget& list = *Form->lstLoggedStudents();
    QCoreApplication::processEvents();
    const QPoint at = list.visualItemRect(list.item(row)).center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    return ApplicationHintText();
  }

  void Select(std::uint32_t id)
  {
    for (int row = 0; row < Form->lstLoggedStudents()->count(); ++row)
      if (Form->lstLoggedStudents()->item(row)->text().startsWith(QStringLiteral("[%1]").arg(id)))
        Form->lstLoggedStudents()->setCurrentRow(row);
  }
};

TEST_F(TestMngRunTest, HostedTestListsItsStudentsAndShowsTheHandInsFolder)
{
  PrepareToRun();
  EXPECT_EQ(Form->acStartStopTest->text(), QStringLiteral("Start Test"));
  EXPECT_TRUE(Form->acPort->isEnabled());
  EXPECT_FALSE(Form->acExtraTime->isEnabled());
  EXPECT_FALSE(Form->acForceEnd->isEnabled());
  EXPECT_TRUE(Form->pgRun->edtHandIns->text().isEmpty());
  Start();
  EXPECT_EQ(Form->acStartStopTest->text(), QStringLiteral("End Test"));
  EXPECT_FALSE(Form->acPrev->isEnabled());
  EXPECT_FALSE(Form->acNext->isEnabled());
  EXPECT_FALSE(Form->acPort->isEnabled());
  EXPECT_TRUE(Form->acExtraTime->isEnabled());
  EXPECT_FALSE(Form->acForceEnd->isEnabled()) << "no line selected";
  EXPECT_TRUE(Form->TestTimer->isActive());
  EXPECT_EQ(Form->TestTimer->interval(), 300000);
  EXPECT_EQ(Form->pgRun->edtHandIns->text(), QDir::toNativeSeparators(Teacher.HandInFolder()));
  EXPECT_TRUE(Form->pgRun->edtHandIns->isReadOnly());
  EXPECT_TRUE(LoggedLines().isEmpty());
  // The students start from the sections the wizard built, with the locked commands.
  EXPECT_EQ(Teacher.BlockedActions.Items(), Form->Setup.BlockedActions);
  EXPECT_EQ(Teacher.Summary.Count(), 2);

  TStudent& anna = Accepted("anowak");
  TStudent& bob = Accepted("bkowal");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 2; }, 5000));
  EXPECT_EQ(LoggedLines(), (QStringList{LineOf(AnnaId, "anowak", anna), LineOf(BobId, "bkowal", bob)}));
  EXPECT_EQ(anna.Session.BlockedActions.Items(), Form->Setup.BlockedActions);
  Form->lstLoggedStudents()->setCurrentRow(0);
  EXPECT_TRUE(Form->acForceEnd->isEnabled());

  // End Test collects every hand-in into the folder shown, then closes the connections.
  Form->acStartStopTest->trigger();
  EXPECT_FALSE(Teacher.Running);
  EXPECT_EQ(Form->acStartStopTest->text(), QStringLiteral("Start Test"));
  EXPECT_TRUE(Form->acPrev->isEnabled());
  EXPECT_FALSE(Form->TestTimer->isActive());
  EXPECT_TRUE(LoggedLines().isEmpty());
  ASSERT_EQ(Saved.size(), 2u) << Errors.join("\n").toStdString();
  const QDir folder(QDir::fromNativeSeparators(Form->pgRun->edtHandIns->text()));
  for (const auto& [id, file] : Saved)
    EXPECT_EQ(QFileInfo(file).absolutePath(), folder.absolutePath()) << id;
  EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
}

// Start Test and End Test differ in width in some languages; a caption that grows pushes its
// neighbours on instead of growing over them.
TEST_F(TestMngRunTest, ACaptionThatGrowsNeverOverlapsTheNextButton)
{
  PrepareToRun();
  Form->acStartStopTest->setText(QStringLiteral("A caption much longer than Start Test"));
  QApplication::processEvents();
  const std::vector<TTVCBButton*>& buttons = Form->pgRun->RunButtons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_GE(buttons[i]->width(), buttons[i]->sizeHint().width()) << i;
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry())) << i << " and " << j;
  }
}

TEST_F(TestMngRunTest, AddTimeAsksUntilTheSecondsReadAndReachesTheStudents)
{
  PrepareToRun();
  Start();
  TStudent& anna = Accepted("anowak");
  const std::int64_t before = anna.Session.TimeLimit;
  Dialogs.InputAnswers = {QStringLiteral("10 min"), QStringLiteral("-60")};
  Form->acExtraTime->trigger();
  EXPECT_EQ(Dialogs.AskedInputs, (std::vector<QString>{QStringLiteral("[s]"), QStringLiteral("[s]")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return anna.Session.TimeLimit == before - 60; }, 5000)) << anna.Session.TimeLimit;
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, 2700 - 60);

  Dialogs.InputAnswers = {std::nullopt};
  Form->acExtraTime->trigger();
  EXPECT_EQ(Teacher.Summary.GetItem(AnnaId).Info.TimeLimit, 2700 - 60) << "cancelled";
}

TEST_F(TestMngRunTest, ForceEndCollectsTheHandInThenCloses)
{
  PrepareToRun();
  Start();
  TStudent& anna = Accepted("anowak");
  TStudent& bob = Accepted("bkowal");
  bool annaTold = false;
  QObject::connect(&anna.Session, &TNDSession::MessageHandled, [&annaTold](const TNDProtocolMessage& message) {
    annaTold = annaTold || std::holds_alternative<TNDEndTestMessage>(message);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 2; }, 5000));
  Select(AnnaId);
  ASSERT_TRUE(Form->acForceEnd->isEnabled());
  // The teacher clicks the button, which then has the focus.
  TTVCBButton* button = nullptr;
  for (TTVCBButton* b : Form->pgRun->RunButtons)
    if (b->Action() == Form->acForceEnd) button = b;
  ASSERT_NE(button, nullptr);
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  button->setFocus();
  Form->acForceEnd->trigger();
  EXPECT_EQ(Saved.count(AnnaId), 1u) << "the requested project arrived before the close";
  EXPECT_EQ(Saved.count(BobId), 0u);
  EXPECT_TRUE(annaTold) << "her copy was sent the end of the test";
  // The run page's log names her.
  ASSERT_EQ(Form->pgRun->lstPeerLog->count(), 1);
  const QString logged = Form->pgRun->lstPeerLog->item(0)->text();
  EXPECT_TRUE(logged.contains(QStringLiteral("  anowak  Force End: the test of anowak (user %1)").arg(AnnaId)))
      << logged.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.Summary.GetItem(AnnaId).Socket.isNull(); }, 5000));
  EXPECT_EQ(LoggedLines(), (QStringList{Gone(AnnaId, "anowak", true), LineOf(BobId, "bkowal", bob)}));
  EXPECT_FALSE(Form->ForceEndWaiting());
  EXPECT_TRUE(Teacher.Running);
  // The button was disabled while the end waited; the focus it left never lands in the folder's
  // path, which would then show selected and scrolled to its end.
  EXPECT_NE(QApplication::focusWidget(), Form->pgRun->edtHandIns);
}

TEST_F(TestMngRunTest, ForceEndWaitsAtMostItsTimeWithTheWindowResponsive)
{
  PrepareToRun();
  Start();
  // A plain protocol client that logs in and never hands anything in.
  std::unique_ptr<TNDProtocolConnection> client(
      TNDProtocolConnection::ConnectTo(QHostAddress::LocalHost, Teacher.Tcp.Port()));
  bool collected = false;
  bool ended = false;
  bool closed = false;
  QObject::connect(client.get(), &TNDProtocolConnection::MessageReceived, [&](const TNDProtocolMessage& message) {
    collected = collected || std::holds_alternative<TNDCollectMessage>(message);
    ended = ended || std::holds_alternative<TNDEndTestMessage>(message);
  });
  QObject::connect(client.get(), &TNDProtocolConnection::Closed, [&] { closed = true; });
  bool connected = false;
  QObject::connect(client.get(), &TNDProtocolConnection::Connected, [&] { connected = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return connected; }, 5000));
  QString error;
  ASSERT_TRUE(client->Send(TNDLoginMessage{"anowak", PasswordHash(QStringLiteral("secret1"))}, error));
  const QString line = QStringLiteral("[%1] anowak | 127.0.0.1:%2").arg(AnnaId).arg(client->Socket()->localPort());
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{line}; }, 5000))
      << LoggedLines().join("\n").toStdString();

  Form->lstLoggedStudents()->setCurrentRow(0);
  Teacher.ForceEndWaitMs = 300;
  bool duringWait = false;
  QTimer::singleShot(50, Form.get(), [&] {
    duringWait = Form->ForceEndWaiting();
    EXPECT_FALSE(Form->acForceEnd->isEnabled());
    EXPECT_FALSE(Form->acStartStopTest->isEnabled()) << "no end of the test in the middle of one student's";
  });
  QElapsedTimer timer;
  timer.start();
  Form->acForceEnd->trigger();
  EXPECT_GE(timer.elapsed(), 300);
  EXPECT_TRUE(duringWait) << "the window handled events while it waited";
  EXPECT_FALSE(Form->ForceEndWaiting());
  EXPECT_TRUE(Form->acStartStopTest->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
  EXPECT_TRUE(ended);
  EXPECT_FALSE(collected) << "the end of the test, not a collect";
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{Gone(AnnaId, "anowak", true)}; }, 5000))
      << LoggedLines().join("\n").toStdString();
}

TEST_F(TestMngRunTest, CollectionTimerAsksForHandInsWhileHosting)
{
  PrepareToRun();
  Start();
  Accepted("anowak");
  ASSERT_TRUE(Saved.empty());
  Form->TestTimer->setInterval(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Saved.count(AnnaId) != 0; }, 5000));
  EXPECT_TRUE(Form->TestTimer->isActive());
}

TEST_F(TestMngRunTest, EndedTestStartsAgainIntoANewHandInsFolder)
{
  PrepareToRun();
  Start();
  const QString first = Form->pgRun->edtHandIns->text();
  Accepted("anowak");
  Form->acStartStopTest->trigger();
  ASSERT_FALSE(Teacher.Running);
  EXPECT_EQ(Form->pgRun->edtHandIns->text(), first) << "the ended test's folder stays shown";
  Start();
  EXPECT_NE(Form->pgRun->edtHandIns->text(), first);
  EXPECT_EQ(Form->pgRun->edtHandIns->text(), QDir::toNativeSeparators(Teacher.HandInFolder()));
  TStudent& again = Accepted("anowak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{LineOf(AnnaId, "anowak", again)}; }, 5000));
}

// The log of an ended test stays on the page until the next start, whose log begins afresh: no
// line of the last round reads as the new test's.
TEST_F(TestMngRunTest, ANewStartBeginsTheLogAfresh)
{
  PrepareToRun();
  Start();
  // Bob never signed in: his end is recorded, and logged, at once.
  ASSERT_TRUE(Teacher.ForceEnd(BobId));
  ASSERT_EQ(Form->pgRun->lstPeerLog->count(), 1);
  Form->acStartStopTest->trigger();
  ASSERT_FALSE(Teacher.Running);
  EXPECT_EQ(Form->pgRun->lstPeerLog->count(), 1) << "the ended test's log stays to be read";
  Start();
  EXPECT_EQ(Form->pgRun->lstPeerLog->count(), 0);
  ASSERT_TRUE(Teacher.ForceEnd(BobId));
  ASSERT_EQ(Form->pgRun->lstPeerLog->count(), 1);
  EXPECT_TRUE(Form->pgRun->lstPeerLog->item(0)->text().contains(QStringLiteral("bkowal")));
}

TEST_F(TestMngRunTest, ForceEndOfAStudentWhoseConnectionWentRecordsHisEndWithoutWaiting)
{
  PrepareToRun();
  Start();
  TStudent& anna = Accepted("anowak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 1; }, 5000));
  anna.Session.Reset();
  // Her line stays, marked as not connected, and can still be chosen.
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{Gone(AnnaId, "anowak", false)}; }, 5000))
      << LoggedLines().join("\n").toStdString();
  Select(AnnaId);
  ASSERT_TRUE(Form->acForceEnd->isEnabled());
  // Nothing to wait for: no event loop runs, so an event posted before stays pending.
  bool eventLoopRan = false;
  QTimer::singleShot(0, [&] { eventLoopRan = true; });
  Form->acForceEnd->trigger();
  EXPECT_FALSE(eventLoopRan) << "nothing to wait for";
  EXPECT_FALSE(Form->ForceEndWaiting());
  EXPECT_TRUE(Teacher.Running);
  EXPECT_EQ(LoggedLines(), QStringList{Gone(AnnaId, "anowak", true)});
  // Her end is recorded all the same: extra time given later is not hers, and signing in again
  // finds none left.
  ASSERT_EQ(Form->pgRun->lstPeerLog->count(), 1);
  EXPECT_TRUE(Form->pgRun->lstPeerLog->item(0)->text().contains(
      QStringLiteral("  anowak  Force End: the test of anowak (user %1)").arg(AnnaId)));
  Teacher.AddTime(300);
  TStudent& again = Accepted("anowak");
  EXPECT_EQ(again.Session.TimeLimit, 0);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return LoggedLines() == QStringList{LineOf(AnnaId, "anowak", again) + QStringLiteral(" | test ended")}; },
      5000))
      << LoggedLines().join("\n").toStdString();
  // Ended for good already: a second Force End does nothing and logs nothing. Messages keep their
  // order, so an end it sent would reach her before the collect that follows.
  QStringList told;
  QObject guard;
  QObject::connect(&again.Session, &TNDSession::MessageHandled, &guard, [&told](const TNDProtocolMessage& message) {
    if (std::holds_alternative<TNDEndTestMessage>(message)) told << QStringLiteral("end");
    if (std::holds_alternative<TNDCollectMessage>(message)) told << QStringLiteral("collect");
  });
  // Not offered on her line, and the session's own guard holds as well.
  EXPECT_FALSE(Form->acForceEnd->isEnabled());
  EXPECT_FALSE(Teacher.ForceEnd(AnnaId));
  Teacher.RequestSubmissions();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 5000));
  EXPECT_EQ(told, QStringList{QStringLiteral("collect")});
  // Her work after the end may be named in the log by now; no second end is.
  int endLines = 0;
  for (int i = 0; i < Form->pgRun->lstPeerLog->count(); ++i)
    endLines += Form->pgRun->lstPeerLog->item(i)->text().contains(QStringLiteral("Force End:")) ? 1 : 0;
  EXPECT_EQ(endLines, 1);
}

// Every student who signed in keeps his line in the order of his first sign-in, whoever connects
// or leaves meanwhile, and the teacher's choice stays chosen through each refresh.
TEST_F(TestMngRunTest, TheListKeepsItsOrderAndTheSelectionThroughOthersComingAndGoing)
{
  PrepareToRun();
  Start();
  TStudent& anna = Accepted("anowak");
  TStudent& bob = Accepted("bkowal");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 2; }, 5000));
  Select(BobId);
  const auto bobChosen = [&] {
    const QList<QListWidgetItem*> selected = Form->lstLoggedStudents()->selectedItems();
    return selected.size() == 1 && selected.first()->text() == LineOf(BobId, "bkowal", bob);
  };
  ASSERT_TRUE(bobChosen());

  // A connection that has not signed in, Anna leaving, and Anna back on a new connection.
  QTcpSocket stranger;
  stranger.connectToHost(QHostAddress::LocalHost, Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Teacher.StrangerCount() == 1; }, 5000));
  EXPECT_TRUE(bobChosen()) << "after a stranger's connect";
  anna.Session.Reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().first() == Gone(AnnaId, "anowak", false); }, 5000));
  EXPECT_TRUE(bobChosen()) << "after Anna's close";
  TStudent& back = Accepted("anowak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().first() == LineOf(AnnaId, "anowak", back); }, 5000));
  EXPECT_EQ(LoggedLines(), (QStringList{LineOf(AnnaId, "anowak", back), LineOf(BobId, "bkowal", bob)}))
      << "a reconnect does not move her line";
  EXPECT_TRUE(bobChosen()) << "after Anna's sign-in";
  EXPECT_TRUE(Form->acForceEnd->isEnabled());
}

// A connected student, one whose connection went and one whose test was ended, as the teacher
// sees them.
TEST_F(TestMngRunTest, TheListShowsWhetherEachStudentIsConnectedAndWhoseTestEnded)
{
  PrepareToRun(Group(GroupId, "3a"), Student(CezaryId, "cwolny"));
  Start();
  TStudent& anna = Accepted("anowak");
  TStudent& bob = Accepted("bkowal");
  Accepted("cwolny");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 3; }, 5000));
  bob.Session.Reset();
  Select(CezaryId);
  Form->acForceEnd->trigger();
  const QStringList expected{LineOf(AnnaId, "anowak", anna), Gone(BobId, "bkowal", false),
                             Gone(CezaryId, "cwolny", true)};
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == expected; }, 5000))
      << LoggedLines().join("\n").toStdString();
  Select(BobId);
  if (NodrelTest::ScreenshotsWanted()) Shot(QStringLiteral("testmng/run-connected-gone-ended.png"));
}

// A force-ended student whose copy is still being read, and a second copy of his that signs in
// and closes meanwhile: his line shows him connected while a connection of his is open.
TEST_F(TestMngRunTest, ALineShowsItsStudentConnectedWhileAnyConnectionOfHisIsOpen)
{
  PrepareToRun();
  Start();
  const auto annaCopy = [](int seed) {
    auto copy = std::make_unique<TRawStudent>();
    copy->Login = "anowak";
    copy->Password = QStringLiteral("secret1");
    copy->Project = DistinctProject(seed, 1000);
    copy->CloseOnEnd = false;
    return copy;
  };
  std::unique_ptr<TRawStudent> first = annaCopy(1);
  std::unique_ptr<TRawStudent> second = annaCopy(2);
  first->Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 1 && Saved.count(AnnaId) != 0; }, 5000));
  const QString firstLine = LoggedLines().first();
  Select(AnnaId);
  int closes = 0;
  QObject guard;
  QObject::connect(&Teacher, &TNDSession::StudentClosed, &guard, [&closes](std::uint32_t) { ++closes; });
  // Step by step while the forced end waits for the first copy: the second signs in, hands in and
  // closes; the line is read once the teacher has seen that close; then the first copy closes.
  QStringList duringTheWait;
  int step = 0;
  QTimer steps;
  QObject::connect(&steps, &QTimer::timeout, &guard, [&] {
    if (step == 0 && first->Ended) {
      step = 1;
      second->Start(Teacher.Tcp.Port());
    } else if (step == 1 && second->Accepted && second->HandInsSent == 1) {
      step = 2;
      second->Connection->Socket()->disconnectFromHost();
    } else if (step == 2 && closes == 1) {
      step = 3;
      duringTheWait = LoggedLines();
      if (NodrelTest::ScreenshotsWanted()) Shot(QStringLiteral("testmng/run-older-connection-read.png"));
      first->Connection->Socket()->disconnectFromHost();
    }
  });
  steps.start(10);
  Teacher.ForceEndWaitMs = 3600000;
  Teacher.StopWaitMs = 3600000;
  Form->acForceEnd->trigger();
  steps.stop();
  ASSERT_EQ(step, 3);
  EXPECT_EQ(duringTheWait, QStringList{firstLine + QStringLiteral(" | test ended")})
      << duringTheWait.join("\n").toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{Gone(AnnaId, "anowak", true)}; }, 5000))
      << LoggedLines().join("\n").toStdString();
}

// A class of forty: the teacher scrolls to the end of the list and the lines in view stay in view
// (chosen or not) while others sign in, leave and are ended; Force End is offered on a line only
// while that student's test has not ended for good.
class TestMngLongListTest : public TestMngRunTest {
protected:
  static constexpr int ClassSize = 40;

  void SetUp() override
  {
    TestMngRunTest::SetUp();
    for (int i = 1; i <= ClassSize; ++i) {
      const QString login = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
      Join(GroupId, FDatabase.AddUser(QStringLiteral("Student"), login, login, "secret1", 0, 0, -1)->Id);
    }
    FDatabase.Save();
    PrepareToRun(Group(GroupId, "3a"), Student(CezaryId, "cwolny"));
    Form->resize(850, 600);
    Start();
  }

  // A bare student's program signing in; one already signed in under LOGIN is put away first.
  TRawStudent& SignIn(const QString& login)
  {
    auto student = std::make_unique<TRawStudent>();
    student->Login = login.toUtf8();
    student->Password = QStringLiteral("secret1");
    student->Project = Source.Project()->SaveToString();
    student->Start(Teacher.Tcp.Port());
    Raw[login] = std::move(student);
    return *Raw[login];
  }

  // What the teacher sees: the scroll bar's place and the lines from the top of the list's view.
  struct TView {
    int Scrolled;
    QStringList Shown;
    // The same place: the scroll bar where it was and every line that was in view still there,
    // from the same top line (a line added below may show in the room left under the last).
    bool SamePlaceAs(const TView& before) const
    {
      return Scrolled == before.Scrolled && Shown.mid(0, before.Shown.size()) == before.Shown;
    }
    std::string Text() const { return std::to_string(Scrolled) + ": " + Shown.join(QLatin1Char(',')).toStdString(); }
  };
  TView View() const
  {
    QListWidget& list = *Form->lstLoggedStudents();
    QCoreApplication::processEvents();
    TView view{list.verticalScrollBar()->value(), {}};
    for (int row = 0; row < list.count(); ++row)
      if (list.viewport()->rect().intersects(list.visualItemRect(list.item(row))))
        view.Shown << list.item(row)->text().section(QLatin1Char('|'), 0, 0);
    return view;
  }

  std::map<QString, std::unique_ptr<TRawStudent>> Raw;
};

TEST_F(TestMngLongListTest, AListScrolledToItsEndStaysThereWhileOthersComeAndGo)
{
  for (int i = 1; i <= ClassSize; ++i)
    SignIn(QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == ClassSize; }, 20000)) << LoggedLines().size();
  QListWidget& list = *Form->lstLoggedStudents();
  const struct {
    const char* Case;
    // The line chosen before the others come and go: none, or one in view near the end.
    int ChosenRow;
  } rows[] = {{"nothing chosen", -1}, {"a line in view chosen", ClassSize - 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    list.clearSelection();
    if (row.ChosenRow >= 0) list.setCurrentRow(row.ChosenRow);
    list.scrollToBottom();
    const TView before = View();
    ASSERT_GT(before.Scrolled, 0) << "the list is longer than its view";
    ASSERT_TRUE(before.Shown.contains(list.item(list.count() - 1)->text().section(QLatin1Char('|'), 0, 0)))
        << "the last line in view";
    const QString chosen = row.ChosenRow >= 0 ? list.item(row.ChosenRow)->text() : QString();

    // Someone new signs in (a line is added), one of the first leaves (a line above the view
    // changes), and he comes back.
    const int lines = list.count();
    SignIn(lines == ClassSize ? QStringLiteral("anowak") : QStringLiteral("bkowal"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.count() == lines + 1; }, 5000));
    EXPECT_TRUE(View().SamePlaceAs(before)) << "after a sign-in"
                                            << "; " << View().Text() << " was " << before.Text();
    // The first line's student, whoever signed in first.
    const QString first = list.item(0)->text().section(QLatin1Char(' '), 1, 1);
    ASSERT_TRUE(Raw.count(first)) << first.toStdString();
    Raw[first]->Connection->Socket()->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.item(0)->text().endsWith(QStringLiteral("not connected")); }, 5000));
    EXPECT_TRUE(View().SamePlaceAs(before)) << "after a close"
                                            << "; " << View().Text() << " was " << before.Text();
    SignIn(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.item(0)->text().endsWith(QStringLiteral("not connected")); }, 5000));
    EXPECT_TRUE(View().SamePlaceAs(before)) << "after a sign-in again"
                                            << "; " << View().Text() << " was " << before.Text();
    if (row.ChosenRow >= 0) {
      ASSERT_EQ(list.selectedItems().size(), 1);
      EXPECT_EQ(list.selectedItems().first()->text(), chosen);
    } else {
      EXPECT_TRUE(list.selectedItems().isEmpty());
    }
  }
  if (NodrelTest::ScreenshotsWanted()) Shot(QStringLiteral("testmng/run-forty-scrolled-to-the-end.png"));
}

TEST_F(TestMngLongListTest, ForceEndIsNotOfferedOnALineWhoseTestHasEnded)
{
  // Lines stand in the order of sign-in: the second signs in once the first is listed.
  SignIn(QStringLiteral("s01"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 1; }, 5000));
  TRawStudent& second = SignIn(QStringLiteral("s02"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 2; }, 5000));
  // One ended while connected (his program hands in and closes), one after his connection went.
  const struct {
    const char* Case;
    int Row;
    bool Connected;
  } rows[] = {{"connected when ended", 0, true}, {"gone when ended", 1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Case);
    if (!row.Connected) {
      second.Connection->Socket()->disconnectFromHost();
      ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines()[1].endsWith(QStringLiteral("not connected")); }, 5000))
          << LoggedLines().join("\n").toStdString() << "\nstudent side open: " << second.IsOpen();
    }
    Form->lstLoggedStudents()->setCurrentRow(row.Row);
    ASSERT_TRUE(Form->acForceEnd->isEnabled());
    Form->acForceEnd->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines()[row.Row].endsWith(QStringLiteral(" | test ended")); }, 5000))
        << LoggedLines().join("\n").toStdString();
    EXPECT_FALSE(Form->acForceEnd->isEnabled()) << "his test has ended for good";
    // Another line is offered again, and his own is not once chosen again.
    Form->lstLoggedStudents()->setCurrentRow(1 - row.Row);
    EXPECT_EQ(Form->acForceEnd->isEnabled(), !LoggedLines()[1 - row.Row].endsWith(QStringLiteral("test ended")));
    Form->lstLoggedStudents()->setCurrentRow(row.Row);
    EXPECT_FALSE(Form->acForceEnd->isEnabled());
    const auto* button = Form->pgRun->RunButtons.back();
    EXPECT_FALSE(button->isEnabled()) << "the button shows it";
  }
}

// While End Test waits for the students, no one student's end may begin.
TEST_F(TestMngRunTest, ForceEndIsNotOfferedWhileEndTestWaits)
{
  PrepareToRun();
  Start();
  // A student that hands in and never closes, so that the end of the test waits its full time.
  TRawStudent raw;
  raw.Login = "anowak";
  raw.Password = QStringLiteral("secret1");
  raw.Project = DistinctProject(1, 1000);
  raw.CloseOnEnd = false;
  raw.Start(Teacher.Tcp.Port());
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 1; }, 5000));
  Select(AnnaId);
  ASSERT_TRUE(Form->acForceEnd->isEnabled());
  Teacher.StopWaitMs = 300;
  std::optional<bool> forceEndOffered;
  QTimer::singleShot(0, Form.get(), [&] { forceEndOffered = Form->acForceEnd->isEnabled(); });
  Form->acStartStopTest->trigger();
  ASSERT_TRUE(forceEndOffered.has_value()) << "the end of the test ran the event loop";
  EXPECT_FALSE(*forceEndOffered);
  EXPECT_FALSE(Teacher.Running);
}

TEST_F(TestMngRunTest, WindowStaysOpenWhileHostingAndReleasesTheLocksWhenClosed)
{
  PrepareToRun();
  Start();
  EXPECT_GT(Teacher.BlockedActions.Count(), 0);
  EXPECT_EQ(MainUpdates, 1) << "the test's locked commands apply to the teacher's own window at once";
  Form->close();
  EXPECT_TRUE(Form->isVisible()) << "closing is refused while the test is hosted";
  QTest::keyClick(Form.get(), Qt::Key_Escape);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(MainUpdates, 1) << "a refused close changes nothing";
  Form->acStartStopTest->trigger();
  const int afterEnd = MainUpdates;
  Form->close();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Teacher.BlockedActions.Count(), 0);
  EXPECT_EQ(MainUpdates, afterEnd + 1) << "the main window re-enables the locked commands";
}

TEST_F(TestMngRunTest, PortDialogAsksAgainUntilTheNumberIsAllowed)
{
  PrepareToRun();
  // A port free right now, so that the start listens on it.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 free = probe.serverPort();
  probe.close();
  if (free < 1024) GTEST_SKIP() << "the system gave a port below 1024";
  Dialogs.InputAnswers = {QStringLiteral("80"), QStringLiteral("70000"), QStringLiteral("abc"), QStringLiteral("8080")};
  Form->acPort->trigger();
  EXPECT_EQ(Dialogs.AskedInputs.size(), 4u);
  EXPECT_EQ(Form->Setup.Port, 8080);
  Dialogs.InputAnswers = {std::nullopt};
  Form->acPort->trigger();
  EXPECT_EQ(Form->Setup.Port, 8080) << "cancelling keeps the port";

  Dialogs.InputAnswers = {QString::number(free)};
  Form->acPort->trigger();
  Start();
  EXPECT_EQ(Teacher.Tcp.Port(), free);
}

TEST_F(TestMngRunTest, FailedListenLeavesThePagePreparedAndShowsTheServersMessage)
{
  PrepareToRun();
  QStringList shown;
  Teacher.Application.ShowError = [&shown](const QString&, const QString&, const QString& message) {
    shown << message;
  };
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  Form->Setup.Port = taken.serverPort();
  Form->acStartStopTest->trigger();
  EXPECT_FALSE(Teacher.Running);
  EXPECT_EQ(Form->acStartStopTest->text(), QStringLiteral("Start Test"));
  EXPECT_TRUE(Form->acPrev->isEnabled());
  EXPECT_TRUE(Form->acPort->isEnabled());
  EXPECT_TRUE(Form->pgRun->edtHandIns->text().isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
  EXPECT_FALSE(shown.first().isEmpty());
  EXPECT_EQ(shown.first(), Errors.last());
  // The timer switched on by the start goes off at its first tick.
  ASSERT_TRUE(Form->TestTimer->isActive());
  Form->TestTimer->setInterval(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->TestTimer->isActive(); }, 5000));
}

TEST_F(TestMngRunTest, IpConfigurationShowsTheOutputOrWhyItCouldNotRun)
{
  Open();
  Form->IpConfigProgram = QStringLiteral("echo");
  Form->IpConfigArguments = {QStringLiteral("inet 127.0.0.1/8")};
  Form->acIPConfig->trigger();
  EXPECT_EQ(Dialogs.Messages, (std::vector<QString>{QStringLiteral("inet 127.0.0.1/8\n")}));

  Form->IpConfigProgram = FTemp.filePath(QStringLiteral("no-such-program"));
  Form->acIPConfig->trigger();
  ASSERT_EQ(Dialogs.Errors.size(), 1u);
  EXPECT_TRUE(Dialogs.Errors[0].contains(QStringLiteral("could not be run"))) << Dialogs.Errors[0].toStdString();
  EXPECT_EQ(Dialogs.Messages.size(), 1u) << "no empty message that looks like an empty configuration";
}

// The log once had a fixed strip of three lines below the students: at the window's own size the
// two lists share the height, each showing at least six lines, and both grow with the window.
TEST_F(TestMngRunTest, TheStudentsAndTheLogShareTheHeightBelowTheButtons)
{
  PrepareToRun();
  Form->resize(850, 600);
  for (int i = 0; i < 12; ++i) {
    Form->lstLoggedStudents()->addItem(QStringLiteral("[%1] student%1 | 127.0.0.%1:").arg(i + 12)
                                       + QString::number(40000 + i));
    Form->pgRun->AddLogLine(QStringLiteral("10:%1:00 127.0.0.%1 student%1: a bad frame").arg(i + 12), QString());
  }
  QCoreApplication::processEvents();
  const auto shownLines = [](const QListWidget& list) {
    int shown = 0;
    for (int row = 0; row < list.count(); ++row)
      if (list.viewport()->rect().contains(list.visualItemRect(list.item(row)))) ++shown;
    return shown;
  };
  QListWidget& students = *Form->lstLoggedStudents();
  QListWidget& log = *Form->pgRun->lstPeerLog;
  EXPECT_GE(shownLines(students), 6);
  EXPECT_GE(shownLines(log), 6);
  const int studentsHeight = students.height();
  const int logHeight = log.height();
  EXPECT_LT(std::abs(studentsHeight - logHeight), (studentsHeight + logHeight) / 5)
      << studentsHeight << " " << logHeight;
  if (NodrelTest::ScreenshotsWanted()) Shot(QStringLiteral("testmng/run-850x600.png"));

  Form->resize(1200, 900);
  QCoreApplication::processEvents();
  EXPECT_GT(students.height(), studentsHeight + 100);
  EXPECT_GT(log.height(), logHeight + 100);
}

TEST_F(TestMngRunTest, Screenshots)
{
  if (!NodrelTest::ScreenshotsWanted()) GTEST_SKIP() << "NODREL_SCREENSHOTS is not set";
  for (const bool dark : {false, true}) {
    Scheme = dark ? DarkPalette() : LightPalette();
    const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
    Form->hide();
    Open();
    Shot(QStringLiteral("testmng/%1-1-empty.png").arg(mode));
    Form->edtParamsName()->setText(QStringLiteral("Loops 1"));
    Form->edtParamsTime()->setText(QStringLiteral("90 min"));
    Shot(QStringLiteral("testmng/%1-1-params.png").arg(mode));
    Form->acNext->trigger();
    ChooseFunction(0);
    Form->pgSelectStudents->SetTarget(0, Group(GroupId, "3a"));
    Form->pgSelectStudents->SetTarget(1, Student(CezaryId, "cwolny"));
    Shot(QStringLiteral("testmng/%1-2-sections.png").arg(mode));
    Form->acNext->trigger();
    Available().setCurrentRow(13);
    Form->acAddLock->trigger();
    Available().setCurrentRow(2);
    EXPECT_EQ(Locked().count(), 2);
    Shot(QStringLiteral("testmng/%1-3-locks.png").arg(mode));
    Form->acNext->trigger();
    Form->Setup.Port = 0;
    Shot(QStringLiteral("testmng/%1-4-prepared.png").arg(mode));
    Start();
    Accepted("anowak");
    Accepted("bkowal");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 2; }, 5000));
    Form->lstLoggedStudents()->setCurrentRow(1);
    Shot(QStringLiteral("testmng/%1-4-hosting.png").arg(mode));
    Form->acStartStopTest->trigger();
    Students.clear();
  }
}

// A line cut short shows whole in the hint over it, and the hint speaks for the line as it is now:
// a student who closes changes his line under the resting mouse, and the End of the test takes
// the lines away with their hint. A line that fits takes away no hint but its own.
TEST_F(TestMngRunTest, TheHintOverACutLineShowsTheLineAsItIsNow)
{
  InstallHintWindow();
  PrepareToRun();
  Start();
  TStudent& anna = Accepted("anowak");
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines().size() == 1; }, 5000));
  QListWidget& list = *Form->lstLoggedStudents();
  const int wide = list.width();
  list.setFixedWidth(Scale(120));
  const QString connected = LineOf(AnnaId, "anowak", anna);
  EXPECT_EQ(HintOverLine(0), connected);

  anna.Session.Reset();
  const QString gone = Gone(AnnaId, "anowak", false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return LoggedLines() == QStringList{gone}; }, 5000));
  EXPECT_EQ(ApplicationHintText(), gone) << "the hint still reads the old line";

  list.setFixedWidth(wide);
  QWidget& folder = *Form->pgRun->edtHandIns;
  ShowApplicationHint(folder.mapToGlobal(QPoint(2, 2)), QStringLiteral("the folder's own hint"), &folder);
  EXPECT_EQ(HintOverLine(0), QStringLiteral("the folder's own hint")) << "a line that fits hid another's hint";

  list.setFixedWidth(Scale(120));
  EXPECT_EQ(HintOverLine(0), gone);
  // Widened under the resting pointer, the line fits now.
  list.setFixedWidth(wide);
  EXPECT_TRUE(QTest::qWaitFor([] { return ApplicationHintText().isEmpty(); }, 2000)) << "the hint outlived a resize";

  list.setFixedWidth(Scale(120));
  EXPECT_EQ(HintOverLine(0), gone);
  Form->acStartStopTest->trigger();
  ASSERT_TRUE(LoggedLines().isEmpty());
  EXPECT_EQ(ApplicationHintText(), QString()) << "the hint outlived its line";
  HideApplicationHint();
}
