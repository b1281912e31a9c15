/*
 * Drives the main form's commands end to end: each test loads a project, triggers actions by name
 * through Run, types lines into the console box, and reads back the interpreter's state, the
 * console messages, the watch tree and the actions' enabled and checked flags. The helpers give
 * the tests one shared way of doing this. Enabled recomputes every action before reading one. Step
 * advances a single-step run by one Run and waits for the interpreter's timer before and after.
 * Watch flattens the variable tree into maps keyed by function and variable name. The tests cover
 * stepped and timed runs, step-time captions in three languages, console expressions and nd_
 * commands, evaluation through injected callbacks, the watch layout, edit and insert commands,
 * screenshots and nd_new.
 */
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "collab/Session.h"
#include "expr/AlgTables.h"
#include "expr/Variant.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BlockKinds.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/ProjectClipboard.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/console/ConsoleControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/theme/Dpi.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class MainCommandsTest : public MainFormFixture {
protected:
  // Turns console writes to program variables on before every test; ConsoleLinesAndCommands
  // switches it off and relies on it being on at its start.
  void SetUp() override
  {
    MainFormFixture::SetUp();
    ConsoleChangesVariables = true;
  }
  bool Enabled(const char* action)
  {
    // Enabled and checked states are set during an update rather than live, so without this the
    // answer could describe the state before the last command.
    Form->UpdateAllActions();
    return Form->ActionList1->Action(action)->isEnabled();
  }
  // Every interpreter query in the tests goes through this reference: running, paused, waiting,
  // timer, step mode and interval.
  TTVCBAlgoScript& Script() { return *Form->Script(); }
  // Presses Enter in the console's input box with the text typed in.
  void Type(const QString& line)
  {
    Form->edConsoleInput->setText(line);
    // A real Return key press goes through the same handler a user reaches; whether the box is
    // emptied afterwards depends on the run state, which the tests check.
    QTest::keyClick(Form->edConsoleInput, Qt::Key_Return);
  }
  QStringList ConsoleTexts() const
  {
    QStringList texts;
    // Keeps the order of the messages, so after typing "1 / 4" into a cleared console the result
    // is {"1 / 4", "0.25"}.
    for (const auto& m : Form->Console->Messages())
      if (!m.Text.isEmpty())  // the open message after the last line
        texts << m.Text;
    return texts;
  }
  // Function name -> variable name -> value, as the watch shows them.
  std::map<std::string, std::map<std::string, std::string>> Watch() const
  {
    std::map<std::string, std::map<std::string, std::string>> rows;
    // Top-level rows are functions and their children are variables; column 0 holds the name,
    // column 1 the type and column 2 the value.
    for (int i = 0; i < Form->VST->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* f = Form->VST->topLevelItem(i);
      // operator[] creates entries, so a later lookup of an absent function or variable yields ""
      // instead of throwing.
      auto& vars = rows[f->text(0).toStdString()];
      for (int j = 0; j < f->childCount(); ++j)
        vars[f->child(j)->text(0).toStdString()] = f->child(j)->text(2).toStdString();
    }
    return rows;
  }
  // One Run in single-step mode: exactly one block, then paused (or waiting, or finished).
  void Step()
  {
    // An input just taken restarts the timer for the rest of its step.
    QTRY_VERIFY_WITH_TIMEOUT(!Script().IsTimerActive(), 10000);
    // A failing ASSERT here leaves only Step, not the calling test; the streamed state explains
    // why Run was refused.
    ASSERT_TRUE(Run("acAlgRun")) << "running " << Script().IsRunning() << " paused " << Script().IsPaused()
                                 << " waiting " << Script().IsWaitingForInput() << " preview " << Form->PreviewVisible()
                                 << " error " << Script().LastError() << " console "
                                 << ConsoleTexts().join(QLatin1Char('|')).toStdString();
    // The timer going idle marks the end of this one block.
    QTRY_VERIFY_WITH_TIMEOUT(!Script().IsTimerActive(), 10000);
  }
};

TEST_F(MainCommandsTest, SingleStepRunWithConsoleInputAndWatch)
{
  // For n = 5 this project is expected to print "Suma=15", then read two numbers and print "3 * 4
  // = 12".
  Load("run/sum_input.ndproj");
  EXPECT_FALSE(Enabled("acAlgRun")) << "the run tab is closed";
  // Opening the preview switches the ribbon and leaves the script in step mode, as the next lines
  // assert.
  ASSERT_TRUE(Run("acAlgPreview"));
  EXPECT_EQ(Form->Ribbon->ActiveTab(), 5);
  ASSERT_TRUE(Script().GetStepMode());
  Form->UpdateAllActions();
  EXPECT_TRUE(Form->ActionList1->Action("acAlgSteps")->isChecked());

  Form->Console->WriteLn(QStringLiteral("old"), false);
  Step();  // the start terminal
  EXPECT_TRUE(Script().IsPaused());
  EXPECT_FALSE(ConsoleTexts().contains(QStringLiteral("old"))) << "a fresh run clears the console";
  EXPECT_TRUE(Enabled("acAlgRun"));
  EXPECT_FALSE(Form->lstFuncs->isEnabled()) << "the list is locked while running";
  // The count is taken after the run has started, so a second step must not lower it: only a new
  // run clears the console, not a resume.
  const std::size_t before = Form->Console->Messages().size();
  Step();  // "Podaj n: "
  EXPECT_GE(Form->Console->Messages().size(), before) << "resuming keeps the console";
  // The IsRunning guard ends the loop if the program finishes without asking, and the ASSERT below
  // then fails instead of hanging.
  while (!Script().IsWaitingForInput() && Script().IsRunning())
    Step();
  ASSERT_TRUE(Script().IsWaitingForInput());
  // While input is awaited only Stop stays enabled among the three run commands.
  EXPECT_FALSE(Enabled("acAlgRun"));
  EXPECT_FALSE(Enabled("acAlgPause"));
  EXPECT_TRUE(Enabled("acAlgStop"));

  Type(QStringLiteral("5"));
  EXPECT_TRUE(Form->edConsoleInput->text().isEmpty());
  // The watch shows the accepted input at once, without a further step.
  EXPECT_EQ(Watch()["main program"]["n"], "5");

  // The loop: the watch follows every step.
  std::vector<std::string> sums;
  // Several steps can leave s unchanged, so only changes are kept; with n = 5 that gives 0, 1, 3,
  // 6, 10, 15.
  while (!Script().IsWaitingForInput() && Script().IsRunning()) {
    Step();
    const std::string s = Watch()["main program"]["s"];
    if (sums.empty() || sums.back() != s) sums.push_back(s);
  }
  EXPECT_EQ(sums, (std::vector<std::string>{"0", "1", "3", "6", "10", "15"}));
  ASSERT_TRUE(Script().IsWaitingForInput());
  Type(QStringLiteral("3"));
  // Typed only while the script still waits, so this Enter never reaches a paused or running
  // script, where the line would stay in the box.
  if (Script().IsWaitingForInput()) Type(QStringLiteral("4"));
  while (Script().IsRunning())
    Step();
  const QString all = ConsoleTexts().join(QLatin1Char('|'));
  EXPECT_TRUE(all.contains(QStringLiteral("Suma=15"))) << all.toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("3 * 4 = 12"))) << all.toStdString();
  EXPECT_EQ(Watch()["main program"]["a"], "3");
  // Finishing the run unlocks the function list again and enables closing the preview, which a
  // timed run keeps disabled.
  EXPECT_TRUE(Form->lstFuncs->isEnabled());
  EXPECT_TRUE(Enabled("acAlgClosePreview"));
}

TEST_F(MainCommandsTest, TimedRunPausesResumesAndStops)
{
  Load("run/endless.ndproj");
  ASSERT_TRUE(Run("acAlgPreview"));
  // The tick toggles step mode, so from the step mode set by the preview this turns on timed runs.
  ASSERT_TRUE(Run("acAlgSteps"));
  EXPECT_FALSE(Script().GetStepMode());
  // The caption is parsed as seconds and stored in milliseconds: "0.01 s" becomes 10.
  Form->ChooseStepTimeCaption(QStringLiteral("0.01 s"));
  EXPECT_EQ(Script().GetInterval(), 10);

  ASSERT_TRUE(Run("acAlgRun"));
  EXPECT_TRUE(Script().IsTimerActive());
  EXPECT_FALSE(Enabled("acAlgRun"));
  EXPECT_FALSE(Enabled("acAlgSteps"));
  EXPECT_FALSE(Enabled("acAlgClosePreview"));
  // The endless project never stops by itself; 50 ms gives the 10 ms timer time to fire a few
  // times before the pause.
  QTest::qWait(50);
  ASSERT_TRUE(Run("acAlgPause"));
  EXPECT_TRUE(Script().IsPaused());
  EXPECT_FALSE(Enabled("acAlgPause"));

  // Enter while paused leaves the line in the box and prints nothing.
  const std::size_t messages = Form->Console->Messages().size();
  Type(QStringLiteral("1 + 1"));
  EXPECT_EQ(Form->edConsoleInput->text(), QStringLiteral("1 + 1"));
  EXPECT_EQ(Form->Console->Messages().size(), messages);

  // Run also resumes a paused run, restarting its timer.
  ASSERT_TRUE(Run("acAlgRun"));
  EXPECT_TRUE(Script().IsTimerActive());
  ASSERT_TRUE(Run("acAlgStop"));
  EXPECT_FALSE(Script().IsRunning());
  // Stopping selects the first function in the list again.
  EXPECT_EQ(Form->lstFuncs->currentRow(), 0);
  ASSERT_TRUE(Run("acAlgClosePreview"));
  // Closing the preview returns the ribbon to its first tab and hides the preview.
  EXPECT_EQ(Form->Ribbon->ActiveTab(), 0);
  EXPECT_FALSE(Form->PreviewVisible());
}

TEST_F(MainCommandsTest, StepTimeGalleryInEveryLanguage)
{
  for (const char* pack : {"English", "Polski", "Deutsch"}) {
    // Captions are localized, so each language's own text has to parse to the same interval.
    Form->Settings->SetLanguage(QString::fromUtf8(pack));
    std::size_t k = 0;
    // k walks StepTimes across items 4, 6 and 8 in order, so their cells together must list the
    // times in StepTimes order; an extra cell makes at() throw.
    for (int galleryIndex : {4, 6, 8}) {
      const TtvMenuItems& cells = Form->StepTimeMenu->Items().GetItem(galleryIndex)->Items();
      for (int i = 0; i < cells.Count(); ++i) {
        Form->ChooseStepTimeCaption(cells.GetItem(i)->Caption());
        EXPECT_EQ(Script().GetInterval(), TMainForm::StepTimes().at(k++)) << pack;
      }
    }
    // Cell 5 of item 8 parses to 12500 ms.
    Form->ChooseStepTimeCaption(Form->StepTimeMenu->Items().GetItem(8)->Items().GetItem(5)->Caption());
    EXPECT_EQ(Script().GetInterval(), 12500);
    Form->UpdateAllActions();
    // The action caption shows the chosen time with the language's decimal mark: "12.5 s" in
    // English, "12,5 s" in Polish and German.
    EXPECT_EQ(Form->ActionList1->Action("acAlgStepTime")->text(),
              QStringLiteral("12") + (std::string(pack) == "English" ? QStringLiteral(".") : QStringLiteral(","))
                  + QStringLiteral("5 s"));
    // A caption that is no number changes nothing.
    EXPECT_THROW(Form->ChooseStepTimeCaption(QStringLiteral("abc s")), std::invalid_argument);
    EXPECT_EQ(Script().GetInterval(), 12500);
  }
}

TEST_F(MainCommandsTest, ConsoleLinesAndCommands)
{
  Load("run/sum_input.ndproj");
  Form->Console->Clear();
  // An expected text ending in '.' marks an error, which is compared by its tail only.
  const struct {
    const char* Line;
    QStringList Printed;  // after the echo
  } cases[] = {
      {"nd_version()", {"'1.2.0'"}},
      {"nd_fpc()", {"'3.2.2'"}},
      {"1 / 4", {"0.25"}},
      {"2 = 2", {"true"}},
      {"'a' + 'b'", {"'ab'"}},
      {"n := 5", {"5"}},
      {"nd_change_vars(1)", {"Illegal type conversion."}},
      {"nd_version(1)", {"Invalid number of parameters."}},
      {"nd_nothing()", {"Unknown function."}},
      // An unknown name with arguments is still unknown, not a wrong number of parameters.
      {"nd_nothing(1)", {"Unknown function."}},
      {"renamed(n, 2)", {"Unknown function."}},
      {"nd_action('no such command at all')", {"Invalid value."}},
      {"nd_action('  ')", {"Invalid value."}},
  };
  for (const auto& c : cases) {
    // Cleared per case, so texts hold only this line's echo and its one result.
    Form->Console->Clear();
    Type(QString::fromUtf8(c.Line));
    const QStringList texts = ConsoleTexts();
    ASSERT_GE(texts.size(), 1) << c.Line;
    EXPECT_EQ(texts.first(), QString::fromUtf8(c.Line)) << "echo first";
    // The echo is flagged as input, which sets it apart from the result.
    EXPECT_TRUE(Form->Console->Messages().front().IsInput);
    ASSERT_EQ(texts.size(), 2) << c.Line << " " << texts.join(QLatin1Char('|')).toStdString();
    // For example "Unknown function." ends in '.', so the line must look like "[position] Unknown
    // function."; "0.25" does not, so it is compared whole.
    if (c.Printed.first().endsWith(QLatin1Char('.'))) {
      // An error: "[position] message".
      EXPECT_TRUE(texts[1].startsWith(QLatin1Char('['))) << texts[1].toStdString();
      EXPECT_TRUE(texts[1].endsWith(QStringLiteral("] ") + c.Printed.first())) << texts[1].toStdString();
    } else {
      EXPECT_EQ(texts[1], c.Printed.first()) << c.Line;
    }
    EXPECT_TRUE(Form->edConsoleInput->text().isEmpty());
  }
  // With overwriting on, "n := 5" was written into the program, and the watch shows it.
  EXPECT_EQ(Watch()["main program"]["n"], "5") << "written back and shown";

  // Overwriting off: the value is printed, the variable kept.
  Type(QStringLiteral("nd_change_vars(false)"));
  EXPECT_FALSE(ConsoleChangesVariables);
  Form->UpdateAllActions();
  // The caption of the console menu toggle follows the flag and is taken from the current language
  // pack.
  EXPECT_EQ(Form->ActionList1->Action("acConsoleVars")->text(), Form->Settings->CurrentLanguagePack().GetText(4101));
  Form->Console->Clear();
  Type(QStringLiteral("n := 7"));
  // The assignment is still evaluated and echoed with its value, but the program's n stays 5.
  EXPECT_EQ(ConsoleTexts(), (QStringList{"n := 7", "7"}));
  EXPECT_EQ(Watch()["main program"]["n"], "5");
  // The menu action switches overwriting back on.
  ASSERT_TRUE(Run("acConsoleVars"));
  EXPECT_TRUE(ConsoleChangesVariables);

  // A blank line: no echo, the empty text.
  Form->Console->Clear();
  Type(QStringLiteral("   "));
  // Blanks evaluate to an empty text, printed quoted, with no echo line before it.
  EXPECT_EQ(ConsoleTexts(), QStringList{"''"});

  // The list, without quotes from the console menu.
  Form->Console->Clear();
  // Each command is printed with its parameter name and type; the types come from AlgTypeNames, so
  // the expected text follows the current language.
  ASSERT_TRUE(Run("acConsoleList"));
  const QString list = ConsoleTexts().join(QString());
  const QString boolean = QString::fromStdString(AlgTypeNames[2]);
  const QString text = QString::fromStdString(AlgTypeNames[3]);
  EXPECT_EQ(list, QStringLiteral("\r\nnd_clear()\r\nnd_save()\r\nnd_open()\r\nnd_new()\r\nnd_msg_copy()\r\n"
                                 "nd_change_vars(b: %1)\r\nnd_version()\r\nnd_fpc()\r\nnd_action(n: %2)\r\n"
                                 "nd_list()\r\n")
                      .arg(boolean, text));
  // The list is written raw, unlike an expression result, which a text value would quote.
  EXPECT_FALSE(list.startsWith(QLatin1Char('\'')));

  // Copying the last message that is not blank: the line's own echo comes after the command.
  Form->Console->Clear();
  Form->Console->WriteLn(QStringLiteral("  kept  "), false);
  Type(QStringLiteral("nd_msg_copy()"));
  // The copied text is trimmed of surrounding blanks.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  Form->Console->Clear();
  Form->Console->WriteLn(QStringLiteral(" last "), false);
  Form->Console->WriteLn(QStringLiteral("   "), false);
  // The blank last message is skipped, so " last " is copied, trimmed to "last".
  ASSERT_TRUE(Run("acConsoleCopyLast"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("last"));

  // Clearing happens before the echo, so only the line stays.
  Type(QStringLiteral("nd_clear()"));
  EXPECT_EQ(ConsoleTexts(), QStringList{"nd_clear()"});
  // The lookup ignores case ("ND_ACTION" has one parameter); an unknown name gives a negative
  // arity.
  EXPECT_EQ(TMainForm::ConsoleCommandArity("ND_ACTION"), 1);
  EXPECT_EQ(TMainForm::ConsoleCommandArity("nd_list"), 0);
  EXPECT_LT(TMainForm::ConsoleCommandArity("nd_nothing"), 0);
}

TEST_F(MainCommandsTest, ConsoleActionRunsTheFirstMatchingCommand)
{
  Load("run/sum_input.ndproj");
  ASSERT_FALSE(Form->PreviewVisible());
  // "Check Operation" opens the run tab; blanks round the argument and letter case do not matter.
  Type(QStringLiteral("nd_action('  %1  ')").arg(Form->ActionList1->Action("acAlgPreview")->text().toUpper()));
  EXPECT_TRUE(Form->PreviewVisible());
  // The echo is the last line: the command prints nothing after it.
  EXPECT_EQ(ConsoleTexts().last(), QStringLiteral("nd_action('  CHECK OPERATION  ')")) << "no result and no error";
}

TEST_F(MainCommandsTest, EvaluateShowsTheValueOrTheError)
{
  Load("run/sum_input.ndproj");
  QString asked;
  bool error = false;
  QString title;
  QString body;
  // Replaces the expression dialog: it hands back whatever asked holds and reports acceptance by
  // returning true.
  Form->AskExpression = [&](QString& e) {
    e = asked;
    return true;
  };
  // Captures what would be shown, so the assertions can read the error flag, title and body.
  Form->ShowEvaluation = [&](bool failed, const QString& t, const QString& b) {
    error = failed;
    title = t;
    body = b;
  };
  const auto& pack = Form->Settings->CurrentLanguagePack();
  // Blanks are trimmed and 2.5 * 2 is shown as "5".
  asked = QStringLiteral(" 2.5 * 2 ");
  ASSERT_TRUE(Run("acViewVarsGet"));
  EXPECT_FALSE(error);
  EXPECT_EQ(title, pack.GetText(313));
  EXPECT_EQ(body, QStringLiteral("5"));
  asked = QStringLiteral("nosuch + 1");
  // Cleared so the check below reads only this evaluation's text.
  body.clear();
  ASSERT_TRUE(Run("acViewVarsGet"));
  EXPECT_TRUE(error);
  EXPECT_EQ(title, pack.GetText(312));
  // An error body is a pack text, the expression as typed, a line break, a second pack text and
  // then the message itself.
  EXPECT_TRUE(body.startsWith(pack.GetText(2000) + QStringLiteral(": nosuch + 1\r\n") + pack.GetText(201) + ": "))
      << body.toStdString();
  // Assignments change nothing; blanks end the command silently.
  asked = QStringLiteral("n := 9");
  ASSERT_TRUE(Run("acViewVarsGet"));
  // The refresh rebuilds the watch from the program's variables, so a write by the evaluation
  // would show here as 9.
  ASSERT_TRUE(Run("acViewVarsRefresh"));
  EXPECT_EQ(Watch()["main program"]["n"], "0");
  asked = QStringLiteral("   ");
  // Cleared so an empty title after the run proves ShowEvaluation was never called.
  title.clear();
  ASSERT_TRUE(Run("acViewVarsGet"));
  EXPECT_TRUE(title.isEmpty());
}

TEST_F(MainCommandsTest, WatchShowsEveryFunctionWithTypedRows)
{
  Load("run/input_in_function.ndproj");
  // The watch is filled without any run, so every variable shows its initial value.
  ASSERT_TRUE(Run("acViewVarsRefresh"));
  ASSERT_EQ(Form->VST->topLevelItemCount(), 2);
  const QTreeWidgetItem* main = Form->VST->topLevelItem(0);
  EXPECT_EQ(main->text(0), QStringLiteral("main program"));
  EXPECT_TRUE(main->font(0).bold());
  // A function's name may use the whole row (it has no type or value), so the narrow name
  // column never cuts it; rows are 30 pixels high; a cut type or value shows whole on hover.
  EXPECT_TRUE(main->isFirstColumnSpanned());
  // Scale converts the 30 design pixels to the current screen density.
  EXPECT_EQ(Form->VST->visualItemRect(main).height(), Scale(30));
  EXPECT_EQ(Form->VST->visualItemRect(main->child(0)).height(), Scale(30));
  // The tooltip reads "name: type = value", so a type or value cut off by its column still shows
  // whole.
  EXPECT_EQ(main->child(0)->toolTip(1), QStringLiteral("x: %1 = 0").arg(QString::fromStdString(AlgTypeNames[0])));
  EXPECT_TRUE(main->isExpanded());
  ASSERT_EQ(main->childCount(), 2);
  EXPECT_EQ(main->child(0)->text(0), QStringLiteral("x"));
  EXPECT_EQ(main->child(0)->text(1), QString::fromStdString(AlgTypeNames[0]));
  EXPECT_EQ(main->child(0)->text(2), QStringLiteral("0"));
  const QTreeWidgetItem* ask = Form->VST->topLevelItem(1);
  EXPECT_EQ(ask->text(0), QStringLiteral("ask"));
  // The second variable of ask has the type at AlgTypeNames[3] and its empty value is shown as ''.
  EXPECT_EQ(ask->child(1)->text(1), QString::fromStdString(AlgTypeNames[3]));
  EXPECT_EQ(ask->child(1)->text(2), QStringLiteral("''"));
  EXPECT_EQ(Form->lstFuncs->count(), 2);
  // The function list adds "()" to each name, unlike the watch.
  EXPECT_EQ(Form->lstFuncs->item(1)->text(), QStringLiteral("ask()"));
}

TEST_F(MainCommandsTest, TheWatchFollowsALanguageChangeAtOnce)
{
  Load("run/input_in_function.ndproj");
  ASSERT_TRUE(Run("acViewVarsRefresh"));
  const QTreeWidgetItem* main = Form->VST->topLevelItem(0);
  ASSERT_EQ(main->childCount(), 2);
  // Taken once, to show that a language change renames the rows but keeps the values.
  const QString value = main->child(0)->text(2);
  const struct {
    const char* Language;
    const char* MainProgram;
  } cases[] = {{"Polski", "program główny"}, {"Deutsch", nullptr}, {"English", "main program"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    Form->Settings->SetLanguage(QString::fromUtf8(c.Language));
    // No refresh in between: the rows are named in the new language as the change is applied.
    main = Form->VST->topLevelItem(0);
    // BlockKindNames is read after SetLanguage, so it already holds the new language's names.
    const QString mainProgram = QString::fromStdString(BlockKindNames[pokStartStop]);
    if (c.MainProgram != nullptr) EXPECT_EQ(mainProgram, QString::fromUtf8(c.MainProgram));
    EXPECT_EQ(main->text(0), mainProgram);
    const QString integer = QString::fromStdString(AlgTypeNames[0]);
    EXPECT_EQ(main->child(0)->text(1), integer);
    EXPECT_EQ(main->child(0)->toolTip(1), QStringLiteral("x: %1 = %2").arg(integer, value));
    EXPECT_EQ(main->child(0)->text(2), value);
    // User function names are not translated.
    EXPECT_EQ(Form->VST->topLevelItem(1)->text(0), QStringLiteral("ask"));
  }
}

TEST_F(MainCommandsTest, TheOneStepTickFollowsItsStateAtOnce)
{
  Load("run/sum_input.ndproj");
  ASSERT_TRUE(Run("acAlgPreview"));
  QAction* steps = Form->ActionList1->Action("acAlgSteps");
  // A click on the ribbon's tick triggers the action; nothing else updates it afterwards.
  for (int click = 0; click < 3; ++click) {
    steps->trigger();
    EXPECT_EQ(steps->isChecked(), Script().GetStepMode()) << "after click " << click;
  }
  // The same after a run.
  if (!Script().GetStepMode()) steps->trigger();
  ASSERT_TRUE(Script().GetStepMode());
  Step();
  // Stopped so that the clicks below act on a finished run.
  ASSERT_TRUE(Run("acAlgStop"));
  for (int click = 0; click < 2; ++click) {
    steps->trigger();
    EXPECT_EQ(steps->isChecked(), Script().GetStepMode()) << "after the run, click " << click;
  }
}

TEST_F(MainCommandsTest, EditCommandsActOnTheShownFunctionsOwnStore)
{
  Load("run/input_in_function.ndproj");
  TTVCBFunctionFlowchart* main = Form->ActiveFlowchart();
  TTVCBProjectObject* first = main->Root->Body->GetItem(0);
  // The start/stop root with no containing list cannot be copied, cut or deleted.
  main->Selected = main->Root.get();
  main->SelectedList = nullptr;
  for (const char* a : {"acCopy", "acCut", "acDelete"})
    EXPECT_FALSE(Enabled(a)) << a << " on the start/stop block";

  main->Selected = first;
  main->SelectedList = main->Root->Body.get();
  // Cleared so the next check shows that copying itself marks the project modified.
  Form->Editor->Project()->Modified = false;
  ASSERT_TRUE(Run("acCopy"));
  EXPECT_TRUE(Form->Editor->Project()->Modified);
  EXPECT_TRUE(Enabled("acPaste"));

  // Another function: its own store holds nothing.
  Form->lstFuncs->setCurrentRow(1);
  EXPECT_EQ(Form->Editor->Project()->Flowcharts->ActiveIndex, 1);
  EXPECT_FALSE(Enabled("acPaste"));
  EXPECT_FALSE(Enabled("acUndo"));
  Form->lstFuncs->setCurrentRow(0);

  // Each command moves the count by one: paste +1, cut −1, undo +1, redo −1; from 2 blocks that is
  // 3, 2, 3, 2.
  const std::int64_t count = main->Root->Body->Count();
  ASSERT_TRUE(Run("acPaste"));
  EXPECT_EQ(main->Root->Body->Count(), count + 1);
  ASSERT_TRUE(Run("acCut"));
  EXPECT_EQ(main->Root->Body->Count(), count);
  ASSERT_TRUE(Run("acUndo"));
  EXPECT_EQ(main->Root->Body->Count(), count + 1);
  ASSERT_TRUE(Run("acRedo"));
  EXPECT_EQ(main->Root->Body->Count(), count);

  // A block locked against deleting can be cut but not deleted.
  main->Selected = main->Root->Body->GetItem(0);
  main->SelectedList = main->Root->Body.get();
  // The lock disables Delete but not Cut.
  main->Selected->LockDeleting = true;
  EXPECT_FALSE(Enabled("acDelete"));
  EXPECT_TRUE(Enabled("acCut"));
  main->Selected->LockDeleting = false;
  // Once unlocked, the block deletes, one below the starting count.
  ASSERT_TRUE(Run("acDelete"));
  EXPECT_EQ(main->Root->Body->Count(), count - 1);

  // Clearing also empties undo and redo, so all four commands end disabled.
  ASSERT_TRUE(Run("acClearClipbrd"));
  for (const char* a : {"acUndo", "acRedo", "acPaste", "acClearClipbrd"})
    EXPECT_FALSE(Enabled(a)) << a;
}

TEST_F(MainCommandsTest, InsertCommandsAndTheFactoryCoverEveryKind)
{
  Load("run/input_in_function.ndproj");
  // Without teacher mode the section command is not run here.
  Session->Mode = smTeacher;  // sections are the teacher's
  const struct {
    const char* Action;
    int Kind;
  } cases[] = {
      {"acInsertBlockAssign", pokAssign},
      {"acInsertBlockInput", pokInput},
      {"acInsertBlockOutput", pokOutput},
      {"acInsertBlockCall", pokCall},
      {"acInsertBlockIf", pokIf},
      {"acInsertBlockWhile", pokWhile},
      {"acInsertBlockFor", pokFor},
      {"acInsertBlockRepeat", pokRepeat},
      {"acInsertBlockBreakpoint", pokBreakpoint},
      {"acInsertBlockComment", pokComment},
      {"acCollabInsertSection", pokSection},
  };
  for (const auto& c : cases) {
    // Each insert command sets InsertKind and starts a drag in the editor.
    ASSERT_TRUE(Run(c.Action)) << c.Action;
    EXPECT_EQ(Form->InsertKind, c.Kind);
    EXPECT_TRUE(Form->Editor->IsDragging());
    EXPECT_EQ(Form->Editor->DraggingSection(), c.Kind == pokSection);
    // Only the block commands are checked for a tick; the section command is not.
    if (c.Kind != pokSection) {
      EXPECT_TRUE(Form->ActionList1->Action(c.Action)->isChecked()) << c.Action;
    }
    EXPECT_FALSE(Form->ActionList1->Action("acInsertSelect")->isChecked());
    std::unique_ptr<TTVCBProjectObject> block;
    // The factory builds a block of the current InsertKind into the out parameter.
    Form->CreateBlockOfKind(block);
    ASSERT_NE(block, nullptr) << c.Action;
    EXPECT_EQ(static_cast<int>(block->Kind), c.Kind);
    // Ends the drag so that the next case starts from the select tool.
    ASSERT_TRUE(Run("acInsertSelect"));
    EXPECT_FALSE(Form->Editor->IsDragging());
  }

  // The section belongs to the function shown at the drop.
  Form->lstFuncs->setCurrentRow(1);
  Form->InsertKind = pokSection;
  std::unique_ptr<TTVCBProjectObject> section;
  Form->CreateBlockOfKind(section);
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(static_cast<TTVCBProjectObjectSection*>(section.get())->Parent,
            Form->Editor->Project()->Flowcharts->GetItem(1)->Root.get());
  // pokBreak has no case in the factory, which leaves the pointer null.
  Form->InsertKind = pokBreak;
  std::unique_ptr<TTVCBProjectObject> none;
  Form->CreateBlockOfKind(none);
  EXPECT_EQ(none, nullptr);

  // Calls only in the main program; choosing another function ends the call tool.
  EXPECT_FALSE(Enabled("acInsertBlockCall"));
  Form->lstFuncs->setCurrentRow(0);
  ASSERT_TRUE(Run("acInsertBlockCall"));
  Form->lstFuncs->setCurrentRow(1);
  EXPECT_FALSE(Form->Editor->IsDragging());
  EXPECT_FALSE(Form->ActionList1->Action("acInsertBlockCall")->isChecked());
}

}  // namespace

namespace {

// A paused run in both schemes, saved for a look: the executing block marked in the editor,
// the console with output and input, the watch with values.
TEST_F(MainCommandsTest, PausedRunScreenshotsInBothSchemes)
{
  Load("run/sum_input.ndproj");
  ASSERT_TRUE(Run("acAlgPreview"));
  // At least one step is taken, since the script is not running before it.
  do
    Step();
  while (!Script().IsWaitingForInput() && Script().IsRunning());
  Type(QStringLiteral("5"));
  ASSERT_FALSE(Script().IsWaitingForInput())
      << ConsoleTexts().join(QLatin1Char('|')).toStdString() << " box " << Form->edConsoleInput->text().toStdString();
  // Four more blocks after the input, so the console and watch both hold values when the picture
  // is taken.
  for (int i = 0; i < 4; ++i)
    Step();
  ASSERT_TRUE(Script().IsPaused());
  // The block executed last carries the mark the editor paints.
  bool marked = Script().LastBlock() != nullptr && Script().LastBlock()->Executing;
  for (const TTVCBBlockFrame& frame : Script().BlockStack())
    marked = marked || frame.Block->Executing;
  EXPECT_TRUE(marked);
  Form->show();
  // Grabbing before the window is exposed could capture an unpainted form.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  // Scrolled so the marked block is in view in both pictures.
  Form->Editor->ScrollIntoView(0, Script().LastBlock());
  for (const bool light : {true, false}) {
    Form->ApplyColorMode(light);
    // The wait lets the new colours repaint before the grab.
    QTest::qWait(50);
    const QImage shot = Form->grab().toImage();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(shot, QStringLiteral("nodrel_paused_%1.png").arg(light ? "light" : "dark")));
  }
  // Stops the paused run before teardown; the result is not checked.
  Run("acAlgStop");
}

}  // namespace

namespace {

// A line that replaces the project leaves the new project's variables alone.
TEST_F(MainCommandsTest, ConsoleNewProjectStartsBlank)
{
  Load("run/input_in_function.ndproj");
  Form->Editor->Project()->Modified = false;  // no save question
  Type(QStringLiteral("nd_new()"));
  // The blank project has one function, listed and selected in row 0.
  EXPECT_EQ(Form->Editor->Project()->Flowcharts->Count(), 1);
  EXPECT_EQ(Form->lstFuncs->count(), 1);
  EXPECT_EQ(Form->lstFuncs->currentRow(), 0);
  ASSERT_TRUE(Run("acViewVarsRefresh"));
  ASSERT_EQ(Form->VST->topLevelItemCount(), 1);
  // The new main program has no variables left over from the replaced project.
  EXPECT_EQ(Form->VST->topLevelItem(0)->childCount(), 0);
  // The echo is the last message, so nd_new prints nothing after it.
  EXPECT_EQ(ConsoleTexts().last(), QStringLiteral("nd_new()"));
}

}  // namespace
