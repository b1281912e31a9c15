// A new user's first program, done through the main window the way a person does it: ribbon
// buttons, the canvas, the project manager's own controls, the console and the file dialogs.
// From a blank project to a function with a parameter and a return type, declared variables,
// input, a counting loop, an assignment and an output block, a step-by-step run with console
// input, the generated code, saving and reopening. Pictures of every stage go to the folder "walk"
// of the screenshot folder, when pictures are wanted (tests/support/Screenshots.h).
#include "app/ActionTable.h"
#include "app/DialogService.h"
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
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/buttons/Button.h"
#include "ui/console/ConsoleControl.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "windows/FormWidgets.h"
#include "ui/ribbon/Ribbon.h"
#include "windows/CodePreview.h"
#include "windows/CompletionPopup.h"
#include "windows/StatementCompletion.h"
#include "windows/FuncsMngForm.h"
#include "app/MenuFrame.h"
#include "tests/support/Screenshots.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

const QString ShotDir = QStringLiteral("walk");

// Waits, with the event loop running, until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qSleep(5);
  }
  return true;
}

void Settle(int ms = 40)
{
  QTest::qWait(ms);
}

void Click(QWidget* widget, QPoint at = {})
{
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// A window that opens modally blocks the click that opened it; what the user does in it runs
// from the event loop of its exec, as soon as it shows. Steps queue up, nested windows included.
template <class T>
void WhenShown(std::function<void(T*)> step, int timeoutMs = 20000)
{
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, step = std::move(step), timeoutMs] {
    T* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr)
      if (QWidget* popup = QApplication::activePopupWidget())
        window = qobject_cast<T*>(popup);
    if (window != nullptr && window->isVisible()) {
      timer->stop();
      timer->deleteLater();
      step(window);
      // Whatever happened in the step, the window goes, so no test waits behind it for ever.
      if (window->isVisible()) {
        ADD_FAILURE() << "the step left " << window->metaObject()->className() << " open";
        window->close();
      }
      return;
    }
    if (clock->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no " << T::staticMetaObject.className() << " showed";
      while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    }
  });
  timer->start(15);
}

// A person's double click: press, release, then the second press that the system reports as
// a double click, and its release. (QTest's own double click sends the third event only.)
void DoubleClick(QWidget* widget, QPoint at)
{
  QTest::mousePress(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Picks the entry of the open pop-up whose caption holds the text: a QMenu, or one of the
// program's own themed menus. False while no such entry shows.
bool ChoosePopupEntry(const QString& caption)
{
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    for (QAction* a : menu->actions())
      if (a->text() == caption) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return true;
      }
    return false;
  }
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible())
      for (TtvMenuItemControl* item : top->findChildren<TtvMenuItemControl*>())
        if (item->isVisible() && item->Caption() == caption) {
          QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
          return true;
        }
  return false;
}

// Clicks a button that opens a pop-up (which may block the click while it is open), then the
// entry. True when the entry was clicked.
bool ClickAndChoose(QWidget* button, const QString& caption)
{
  if (button == nullptr) {
    ADD_FAILURE() << "no button opens the pop-up for " << caption.toStdString();
    return false;
  }
  auto chosen = std::make_shared<bool>(false);
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, chosen, caption] {
    if (ChoosePopupEntry(caption)) {
      *chosen = true;
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(20);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  const bool ok = WaitFor([chosen] { return *chosen; });
  if (!ok) {
    timer->stop();
    timer->deleteLater();
  }
  Settle(60);
  return ok;
}

// Types into a line edit of an input box and confirms with Enter.
void Answer(QInputDialog* box, const QString& text)
{
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

class WalkthroughTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    // Pictures of an earlier walk would mix with this one's numbering.
    if (NodrelTest::ScreenshotsWanted()) {
      const QDir shots(QDir(NodrelTest::ScreenshotDir()).filePath(ShotDir));
      for (const QString& old : shots.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (old.size() > 3 && old[0].isDigit() && old[1].isDigit() && old[2] == QLatin1Char('_'))
          QFile::remove(shots.filePath(old));
    }
    FOldAppData = qgetenv("APPDATA");
    qputenv("APPDATA", FTemp.path().toUtf8());
    TMainForm::WarningSink = [](const QString& m) { ADD_FAILURE() << "warning: " << m.toStdString(); };
    StartModules();
    FOldDialogs = SetDialogService(&FDialogs);
    Form = std::make_unique<TMainForm>();
        Form->ApplyColorMode(true);
    Form->resize(1280, 860);
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Settle(100);
  }
  void TearDown() override
  {
    if (Form && Form->Script()->IsRunning())
      Form->Script()->Stop();
    Form.reset();
    SetDialogService(FOldDialogs);
    qputenv("APPDATA", FOldAppData);
    ResetAlgTables();
    ResetBlockTexts();
  }

  TTVCBAlgorithmProject& Project() { return *Form->Editor->Project(); }
  TTVCBFunctionFlowchart& Main() { return *Project().Flowcharts->MainFlowchart(); }
  TTVCBAlgoScript& Script() { return *Form->Script(); }

  void Shot(const QString& name, QWidget* widget = nullptr)
  {
    Settle(30);
    QWidget* w = widget != nullptr ? widget : Form.get();
    const QString file = ShotDir + QLatin1Char('/') + QStringLiteral("%1_%2.png").arg(++FShot, 2, 10, QLatin1Char('0')).arg(name);
    // Opaque pixels only: a viewer must not show a pop-up's transparent corners as black.
    EXPECT_TRUE(NodrelTest::SaveScreenshot(w->grab().toImage().convertToFormat(QImage::Format_RGB32), file))
        << file.toStdString();
  }

  // The ribbon button of a command and the tab that holds it.
  std::pair<int, TTVCBRibbonButton*> RibbonButton(const char* actionName)
  {
    QAction* action = Form->ActionList1->Action(actionName);
    const TTVCBRibbonTabs& tabs = Form->Ribbon->Tabs();
    for (int t = 0; t < tabs.Count(); ++t)
      for (const auto& group : tabs.GetItem(t)->Groups)
        for (const auto& button : group->Buttons)
          if (button->GetAction() == action && button->Visible())
            return {t, button};
    return {-1, nullptr};
  }
  void WaitForRibbon()
  {
    EXPECT_TRUE(WaitFor([this] { return !Form->Ribbon->Animating(); }));
    Settle(20);
  }
  void ClickRibbonTab(int tab)
  {
    if (Form->Ribbon->ActiveTab() == tab)
      return;
    const TTVCBRect r = Form->Ribbon->Tabs().GetItem(tab)->Rect();
    Click(Form->Ribbon, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    WaitForRibbon();
    EXPECT_EQ(Form->Ribbon->ActiveTab(), tab);
  }
  // Clicks the command's ribbon button, on its own tab, as the user does; false when the
  // button cannot be clicked (not on the ribbon, or disabled).
  bool ClickRibbon(const char* actionName)
  {
    const auto [tab, button] = RibbonButton(actionName);
    if (button == nullptr) {
      ADD_FAILURE() << actionName << " has no ribbon button";
      return false;
    }
    ClickRibbonTab(tab);
    Form->UpdateAllActions();
    if (!button->GetAction()->isEnabled()) {
      ADD_FAILURE() << actionName << " is disabled";
      return false;
    }
    const TTVCBRect r = button->ScrolledRect();
    const TTVCBRect hit = Form->Ribbon->ButtonsHitAreaRect();
    const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    if (!hit.Contains(centre)) {
      ADD_FAILURE() << actionName << " is scrolled out of the ribbon";
      return false;
    }
    QTest::mouseMove(Form->Ribbon, centre);
    Click(Form->Ribbon, centre);
    return true;
  }
  void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
  {
    Form->activateWindow();
    QTest::qWaitForWindowActive(Form.get());
    QTest::keyClick(Form->Editor->viewport(), key, modifiers);
  }

  // ---- the canvas ------------------------------------------------------------------------------
  QWidget* Canvas() { return Form->Editor->viewport(); }
  // The user moves along the chart's middle line until the drop marker shows at the wanted place.
  // A place below the visible part is reached with the mouse wheel first.
  std::optional<QPoint> FindDropPoint(TTVCBProjectObjects* list, std::int64_t index)
  {
    TTVCBFunctionFlowchart& chart = *Form->ActiveFlowchart();
    for (int wheel = 0; wheel < 12; ++wheel) {
      const TTVCBProjectObject& root = *chart.Root;
      const int middle = root.Location.Left + root.Location.Width / 2;
      const QSize client = Canvas()->size();
      for (int y = 0; y < client.height(); y += 2)
        for (int dx : {0, -3, 3, -6, 6, -10, 10, -20, 20, -40, 40, -60, 60}) {
          const QPoint p(middle + dx, y);
          QTest::mouseMove(Canvas(), p);
          if (!chart.DropTarget.IsEmpty() && chart.DropTarget.List == list && chart.DropTarget.Index == index)
            return p;
        }
      const QPoint at(client.width() / 2, client.height() / 2);
      QWheelEvent down(at, Canvas()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(Canvas(), &down);
      Settle(20);
    }
    return std::nullopt;
  }
  QPoint Centre(const TTVCBProjectObject* block)
  {
    return {block->Location.Left + block->Location.Width / 2, block->Location.Top + block->Location.Height / 2};
  }
  // Insert tool from the ribbon, then a click on the connector: the new block at list[index].
  TTVCBProjectObject* PlaceBlock(const char* tool, TTVCBProjectObjects* list, std::int64_t index)
  {
    if (!ClickRibbon(tool))
      return nullptr;
    EXPECT_TRUE(Form->Editor->IsDragging()) << tool;
    const std::optional<QPoint> at = FindDropPoint(list, index);
    if (!at) {
      ADD_FAILURE() << "no drop marker for " << tool << " at " << index;
      return nullptr;
    }
    const std::int64_t before = list->Count();
    Click(Canvas(), *at);
    EXPECT_EQ(list->Count(), before + 1) << tool;
    EXPECT_FALSE(Form->Editor->IsDragging()) << "the tool ends with the drop";
    Settle();
    return list->Count() > index ? list->GetItem(index) : nullptr;
  }
  // A double click on the block opens the project manager on its content page.
  void EditContent(TTVCBProjectObject* block, std::function<void(TFuncsMngForm*)> fill)
  {
    ASSERT_NE(block, nullptr);
    bool opened = false;
    WhenShown<TFuncsMngForm>([&](TFuncsMngForm* manager) {
      opened = true;
      EXPECT_EQ(manager->CurrentPage(), TFuncsMngForm::pgBlockEdit);
      EXPECT_EQ(manager->EditedBlock(), block);
      fill(manager);
      Click(manager->FButtonOK);
    });
    DoubleClick(Canvas(), Centre(block));
    EXPECT_TRUE(opened) << "a double click on a block edits its content";
    Settle();
  }
  // Pictures of the open project manager in the light and the dark scheme.
  void ManagerShots(TFuncsMngForm* manager, const QString& name)
  {
    for (const bool light : {true, false}) {
      Form->ApplyColorMode(light);
      Settle(40);
      Shot(QStringLiteral("manager_%1_%2").arg(name, light ? QStringLiteral("light") : QStringLiteral("dark")), manager);
    }
    Form->ApplyColorMode(true);
  }
  TTVCBButton* ManagerButton(TFuncsMngForm* manager, QAction* action)
  {
    for (TTVCBButton* b : manager->findChildren<TTVCBButton*>())
      if (b->Action() == action && b->isVisible())
        return b;
    ADD_FAILURE() << "no visible button for " << action->text().toStdString();
    return nullptr;
  }
  // New Data with the name typed into the input box.
  void NewData(TFuncsMngForm* manager, const QString& name)
  {
    WhenShown<QInputDialog>([&](QInputDialog* box) { Answer(box, name); });
    Click(ManagerButton(manager, manager->acNewVar));
    Settle();
  }
  // A double click on a pick-list cell, then the arrow keys to the entry and Enter.
  void Pick(QTableWidget* grid, int row, int column, const QString& entry)
  {
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    DoubleClick(grid->viewport(), cell.center());
    auto* combo = grid->viewport()->findChild<QComboBox*>();
    if (combo == nullptr)
      combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr) << "the cell opens its pick list";
    const int target = combo->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    while (combo->currentIndex() < target)
      QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Return);
    Settle();
    EXPECT_EQ(grid->item(row, column)->text(), entry);
  }
  void TypeCell(QTableWidget* grid, int row, int column, const QString& text)
  {
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    DoubleClick(grid->viewport(), cell.center());
    auto* edit = grid->viewport()->findChild<QLineEdit*>();
    if (edit == nullptr)
      edit = grid->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << "the cell opens its edit";
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }
  void TypeInto(QWidget* edit, const QString& text)
  {
    Click(edit);
    QTest::keyClicks(edit, text);
  }

  // ---- running ---------------------------------------------------------------------------------
  QStringList ConsoleTexts() const
  {
    QStringList texts;
    for (const auto& m : Form->Console->Messages())
      if (!m.Text.isEmpty())
        texts << m.Text;
    return texts;
  }
  std::map<QString, QString> Watch(int function = 0) const
  {
    std::map<QString, QString> rows;
    if (function >= Form->VST->topLevelItemCount())
      return rows;
    const QTreeWidgetItem* f = Form->VST->topLevelItem(function);
    for (int j = 0; j < f->childCount(); ++j)
      rows[f->child(j)->text(0)] = f->child(j)->text(2);
    return rows;
  }
  // One click on Start / Resume in single-step mode runs one block.
  void Step()
  {
    ASSERT_TRUE(WaitFor([this] { return !Script().IsTimerActive(); }, 10000));
    ASSERT_TRUE(ClickRibbon("acAlgRun")) << "error " << Script().LastError() << " console "
                                         << ConsoleTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([this] { return !Script().IsTimerActive(); }, 10000));
    Settle(20);
  }

  QString Ndgen(const QString& language, const QString& file)
  {
    const QString tool =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../../tools/ndgen/ndgen"));
    if (!QFile::exists(tool)) {
      ADD_FAILURE() << "ndgen is not built at " << tool.toStdString();
      return {};
    }
    QProcess p;
    p.start(tool, {QStringLiteral("--lang"), language, file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QTemporaryDir FTemp;
  QByteArray FOldAppData;
  TNDSessionModule FSession;
  TNDScriptedDialogService FDialogs;
  TNDDialogService* FOldDialogs = nullptr;
  std::unique_ptr<TMainForm> Form;
  int FShot = 0;
};

TEST_F(WalkthroughTest, FromABlankProjectToASavedAndReopenedProgram)
{
  // ---- a blank project -------------------------------------------------------------------------
  // Even the untouched project of a fresh start counts as modified: the save question comes.
  FDialogs.TaskAnswers.push_back(7);  // Don't Save
  PressKey(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(FDialogs.AskedTasks.size(), 1u);
  ASSERT_EQ(Project().Flowcharts->Count(), 1);
  ASSERT_EQ(Main().Root->Body->Count(), 0);
  Shot(QStringLiteral("blank"));

  // ---- the project's properties, from the file menu ----------------------------------------------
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
    manager->edtName->selectAll();
    TypeInto(manager->edtName, QStringLiteral("  Sum of halves "));
    manager->edtAuthor->selectAll();
    TypeInto(manager->edtAuthor, QStringLiteral("A. Learner"));
    TypeInto(manager->edtDesc, QStringLiteral("Reads n and adds up 1.5, 3, ... n * 1.5."));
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

  // ---- a function with a parameter and a return type; the main program's variables ---------------
  WhenShown<TFuncsMngForm>([&](TFuncsMngForm* manager) {
    EXPECT_EQ(manager->CurrentPage(), TFuncsMngForm::pgFuncs);
    EXPECT_EQ(manager->lbFuncs->count(), 1);
    ManagerShots(manager, QStringLiteral("functions_main_parameters"));

    WhenShown<QInputDialog>([&](QInputDialog* box) { Answer(box, QStringLiteral("half")); });
    Click(ManagerButton(manager, manager->acNewFunc));
    Settle();
    ASSERT_EQ(manager->lbFuncs->count(), 2);
    EXPECT_EQ(manager->lbFuncs->currentRow(), 1);
    EXPECT_EQ(manager->CurrentTab(), 0) << "a new function opens on its parameters";
    NewData(manager, QStringLiteral("x"));
    ASSERT_EQ(manager->DataStringGrid->rowCount(), 1);

    // The return type from the Type button's gallery.
    Click(manager->FButtonKindFunc);
    ASSERT_TRUE(WaitFor([&] { return manager->ReturnTypeMenu().IsOpen(); }));
    Settle(150);
    Shot(QStringLiteral("manager_return_type_menu"), manager->ReturnTypeMenu().PopupWindow());
    EXPECT_TRUE(ChoosePopupEntry(QString::fromStdString(AlgReturnKindNames[mrkReal])));
    EXPECT_TRUE(WaitFor([&] { return !manager->ReturnTypeMenu().IsOpen(); }));

    WhenShown<QInputDialog>([&](QInputDialog* box) { Answer(box, QStringLiteral("x / 2")); });
    Click(ManagerButton(manager, manager->acReturnsFunc));
    Settle();
    ManagerShots(manager, QStringLiteral("functions_half_parameters"));

    // The main program's variables: two integers, a real and a one-dimensional array of reals.
    Click(manager->lbFuncs->viewport(), manager->lbFuncs->visualItemRect(manager->lbFuncs->item(0)).center());
    Click(manager->lbft[1]);
    EXPECT_EQ(manager->CurrentTab(), 1);
    for (const char* name : {"n", "i", "s", "h", "t"})
      NewData(manager, QString::fromLatin1(name));
    QTableWidget* grid = manager->DataStringGrid;
    ASSERT_EQ(grid->rowCount(), 5);
    const QString real_ = QString::fromStdString(AlgReturnKindNames[2]);
    Pick(grid, 2, 1, real_);
    Pick(grid, 3, 1, real_);
    Pick(grid, 4, 1, real_);
    Pick(grid, 4, 2, manager->PickLists().Arrays.value(1));
    TypeCell(grid, 4, 3, QStringLiteral("10"));
    ManagerShots(manager, QStringLiteral("functions_main_variables"));
    Click(manager->lbft[2]);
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
  const struct
  {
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

  // ---- the blocks, placed with the insert tool and filled in -------------------------------------
  TTVCBProjectObjects* body = Main().Root->Body.get();
  TTVCBProjectObject* input = PlaceBlock("acInsertBlockInput", body, 0);
  EditContent(input, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->CurrentBlockPage(), 3);
    TypeInto(m->edtInputs, QStringLiteral("n"));
    ManagerShots(m, QStringLiteral("block_input"));
  });
  auto* loop = dynamic_cast<TTVCBProjectObjectFor*>(PlaceBlock("acInsertBlockFor", body, 1));
  ASSERT_NE(loop, nullptr);
  EditContent(loop, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->CurrentBlockPage(), 6);
    TypeInto(m->edtIterator, QStringLiteral("i"));
    TypeInto(m->edtForFrom, QStringLiteral("1"));
    TypeInto(m->edtForTo, QStringLiteral("n"));
    ManagerShots(m, QStringLiteral("block_for"));
  });
  Shot(QStringLiteral("loop_placed"));
  TTVCBProjectObject* assign = PlaceBlock("acInsertBlockAssign", loop->Body.get(), 0);
  EditContent(assign, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->CurrentBlockPage(), 0);
    m->SynEditAsgn->setFocus();
    QWidget* typing = m->SynEditAsgn->viewport();
    QTest::keyClicks(typing, QStringLiteral("t[i] := i * 1.5"));
    QTest::keyClick(typing, Qt::Key_Return);
    // Ctrl+Space offers the declared names and the built-ins that start with what is typed.
    QTest::keyClicks(typing, QStringLiteral("s"));
    QTest::keyClick(typing, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(m->Completion().IsOpen()) << "s, sign, sin, ... are offered";
    if (m->Completion().IsOpen()) {
      for (const bool light : {true, false}) {
        Form->ApplyColorMode(light);
        Shot(QStringLiteral("completion_%1").arg(light ? QStringLiteral("light") : QStringLiteral("dark")),
             &m->Completion().Popup());
      }
      Form->ApplyColorMode(true);
      QTest::keyClick(typing, Qt::Key_Escape);
      EXPECT_FALSE(m->Completion().IsOpen());
    }
    QTest::keyClicks(typing, QStringLiteral(" := s + t[i]"));
    ManagerShots(m, QStringLiteral("block_assign"));
  });
  // The function, called with n; its result goes to h.
  TTVCBProjectObject* call = PlaceBlock("acInsertBlockCall", body, 2);
  EditContent(call, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->CurrentBlockPage(), 7);
    TypeInto(m->edtCalls1, QStringLiteral("half(n)"));
    TypeInto(m->edtCalls2, QStringLiteral("h"));
    ManagerShots(m, QStringLiteral("block_call"));
  });
  TTVCBProjectObject* output = PlaceBlock("acInsertBlockOutput", body, 3);
  EditContent(output, [&](TFuncsMngForm* m) {
    EXPECT_EQ(m->CurrentBlockPage(), 4);
    TypeInto(m->edtOutputs1, QStringLiteral("sum = %.2f, half of n = %.1f%\\n"));
    TypeInto(m->edtOutputs2, QStringLiteral("s; h"));
    ManagerShots(m, QStringLiteral("block_output"));
  });
  ASSERT_EQ(body->Count(), 4);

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
  input = body->GetItem(0);
  loop = dynamic_cast<TTVCBProjectObjectFor*>(body->GetItem(1));
  ASSERT_NE(loop, nullptr);
  ASSERT_EQ(loop->Body->Count(), 1);
  assign = loop->Body->GetItem(0);
  call = body->GetItem(2);
  output = body->GetItem(3);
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

  // ---- a step-by-step run with console input -----------------------------------------------------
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

  // ---- the generated code -------------------------------------------------------------------------
  QString pascal, python;
  WhenShown<TfrCodeView>([&](TfrCodeView* view) {
    Settle(50);
    pascal = view->View()->text();
    Shot(QStringLiteral("code_pascal"), view);
    EXPECT_TRUE(ClickAndChoose(view->findChild<QWidget*>(QStringLiteral("FLangButton")), CodePreviewLanguageNames[5]));
    Settle(50);
    python = view->View()->text();
    Shot(QStringLiteral("code_python"), view);
    view->close();
  });
  ASSERT_TRUE(ClickRibbon("acAlgGenerateCode"));
  EXPECT_TRUE(pascal.contains(QStringLiteral("half")));
  EXPECT_TRUE(python.contains(QStringLiteral("def half")));

  // ---- saved, reopened ----------------------------------------------------------------------------
  const QString file = FTemp.filePath(QStringLiteral("halves.ndproj"));
  FDialogs.FileAnswers.push_back(file);
  PressKey(Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(file)) << "Save asks for a name the first time";
  EXPECT_FALSE(Project().Modified);
  EXPECT_EQ(QString::fromStdString(Project().FileName), file);
  const auto lf = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
  EXPECT_EQ(lf(pascal), Ndgen(QStringLiteral("pascal"), file));
  EXPECT_EQ(lf(python), Ndgen(QStringLiteral("python"), file));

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

}  // namespace

