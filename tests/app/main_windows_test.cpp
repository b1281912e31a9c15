// The main window's commands that open the other windows: the code preview, the project
// manager and the file menu. Modal windows are answered by a timer that closes them.
#include "app/ActionTable.h"
#include "app/MainForm.h"
#include "app/MenuFrame.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/WatchEditor.h"
#include "expr/AlgTables.h"
#include "flowchart/codegen/Languages.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/DialogService.h"
#include "ui/ribbon/Ribbon.h"
#include "windows/CodePreview.h"
#include "windows/FuncsMngForm.h"
#include "windows/funcsmng/BlockContentPage.h"
#include "windows/funcsmng/FunctionsPage.h"
#include "windows/funcsmng/ProjectPage.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tests/app/MainFormFixture.h"
#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Waits for a modal window of type T, hands it to the check and closes it. Stops by itself
// once the command has returned without ever showing one.
template <class T>
class TModalAnswer {
public:
  explicit TModalAnswer(std::function<void(T&)> check) : FCheck(std::move(check))
  {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
      if (window == nullptr || FSeen) return;
      FSeen = true;
      FCheck(*window);
      window->reject();
    });
    FTimer.start(20);
  }
  bool Seen() const { return FSeen; }

private:
  std::function<void(T&)> FCheck;
  QTimer FTimer;
  bool FSeen = false;
};

class MainWindowsTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    Form->show();
  }
};

TEST_F(MainWindowsTest, GenerateCodeShowsAllSixProgramsInTheLanguageOfTheWindow)
{
  Load("functions.ndproj");
  QStringList sources;
  QString title;
  TModalAnswer<TfrCodeView> answer([&](TfrCodeView& view) {
    for (int language = 0; language < ProgrammingLanguageCount; ++language)
      sources << view.Source(language);
    title = view.windowTitle();
    // The main window with the preview over it, for a look by eye.
    QImage shot = Form->grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(view.mapToGlobal(QPoint()) - Form->mapToGlobal(QPoint()), view.grab());
    painter.end();
    NodrelTest::SaveScreenshot(shot, "nodrel_main_code_preview.png");
  });
  ASSERT_TRUE(Run("acAlgGenerateCode"));
  ASSERT_TRUE(answer.Seen());
  ASSERT_EQ(sources.size(), ProgrammingLanguageCount);
  for (const QString& source : sources)
    EXPECT_FALSE(source.trimmed().isEmpty());
  EXPECT_TRUE(sources[0].contains(QStringLiteral("program"), Qt::CaseInsensitive)) << sources[0].toStdString();
  EXPECT_FALSE(title.isEmpty());
}

TEST_F(MainWindowsTest, InsertFunctionOpensTheManagerOnItsFunctionsPageOnce)
{
  Load("functions.ndproj");
  int page = -1;
  TFuncsMngForm* first = nullptr;
  {
    TModalAnswer<TFuncsMngForm> answer([&](TFuncsMngForm& m) {
      page = m.CurrentPage();
      first = &m;
    });
    ASSERT_TRUE(Run("acInsertFunc"));
    ASSERT_TRUE(answer.Seen());
  }
  EXPECT_EQ(page, TFuncsMngForm::pgFuncs);
  ASSERT_TRUE(Form->HasProjectManager());
  EXPECT_EQ(first, &Form->ProjectManager());

  // A replaced project: the manager drops the old grid and goes back to the first function.
  TFuncsMngForm& manager = Form->ProjectManager();
  ASSERT_GT(manager.FunctionsPage().lbFuncs->count(), 1);
  manager.FunctionsPage().lbFuncs->setCurrentRow(1);
  ASSERT_EQ(manager.FunctionsPage().GridFuncIndex(), 1);
  ASSERT_TRUE(Form->ProjectCommands->Hooks.ResetProjectManager);
  Form->ProjectCommands->Hooks.ResetProjectManager();
  EXPECT_EQ(manager.FunctionsPage().lbFuncs->currentRow(), 0);
  EXPECT_EQ(manager.FunctionsPage().GridFuncIndex(), 0);
}

TEST_F(MainWindowsTest, BlockContentEditsTheSelectedBlock)
{
  Load("functions.ndproj");
  TTVCBFunctionFlowchart* main = Form->ActiveFlowchart();
  ASSERT_NE(main, nullptr);
  ASSERT_GT(main->Root->Body->Count(), 0);
  main->Selected = main->Root->Body->GetItem(0);
  main->SelectedList = main->Root->Body.get();
  TTVCBProjectObject* edited = nullptr;
  int page = -1;
  TModalAnswer<TFuncsMngForm> answer([&](TFuncsMngForm& m) {
    edited = m.BlockContentPage().EditedBlock();
    page = m.CurrentPage();
  });
  Form->UpdateAllActions();
  ASSERT_TRUE(Run("acBlockContent"));
  ASSERT_TRUE(answer.Seen());
  EXPECT_EQ(edited, main->Selected);
  EXPECT_EQ(page, TFuncsMngForm::pgBlockEdit);
}

TEST_F(MainWindowsTest, MenuButtonOpensTheFileMenuWhichFollowsSchemeAndLanguage)
{
  ASSERT_TRUE(Form->Ribbon->MenuClick);
  Form->Ribbon->MenuClick(*Form->Ribbon);
  ASSERT_FALSE(Form->MenuFrame.isNull());
  EXPECT_EQ(Form->MenuFrame->parentWidget(), Form.get());
  Form->ApplyColorMode(false);
  Form->Settings->SetLanguage(QStringLiteral("Deutsch"));
  Form->ApplyLanguage();
  EXPECT_FALSE(Form->MenuFrame.isNull());
  CloseMenuFrame(Form->MenuFrame);
  EXPECT_TRUE(Form->MenuFrame.isNull());
}

// Counts the paintings of a widget.
class TPaintCounter : public QObject {
public:
  explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// The Info page shows the project's name, author and dates anew as soon as the properties dialog
// closes with OK, and after any other change of them while it is shown; the window system shows
// a page that is not painted again as it was before the dialog opened.
TEST_F(MainWindowsTest, TheInfoPageShowsThePropertiesAsSoonAsTheyChange)
{
  Form->Settings->SetLanguage(QStringLiteral("Deutsch"));
  Form->ApplyLanguage();
  Form->Editor->Project()->Reset();
  Form->Ribbon->MenuClick(*Form->Ribbon);
  ASSERT_FALSE(Form->MenuFrame.isNull());
  TMenuFrame* frame = Form->MenuFrame;
  ASSERT_EQ(frame->CurrentPage(), TMenuFrame::pgInfo);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->SlideInProgress() >= 1000; }));
  QCoreApplication::processEvents();
  auto* header = frame->findChild<QWidget*>(QStringLiteral("pnlInfoPrev"));
  auto* list = frame->findChild<QWidget*>(QStringLiteral("pnlInfoList"));
  ASSERT_NE(header, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("filemenu/info_before_properties.png")));

  TPaintCounter headerPaints(header);
  TPaintCounter listPaints(list);
  const QDateTime modifiedBefore = Form->Editor->Project()->DateModified;
  TModalAnswer<TFuncsMngForm> answer([&](TFuncsMngForm& manager) {
    EXPECT_EQ(manager.CurrentPage(), TFuncsMngForm::pgProjOpts);
    manager.ProjectPage().edtName->setText(QStringLiteral("Zahlenraten"));
    manager.ProjectPage().edtAuthor->setText(QStringLiteral("Anna"));
    // What the page painted while the dialog opened over it does not count.
    QCoreApplication::processEvents();
    headerPaints.Count = 0;
    listPaints.Count = 0;
    manager.FButtonOK->Click();
  });
  frame->InfoPage()->EditPropertiesButton()->Click();
  ASSERT_TRUE(answer.Seen());
  ASSERT_EQ(Form->Editor->Project()->Name, "Zahlenraten");
  EXPECT_NE(Form->Editor->Project()->DateModified, modifiedBefore);
  EXPECT_TRUE(QTest::qWaitFor([&] { return headerPaints.Count > 0; })) << "the name is not shown";
  EXPECT_TRUE(QTest::qWaitFor([&] { return listPaints.Count > 0; })) << "the author and the new time are not shown";
  const TMenuFrame::TInfoList shown = frame->InfoList();
  EXPECT_EQ(shown.Values[0], QStringLiteral("Anna"));
  EXPECT_TRUE(NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("filemenu/info_after_properties.png")));

  // A change made otherwise while the page is shown.
  headerPaints.Count = 0;
  listPaints.Count = 0;
  Form->Editor->Project()->SetAuthor("Bert");
  EXPECT_TRUE(QTest::qWaitFor([&] { return headerPaints.Count > 0 && listPaints.Count > 0; }));
  CloseMenuFrame(Form->MenuFrame);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The file menu's export page over the real window: the shown chart is exported as PNG and as
// PDF in both schemes, and rendering leaves the editor's zoom, scroll and modified flag alone.
TEST_F(MainWindowsTest, ExportPageOfTheFileMenuExportsTheShownChart)
{
  Load("loops.ndproj");
  Form->Editor->Project()->Modified = false;
  Form->Editor->SetZoom(1.5);
  Form->Editor->SetScrollPos(QPoint(30, 40));
  const QPoint scroll = Form->Editor->ScrollPos();
  TNDScriptedDialogService dialogs;
  Form->ProjectCommands->Dialogs = &dialogs;
  QTemporaryDir exports;
  ASSERT_TRUE(exports.isValid());
  for (const bool light : {true, false}) {
    const QString scheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    Form->ApplyColorMode(light);
    Form->Ribbon->MenuClick(*Form->Ribbon);
    ASSERT_FALSE(Form->MenuFrame.isNull());
    TMenuFrame* frame = Form->MenuFrame;
    QCoreApplication::processEvents();
    NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("shell_mainwindow_info_%1.png").arg(scheme));
    const QPoint scrollWhileOpen = Form->Editor->ScrollPos();
    frame->SelectPage(TMenuFrame::pgPrint);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->ExportBitmap().isNull());
    EXPECT_FALSE(Form->Editor->Project()->Modified);
    EXPECT_DOUBLE_EQ(Form->Editor->Zoom(), 1.5);
    EXPECT_EQ(Form->Editor->ScrollPos(), scrollWhileOpen);
    NodrelTest::SaveScreenshot(Form->grab(), QStringLiteral("shell_mainwindow_export_%1.png").arg(scheme));

    const QString png = exports.filePath(QStringLiteral("shell_export_%1.png").arg(scheme));
    const QString pdf = exports.filePath(QStringLiteral("shell_export_%1.pdf").arg(scheme));
    dialogs.FileAnswers = {png};
    frame->ExportImageButton()->Click();
    dialogs.FileAnswers = {pdf};
    dialogs.FilterAnswers = {1};
    frame->ExportPdfButton()->Click();
    EXPECT_TRUE(dialogs.Errors.empty());
    EXPECT_EQ(QImage(png).size(), frame->ExportBitmap().size());
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    CloseMenuFrame(Form->MenuFrame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Closing the menu gives the editor back where it was.
    EXPECT_EQ(Form->Editor->ScrollPos(), scroll);
  }
  Form->ProjectCommands->Dialogs = nullptr;
}

}  // namespace
