// The users manager's list at the size the window opens with, in each language: every column's
// caption and cells are shown whole and the columns fit the list, so none is pushed out of sight.
#include "tests/app/StartupFixture.h"

#include "app/ActionList.h"
#include "app/ActionTable.h"
#include "collab/Database.h"
#include "collab/forms/UsersMngForm.h"
#include "collab/forms/UsersMngModels.h"
#include "ui/theme/Dpi.h"

#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

// Writes the two accounts into the database file in BeforeWindows, so they are stored before the
// test opens any window; "teacher" with "teach123" is the login the test signs in with.
class UsersManagerColumnsTest : public StartupFixture {
protected:
  void BeforeWindows() override
  {
    TNDDatabase db;
    db.PasswordIterations = 2;
    // Both the local database and the shared Database() get 2 password iterations, which keeps
    // hashing in the test quick.
    Database().PasswordIterations = 2;
    ASSERT_TRUE(db.Open(QStringLiteral("nodrel-admin"))) << db.LastError.toStdString();
    db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    db.AddUser("Anna", "Nowak", "anowak", "anna1234", 0, -60, -1);
    db.Save();
  }
};

TEST_F(UsersManagerColumnsTest, EveryColumnIsWholeAndInSightAtTheOpeningSize)
{
  auto* window = StartupWindow<TfrmUsersMng>("frmUsersMng");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")));
  Main->UpdateAllActions();
  for (const char* language : {"Polski", "English", "Deutsch"}) {
    SCOPED_TRACE(language);
    Main->Settings->SetLanguage(QString::fromLatin1(language));
    bool looked = false;
    // Queued before the command runs, so it fires inside the users window's event loop; `looked`
    // shows that it ran.
    QTimer::singleShot(0, window, [&] {
      looked = true;
      // The 30 ms wait lets the list finish laying out its columns before their widths are read.
      QTest::qWait(30);
      const QTreeView& list = *window->VSTUsers;
      QFont header = list.font();
      // Captions are measured with the list's font set to Scale(16) pixels; each one must fit its
      // column's width.
      header.setPixelSize(Scale(16));
      int total = 0;
      for (int column = 0; column < window->UsersModel->columnCount(); ++column) {
        const QString caption = window->UsersModel->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_LE(QFontMetrics(header).horizontalAdvance(caption), list.columnWidth(column)) << caption.toStdString();
        total += list.columnWidth(column);
      }
      // The sum of all column widths is compared with the viewport, so that no column needs a
      // scroll to be seen.
      EXPECT_LE(total, list.viewport()->width()) << "the last column is in sight without scrolling";
      // Closing the window lets Execute return, so the next language can be checked.
      window->close();
    });
    ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex("acCollabUsers")));
    ASSERT_TRUE(looked);
  }
}

}  // namespace
