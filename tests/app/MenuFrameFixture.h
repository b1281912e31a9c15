#pragma once
// The file menu's tests share this fixture: a stand-in main window over which the menu opens.

#include "app/MenuFrame.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/HeadlessEditor.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/DialogService.h"
#include "ui/theme/Palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A stand-in main window with a ribbon and an editor area, a headless project, English texts
// and scripted dialogs.
class MenuFrameTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    Settings.SetLanguage(QStringLiteral("English"));
    Window.resize(900, 560);
    Ribbon = new QWidget(&Window);
    Ribbon->setGeometry(0, 0, 900, 103);
    EditorView = new QWidget(&Window);
    EditorView->setGeometry(0, 103, 900, 457);
    Window.show();
    Commands.Dialogs = &Dialogs;
    Editor.FScrollPos = QPoint(40, 70);

    Host.Window = &Window;
    Host.Ribbon = Ribbon;
    Host.EditorView = EditorView;
    Host.Editor = &Editor;
    Host.Settings = &Settings;
    Host.Commands = &Commands;
    Host.ColorScheme = [this] { return Scheme; };
    Host.AccentColor = [] { return TColor{0x0083FFu}; };
    Host.ScrollPos = [this] { return Editor.FScrollPos; };
    Host.StopInterpreter = [this] { ++Stops; };
    Host.Execute = [this](const char* name) { Executed << QString::fromLatin1(name); };
    Host.UpdateAllActions = [this] { ++Updates; };
    Host.Released = [this](TMenuFrame* f) {
      if (Current == f) Current = nullptr;
    };
    Host.Dialogs = &Dialogs;
    // A printer that writes a PDF file, so the print page works the same on every machine.
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    Printer.setPageOrientation(QPageLayout::Portrait);
    Printer.setOutputFileName(FTemp.filePath(QStringLiteral("printed.pdf")));
    Host.Printer = &Printer;
  }

  // A fixture chart as the editor's project.
  void LoadFixture(const char* name) { Editor.Project()->LoadFromFile(NodrelTest::DataPath(name)); }

  QString MakeProjectFile(const char* name, const char* projectName)
  {
    TTVCBHeadlessEditor other;
    other.Project()->SetName(projectName);
    const QString path = QDir::cleanPath(FTemp.filePath(QString::fromLatin1(name)));
    other.Project()->SaveToFile(path.toStdString());
    return path;
  }

  TMenuFrame* Open()
  {
    ShowMenuFrame(Current, Host, 0);
    return Current.data();
  }

  // Runs the slide-out and the deferred release.
  void FinishClosing(TMenuFrame* frame)
  {
    QPointer<TMenuFrame> guard(frame);
    if (guard) guard->SlideOutTick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void ClickRecent(TMenuFrame* frame, int row)
  {
    QListWidget* list = frame->RecentList();
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }

  QTemporaryDir FTemp;
  QWidget Window;
  QWidget* Ribbon = nullptr;
  QWidget* EditorView = nullptr;
  TTVCBHeadlessEditor Editor;
  TNDSettings Settings;
  bool LastSaveSucceeded = false;
  TNDProjectCommands Commands{Editor, Settings, LastSaveSucceeded};
  TNDScriptedDialogService Dialogs;
  TNDMenuFrameHost Host;
  TTVCBPalette Scheme = LightPalette();
  QPrinter Printer{QPrinter::HighResolution};
  QPointer<TMenuFrame> Current;
  QStringList Executed;
  int Stops = 0;
  int Updates = 0;
};
