/*
 * Checks that a file which cannot be opened leaves the open, modified project untouched, whichever
 * way the user opens it and in whichever language. A scripted dialog service stands in for the
 * real dialogs: it answers the save question with "Don't Save", supplies file paths, and records
 * every dialog it was asked to show. Each case first rebuilds the same modified work and snapshots
 * what the user sees. It then writes one bad file, opens it, and compares the snapshot again.
 * Finally it rebuilds the warning text it expects from language pack ids and compares the recorded
 * message against it.
 */
#include "app/ActionTable.h"
#include "app/LanguagePack.h"
#include "app/MainForm.h"
#include "app/MenuFrame.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/WatchEditor.h"
#include "flowchart/editor/AlgorithmEditor.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/StartStopBlock.h"
#include "ui/dialogs/DialogService.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include "tests/app/MainFormFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Only the first occurrence is replaced. If `from` is absent, a non-fatal failure is recorded and
// the text comes back unchanged, so the case still runs and fails visibly.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One kind of file that cannot be opened, and what the user must be told about it.
struct TBadFile {
  // Used in the scoped trace, so a failure names the file kind.
  const char* Name;
  // The file's text from the good fixture's; none makes a folder of that name instead.
  std::function<std::string(const std::string&)> Text;
  // Language pack id of the reason line in the warning.
  std::uint64_t Reason;
  // For a damaged project, the description of the fault; 0 otherwise.
  std::uint64_t Detail;
  // The line the message names; 0 for none, -1 where any line may follow.
  std::int64_t Line;
};

// What the user sees of the open project: its file, its name and flag, the editor's blocks
// and scroll, the function list and the watch.
struct TSeen {
  // The whole project saved to text, so any change to its content shows up in the comparison.
  std::string Document;
  std::string FileName;
  bool Modified = false;
  std::int64_t Active = 0;
  int Blocks = 0;
  QPoint Scroll;
  QStringList Functions;
  QStringList Watch;
  // The defaulted comparison checks every field, so a change to any one of them fails the
  // comparison.
  bool operator==(const TSeen&) const = default;
};

// A modified project over the main window; each kind of bad file, opened in each way the
// program offers, leaves it exactly as it was and tells the user which file and what is wrong.
class OpenFailureTest : public MainFormFixture {
protected:
  void SetUp() override
  {
    MainFormFixture::SetUp();
    // The scripted service answers and records every dialog; the previous service is kept and
    // restored in TearDown.
    FOldDialogs = SetDialogService(&Dialogs);
    Form->show();
    // The fixture's bytes; every bad file's text is derived from them.
    Good = NodrelTest::ReadFileBytes(DataPath("functions.ndproj")).toStdString();
    ASSERT_FALSE(Good.empty());
  }
  void TearDown() override
  {
    SetDialogService(FOldDialogs);
    MainFormFixture::TearDown();
  }

  // The expected message is built from this same string, so the cleaned form of the path is the
  // one compared.
  QString Path(const QString& name) const { return QDir::cleanPath(FTemp.filePath(name)); }

  // The fixture as the user's own work: opened from a file, one block deleted, scrolled.
  void OpenWork()
  {
    const QString work = Path(QStringLiteral("work.ndproj"));
    // QFile::copy does not overwrite an existing file, so the previous case's copy must go first.
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(DataPath("functions.ndproj"), work));
    TTVCBAlgorithmProject& project = *Form->Editor->Project();
    project.LoadFromFile(work.toStdString());
    project.Flowcharts->SetActiveIndex(0);
    Form->RefreshFunctionList();
    TTVCBProjectObjects& body = *project.Flowcharts->MainFlowchart()->Root->Body;
    // Deleting the first block and signalling the change marks the project Modified, so every open
    // asks the save question.
    body.Remove(body.GetItem(0));
    Form->Editor->Changed();
    Form->Editor->Relayout();
    Form->Editor->SetScrollPos(QPoint(0, 60));
    // Clamping here makes the recorded scroll the value the editor actually keeps.
    Form->Editor->ClampScroll();
    ASSERT_TRUE(Run("acViewVarsRefresh"));
    Form->RefreshFunctionList();
    ASSERT_TRUE(project.Modified);
  }

  TSeen Look() const
  {
    TSeen s;
    const TTVCBAlgorithmProject& project = *Form->Editor->Project();
    s.Document = project.SaveToString();
    s.FileName = project.FileName;
    s.Modified = project.Modified;
    s.Active = project.Flowcharts->ActiveIndex;
    if (TTVCBFunctionFlowchart* f = Form->ActiveFlowchart()) f->Root->ForEach([&](TTVCBProjectObject*) { ++s.Blocks; });
    s.Scroll = Form->Editor->ScrollPos();
    for (int i = 0; i < Form->lstFuncs->count(); ++i)
      s.Functions << Form->lstFuncs->item(i)->text();
    for (QTreeWidgetItemIterator it(Form->VST); *it; ++it)
      s.Watch << (*it)->text(0) + QLatin1Char('=') + (*it)->text(2);
    return s;
  }

  QString WriteBadFile(const TBadFile& bad)
  {
    // The counter gives each attempt its own name, so a folder made by an earlier case never
    // stands where a file must be written.
    const QString path = Path(QStringLiteral("bad-%1.ndproj").arg(++FFileCount));
    // Without a text function, a directory is made at the path instead of a file.
    if (!bad.Text) {
      EXPECT_TRUE(QDir().mkpath(path));
      return path;
    }
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string text = bad.Text(Good);
    f.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }

  // Opens the file in one of the ways, answering "Don't Save" to the save question.
  void OpenBy(const QString& way, const QString& path)
  {
    // A single answer for the save question; the failure message is the second dialog asked.
    Dialogs.TaskAnswers = {saDontSave};
    if (way == QLatin1String("open command")) {
      Dialogs.FileAnswers = {path};
      Run("acProjectOpen");
    } else if (way == QLatin1String("recent entry")) {
      // The list holds only the bad file, so the menu shows exactly one entry to click.
      Form->Settings->RecentProjects = {path};
      Form->RibbonMainMenuClick();
      TMenuFrame* frame = Form->MenuFrame.data();
      ASSERT_NE(frame, nullptr);
      frame->SelectPage(TMenuFrame::pgHome);
      QListWidget* list = frame->RecentList();
      ASSERT_EQ(list->count(), 1);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
      EXPECT_TRUE(frame->IsOpenAndVisible()) << "the menu stays open";
      // The frame is closed, given a slide-out tick, and its deferred deletion is run before the
      // next case.
      CloseMenuFrame(Form->MenuFrame);
      frame->SlideOutTick();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (way == QLatin1String("dropped file")) {
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(path)});
      // The drag enter must be accepted before the drop is sent, as in a real drag onto the
      // window.
      QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Form.get(), &enter);
      EXPECT_TRUE(enter.isAccepted());
      QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(Form.get(), &drop);
    } else {
      Dialogs.FileAnswers = {path};
      // The console command asks for a file, and FileAnswers supplies the bad path.
      Form->edConsoleInput->setText(QStringLiteral("nd_open()"));
      QTest::keyClick(Form->edConsoleInput, Qt::Key_Return);
    }
  }

  // Every way over every bad file in every language.
  void ExpectRefused(const std::vector<TBadFile>& files)
  {
    const QStringList ways = {"open command", "recent entry", "dropped file", "console nd_open"};
    for (const char* language : {"Polski", "English", "Deutsch"}) {
      Form->Settings->SetLanguage(QString::fromLatin1(language));
      const TNDLanguagePack& pack = Form->Settings->CurrentLanguagePack();
      for (const QString& way : ways) {
        for (const TBadFile& bad : files) {
          SCOPED_TRACE(std::string(language) + ", " + way.toStdString() + ", " + bad.Name);
          OpenWork();
          const QString path = WriteBadFile(bad);
          // A known list that a failed open must not touch. The recent-entry way replaces the list
          // itself in OpenBy, so it is exempt from the check below.
          const QStringList recent = {QStringLiteral("/older.ndproj")};
          Form->Settings->RecentProjects = recent;
          // Taken after the recent list is set, so the snapshot reflects the state just before
          // opening.
          const TSeen before = Look();
          Dialogs.AskedTasks.clear();
          OpenBy(way, path);
          EXPECT_TRUE(Look() == before) << "the open project changed";
          if (way != QLatin1String("recent entry")) {
            EXPECT_EQ(Form->Settings->RecentProjects, recent);
          }

          // The save question, then the message and nothing else.
          ASSERT_EQ(Dialogs.AskedTasks.size(), 2u);
          // Index 0 is the save question.
          const TNDTaskDialog& message = Dialogs.AskedTasks[1];
          EXPECT_EQ(message.Title, pack.GetText(5000));
          QString reason = pack.GetText(bad.Reason);
          // For example, a wrong count uses reason 5018 with the text of 5033 put in place of its
          // %s.
          if (bad.Detail != 0) reason.replace(QLatin1String("%s"), pack.GetText(bad.Detail));
          // The expected text is the 5002 line naming the path, then CRLF and the reason, then,
          // when a line is given, CRLF and 5003 with the line number.
          QString expected = pack.GetText(5002).replace(QLatin1String("%s"), path) + QStringLiteral("\r\n") + reason;
          if (bad.Line > 0)
            expected +=
                QStringLiteral("\r\n") + pack.GetText(5003).replace(QLatin1String("%d"), QString::number(bad.Line));
          // A negative Line means only the prefix is fixed and any line text may follow.
          if (bad.Line < 0) {
            EXPECT_TRUE(message.Text.startsWith(expected)) << message.Text.toStdString();
          } else {
            EXPECT_EQ(message.Text, expected);
          }
          EXPECT_EQ(message.Icon, TNDTaskIcon::tiWarning);
          ASSERT_EQ(message.Buttons.size(), 1u);
          EXPECT_EQ(message.Buttons[0].Caption, pack.GetText(5004));
          EXPECT_TRUE(message.ExpandedText.isEmpty());
        }
      }
    }
  }

  TNDScriptedDialogService Dialogs;
  TNDDialogService* FOldDialogs = nullptr;
  std::string Good;
  int FFileCount = 0;
};

// Keeps the text up to the start of `before`, plus `extra` more characters; for example,
// "<author>" with 5 ends the file at "<auth".
std::string Cut(const std::string& good, const char* before, std::size_t extra)
{
  return good.substr(0, good.find(before) + extra);
}

TEST_F(OpenFailureTest, ABadFileLeavesTheOpenProjectInEveryWayOfOpening)
{
  // Escaped bytes with embedded zeros; sizeof less one drops only the array's terminating null, so
  // the zeros stay in the file.
  const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06";
  const std::vector<TBadFile> files = {
      {"empty", [](const std::string&) { return std::string(); }, 5014, 0, 0},
      {"a picture", [&](const std::string&) { return std::string(png, sizeof png - 1); }, 5015, 0, 0},
      {"another program's XML",
       [](const std::string&) { return std::string("<?xml version=\"1.0\"?>\n<svg width=\"10\"><g/></svg>\n"); }, 5017,
       0, 0},
      {"cut in the header", [](const std::string& g) { return Cut(g, "<author>", 5); }, 5016, 0, 5},
      {"cut in a block", [](const std::string& g) { return Cut(g, "<input-block>", 20); }, 5016, 0, 53},
      {"cut before the end", [](const std::string& g) { return Cut(g, "</nodrel-project>", 0); }, 5016, 0, 136},
      {"a wrong count",
       [](const std::string& g) { return Replaced(g, "<any-block-list count=\"6\">", "<any-block-list count=\"7\">"); },
       5018, 5033, 32},
      {"an unknown block",
       [](const std::string& g) {
         // Both tags are renamed, so the XML stays well formed and only the block kind is unknown.
         return Replaced(Replaced(g, "<input-block>", "<teleport-block>"), "</input-block>", "</teleport-block>");
       },
       5018, 5034, 52},
      {"a folder, unreadable as a file", nullptr, 5011, 0, 0},
  };
  ExpectRefused(files);
}

// Refused by the reader's limits on nesting and on array elements; these rows pass once the
// reader refuses such files.
TEST_F(OpenFailureTest, ProjectsBeyondTheReadersLimitsLeaveTheOpenProject)
{
  const std::vector<TBadFile> files = {
      {"nesting 1001 deep",
       [](const std::string& g) {
         std::string nested;
         // Each list declares a count of 1 except the innermost, which declares 0, so counts agree
         // and only the depth is at fault.
         for (int i = 0; i < 1001; ++i)
           nested += "<while-block><condition>true</condition><while-block-list count=\""
                     + std::string(i < 1000 ? "1" : "0") + "\">";
         for (int i = 0; i < 1001; ++i)
           nested += "</while-block-list></while-block>";
         // The nest replaces the whole input block, opening tag through closing tag, so the main
         // body keeps its block count.
         const std::size_t from = g.find("<input-block>");
         const std::size_t to = g.find("</input-block>") + std::string("</input-block>").size();
         return g.substr(0, from) + nested + g.substr(to);
       },
       5018, 5043, -1},
      {"arrays over the total",
       [](const std::string& g) {
         std::string arrays;
         // Eleven one-dimensional arrays with a high bound of 999999 replace the single integer x,
         // so the elements of all of them are counted together.
         for (int i = 0; i < 11; ++i)
           arrays += "<data name=\"big" + std::to_string(i)
                     + "\" kind=\"mvkArrayOfInteger\" dim=\"1\" high=\"999999\">0</data>\n";
         return Replaced(g, "<data name=\"x\" kind=\"mvkInteger\">3</data>", arrays);
       },
       5018, 5044, -1},
  };
  ExpectRefused(files);
}

}  // namespace
