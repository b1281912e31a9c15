/*
 * Checks the exception dialog: a caught exception becomes a task dialog with class, message and
 * the stack recorded where it was raised; each answer has its effect on the clipboard and on
 * termination; texts and buttons come from every language pack; and Enter in the real Qt dialog
 * returns the copy choice. The fixture wires a scripted dialog service that answers from
 * TaskAnswers and records each request in AskedTasks, a pack getter and a Terminate counter. It
 * also seeds the clipboard with "before", so a copy shows as a change.
 */
#include "app/ExceptionDialog.h"
#include "app/GuardedApplication.h"
#include "app/LanguagePack.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ExceptionDialogTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Dialog.Dialogs = &Dialogs;
    Dialog.Pack = [this] { return Pack.get(); };
    // Counts calls instead of ending the process, so the stop answer can be checked.
    Dialog.Terminate = [this] { ++Terminated; };
    // A known value, so a test can tell whether the dialog wrote to the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  }

  std::unique_ptr<TNDLanguagePack> Pack = TNDLanguagePack::CreateEnglish();
  TNDScriptedDialogService Dialogs;
  TNDExceptionDialog Dialog;
  int Terminated = 0;
};

// noinline keeps each level as its own stack frame; depth n gives n + 1 nested calls, so the
// recorded trace has several lines.
[[noinline]] void RaiseDeepInside(int depth)
{
  if (depth == 0) throw std::out_of_range("index 7 is past the end");
  RaiseDeepInside(depth - 1);
}

TEST_F(ExceptionDialogTest, ExceptionFromACommandReachesTheDialog)
{
  QTemporaryDir temp;
  const QString good = temp.filePath(QStringLiteral("good.ndproj"));
  // Open reads a copy in a temporary folder.
  ASSERT_TRUE(QFile::copy(NodrelTest::QDataPath(QStringLiteral("loops.ndproj")), good));

  // A fault of the program itself while the command runs (a file that cannot be read is none:
  // it gets a plain message instead).
  TTVCBHeadlessEditor editor;
  // Cleared so Open has no unsaved changes to ask about; AskedTasks must then hold only the
  // exception dialog.
  editor.Project()->Modified = false;
  TNDSettings settings;
  bool lastSave = false;
  TNDProjectCommands commands(editor, settings, lastSave);
  commands.Dialogs = &Dialogs;
  // The hook runs during Open and throws from four calls deep.
  commands.Hooks.ShowFirstFunction = [] { RaiseDeepInside(3); };
  // The first answer picks the file to open; the second picks copy in the exception dialog.
  Dialogs.FileAnswers = {good};
  Dialogs.TaskAnswers = {TNDExceptionDialog::edCopy};

  // The first callback runs the command, and the second receives the escaped exception; the result
  // is expected to be false here.
  const bool delivered =
      GuardedDelivery([&] { return commands.Open(); }, [&](const std::exception_ptr& e) { Dialog.Show(e); });
  EXPECT_FALSE(delivered);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  const TNDTaskDialog& d = Dialogs.AskedTasks[0];
  EXPECT_TRUE(d.Text.startsWith("Exception Class: std::out_of_range\r\nMessage: ")) << d.Text.toStdString();
  EXPECT_TRUE(d.ExpandedText.startsWith("Stacktrace: \r\n"));
  // Recorded where the error was raised: several frames, not the single fallback line.
  EXPECT_GT(d.ExpandedText.count("\r\n"), 3) << d.ExpandedText.toStdString();
  // Copy puts the visible text and the expanded trace on the clipboard, joined by CRLF.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), d.Text + "\r\n" + d.ExpandedText);
  EXPECT_FALSE(d.ExpandedText.endsWith("\r\n"));
  // The failed open leaves the recent-projects list empty.
  EXPECT_TRUE(settings.RecentProjects.isEmpty());
}

TEST_F(ExceptionDialogTest, TraceIsTheRaisingStackNotTheCatchingOne)
{
  std::exception_ptr error;
  try {
    // Depth 5 means six calls of the raising function on the stack.
    RaiseDeepInside(5);
  } catch (...) {
    error = std::current_exception();
  }
  // Another exception raised and caught in between must not take its place.
  try {
    throw std::runtime_error("other");
  } catch (...) {
  }
  const TNDExceptionDetails details = DescribeExceptionDetails(error);
  EXPECT_EQ(details.ClassName, "std::out_of_range");
  EXPECT_EQ(details.Message, "index 7 is past the end");
  // Six nested calls of the raising function stand on the recorded stack.
  EXPECT_GE(details.Trace.split("\r\n").size(), 7);
}

TEST_F(ExceptionDialogTest, ChoicesAndWhatTheyDo)
{
  struct Case {
    int answer;
    bool copied;
    int terminated;
  } cases[] = {
      {TNDExceptionDialog::edContinue, false, 0},
      {TNDExceptionDialog::edCopy, true, 0},
      {TNDExceptionDialog::edStop, false, 1},
      {TNDDialogService::NoAnswer, false, 0},
  };
  // Clipboard and counter are reset each round, so every row is judged alone.
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Terminated = 0;
    Dialogs.TaskAnswers = {c.answer};
    // Show returns the scripted answer unchanged, including NoAnswer.
    EXPECT_EQ(Dialog.Show(std::make_exception_ptr(std::logic_error("broken"))), c.answer);
    EXPECT_EQ(QGuiApplication::clipboard()->text() != "before", c.copied) << c.answer;
    EXPECT_EQ(Terminated, c.terminated) << c.answer;
  }
}

TEST_F(ExceptionDialogTest, TextsButtonsAndDefaultInEveryLanguage)
{
  const std::unique_ptr<TNDLanguagePack> packs[] = {TNDLanguagePack::CreatePolish(), TNDLanguagePack::CreateEnglish(),
                                                    TNDLanguagePack::CreateGerman()};
  for (const auto& pack : packs) {
    const TNDTaskDialog d = BuildExceptionDialog(*pack, {"EFoo", "bad", "a\r\nb"}, nullptr);
    EXPECT_EQ(d.Caption, pack->GetText(201));
    EXPECT_EQ(d.Title, pack->GetText(200));
    ASSERT_EQ(d.Buttons.size(), 3u);
    EXPECT_EQ(d.Buttons[0].Caption, pack->GetText(205));
    EXPECT_EQ(d.Buttons[0].Result, 6);
    EXPECT_EQ(d.Buttons[1].Caption, pack->GetText(207));
    EXPECT_EQ(d.Buttons[1].Result, 0);
    EXPECT_EQ(d.Buttons[2].Caption, pack->GetText(206));
    EXPECT_EQ(d.Buttons[2].Result, 7);
    EXPECT_EQ(d.DefaultResult, 0) << "Enter copies and continues";
    EXPECT_EQ(d.Icon, TNDTaskIcon::tiError);
  }
  const TNDTaskDialog english = BuildExceptionDialog(*Pack, {"EFoo", "bad", "a\r\nb"}, nullptr);
  EXPECT_EQ(english.Text, "Exception Class: EFoo\r\nMessage: bad");
  EXPECT_EQ(english.ExpandedText, "Stacktrace: \r\na\r\nb");
  EXPECT_EQ(ExceptionClipboardText(english), "Exception Class: EFoo\r\nMessage: bad\r\nStacktrace: \r\na\r\nb");
  // No recorded frames: a trace of one line.
  EXPECT_EQ(BuildExceptionDialog(*Pack, {"EFoo", "bad", ""}, nullptr).ExpandedText, "Stacktrace: \r\n(no information)");
}

// The real dialog: Enter at once presses the copy button.
TEST_F(ExceptionDialogTest, EnterInTheRealDialogCopies)
{
  TNDQtDialogService real;
  const TNDTaskDialog d =
      BuildExceptionDialog(*Pack, {"ETVCBProjectLoadError", "The file is damaged.", "frame 1\r\nframe 2"}, nullptr);
  bool pressed = false;
  // Runs once the modal box's event loop is spinning; it finds that box, saves a screenshot and
  // presses Return.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    NodrelTest::SaveScreenshot(box->grab(), "filemenu_exception_dialog.png");
    QTest::keyClick(box, Qt::Key_Return);
    pressed = true;
  });
  // TaskDialog blocks until the key press closes the box.
  EXPECT_EQ(real.TaskDialog(d), TNDExceptionDialog::edCopy);
  EXPECT_TRUE(pressed);
}

}  // namespace
