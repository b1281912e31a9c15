// A new user's first program, done through the main window the way a person does it: ribbon
// buttons, the canvas, the project manager's own controls, the console and the file dialogs.
// From a blank project to a function with a parameter and a return type, declared variables,
// input, a counting loop, an assignment and an output block, a step-by-step run with console
// input, the generated code, saving and reopening. Pictures of every stage go to the folder "walk"
// of the screenshot folder, when pictures are wanted (tests/support/Screenshots.h).
#include "tests/app/WalkthroughFixture.h"

#include <gtest/gtest.h>

namespace {

// The walk-through, scene by scene; each scene starts where the one before it stopped.
class WalkthroughTest : public WalkthroughFixture {
protected:
  void StartABlankProject();
  void SetTheProjectProperties();
  void AddAFunctionAndTheVariables();
  void PlaceAndFillTheBlocks();
  void UndoAndRedoABlockDroppedByMistake();
  void RunStepByStep();
  void LookAtTheGeneratedCode();
  void SaveAndReopen();

  // The blocks of the main program, as the scenes after the chart's find them.
  struct TChart {
    TTVCBProjectObject* Input = nullptr;
    TTVCBProjectObjectFor* Loop = nullptr;
    TTVCBProjectObject* Assign = nullptr;
    TTVCBProjectObject* Call = nullptr;
    TTVCBProjectObject* Output = nullptr;
  };
  TChart FChart;
  // The code preview's texts.
  QString FPascal;
  QString FPython;
};

// A blank project, through the save question.
void WalkthroughTest::StartABlankProject()
{
  // Even the untouched project of a fresh start counts as modified: the save question comes.
  FDialogs.TaskAnswers.push_back(7);  // Don't Save
  PressKey(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(FDialogs.AskedTasks.size(), 1u);
  ASSERT_EQ(Project().Flowcharts->Count(), 1);
  ASSERT_EQ(Main().Root->Body->Count(), 0);
  Shot(QStringLiteral("blank"));
}

// The project's name, author and description, from the file menu's Info page.
void WalkthroughTest::SetTheProjectProperties()
{
  Click(Form->Ribbon, [&] {
    const TTVCBRect r = Form->Ribbon->MenuButtonRect();
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }());
  ASSERT_TRUE(WaitFor([&] { return Form->MenuFrame && Form->MenuFrame->IsOpenAndVisible(); }));
  Settle(400);
  Click(Form->MenuFrame->PageButton(TMenuFrame::pgInfo));
  Settle(100);
  Shot(QStringLiteral("file_menu_info"));
  WhenShown<TFuncsMngForm>([&](TFuncsMngForm* manager) {
    EXPECT_EQ(manager->CurrentPage(), TFuncsMngForm::pgProjOpts);
    manager->ProjectPage().edtName->selectAll();
    TypeInto(manager->ProjectPage().edtName, QStringLiteral("  Sum of halves "));
    manager->ProjectPage().edtAuthor->selectAll();
    TypeInto(manager->ProjectPage().edtAuthor, QStringLiteral("A. Learner"));
    TypeInto(manager->ProjectPage().edtDesc, QStringLiteral("Reads n and adds up 1.5, 3, ... n * 1.5."));
    ManagerShots(manager, QStringLiteral("properties"));
    Click(manager->FButtonOK);
  });
  Click(Form->MenuFrame->findChild<TTVCBButton*>(QStringLiteral("FEditPropertiesButton")));
  EXPECT_EQ(Project().Name, "Sum of halves");
  EXPECT_EQ(Project().Author, "A. Learner");
  if (Form->MenuFrame) {
    Click(Form->MenuFrame->BackButton());
    EXPECT_TRUE(WaitFor([&] { return !Form->MenuFrame; }));
  }
  Settle(100);
}

// A function with a parameter and a return type; the main program's variables.
void WalkthroughTest::AddAFunctionAndTheVariables()
{
  WhenShown<TFuncsMngForm>([&](TFuncsMngForm* manager) {
    EXPECT_EQ(manager->CurrentPage(), TFuncsMngForm::pgFuncs);
    EXPECT_EQ(manager->FunctionsPage().lbFuncs->count(), 1);
    ManagerShots(manager, QStringLiteral("functions_main_parameters"));

    WhenShown<QInputDialog>([&](QInputDialog* box) { Answer(box, QStringLiteral("half")); });
    Click(ManagerButton(manager, manager->acNewFunc));
    Settle();
    ASSERT_EQ(manager->FunctionsPage().lbFuncs->count(), 2);
    EXPECT_EQ(manager->FunctionsPage().lbFuncs->currentRow(), 1);
    EXPECT_EQ(manager->FunctionsPage().CurrentTab(), 0) << "a new function opens on its parameters";
    NewData(manager, QStringLiteral("x"));
    ASSERT_EQ(manager->FunctionsPage().DataStringGrid->rowCount(), 1);

    // The return type from the Type button's gallery.
    Click(manager->FunctionsPage().FButtonKindFunc);
    ASSERT_TRUE(WaitFor([&] { return manager->FunctionsPage().ReturnTypeMenu().IsOpen(); }));
    Settle(150);
    Shot(QStringLiteral("manager_return_type_menu"), manager->FunctionsPage().ReturnTypeMenu().PopupWindow());
    EXPECT_TRUE(ChoosePopupEntry(QString::fromStdString(AlgReturnKindNames[mrkReal])));
    EXPECT_TRUE(WaitFor([&] { return !manager->FunctionsPage().ReturnTypeMenu().IsOpen(); }));

    WhenShown<QInputDialog>([&](QInputDialog* box) { Answer(box, QStringLiteral("x / 2")); });
    Click(ManagerButton(manager, manager->acReturnsFunc));
    Settle();
    ManagerShots(manager, QStringLiteral("functions_half_parameters"));

    // The main program's variables: two integers, a real and a one-dimensional array of reals.
    Click(manager->FunctionsPage().lbFuncs->viewport(),
          manager->FunctionsPage().lbFuncs->visualItemRect(manager->FunctionsPage().lbFuncs->item(0)).center());
    Click(manager->FunctionsPage().lbft[1]);
    EXPECT_EQ(manager->FunctionsPage().CurrentTab(), 1);
    for (const char* name : {"n", "i", "s", "h", "t"})
      NewData(manager, QString::fromLatin1(name));
    QTableWidget* grid = manager->FunctionsPage().DataStringGrid;
    ASSERT_EQ(grid->rowCount(), 5);
    const QString real_ = QString::fromStdString(AlgReturnKindNames[2]);
    Pick(grid, 2, 1, real_);
    Pick(grid, 3, 1, real_);
    Pick(grid, 4, 1, real_);
    Pick(grid, 4, 2, manager->FunctionsPage().PickLists().Arrays.value(1));
    TypeCell(grid, 4, 3, QStringLiteral("10"));
    ManagerShots(manager, QStringLiteral("functions_main_variables"));
    Click(manager->FunctionsPage().lbft[2]);
    ManagerShots(manager, QStringLiteral("functions_main_constants"));
    Click(manager->FButtonOK);
  });
  ASSERT_TRUE(ClickRibbon("acInsertFunc"));
  ASSERT_EQ(Project().Flowcharts->Count(), 2);
  const TTVCBAlgMemoryManager& half = *Project().Flowcharts->GetItem(1)->MemoryManager;
  EXPECT_EQ(half.Name, "half");
  ASSERT_EQ(half.Parameters.Count(), 1);
  EXPECT_EQ(half.Parameters.GetItem(0)->GetName(), "x");
  EXPECT_EQ(half.Parameters.GetItem(0)->GetKind(), mvkInteger);
  EXPECT_EQ(half.ReturnKind, mrkReal);
  EXPECT_EQ(half.ReturnExpression, "x / 2");
  const TTVCBAlgMemoryManager& main = *Main().MemoryManager;
  ASSERT_EQ(main.Variables.Count(), 5);
  const struct {
    const char* Name;
    TTVCBAlgMemoryVarKind Kind;
  } declared[] = {{"n", mvkInteger}, {"i", mvkInteger}, {"s", mvkReal}, {"h", mvkReal}, {"t", mvkArrayOfReal}};
  for (std::size_t k = 0; k < std::size(declared); ++k) {
    EXPECT_EQ(main.Variables.GetItem(std::int64_t(k))->GetName(), declared[k].Name);
    EXPECT_EQ(main.Variables.GetItem(std::int64_t(k))->GetKind(), declared[k].Kind) << declared[k].Name;
  }
  EXPECT_EQ(main.Variables.GetItem(4)->GetValue().Bounds(0).High, 9) << "ten elements, from 0";
  EXPECT_EQ(Form->lstFuncs->count(), 2);
  EXPECT_EQ(Form->lstFuncs->item(1)->text(), QStringLiteral("half(x)"));
  Shot(QStringLiteral("function_added"));
}

// Input, a counting loop with an assignment, a call of the function and an output.
void WalkthroughTest::PlaceAndFillTheBlocks()
{
  TTVCBProjectObjects* body = Main().Root->Body.get();
  TTVCBProjectObject* input = PlaceBlock("acInsertBlockInput", body, 0);
  EditContent(input, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->BlockContentPage().CurrentBlockPage(), 3);
    TypeInto(m->BlockContentPage().edtInputs, QStringLiteral("n"));
    ManagerShots(m, QStringLiteral("block_input"));
  });
  auto* loop = dynamic_cast<TTVCBProjectObjectFor*>(PlaceBlock("acInsertBlockFor", body, 1));
  ASSERT_NE(loop, nullptr);
  EditContent(loop, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->BlockContentPage().CurrentBlockPage(), 6);
    TypeInto(m->BlockContentPage().edtIterator, QStringLiteral("i"));
    TypeInto(m->BlockContentPage().edtForFrom, QStringLiteral("1"));
    TypeInto(m->BlockContentPage().edtForTo, QStringLiteral("n"));
    ManagerShots(m, QStringLiteral("block_for"));
  });
  Shot(QStringLiteral("loop_placed"));
  TTVCBProjectObject* assign = PlaceBlock("acInsertBlockAssign", loop->Body.get(), 0);
  EditContent(assign, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->BlockContentPage().CurrentBlockPage(), 0);
    m->BlockContentPage().SynEditAsgn->setFocus();
    QWidget* typing = m->BlockContentPage().SynEditAsgn->viewport();
    QTest::keyClicks(typing, QStringLiteral("t[i] := i * 1.5"));
    QTest::keyClick(typing, Qt::Key_Return);
    // Ctrl+Space offers the declared names and the built-ins that start with what is typed.
    QTest::keyClicks(typing, QStringLiteral("s"));
    QTest::keyClick(typing, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(m->BlockContentPage().Completion().IsOpen()) << "s, sign, sin, ... are offered";
    if (m->BlockContentPage().Completion().IsOpen()) {
      for (const bool light : {true, false}) {
        Form->ApplyColorMode(light);
        Shot(QStringLiteral("completion_%1").arg(light ? QStringLiteral("light") : QStringLiteral("dark")),
             &m->BlockContentPage().Completion().Popup());
      }
      Form->ApplyColorMode(true);
      QTest::keyClick(typing, Qt::Key_Escape);
      EXPECT_FALSE(m->BlockContentPage().Completion().IsOpen());
    }
    QTest::keyClicks(typing, QStringLiteral(" := s + t[i]"));
    ManagerShots(m, QStringLiteral("block_assign"));
  });
  // The function, called with n; its result goes to h.
  TTVCBProjectObject* call = PlaceBlock("acInsertBlockCall", body, 2);
  EditContent(call, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->BlockContentPage().CurrentBlockPage(), 7);
    TypeInto(m->BlockContentPage().edtCalls1, QStringLiteral("half(n)"));
    TypeInto(m->BlockContentPage().edtCalls2, QStringLiteral("h"));
    ManagerShots(m, QStringLiteral("block_call"));
  });
  TTVCBProjectObject* output = PlaceBlock("acInsertBlockOutput", body, 3);
  EditContent(output, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->BlockContentPage().CurrentBlockPage(), 4);
    TypeInto(m->BlockContentPage().edtOutputs1, QStringLiteral("sum = %.2f, half of n = %.1f%\\n"));
    TypeInto(m->BlockContentPage().edtOutputs2, QStringLiteral("s; h"));
    ManagerShots(m, QStringLiteral("block_output"));
  });
  ASSERT_EQ(body->Count(), 4);
  FChart = {input, loop, assign, call, output};
}

// A block dropped by mistake goes with Ctrl+Z and comes back with Ctrl+Y.
void WalkthroughTest::UndoAndRedoABlockDroppedByMistake()
{
  TTVCBProjectObjects* body = Main().Root->Body.get();
  // A block dropped by mistake goes with Ctrl+Z; Ctrl+Y brings it back, Ctrl+Z again removes it.
  ASSERT_NE(PlaceBlock("acInsertBlockComment", body, 4), nullptr);
  Shot(QStringLiteral("mistake"));
  PressKey(Qt::Key_Z, Qt::ControlModifier);
  // Undo puts back a whole copy of the chart: the blocks are looked up again.
  body = Main().Root->Body.get();
  EXPECT_EQ(body->Count(), 4);
  PressKey(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Main().Root->Body->Count(), 5);
  PressKey(Qt::Key_Z, Qt::ControlModifier);
  body = Main().Root->Body.get();
  ASSERT_EQ(body->Count(), 4);
  TTVCBProjectObject* input = body->GetItem(0);
  auto* loop = dynamic_cast<TTVCBProjectObjectFor*>(body->GetItem(1));
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(loop->Body->Count(), 1);
  TTVCBProjectObject* assign = loop->Body->GetItem(0);
  TTVCBProjectObject* call = body->GetItem(2);
  TTVCBProjectObject* output = body->GetItem(3);
  FChart = {input, loop, assign, call, output};
  ASSERT_NE(dynamic_cast<TTVCBProjectObjectInput*>(input), nullptr);
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectInput*>(input)->Variables, std::vector<std::string>{"n"});
  EXPECT_EQ(loop->Iterator, "i");
  EXPECT_EQ(loop->RangeFrom, "1");
  EXPECT_EQ(loop->RangeTo, "n");
  EXPECT_FALSE(loop->IsDownTo);
  ASSERT_NE(dynamic_cast<TTVCBProjectObjectAssign*>(assign), nullptr);
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectAssign*>(assign)->Expression, "t[i] := i * 1.5\ns := s + t[i]");
  ASSERT_NE(dynamic_cast<TTVCBProjectObjectOutput*>(output), nullptr);
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectOutput*>(output)->Format, "sum = %.2f, half of n = %.1f%\\n");
  EXPECT_EQ(dynamic_cast<TTVCBProjectObjectOutput*>(output)->Expressions, (std::vector<std::string>{"s", "h"}));
  EXPECT_TRUE(Project().Modified);
  Shot(QStringLiteral("chart_done"));
}

// A step-by-step run with console input, into the function and back.
void WalkthroughTest::RunStepByStep()
{
  TTVCBProjectObject* input = FChart.Input;
  TTVCBProjectObject* assign = FChart.Assign;
  ASSERT_TRUE(ClickRibbon("acAlgPreview"));
  EXPECT_EQ(Form->Ribbon->ActiveTab(), 5);
  Form->UpdateAllActions();
  EXPECT_TRUE(Form->ActionList1->Action("acAlgSteps")->isChecked()) << "one step at a time by default";
  Step();  // the start terminal
  EXPECT_TRUE(Script().IsPaused());
  EXPECT_TRUE(Main().Root->Executing) << "the start terminal is marked";
  Step();  // the input block waits
  ASSERT_TRUE(Script().IsWaitingForInput());
  EXPECT_TRUE(input->Executing);
  Form->edConsoleInput->setFocus();
  QTest::keyClicks(Form->edConsoleInput, QStringLiteral("3"));
  QTest::keyClick(Form->edConsoleInput, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([this] { return !Script().IsWaitingForInput() && !Script().IsTimerActive(); }, 10000));
  EXPECT_EQ(Watch()[QStringLiteral("n")], QStringLiteral("3"));
  EXPECT_TRUE(ConsoleTexts().contains(QStringLiteral("3"))) << "the input is echoed";

  // Through the loop: after each assignment s holds the running sum.
  const QString sums[] = {QStringLiteral("1.5"), QStringLiteral("4.5"), QStringLiteral("9")};
  int round = 0;
  bool pausedShots = false;
  for (int guard = 0; guard < 40 && Script().IsRunning() && round < 3; ++guard) {
    Step();
    if (assign->Executing) {
      EXPECT_EQ(Watch()[QStringLiteral("i")], QString::number(round + 1));
      EXPECT_EQ(Watch()[QStringLiteral("s")], sums[round]) << "round " << round;
      EXPECT_EQ(Watch()[QStringLiteral("t")], QStringLiteral("(...)"));
      if (round == 1 && !pausedShots) {
        pausedShots = true;
        for (const bool light : {true, false}) {
          Form->ApplyColorMode(light);
          Shot(QStringLiteral("paused_run_%1").arg(light ? QStringLiteral("light") : QStringLiteral("dark")));
        }
        Form->ApplyColorMode(true);
      }
      ++round;
    }
  }
  EXPECT_EQ(round, 3);
  // The call: the editor and the function list follow the run into the function and back.
  bool visited = false;
  for (int guard = 0; guard < 30 && Script().IsRunning(); ++guard) {
    Step();
    if (Project().Flowcharts->ActiveIndex == 1 && !visited) {
      visited = true;
      EXPECT_EQ(Form->lstFuncs->currentRow(), 1) << "the called function's card";
      Shot(QStringLiteral("run_in_function"));
    }
  }
  EXPECT_TRUE(visited);
  EXPECT_FALSE(Script().IsRunning());
  EXPECT_EQ(Form->lstFuncs->currentRow(), 0);
  EXPECT_EQ(ConsoleTexts().last().trimmed(), QStringLiteral("sum = 9.00, half of n = 1.5"))
      << ConsoleTexts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Watch()[QStringLiteral("s")], QStringLiteral("9"));
  EXPECT_EQ(Watch()[QStringLiteral("h")], QStringLiteral("1.5"));
  Shot(QStringLiteral("run_finished"));
  ASSERT_TRUE(ClickRibbon("acAlgClosePreview"));
}

// The code preview in FreePascal and in Python.
void WalkthroughTest::LookAtTheGeneratedCode()
{
  WhenShown<TfrCodeView>([&](TfrCodeView* view) {
    Settle(50);
    FPascal = view->View()->text();
    Shot(QStringLiteral("code_pascal"), view);
    EXPECT_TRUE(ClickAndChoose(view->findChild<QWidget*>(QStringLiteral("FLangButton")), CodePreviewLanguageNames[5]));
    Settle(50);
    FPython = view->View()->text();
    Shot(QStringLiteral("code_python"), view);
    view->close();
  });
  ASSERT_TRUE(ClickRibbon("acAlgGenerateCode"));
  EXPECT_TRUE(FPascal.contains(QStringLiteral("half")));
  EXPECT_TRUE(FPython.contains(QStringLiteral("def half")));
}

// Saved under a name, generated alike by ndgen, reopened as it was saved.
void WalkthroughTest::SaveAndReopen()
{
  const QString file = FTemp.filePath(QStringLiteral("halves.ndproj"));
  FDialogs.FileAnswers.push_back(file);
  PressKey(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(file)) << "Save asks for a name the first time";
  EXPECT_FALSE(Project().Modified);
  EXPECT_EQ(QString::fromStdString(Project().FileName), file);
  const auto lf = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
  EXPECT_EQ(lf(FPascal), Ndgen(QStringLiteral("pascal"), file));
  EXPECT_EQ(lf(FPython), Ndgen(QStringLiteral("python"), file));

  // The project as it was saved, in the file's own form.
  const std::string savedText = Project().SaveToString();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().contains(QByteArray::fromStdString(savedText).trimmed()));
  PressKey(Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(Project().Flowcharts->Count(), 1);
  FDialogs.TaskAnswers.push_back(7);  // the new project is not worth keeping
  FDialogs.FileAnswers.push_back(file);
  PressKey(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Project().Flowcharts->Count(), 2);
  EXPECT_EQ(Project().SaveToString(), savedText) << "the reopened project is the saved one";
  EXPECT_EQ(Form->lstFuncs->count(), 2);
  EXPECT_EQ(Form->lstFuncs->currentRow(), 0);
  EXPECT_FALSE(Project().Modified);
  Shot(QStringLiteral("reopened"));
}

TEST_F(WalkthroughTest, FromABlankProjectToASavedAndReopenedProgram)
{
  ASSERT_NO_FATAL_FAILURE(StartABlankProject());
  ASSERT_NO_FATAL_FAILURE(SetTheProjectProperties());
  ASSERT_NO_FATAL_FAILURE(AddAFunctionAndTheVariables());
  ASSERT_NO_FATAL_FAILURE(PlaceAndFillTheBlocks());
  ASSERT_NO_FATAL_FAILURE(UndoAndRedoABlockDroppedByMistake());
  ASSERT_NO_FATAL_FAILURE(RunStepByStep());
  ASSERT_NO_FATAL_FAILURE(LookAtTheGeneratedCode());
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen());
}

}  // namespace
