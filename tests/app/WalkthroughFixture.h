// The main window driven as a person drives it, for the walk-through: clicks on ribbon buttons,
// the canvas and the project manager, answers to the boxes that open, steps of a run.
#pragma once

#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/MenuFrame.h"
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
#include "tests/support/TestSupport.h"
#include "ui/buttons/Button.h"
#include "ui/console/ConsoleControl.h"
#include "ui/dialogs/DialogService.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/PopupWnd.h"
#include "ui/ribbon/Ribbon.h"
#include "windows/CodePreview.h"
#include "windows/CompletionPopup.h"
#include "windows/FormWidgets.h"
#include "windows/FuncsMngForm.h"
#include "windows/StatementCompletion.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/ProjectPage.h"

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

// The pictures' folder under the screenshot folder.
inline const QString ShotDir = QStringLiteral("walk");

// Waits, with the event loop running, until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QTest::qSleep(5);
  }
  return true;
}

inline void Settle(int ms = 40) { QTest::qWait(ms); }

inline void Click(QWidget* widget, QPoint at = {})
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
      if (QWidget* popup = QApplication::activePopupWidget()) window = qobject_cast<T*>(popup);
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
inline void DoubleClick(QWidget* widget, QPoint at)
{
  QTest::mousePress(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// Picks the entry of the open pop-up whose caption holds the text: a QMenu, or one of the
// program's own themed menus. False while no such entry shows.
inline bool ChoosePopupEntry(const QString& caption)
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
inline bool ClickAndChoose(QWidget* button, const QString& caption)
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
inline void Answer(QInputDialog* box, const QString& text)
{
  auto* edit = box->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Return);
}

// An English main window, shown and active, over a settings folder of its own, with scripted
// file and task dialogs.
class WalkthroughFixture : public ::testing::Test {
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
    FDataFolder.emplace(FTemp.path());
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
    if (Form && Form->Script()->IsRunning()) Form->Script()->Stop();
    Form.reset();
    SetDialogService(FOldDialogs);
    FDataFolder.reset();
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
    const QString file =
        ShotDir + QLatin1Char('/') + QStringLiteral("%1_%2.png").arg(++FShot, 2, 10, QLatin1Char('0')).arg(name);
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
          if (button->GetAction() == action && button->Visible()) return {t, button};
    return {-1, nullptr};
  }
  void WaitForRibbon()
  {
    EXPECT_TRUE(WaitFor([this] { return !Form->Ribbon->Animating(); }));
    Settle(20);
  }
  void ClickRibbonTab(int tab)
  {
    if (Form->Ribbon->ActiveTab() == tab) return;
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
          if (!chart.DropTarget.IsEmpty() && chart.DropTarget.List == list && chart.DropTarget.Index == index) return p;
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
    if (!ClickRibbon(tool)) return nullptr;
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
      EXPECT_EQ(manager->BlockContentPage().EditedBlock(), block);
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
      Shot(QStringLiteral("manager_%1_%2").arg(name, light ? QStringLiteral("light") : QStringLiteral("dark")),
           manager);
    }
    Form->ApplyColorMode(true);
  }
  TTVCBButton* ManagerButton(TFuncsMngForm* manager, QAction* action)
  {
    for (TTVCBButton* b : manager->findChildren<TTVCBButton*>())
      if (b->Action() == action && b->isVisible()) return b;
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
    if (combo == nullptr) combo = grid->findChild<QComboBox*>();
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
    if (edit == nullptr) edit = grid->findChild<QLineEdit*>();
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
      if (!m.Text.isEmpty()) texts << m.Text;
    return texts;
  }
  std::map<QString, QString> Watch(int function = 0) const
  {
    std::map<QString, QString> rows;
    if (function >= Form->VST->topLevelItemCount()) return rows;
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
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  TNDSessionModule FSession;
  TNDScriptedDialogService FDialogs;
  TNDDialogService* FOldDialogs = nullptr;
  std::unique_ptr<TMainForm> Form;
  int FShot = 0;
};
