// The real dialogs the users manager asks through: the multi-field input with a masked field, the
// list selection that starts with nothing chosen, and the CSV open dialog's Help button, which
// shows the format help as plain text.
#include "tests/collab/forms/UsersMngFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs STEP on the modal dialog once it is shown.
void OnModal(const std::function<void(QDialog&)>& step)
{
  // QTimer::singleShot with a zero delay queues the step on the event loop, so it runs only once
  // the service call that follows has entered the dialog's own loop; step is captured by value
  // because OnModal returns before the timer fires.
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    step(*dialog);
  });
}

// Two fields, the second masked: the first keeps its starting value "start" and the second takes
// what is typed, so the answer is {"start", "typed"}, while a rejected dialog gives no value at
// all.
TEST(UsersMngDialogsTest, MultiFieldInputMasksAndReturnsEveryField)
{
  TNDQtDialogService service;
  OnModal([](QDialog& dialog) {
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 2);
    EXPECT_EQ(edits[0]->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(edits[1]->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("start"));
    edits[1]->setText(QStringLiteral("typed"));
    dialog.accept();
  });
  // Each field is given as prompt, starting value and masked flag, which the echo modes checked
  // above follow.
  const std::optional<QStringList> answer =
      service.InputFields(nullptr, "Add User", {{"User Name:", "start", false}, {"Password:", {}, true}});
  EXPECT_EQ(answer, (QStringList{"start", "typed"}));
  // Each timer fires only once, so a second step must be queued before the second dialog is
  // opened.
  OnModal([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(service.InputFields(nullptr, "Add User", {{"User Name:", "start", false}}).has_value());
}

// No row is current when the list opens, so OK starts disabled; choosing row 1 enables it, and the
// click returns index 1, "Teacher".
TEST(UsersMngDialogsTest, SelectionCannotBeConfirmedBeforeAChoice)
{
  TNDQtDialogService service;
  OnModal([](QDialog& dialog) {
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    dialog.findChild<QListWidget*>()->setCurrentRow(1);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  EXPECT_EQ(service.SelectItem(nullptr, "Add User", "Role:", {"Student", "Teacher"}), 1);
}

TEST(UsersMngDialogsTest, TheOpenDialogsHelpButtonRunsTheHelp)
{
  TNDQtDialogService service;
  int helps = 0;
  OnModal([](QDialog& dialog) {
    auto* file = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(file, nullptr);
    // The Help button is looked up as a child of the dialog's button box, which only the
    // non-native Qt dialog has.
    EXPECT_TRUE(file->testOption(QFileDialog::DontUseNativeDialog));
    QPushButton* help = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    help->click();
    dialog.reject();
  });
  // The help callback runs once for the one click, and the rejected dialog yields no file name.
  EXPECT_FALSE(service.OpenFileNameWithHelp(nullptr, "Import", "CSV (*.csv)", [&helps] { ++helps; }).has_value());
  EXPECT_EQ(helps, 1);
}

TEST_F(UsersMngTest, TheCsvHelpIsShownAsPlainText)
{
  Open(0);
  // Triggering the import leaves its help callback in LastHelp; calling that records the shown
  // text in Messages.
  Form->acImportCSVUsers->trigger();
  ASSERT_TRUE(Dialogs.LastHelp);
  Dialogs.LastHelp();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  const QString help = Dialogs.Messages[0];
  // No '<' means the text carries no markup.
  EXPECT_FALSE(help.contains(QLatin1Char('<')));
  EXPECT_TRUE(
      help.contains(QStringLiteral("semicolons and arranged in the following order: \r\n 1) User Name (Text)")));
  EXPECT_TRUE(help.endsWith(QStringLiteral("The file cannot contain column names.")));
}

}  // namespace
