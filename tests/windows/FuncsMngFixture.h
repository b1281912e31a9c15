#pragma once
// The project manager's suites share one fixture: a window over a headless editor whose dialogs
// answer from queues the test fills, and which records what they were asked.

#include "expr/AlgTables.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "ui/buttons/Button.h"
#include "windows/FuncsMngForm.h"
#include "windows/funcsmng/FunctionsPage.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class TFuncsMngFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetAlgTables();
    AlgReturnKindNames = {"nothing", "integer", "floating point number", "boolean", "string", "character"};
    TFuncsMngHost host;
    host.Editor = &Editor;
    host.StudentLogin = [this]() -> std::optional<QString> { return Student; };
    host.Applied = [this] { ++Applied; };
    Form = std::make_unique<TFuncsMngForm>(host);
    Form->InputQuery = [this](const QString& caption, const QString&,
                              const QString& initial) -> std::optional<QString> {
      Asked.push_back(caption + "|" + initial);
      if (Answers.empty()) return std::nullopt;
      std::optional<QString> answer = Answers.front();
      Answers.pop_front();
      return answer;
    };
    Form->TaskDialog = [this](const TTaskDialogRequest& request) {
      Questions.push_back(request.Title);
      const int answer = Choices.empty() ? 7 : Choices.front();
      if (!Choices.empty()) Choices.pop_front();
      return answer;
    };
    Project().Modified = false;
  }

  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }
  TTVCBAlgMemoryManager& Function(std::int64_t i) { return *Project().Flowcharts->GetItem(i)->MemoryManager; }

  // Adds a function through the window, as a user would.
  void AddFunction(const QString& name)
  {
    Answers.push_back(name);
    Form->acNewFunc->trigger();
  }

  // Opens PAGE as the main window does, runs STEPS once the window is active and closes it with
  // a click on OK, as a user does.
  void OpenAndClickOk(int page, const std::function<void()>& steps)
  {
    QTimer::singleShot(0, Form.get(), [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
      steps();
      QTest::mouseClick(Form->FButtonOK, Qt::LeftButton, {}, Form->FButtonOK->rect().center());
    });
    // Only a window that never took the click is closed here.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, Form.get(), &QDialog::reject);
    guard.start(5000);
    Form->ShowPage(page);
    Form->exec();
  }

  void SetCell(int row, int column, const QString& text)
  {
    Form->FunctionsPage().DataStringGrid->item(row, column)->setText(text);
  }

  TTVCBHeadlessEditor Editor;
  std::unique_ptr<TFuncsMngForm> Form;
  std::optional<QString> Student;
  std::deque<std::optional<QString>> Answers;
  std::deque<int> Choices;
  QStringList Asked;
  QStringList Questions;
  int Applied = 0;
};

// Typing into a cell through its editor, as a user does, and leaving it with Enter.
inline void EditCell(QTableWidget& grid, int row, int column, const QString& text)
{
  grid.setCurrentCell(row, column);
  grid.editItem(grid.item(row, column));
  auto* edit = grid.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setText(text);
  QTest::keyClick(edit, Qt::Key_Return);
  // The view commits on a queued call; the closed editor then goes, so the next edit finds its own.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
