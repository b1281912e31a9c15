// The users and groups manager tried as a teacher would: signed in as the welcome window will sign
// in, the users page opened from the main window's command, a teacher and two students added, the
// groups page opened from its command, a group made and the two ticked, a small class imported,
// the window closed; then the file checked by `ndclass db` as a separate process. Once in the light
// and once in the dark scheme, with pictures of both pages, a filled dialog and the import report
// where NODREL_SCREENSHOTS points.
#include "tests/app/StartupFixture.h"

#include "app/ActionList.h"
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/UsersMngForm.h"
#include "collab/forms/UsersMngModels.h"
#include "expr/AlgTables.h"
#include "flowchart/model/BlockKinds.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"
#include "ui/theme/Palette.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

#ifndef NDCLASS_PATH
// An empty path makes the test skip its final checks against the ndclass tool.
#define NDCLASS_PATH ""  // tools not built: the file check is skipped
#endif

namespace {

// Drives the users window through the main window's commands, using the fixture's scripted dialog
// answers.
class UsersManagerWalkthroughTest : public StartupFixture {
protected:
  void BeforeWindows() override
  {
    TNDDatabase db;
    db.PasswordIterations = 2;
    Database().PasswordIterations = 2;
    ASSERT_TRUE(db.Open(QStringLiteral("nodrel-admin"))) << db.LastError.toStdString();
    db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    db.Save();
  }
  // The base SetUp may fail fatally; this returns early so no window is looked up after that
  // failure.
  void SetUp() override
  {
    StartupFixture::SetUp();
    if (HasFatalFailure()) return;
    Window = StartupWindow<TfrmUsersMng>("frmUsersMng");
    ASSERT_NE(Window, nullptr);
    // Starts in the light scheme and gives the main window a fixed size, so the pictures of both
    // schemes match.
    Main->ApplyColorMode(true);
    Main->resize(1280, 860);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  }

  bool Run(const char* action) { return Main->ActionList1->Execute(ActionIndex(action)); }

  // Runs the command; STEPS drive the modal window, which is then closed.
  void WithWindow(const char* action, const std::function<void()>& steps)
  {
    bool walked = false;
    // Queued before Run, so it runs inside the modal window's loop; closing the window is what
    // lets Run return.
    QTimer::singleShot(0, Window, [&] {
      walked = true;
      steps();
      Window->close();
    });
    ASSERT_TRUE(Run(action));
    ASSERT_TRUE(walked);
    // After the command, the window must be hidden again.
    EXPECT_FALSE(Window->isVisible());
  }

  void Shot(QWidget* widget, const QString& name)
  {
    // Pending events are processed and 30 ms waited so the grab shows the painted state.
    QCoreApplication::processEvents();
    QTest::qWait(30);
    EXPECT_TRUE(NodrelTest::SaveScreenshot(widget->grab(), QStringLiteral("usersmng/%1.png").arg(name)))
        << name.toStdString();
  }

  // The real dialogs of the service, filled, photographed and cancelled: the multi-field input and
  // the import report with its details open.
  void ShootDialogs(const QString& mode)
  {
    // Without pictures wanted, no real dialog is opened.
    if (!NodrelTest::ScreenshotsWanted()) return;
    TNDQtDialogService real;
    QTimer::singleShot(0, Window, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      const QStringList values = {"jkowalska", "secret9", "Joanna", "Kowalska", "-60"};
      // Edits and values are paired by position; the shorter list sets how many edits are filled.
      const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
      for (int i = 0; i < edits.size() && i < values.size(); ++i)
        edits[i]->setText(values[i]);
      Shot(dialog, mode + QStringLiteral("-3-new-user-dialog"));
      // Rejecting the dialog makes InputFields return.
      static_cast<QDialog*>(dialog)->reject();
    });
    real.InputFields(Window, QStringLiteral("Add User"),
                     {{"User Name:", {}, false},
                      {"Password:", {}, true},
                      {"First Name:", {}, false},
                      {"Last Name:", {}, false},
                      {"Custom Time [s]:", QStringLiteral("0"), false}});
    // Copies the last task the scripted service recorded, the import report; the users page's
    // steps assert that one exists before this is called.
    TNDTaskDialog report = Dialogs.AskedTasks.back();
    report.Owner = Window;
    QTimer::singleShot(0, Window, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // An action-role button whose text contains "Details" is clicked to open the details before
      // the picture is taken.
      for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole && button->text().contains(QStringLiteral("Details")))
          button->click();
      Shot(box, mode + QStringLiteral("-4-import-report"));
      // done(0) closes the box, so TaskDialog returns.
      box->done(0);
    });
    real.TaskDialog(report);
  }

  // Linear search on column 0's display text; returns -1 when no row matches.
  int RowOf(const TUsersMngUserModel& model, const QString& login)
  {
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.data(model.index(row, 0), Qt::DisplayRole).toString() == login) return row;
    return -1;
  }

  QString NdclassLogin(const char* login, const char* password)
  {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // APPDATA is pointed at the fixture's temporary folder, so the tool looks for its data there.
    environment.insert(QStringLiteral("APPDATA"), FTemp.path());
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(NDCLASS_PATH),
               {QStringLiteral("db"), QStringLiteral("--login"), QString::fromLatin1(login),
                QStringLiteral("--password"), QString::fromLatin1(password)});
    // Gives up after 60 s and returns "timeout"; otherwise returns the trimmed standard output.
    if (!tool.waitForFinished(60000)) return QStringLiteral("timeout");
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
  }

  TfrmUsersMng* Window = nullptr;
};

TEST_F(UsersManagerWalkthroughTest, TeacherAddsUsersMakesAGroupAndImportsAClass)
{
  ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
      << Session->LastError.toStdString();
  Main->UpdateAllActions();
  const QString csv = FTemp.filePath(QStringLiteral("class.csv"));
  // The light pass uses no suffix and the dark pass uses "2", because the first pass's users stay
  // in the database.
  for (const bool light : {true, false}) {
    const QString mode = light ? QStringLiteral("light") : QStringLiteral("dark");
    const QString suffix = light ? QString() : QStringLiteral("2");
    if (!light) {
      ASSERT_TRUE(Run("acSwitchColorModes"));
      ASSERT_TRUE(IsDarkPalette(Main->GetColorScheme()));
    }
    // Truncate replaces the previous pass's file. The third row, "ab", is the one the import must
    // reject. The quoted field keeps "Nowak; Jr" as one field despite its semicolon.
    QFile out(csv);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Saved by a spreadsheet: a byte-order mark first, CR LF line ends.
    out.write(QByteArray("\xEF\xBB\xBF")
              + QStringLiteral("kasia%1;Kasia;Lis;0;0;kasia123\r\nolek%1;Olek;\"Nowak; Jr\";0;-60;olek1234\r\n"
                               "ab;A;B;0;0;secret1\r\n")
                    .arg(suffix)
                    .toUtf8());
    out.close();

    WithWindow("acCollabUsers", [&] {
      EXPECT_EQ(Window->windowTitle(), QStringLiteral("Users List"));
      // Each press of acNewUser uses up one field answer and one select answer in order: mentor
      // gets 1, and anna and bartek get 0.
      Dialogs.FieldsAnswers = {QStringList{"mentor" + suffix, "mentor123", "Maria", "Mentor", "0"},
                               QStringList{"anna" + suffix, "anna1234", "Anna", "Nowak", "0"},
                               QStringList{"bartek" + suffix, "bartek12", "Bartek", "Kowal", "120"}};
      Dialogs.SelectAnswers = {1, 0, 0};
      Window->acNewUser->trigger();
      Window->acNewUser->trigger();
      Window->acNewUser->trigger();
      Dialogs.FileAnswers = {csv};
      Window->acImportCSVUsers->trigger();
      ASSERT_FALSE(Dialogs.AskedTasks.empty());
      // 3 rows are read; the kasia and olek rows are added; row 3, "ab", is the one error.
      EXPECT_EQ(Dialogs.AskedTasks.back().Text,
                QStringLiteral("Analyzed Rows: 3\r\nAdded Users: 2\r\nErroneous Rows Detected: 1"));
      EXPECT_EQ(Dialogs.AskedTasks.back().ExpandedText, QStringLiteral("[Error@3]: Invalid user name \"ab\".\r\n"));
      EXPECT_GE(RowOf(*Window->UsersModel, "olek" + suffix), 0);
      EXPECT_GE(RowOf(*Window->UsersModel, "kasia" + suffix), 0);
      // Anna's row is selected for the picture.
      Window->VSTUsers->selectionModel()->select(
          Window->UsersModel->index(RowOf(*Window->UsersModel, "anna" + suffix), 0),
          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      Shot(Window, mode + QStringLiteral("-1-users"));
      // Runs while the window is open, so the real dialogs can have it as their owner.
      ShootDialogs(mode);
    });
    WithWindow("acCollabGroups", [&] {
      EXPECT_EQ(Window->windowTitle(), QStringLiteral("Groups"));
      Dialogs.InputAnswers = {QStringLiteral("4b") + suffix};
      Window->acNewGroup->trigger();
      ASSERT_NE(Window->SelectedGroup(), nullptr);
      TUsersMngUserModel& members = *Window->MembersModel;
      // The new teacher is no member; the imported students are.
      EXPECT_EQ(RowOf(members, "mentor" + suffix), -1);
      for (const QString& login : {QString("anna" + suffix), QString("bartek" + suffix)}) {
        const int row = RowOf(members, login);
        ASSERT_GE(row, 0);
        // Setting Qt::Checked on a member row ticks that user into the selected group.
        members.setData(members.index(row, 0), Qt::Checked, Qt::CheckStateRole);
      }
      Shot(Window, mode + QStringLiteral("-2-groups"));
    });
  }

  // The file as another process reads it.
  if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
  // Only the light pass made "mentor"; the tool prints "ok " on success. The login is run a second
  // time just to show the output if it fails.
  EXPECT_TRUE(NdclassLogin("mentor", "mentor123").startsWith("ok "))
      << NdclassLogin("mentor", "mentor123").toStdString();
  EXPECT_TRUE(NdclassLogin("mentor", "mentor123").endsWith(" 1"));
  // "bartek2" is from the dark pass; its line ends in 0, while mentor's ends in 1.
  EXPECT_TRUE(NdclassLogin("bartek2", "bartek12").endsWith(" 0"));
  EXPECT_TRUE(NdclassLogin("olek", "olek1234").startsWith("ok "));
  // "ab" was never imported, so its login is refused.
  EXPECT_EQ(NdclassLogin("ab", "secret1"), QStringLiteral("refused"));
  TNDDatabase reread;
  // A fresh load reads what the window saved to the file.
  reread.Load();
  const TNDDatabaseNode* nameProperty = reread.FindProperty(QStringLiteral("name"));
  // "4b" is the light pass's group, and "anna" is the light pass's student.
  const TNDDatabaseNode* group =
      reread.Query("groups", {nameProperty->Id}, {TNDDatabaseValue::Text(QStringLiteral("4b"))});
  ASSERT_NE(group, nullptr);
  const TNDDatabaseNode* loginProperty = reread.FindProperty(QStringLiteral("login"));
  const TNDDatabaseNode* anna =
      reread.Query("users", {loginProperty->Id}, {TNDDatabaseValue::Text(QStringLiteral("anna"))});
  ASSERT_NE(anna, nullptr);
  // The membership must be stored on both sides: group to user and user to group.
  EXPECT_TRUE(group->Links.Contains(anna->Id));
  EXPECT_TRUE(anna->Links.Contains(group->Id));
}

}  // namespace
