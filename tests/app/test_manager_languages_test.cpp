// The test manager's rows of buttons in each of the program's languages: after a start in that
// language, and after the language was changed in a program that had already shown the window in
// another one. Every caption is whole and no button of a row lies over another.
#include "app/MainForm.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "collab/Database.h"
#include "collab/Session.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/TestMngLockPage.h"
#include "collab/forms/TestMngRunPage.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "ui/buttons/Button.h"
#include "ui/hints/HintManager.h"
#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TLanguageRow {
  const char* Name;
  // The language the window is looked at in.
  const char* Language;
  // The language the program started in and first showed the window in; null for a start in
  // Language itself.
  const char* Before;
};

void PrintTo(const TLanguageRow& row, std::ostream* out) { *out << row.Name; }

// The room a button's face leaves its caption: its width less the border and the padding.
int CaptionRoom(const TTVCBButton& button)
{
  const TTVCBButtonStyle& style = button.Style();
  const int border = Scale(
      static_cast<int>(std::max({style.Normal.BorderWidth, style.Hover.BorderWidth, style.Pressed.BorderWidth}) + 0.5));
  return button.width() - 2 * (border / 2) - static_cast<int>(button.Padding().ScaledLeft() + 0.5)
         - static_cast<int>(button.Padding().ScaledRight() + 0.5);
}

// ROW's buttons are shown inside PANEL, each with its whole caption, none over another.
void ExpectWholeRow(const QWidget& panel, const std::vector<TTVCBButton*>& row, const std::string& where)
{
  for (std::size_t i = 0; i < row.size(); ++i) {
    const TTVCBButton& button = *row[i];
    const std::string name = where + " \"" + button.Caption().toStdString() + "\"";
    EXPECT_TRUE(button.isVisible()) << name;
    EXPECT_FALSE(button.Caption().isEmpty()) << name;
    EXPECT_LE(QFontMetrics(button.font()).horizontalAdvance(button.Caption()), CaptionRoom(button))
        << name << " is cut at " << button.width() << " pixels";
    const QRect inPanel(button.mapTo(&panel, QPoint(0, 0)), button.size());
    EXPECT_TRUE(panel.rect().contains(inPanel)) << name << " reaches out of its panel";
    for (std::size_t j = i + 1; j < row.size(); ++j) {
      const QRect other(row[j]->mapTo(&panel, QPoint(0, 0)), row[j]->size());
      EXPECT_FALSE(inPanel.intersects(other))
          << name << " and \"" << row[j]->Caption().toStdString() << "\" lie over each other";
    }
  }
}

class TestManagerLanguagesTest : public ::testing::TestWithParam<TLanguageRow> {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FDataFolder.emplace(FTemp.path());
    Database().PasswordIterations = 2;
    const TLanguageRow& row = GetParam();
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath(QStringLiteral("nodrel-data"))));
    QFile options(FTemp.filePath(QStringLiteral("nodrel-data/options.json")));
    ASSERT_TRUE(options.open(QIODevice::WriteOnly));
    options.write(QStringLiteral(R"({"nodrel":{"view":{"language":"%1"}}})")
                      .arg(QString::fromUtf8(row.Before != nullptr ? row.Before : row.Language))
                      .toUtf8());
  }
  void TearDown() override { FDataFolder.reset(); }

  // The program as it starts, its windows made, the test manager among them.
  struct TStartedProgram {
    TNDSessionModule Session;
    TNDStartup Startup;
    TStartedProgram() { Startup.CreateWindows(); }
    TMainForm& Main() { return *Startup.Main(); }
    TfrmTestMng* TestManager() { return dynamic_cast<TfrmTestMng*>(Startup.Window(QStringLiteral("frmTestMng"))); }
  };

  // Shows WINDOW and walks its pages to STEP, as Next does.
  static void ShowAt(TfrmTestMng& window, int step)
  {
    if (!window.isVisible()) {
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    for (int page = TfrmTestMng::stParams + 1; page <= step; ++page)
      window.StepsPages->setCurrentIndex(page);
    QCoreApplication::processEvents();
  }

  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
};

TEST_P(TestManagerLanguagesTest, ButtonsOfEveryRowAreWholeAndApart)
{
  const TLanguageRow& row = GetParam();
  TStartedProgram program;
  TMainForm& main = program.Main();
  TfrmTestMng* window = program.TestManager();
  ASSERT_NE(window, nullptr);
  if (row.Before != nullptr) {
    ASSERT_EQ(main.Settings->Language, QString::fromUtf8(row.Before));
    // Every page seen once in the first language, as a teacher who looked around would.
    ShowAt(*window, TfrmTestMng::stRun);
    window->close();
    main.Settings->SetLanguage(QString::fromUtf8(row.Language));
  }
  ASSERT_EQ(main.Settings->Language, QString::fromUtf8(row.Language));

  const QString shot = QStringLiteral("testmng/languages-%1-").arg(QString::fromUtf8(row.Name));
  ShowAt(*window, TfrmTestMng::stLockedActions);
  const TTestMngLockPage& locks = *window->pgLockedActions;
  ExpectWholeRow(*locks.pnlLocked3, {locks.btnAddLock, locks.btnDelLock}, "step 3");
  EXPECT_FALSE(locks.pnlLocked3->geometry().intersects(locks.pnlLocked1->geometry()));
  EXPECT_FALSE(locks.pnlLocked3->geometry().intersects(locks.pnlLocked2->geometry()));
  // The column is 120 pixels wide unless a caption needs more.
  const auto narrowEnough = [](const TTVCBButton* button) {
    return CaptionRoom(*button) - button->width() + Scale(116)
           >= QFontMetrics(button->font()).horizontalAdvance(button->Caption());
  };
  if (narrowEnough(locks.btnAddLock) && narrowEnough(locks.btnDelLock)) {
    EXPECT_EQ(locks.pnlLocked3->width(), Scale(120));
  }
  EXPECT_TRUE(NodrelTest::SaveScreenshot(window->grab(), shot + QStringLiteral("step3.png")));

  ShowAt(*window, TfrmTestMng::stRun);
  ExpectWholeRow(*window->pgRun->pnlRunTop, window->pgRun->RunButtons, "step 4");
  ExpectWholeRow(*window->pnlClose, {window->btnPrev, window->btnNext}, "bottom bar");
  EXPECT_TRUE(NodrelTest::SaveScreenshot(window->grab(), shot + QStringLiteral("step4.png")));
  window->close();
}

// At the wizard's own size the lists of step 3 keep their widths and cut a long command name with
// "…"; a cut name shows whole in the hint over its row, in the language the rows are in, until the
// mouse leaves the row, and a name that fits gets none.
TEST_P(TestManagerLanguagesTest, ACutCommandNameShowsWholeInAHintOverItsRow)
{
  const TLanguageRow& row = GetParam();
  TStartedProgram program;
  TMainForm& main = program.Main();
  TfrmTestMng* window = program.TestManager();
  ASSERT_NE(window, nullptr);
  window->resize(850, 600);
  if (row.Before != nullptr) {
    ShowAt(*window, TfrmTestMng::stLockedActions);
    window->close();
    main.Settings->SetLanguage(QString::fromUtf8(row.Language));
  }
  ShowAt(*window, TfrmTestMng::stLockedActions);
  ASSERT_EQ(window->size(), QSize(850, 600));
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  InstallHintWindow();
  TTestMngLockPage& locks = *window->pgLockedActions;
  // One command on the locked side too, where the rows are as wide.
  locks.VSTActionsAvail->setCurrentRow(0);
  locks.AddLock();
  int cut = 0;
  QStringList cutNames;
  for (QListWidget* list : {locks.VSTActionsAvail, locks.VSTActionsBlock}) {
    QFont font = list->font();
    font.setPixelSize(Scale(16));
    const QFontMetrics metrics(font);
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      list->scrollToItem(item);
      const QRect rect = list->visualItemRect(item);
      const QString name = locks.DisplayText(item->data(Qt::UserRole).toInt());
      ASSERT_FALSE(name.isEmpty());
      const bool fits = metrics.horizontalAdvance(name) <= rect.width() - Scale(30) - Scale(2);
      HideApplicationHint();
      QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
      QApplication::sendEvent(list->viewport(), &help);
      const std::string where = list->objectName().toStdString() + " \"" + name.toStdString() + "\"";
      if (fits) {
        EXPECT_EQ(ApplicationHintText(), QString()) << where << " fits, yet has a hint";
      } else {
        ++cut;
        cutNames << name;
        EXPECT_EQ(ApplicationHintText(), name) << where << " is cut";
        // The hint goes with the mouse once it leaves the row.
        const QPoint below(rect.center().x(), rect.bottom() + 2);
        QMouseEvent move(QEvent::MouseMove, below, list->viewport()->mapToGlobal(below), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        EXPECT_EQ(ApplicationHintText(), QString()) << where << " left";
      }
    }
  }
  if (QString::fromUtf8(row.Language) == QStringLiteral("Polski")) {
    // Both loops with a condition read "Pętla z warunki…" in their rows.
    EXPECT_GE(cut, 2) << cutNames.join(QStringLiteral(" | ")).toStdString();
  }
  window->close();
}

INSTANTIATE_TEST_SUITE_P(Languages, TestManagerLanguagesTest,
                         ::testing::Values(TLanguageRow{"StartedInPolish", "Polski", nullptr},
                                           TLanguageRow{"StartedInEnglish", "English", nullptr},
                                           TLanguageRow{"StartedInGerman", "Deutsch", nullptr},
                                           TLanguageRow{"EnglishThenPolish", "Polski", "English"},
                                           TLanguageRow{"EnglishThenGerman", "Deutsch", "English"},
                                           TLanguageRow{"GermanThenEnglish", "English", "Deutsch"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
