#include "tests/collab/forms/TestMngFixture.h"
#include "tests/support/Openings.h"

#include "ui/hints/HintManager.h"
#include "ui/theme/Dpi.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>

#include <functional>
#include <string>

namespace {

struct TimeCase {
  const char* Entry;
  std::int64_t Duration;
  const char* Shown;
};

}  // namespace

class TestMngWizardTest : public TestMngTest {
protected:
  // A press first: the view takes a double click only on the item the press went to.
  static void DoubleClick(QListWidget& list, QListWidgetItem& item)
  {
    const QPoint at = list.visualItemRect(&item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  }

  // Step 3 with the available list so narrow that its rows' texts are cut and have hints.
  QListWidget& NarrowActionListOfStep3()
  {
    InstallHintWindow();
    Open();
    Form->edtParamsName()->setText(QStringLiteral("Loops"));
    Form->acNext->trigger();
    ChooseFunction(0);
    Form->pgSelectStudents->SetTarget(0, Student(AnnaId, "anowak"));
    Form->pgSelectStudents->SetTarget(1, Student(BobId, "bkowal"));
    Form->acNext->trigger();
    EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stLockedActions);
    QListWidget& list = Available();
    list.setFixedWidth(Scale(110));
    // The wizard is the active window, as the program's modal one is.
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QCoreApplication::processEvents();
    return list;
  }

  // Whether the row shows its hover ring (its fill, left of the icon).
  bool RingShown(QListWidget& list, const QRect& row)
  {
    const QColor ring = list.viewport()->grab().toImage().pixelColor(row.left() + 3, row.center().y());
    return ring == ColorToQColor(Scheme.HotFill);
  }
};

// Every opening places the window where the first did, centred on the main window as far as the
// screen allows (the offscreen screen is narrower than the window: it opens in the corner).
TEST_F(TestMngWizardTest, EveryOpeningPlacesTheWindowWhereTheFirstDid)
{
  NodrelTest::ExpectEveryOpeningInTheScreensCorner(*Form);
}

TEST_F(TestMngWizardTest, EveryShowingStartsFromAnEmptySetup)
{
  Open();
  Form->edtParamsName()->setText(QStringLiteral("Old"));
  Form->edtParamsTime()->setText(QStringLiteral("90 min"));
  Form->edtParamsTime()->setFocus();
  Form->acNext->trigger();
  ChooseFunction(0);
  Form->Setup.Port = 7000;
  Form->hide();

  Open();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stParams);
  EXPECT_EQ(Form->StepsTree->currentRow(), 0);
  EXPECT_EQ(Form->FurthestStep, 0);
  EXPECT_EQ(Form->Setup.Duration, 2700);
  EXPECT_EQ(Form->Setup.Port, 6565);
  EXPECT_EQ(Form->Setup.Name, "");
  EXPECT_TRUE(Form->Setup.Sections.empty());
  EXPECT_EQ(Form->StepDone, (std::array<bool, 5>{false, false, true, false, true}));
  EXPECT_EQ(Form->edtParamsName()->text(), QString());
  EXPECT_EQ(Form->edtParamsTime()->text(), QStringLiteral("45 min"));
  EXPECT_EQ(Form->SelectedFunction(), -1);
  EXPECT_EQ(Grid().rowCount(), 0);
  EXPECT_EQ(Functions().count(), 2);
  EXPECT_FALSE(Form->acNext->isEnabled());
  EXPECT_FALSE(Form->acPrev->isEnabled());
  EXPECT_EQ(Form->minimumSize(), QSize(850, 600));
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Test Wizard"));
  EXPECT_EQ(Form->objectName(), QStringLiteral("frmTestMng"));
  EXPECT_EQ(Form->focusWidget(), Form->edtParamsName()) << "typing starts with the name, never over the time";
}

TEST_F(TestMngWizardTest, TimeFieldMustMatchAsAWhole)
{
  Open();
  // Each entry follows the previous one and is kept as typed; only when editing ends does an
  // entry that reads as minutes set the duration, and the field then shows the duration. One that
  // does not read brings back the value the field had when the editing began.
  const TimeCase cases[] = {
      {"90 min", 5400, "90 min"},
      {"007 min", 420, "7 min"},
      {"0 min", 420, "7 min"},
      {"0", 420, "7 min"},
      {"abc", 420, "7 min"},
      {"-5 min", 420, "7 min"},
      {"1234567 min", 420, "7 min"},
      {"  12   min  ", 720, "12 min"},
      {"999999 min", 59999940, "999999 min"},
      {"12 min extra", 59999940, "999999 min"},
      {"5min", 300, "5 min"},
      {"10", 600, "10 min"},
      {"11 ", 660, "11 min"},
      {"12 m", 720, "12 min"},
      {"13 mi", 780, "13 min"},
      {"14 mn", 780, "13 min"},
      {" min", 780, "13 min"},
      // The word may be the language's own, in any case.
      {"5 minut", 300, "5 min"},
      {"10 Minuten", 600, "10 min"},
      {"7 mi", 420, "7 min"},
      {"8 MIN", 480, "8 min"},
      {"", 480, "8 min"},
      {"1000000", 480, "8 min"},
      {"1000000 min", 480, "8 min"},
      {"9999990", 480, "8 min"},
      {"1 h", 480, "8 min"},
      {"2 minutes later", 480, "8 min"},
      {"3 m1n", 480, "8 min"},
      {"min", 480, "8 min"},
      {"999999", 59999940, "999999 min"},
      {"1", 60, "1 min"},
  };
  QLineEdit& edit = *Form->edtParamsTime();
  edit.setFocus();
  for (const TimeCase& c : cases) {
    const std::int64_t before = Form->Setup.Duration;
    edit.setText(QString::fromLatin1(c.Entry));
    EXPECT_EQ(Form->Setup.Duration, before) << c.Entry << ": nothing is taken while typing";
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.Entry)) << "kept as typed";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.Shown)) << c.Entry;
    EXPECT_EQ(Form->Setup.Duration, c.Duration) << c.Entry;
  }
}

// "10 min" typed over the selected "45 min", as the field itself writes it, once became
// "405 min"; "15 min" backspaced to nothing once gave a 1-minute test, the field having taken "1"
// on the way. Editing ends by leaving the field or by Next, which leaves the focus where it is.
TEST_F(TestMngWizardTest, TypingOverTheSelectedTimeGivesWhatWasTyped)
{
  Open();
  Form->edtParamsName()->setText(QStringLiteral("Loops"));
  QLineEdit& edit = *Form->edtParamsTime();
  const struct {
    const char* Typed;
    int Backspaces;
    std::int64_t Minutes;
    std::function<void()> End;
  } cases[] = {
      {"10 min", 0, 10, [&] { Form->edtParamsName()->setFocus(); }},
      {"0", 0, 10, [&] { Form->edtParamsName()->setFocus(); }},
      {"25", 0, 25, [&] { Form->acNext->trigger(); }},
      {"15 min", 0, 15, [&] { Form->edtParamsName()->setFocus(); }},
      {"", 6, 15, [&] { Form->edtParamsName()->setFocus(); }},
      {"1000000", 0, 15, [&] { Form->edtParamsName()->setFocus(); }},
      {"", 6, 15, [&] { Form->acNext->trigger(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    if (Form->CurrentStep() != TfrmTestMng::stParams) Form->acPrev->trigger();
    const std::int64_t before = Form->Setup.Duration;
    edit.setFocus();
    ASSERT_TRUE(edit.hasFocus());
    if (c.Backspaces == 0)
      edit.selectAll();
    else
      edit.end(false);
    QString typed;
    for (const char key : std::string(c.Typed)) {
      QTest::keyClick(&edit, key);
      typed += QLatin1Char(key);
      EXPECT_EQ(edit.text(), typed);
    }
    for (int i = 0; i < c.Backspaces; ++i)
      QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(Form->Setup.Duration, before) << "nothing is taken while typing";
    c.End();
    EXPECT_EQ(edit.text(), QStringLiteral("%1 min").arg(c.Minutes));
    EXPECT_EQ(Form->Setup.Duration, c.Minutes * 60);
  }
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stSelectStudents);
  if (NodrelTest::ScreenshotsWanted()) {
    Form->acPrev->trigger();
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("10 mi"));
    Shot(QStringLiteral("testmng/time-typing.png"));
    Form->edtParamsName()->setFocus();
    Shot(QStringLiteral("testmng/time-done.png"));
  }
}

TEST_F(TestMngWizardTest, NameIsTrimmedOfControlCharactersAndBlanks)
{
  Open();
  const std::pair<const char*, const char*> cases[] = {
      {"  Loops 1 \t", "Loops 1"}, {"\t\nA", "A"}, {"   ", ""}, {"", ""}, {"a  b", "a  b"}};
  for (const auto& [entry, stored] : cases) {
    Form->edtParamsName()->setText(QString::fromLatin1(entry));
    EXPECT_EQ(Form->Setup.Name, stored) << entry;
    EXPECT_EQ(Form->StepDone[0], std::string(stored) != "") << entry;
    EXPECT_EQ(Form->acNext->isEnabled(), std::string(stored) != "") << entry;
  }
  Form->edtParamsName()->setFocus();
  Form->edtParamsName()->end(false);
  QTest::keyClicks(Form->edtParamsName(), QStringLiteral(" c "));
  EXPECT_EQ(Form->Setup.Name, "a  b c");
  Form->edtParamsName()->insert(QStringLiteral("Zażółć "));
  EXPECT_EQ(QString::fromStdString(Form->Setup.Name), QStringLiteral("a  b c Zażółć"));
}

TEST_F(TestMngWizardTest, StepsAreWalkedByBackAndNextOnly)
{
  Open();
  Form->edtParamsName()->setText(QStringLiteral("Loops 1"));
  ASSERT_TRUE(Form->acNext->isEnabled());
  Form->acNext->trigger();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stSelectStudents);
  EXPECT_EQ(Form->FurthestStep, 1);
  EXPECT_FALSE(Form->acNext->isEnabled()) << "no sections assigned yet";

  // Clicking another step in the list keeps the page.
  QTest::mouseClick(Form->StepsTree->viewport(), Qt::LeftButton, {},
                    Form->StepsTree->visualItemRect(Form->StepsTree->item(3)).center());
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stSelectStudents);
  EXPECT_EQ(Form->StepsTree->currentRow(), 1);
  EXPECT_EQ(Form->StepsTree->selectedItems(), QList<QListWidgetItem*>{Form->StepsTree->item(1)})
      << "only the shown step is drawn as the selected one";

  ChooseFunction(0);
  Form->pgSelectStudents->SetTarget(0, Student(AnnaId, "anowak"));
  Form->pgSelectStudents->SetTarget(1, Group(GroupId, "3a"));
  EXPECT_FALSE(Form->acNext->isEnabled()) << "Anna is in 3a";
  Form->pgSelectStudents->SetTarget(1, Student(BobId, "bkowal"));
  ASSERT_TRUE(Form->acNext->isEnabled());
  EXPECT_EQ(Form->FurthestStep, 1);
  Form->edtParamsName()->setText(QStringLiteral("Loops 2"));
  EXPECT_EQ(Form->FurthestStep, 2) << "a name edit re-evaluates the reached steps";
  Form->acNext->trigger();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stLockedActions);
  EXPECT_EQ(Form->FurthestStep, 2);
  Form->acNext->trigger();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stRun);
  EXPECT_EQ(Form->FurthestStep, 3);
  EXPECT_FALSE(Form->acNext->isEnabled()) << "the summary is never reached";
  Form->acPrev->trigger();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stLockedActions);
  EXPECT_EQ(Form->StepsTree->currentRow(), 2);
}

TEST_F(TestMngWizardTest, PickListHoldsGroupsThenStudents)
{
  Open();
  EXPECT_EQ(Form->pgSelectStudents->PickList(), (QStringList{QString(), Group(GroupId, "3a"), Student(AnnaId, "anowak"),
                                                             Student(BobId, "bkowal"), Student(CezaryId, "cwolny")}));

  // A database without groups and students: only the empty entry, and step 2 never completes.
  TNDDatabase empty;
  empty.PasswordIterations = 2;
  empty.SetFileName(FTemp.filePath(QStringLiteral("empty.nddb")));
  ASSERT_TRUE(empty.Open(QStringLiteral("nodrel-admin")));
  Form->hide();
  Form->Host().Database = &empty;
  Open();
  EXPECT_EQ(Form->pgSelectStudents->PickList(), QStringList{QString()});
  Form->edtParamsName()->setText(QStringLiteral("Loops 1"));
  Form->acNext->trigger();
  ChooseFunction(0);
  Form->pgSelectStudents->SetTarget(0, QString());
  EXPECT_FALSE(Form->StepDone[1]);
  EXPECT_EQ(Form->Setup.Sections.at(0).TargetId, 0u);
}

TEST_F(TestMngWizardTest, SectionsAreBuiltFromTheTopLevelSectionBlocks)
{
  Open();
  ChooseFunction(0);
  ASSERT_EQ(Grid().rowCount(), 2);
  EXPECT_EQ(Grid().item(0, 1)->text(), QStringLiteral("First"));
  EXPECT_EQ(Grid().item(1, 1)->text(), QStringLiteral("Second"));
  for (int row = 0; row < 2; ++row) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A[0-9A-F]{16}\\z")).match(Grid().item(row, 0)->text()).hasMatch());
    EXPECT_FALSE(Grid().item(row, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Grid().item(row, 1)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_NE(Grid().item(0, 0)->text(), Grid().item(1, 0)->text());

  Form->pgSelectStudents->SetTarget(0, Group(GroupId, "3a"));
  Form->pgSelectStudents->SetTarget(1, Student(CezaryId, "cwolny"));
  EXPECT_TRUE(Form->StepDone[1]);
  const std::vector<TNDSessionTestSection>& sections = Form->Setup.Sections;
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].Name, QStringLiteral("First"));
  EXPECT_EQ(sections[0].TargetId, GroupId);
  EXPECT_EQ(sections[0].FunctionIndex, 0);
  EXPECT_EQ(sections[0].BlockIndex, 0);
  EXPECT_EQ(sections[0].InitInstructions, QStringLiteral("x := 5"));
  ASSERT_EQ(sections[0].Conditions.size(), 2u);
  EXPECT_EQ(sections[0].Conditions[0].Condition, "a = 1");
  EXPECT_TRUE(sections[0].Conditions[0].Required);
  EXPECT_EQ(sections[0].Conditions[0].Points, 3);
  EXPECT_FALSE(sections[0].Conditions[1].Required);
  EXPECT_EQ(sections[0].Conditions[1].Points, 0) << "points that do not read count 0";
  EXPECT_EQ(sections[1].TargetId, CezaryId);
  EXPECT_EQ(sections[1].BlockIndex, 2);
  EXPECT_TRUE(sections[1].Conditions.empty());

  // A row whose handle names no listed block keeps only the grid's fields.
  Grid().item(1, 0)->setText(QStringLiteral("FFFFFFFFFFFFFFFF"));
  Form->pgSelectStudents->BuildTestSections();
  EXPECT_EQ(Form->Setup.Sections[1].BlockIndex, 0);
  EXPECT_EQ(Form->Setup.Sections[1].TargetId, CezaryId);
}

TEST_F(TestMngWizardTest, TargetTakenByAnotherSectionRevertsThroughThePickList)
{
  Open();
  ChooseFunction(0);
  Form->pgSelectStudents->SetTarget(0, Student(AnnaId, "anowak"));

  // Row 1 through the real editor: a fixed list, Anna chosen, Enter commits.
  Grid().setCurrentCell(1, 2);
  Grid().editItem(Grid().item(1, 2));
  auto* combo = Grid().findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->maxVisibleItems(), 8);
  EXPECT_EQ(combo->count(), 5);
  combo->setCurrentIndex(combo->findText(Student(AnnaId, "anowak")));
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(Grid().item(1, 2)->text(), QString()) << "Anna is the target of section 0 already";
  EXPECT_FALSE(Form->StepDone[1]);

  Form->pgSelectStudents->SetTarget(1, Student(BobId, "bkowal"));
  Form->pgSelectStudents->SetTarget(1, Student(AnnaId, "anowak"));
  EXPECT_EQ(Grid().item(1, 2)->text(), Student(BobId, "bkowal")) << "falls back to the previous choice";
  EXPECT_TRUE(Form->StepDone[1]);
  // The empty entry may stand in any number of rows.
  Form->pgSelectStudents->SetTarget(0, QString());
  EXPECT_EQ(Grid().item(0, 2)->text(), QString());
  EXPECT_FALSE(Form->StepDone[1]) << "an empty target gives 0 and fails the check";
}

TEST_F(TestMngWizardTest, AnotherFunctionClearsTheTargets)
{
  Open();
  ChooseFunction(0);
  Form->pgSelectStudents->SetTarget(0, Student(AnnaId, "anowak"));
  Form->pgSelectStudents->SetTarget(1, Student(BobId, "bkowal"));
  ASSERT_TRUE(Form->StepDone[1]);
  ChooseFunction(1);
  EXPECT_EQ(Form->SelectedFunction(), 1);
  ASSERT_EQ(Grid().rowCount(), 1);
  EXPECT_EQ(Grid().item(0, 1)->text(), QStringLiteral("Third"));
  EXPECT_FALSE(Form->StepDone[1]);
  Form->pgSelectStudents->SetTarget(0, Student(CezaryId, "cwolny"));
  EXPECT_EQ(Form->Setup.Sections.at(0).FunctionIndex, 1);
  ChooseFunction(0);
  ASSERT_EQ(Grid().rowCount(), 2);
  EXPECT_EQ(Grid().item(0, 2)->text(), QString());
  EXPECT_EQ(Grid().item(1, 2)->text(), QString());
  EXPECT_FALSE(Form->StepDone[1]);
  EXPECT_FALSE(Form->acNext->isEnabled());
}

TEST_F(TestMngWizardTest, SetupCheckDecidesStepTwo)
{
  struct Case {
    const char* What;
    std::vector<std::uint32_t> Targets;
    bool Done;
  };
  Open();
  const Case cases[] = {
      {"two students", {AnnaId, BobId}, true},
      {"a group and a student outside it", {GroupId, CezaryId}, true},
      {"a group and its member", {GroupId, AnnaId}, false},
      {"one section without a target", {AnnaId, 0}, false},
  };
  const QStringList pick = Form->pgSelectStudents->PickList();
  const auto entryOf = [&pick](std::uint32_t id) {
    for (const QString& entry : pick)
      if (entry.startsWith(QStringLiteral("[%1]").arg(id))) return entry;
    return QString();
  };
  for (const Case& c : cases) {
    ChooseFunction(1);
    ChooseFunction(0);
    for (std::size_t row = 0; row < c.Targets.size(); ++row)
      Form->pgSelectStudents->SetTarget(static_cast<int>(row),
                                        c.Targets[row] != 0 ? entryOf(c.Targets[row]) : QString());
    EXPECT_EQ(Form->StepDone[1], c.Done) << c.What;
  }
  // A setup that passed can still be turned down by Next, which builds the sections again.
  ChooseFunction(1);
  ChooseFunction(0);
  Form->pgSelectStudents->SetTarget(0, entryOf(AnnaId));
  Form->pgSelectStudents->SetTarget(1, entryOf(BobId));
  Form->edtParamsName()->setText(QStringLiteral("x"));
  Form->StepsPages->setCurrentIndex(TfrmTestMng::stSelectStudents);
  FDatabase.DeleteUser(FDatabase.Node(BobId));
  Form->UpdateActions();
  Form->acNext->trigger();
  EXPECT_EQ(Form->CurrentStep(), TfrmTestMng::stSelectStudents) << "Bob is gone from the database";
  EXPECT_FALSE(Form->StepDone[1]);
}

TEST_F(TestMngWizardTest, ActionDisplayTexts)
{
  const std::pair<const char*, const char*> cases[] = {
      {"acCopy", "Copy"},          {"acPaste", "Paste here"}, {"acCut", "cut it"},          {"acFontName", "Font name"},
      {"acFontSize", "font size"}, {"acUndo", "undo"},        {"acRedo", "Command acRedo"},
  };
  Open();
  for (const auto& [name, text] : cases)
    EXPECT_EQ(Form->pgLockedActions->DisplayText(IndexOf(name)), QString::fromLatin1(text)) << name;
  EXPECT_EQ(Form->pgLockedActions->DisplayText(500), QString());
  EXPECT_EQ(Form->pgLockedActions->DisplayText(-1), QString());
  TTestMngAction tagged;
  tagged.Caption = QStringLiteral("<i>Bold</i> <b>Run <u>it</u></b> now");
  EXPECT_EQ(ActionDisplayText(tagged), QStringLiteral("Run it"));
  EXPECT_TRUE(LessIgnoringAsciiCase(QStringLiteral("apple"), QStringLiteral("Banana")));
  EXPECT_FALSE(LessIgnoringAsciiCase(QStringLiteral("Banana"), QStringLiteral("apple")));
  EXPECT_TRUE(LessIgnoringAsciiCase(QStringLiteral("ab"), QStringLiteral("ABC")));
}

TEST_F(TestMngWizardTest, ActionListsKeepTheInputCommandLockedAndTheirOrder)
{
  Open();
  // The page shown, as the mouse reaches only what is on the screen.
  Form->StepsPages->setCurrentIndex(TfrmTestMng::stLockedActions);
  QCoreApplication::processEvents();
  const auto indexes = [](const QListWidget& list) {
    std::vector<std::int32_t> all;
    for (int row = 0; row < list.count(); ++row)
      all.push_back(list.item(row)->data(Qt::UserRole).toInt());
    return all;
  };
  ASSERT_EQ(Available().count(), 35);
  std::vector<std::int32_t> listed;
  for (std::int32_t i = 1; i <= 35; ++i)
    listed.push_back(i);
  EXPECT_EQ(indexes(Available()), listed) << "the listed order until a command comes back";
  const std::int32_t input = IndexOf(AlwaysLockedActionName);
  EXPECT_EQ(indexes(Locked()), std::vector<std::int32_t>{input});
  EXPECT_EQ(Form->Setup.BlockedActions, std::vector<std::int32_t>{input});

  // The input command never leaves: Remove stays off, a double click does nothing.
  Locked().setCurrentRow(0);
  EXPECT_FALSE(Form->acDelLock->isEnabled());
  DoubleClick(Locked(), *Locked().item(0));
  EXPECT_EQ(indexes(Locked()), std::vector<std::int32_t>{input});
  EXPECT_EQ(Available().count(), 35);

  // Moving in by double click and by the button; the locked list stays sorted by display text.
  Available().setCurrentRow(static_cast<int>(IndexOf("acUndo")) - 1);
  Available().scrollToItem(Available().currentItem());
  QCoreApplication::processEvents();
  DoubleClick(Available(), *Available().currentItem());
  Available().setCurrentRow(static_cast<int>(IndexOf("acCopy")) - 1);
  ASSERT_TRUE(Form->acAddLock->isEnabled());
  Form->acAddLock->trigger();
  EXPECT_EQ(indexes(Locked()), (std::vector<std::int32_t>{input, IndexOf("acCopy"), IndexOf("acUndo")}))
      << "Command acInsertBlockInput, Copy, undo";
  EXPECT_EQ(Form->Setup.BlockedActions, indexes(Locked()));
  EXPECT_EQ(Available().count(), 33);

  // Back out: the available list is sorted from then on.
  Locked().setCurrentRow(1);
  ASSERT_TRUE(Form->acDelLock->isEnabled());
  Form->acDelLock->trigger();
  EXPECT_EQ(Form->Setup.BlockedActions, (std::vector<std::int32_t>{input, IndexOf("acUndo")}));
  ASSERT_EQ(Available().count(), 34);
  for (int row = 1; row < Available().count(); ++row)
    EXPECT_FALSE(LessIgnoringAsciiCase(
        Form->pgLockedActions->DisplayText(Available().item(row)->data(Qt::UserRole).toInt()),
        Form->pgLockedActions->DisplayText(Available().item(row - 1)->data(Qt::UserRole).toInt())))
        << row;
  EXPECT_EQ(Available().item(0)->data(Qt::UserRole).toInt(), IndexOf("acBlockContent"));

  Available().clearSelection();
  Form->UpdateActions();
  EXPECT_FALSE(Form->acAddLock->isEnabled());
}

// A window that comes up under the resting pointer (the hint, asked for where a brisk pointer was
// a moment before) makes the window system report a leave from the list. Once that leave is done,
// the row under the pointer gets its hover and, cut short, its hint again; a pointer that has
// really left gets none.
TEST_F(TestMngWizardTest, TheRowUnderThePointerGetsItsHintBackAfterALeaveItDidNotMake)
{
  QListWidget& list = NarrowActionListOfStep3();
  ASSERT_EQ(Form->CurrentStep(), TfrmTestMng::stLockedActions);
  QWidget& viewport = *list.viewport();
  const QRect row = list.visualItemRect(list.item(2));
  const QString name = Form->pgLockedActions->DisplayText(list.item(2)->data(Qt::UserRole).toInt());
  // Over the row's icon, clear of the scroll bar.
  const QPoint on(row.left() + Scale(10), row.center().y());
  const struct {
    const char* What;
    QPoint Pointer;
    QString Hint;
    bool Hovered;
  } cases[] = {
      {"still over the row", viewport.mapToGlobal(on), name, true},
      {"gone from the list", Form->mapToGlobal(QPoint(5, 5)), QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The pointer rests on the row and its hint shows.
    QCursor::setPos(viewport.mapToGlobal(on));
    QTest::mouseMove(&viewport, on);
    QHelpEvent help(QEvent::ToolTip, on, viewport.mapToGlobal(on));
    QCoreApplication::sendEvent(&viewport, &help);
    ASSERT_EQ(ApplicationHintText(), name);
    // The leave, reported where the pointer is then.
    QCursor::setPos(c.Pointer);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&viewport, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(ApplicationHintText(), c.Hint);
    EXPECT_EQ(RingShown(list, row), c.Hovered);
    HideApplicationHint();
  }
}

// A leave the hint's coming up did not make is a real one, although the pointer rests over a
// row: another window came up over the list (the program knows only its own windows) or took the
// activation. The row then keeps neither its ring nor its hint.
TEST_F(TestMngWizardTest, ALeaveTheHintDidNotMakeLeavesNoRingAndNoHint)
{
  QListWidget& list = NarrowActionListOfStep3();
  ASSERT_EQ(Form->CurrentStep(), TfrmTestMng::stLockedActions);
  QWidget& viewport = *list.viewport();
  // A box of the program, away from the list, as a message box over another part of the screen.
  QDialog box(Form.get());
  box.setModal(true);
  box.setGeometry(QRect(Form->mapToGlobal(QPoint(Form->width() - 60, Form->height() - 60)), QSize(50, 50)));
  // In this order: the list has shown a hint before the second case, as it has in a wizard in use.
  const struct {
    const char* What;
    int Row;
    bool HintShown;
    std::function<void()> Before;
  } cases[] = {
      {"a modal box opened", 2, true,
       [&] {
         box.show();
         QCoreApplication::processEvents();
       }},
      {"no hint was shown", 3, false, [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QRect row = list.visualItemRect(list.item(c.Row));
    const QPoint on(row.left() + Scale(10), row.center().y());
    QCursor::setPos(viewport.mapToGlobal(on));
    QTest::mouseMove(&viewport, on);
    // What the window system reports of the pointer's coming is done before the leave.
    QCoreApplication::processEvents();
    if (c.HintShown) {
      QHelpEvent help(QEvent::ToolTip, on, viewport.mapToGlobal(on));
      QCoreApplication::sendEvent(&viewport, &help);
      ASSERT_FALSE(ApplicationHintText().isEmpty());
    }
    c.Before();
    ASSERT_NE(QApplication::widgetAt(QCursor::pos()), &box) << "the box stands elsewhere";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&viewport, &leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(ApplicationHintText(), QString());
    EXPECT_FALSE(RingShown(list, row));
    box.hide();
    HideApplicationHint();
    QApplication::setActiveWindow(Form.get());
  }
}
