// The scroll bars of the program's windows in both schemes: wherever the bar stands, its thumb
// is the part that stands out, darker than the groove in the light scheme and lighter in the
// dark one, so that the groove is never taken for the thumb.
#include "tests/app/WelcomeFixture.h"

#include "collab/Database.h"
#include "collab/forms/UsersMngForm.h"
#include "ui/console/ConsoleControl.h"
#include "windows/CodePreview.h"

#include <Qsci/qsciscintilla.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

class ScrollBarsLookTest : public WelcomeFixture {
protected:
  // The teacher and a class too long for the users manager's table.
  void BeforeWindows() override
  {
    TNDDatabase db;
    db.PasswordIterations = 2;
    Database().PasswordIterations = 2;
    ASSERT_TRUE(db.Open(QStringLiteral("nodrel-admin"))) << db.LastError.toStdString();
    db.AddUser("Tom", "Teacher", "teacher", "teach123", 1, 0, -1);
    for (int i = 0; i < 60; ++i)
      db.AddUser("Anna", "Nowak", QStringLiteral("student%1").arg(i, 2, 10, QLatin1Char('0')), "secret1", 0, 0, -1);
    db.Save();
  }

  // Runs the command that opens a modal window and looks at it while it is open.
  void WhileOpen(const char* action, const std::function<void(QWidget&)>& look)
  {
    bool looked = false;
    QTimer::singleShot(0, Main, [&] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      looked = true;
      QCoreApplication::processEvents();
      look(*window);
      window->close();
    });
    ASSERT_TRUE(Main->ActionList1->Execute(ActionIndex(action)));
    EXPECT_TRUE(looked) << action;
  }

  // The grey of the bar's middle line a few pixels inside either end of its track (the arrow
  // buttons left out), with the thumb moved to the start and then to the end: where the thumb
  // stands it must be darker than the groove at the other end in the light scheme, lighter in
  // the dark one.
  void ExpectThumbStandsOut(QScrollBar* bar, bool dark, const QString& name)
  {
    SCOPED_TRACE(name.toStdString());
    ASSERT_NE(bar, nullptr);
    // The bar appears once the window's layout has run.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); })) << "the window has more than fits";
    ASSERT_GT(bar->maximum() - bar->minimum(), bar->pageStep()) << "the thumb is shorter than half the track";
    for (const bool atEnd : {false, true}) {
      SCOPED_TRACE(atEnd ? "thumb at the end" : "thumb at the start");
      bar->triggerAction(atEnd ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum);
      QCoreApplication::processEvents();
      const QImage shot = bar->grab().toImage();
      const bool horizontal = bar->orientation() == Qt::Horizontal;
      const int length = horizontal ? shot.width() : shot.height();
      const int across = (horizontal ? shot.height() : shot.width()) / 2;
      const int button = horizontal ? shot.height() : shot.width();
      const auto grey = [&](int along) {
        return qGray(horizontal ? shot.pixel(along, across) : shot.pixel(across, along));
      };
      const int nearEnd = grey(button + 5);
      const int farEnd = grey(length - button - 6);
      const int thumb = atEnd ? farEnd : nearEnd;
      const int groove = atEnd ? nearEnd : farEnd;
      if (dark)
        EXPECT_GT(thumb, groove + 20) << "thumb " << thumb << ", groove " << groove;
      else
        EXPECT_LT(thumb, groove - 20) << "thumb " << thumb << ", groove " << groove;
    }
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
  }

  // The whole window with its bar, for a person to look at.
  void Shot(QWidget& window, const QString& name)
  {
    QCoreApplication::processEvents();
    EXPECT_TRUE(NodrelTest::SaveScreenshot(window.grab(), QStringLiteral("scroll-bars/%1.png").arg(name)));
  }
};

TEST_F(ScrollBarsLookTest, EveryWindowsThumbStandsOutFromItsGrooveInBothSchemes)
{
  QStringList recent;
  for (int i = 0; i < 15; ++i)
    recent << FTemp.filePath(QStringLiteral("folder%1/Project %1.ndproj").arg(i));
  Main->Settings->RecentProjects = recent;
  Main->Editor->Project()->LoadFromFile(NodrelTest::QDataPath(QStringLiteral("functions.ndproj")).toStdString());
  Main->Editor->Project()->Flowcharts->SetActiveIndex(0);
  Main->RefreshFunctionList();
  for (int i = 0; i < 100; ++i)
    Main->Console->WriteLn(QStringLiteral("line %1").arg(i), false);
  ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("teacher"), QStringLiteral("teach123")))
      << Session->LastError.toStdString();
  Main->resize(1200, 800);
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));

  for (const bool dark : {false, true}) {
    const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    SCOPED_TRACE(scheme.toStdString());
    Main->ApplyColorMode(!dark);
    Main->UpdateAllActions();
    QCoreApplication::processEvents();

    ShowWelcome();
    ExpectThumbStandsOut(Welcome->sbRecent->verticalScrollBar(), dark, QStringLiteral("welcome's recent projects"));
    Shot(*Welcome, QStringLiteral("welcome-") + scheme);
    Welcome->hide();

    // Wider and longer than twice the canvas.
    Main->Editor->SetZoom(12.0);
    ExpectThumbStandsOut(Main->Editor->verticalScrollBar(), dark, QStringLiteral("chart editor, vertical"));
    ExpectThumbStandsOut(Main->Editor->horizontalScrollBar(), dark, QStringLiteral("chart editor, horizontal"));
    Main->Editor->SetZoom(1.0);
    ExpectThumbStandsOut(Main->Console->verticalScrollBar(), dark, QStringLiteral("console"));
    Shot(*Main, QStringLiteral("main-") + scheme);

    WhileOpen("acAlgGenerateCode", [&](QWidget& window) {
      auto* view = dynamic_cast<TfrCodeView*>(&window);
      ASSERT_NE(view, nullptr);
      ExpectThumbStandsOut(view->View()->verticalScrollBar(), dark, QStringLiteral("code preview"));
      Shot(window, QStringLiteral("code-preview-") + scheme);
    });
    WhileOpen("acCollabUsers", [&](QWidget& window) {
      auto* users = dynamic_cast<TfrmUsersMng*>(&window);
      ASSERT_NE(users, nullptr);
      ExpectThumbStandsOut(users->VSTUsers->verticalScrollBar(), dark, QStringLiteral("users manager's table"));
      Shot(window, QStringLiteral("users-manager-") + scheme);
    });
  }
}

}  // namespace
