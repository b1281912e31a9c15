// The Home page: recent projects open from the list, and those that cannot be opened are told.

#include "tests/app/MenuFrameFixture.h"

#include <QFile>

namespace {

TEST_F(MenuFrameTest, RecentEntries)
{
  const QString file = MakeProjectFile("recent.ndproj", "Recent One");
  const QString gone = QDir::cleanPath(FTemp.filePath("gone.ndproj"));
  Settings.RecentProjects = {gone, "/else/b.ndproj", file};
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);
  ASSERT_EQ(frame->RecentList()->count(), 3);
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());

  // A deleted file: one message, the entry leaves the list, the menu stays.
  ClickRecent(frame, 0);
  EXPECT_EQ(Dialogs.Messages, std::vector<QString>{"The project could not be found."});
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/else/b.ndproj", file}));
  EXPECT_EQ(frame->RecentList()->count(), 2);
  EXPECT_TRUE(frame->IsOpenAndVisible());

  // A modified project and Cancel: nothing changes, no selection.
  Editor.Project()->SetName("Mine");
  Editor.Project()->Modified = true;
  Dialogs.TaskAnswers = {saCancel};
  ClickRecent(frame, 1);
  EXPECT_EQ(Editor.Project()->Name, "Mine");
  EXPECT_TRUE(frame->IsOpenAndVisible());
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());

  // Don't Save: the project opens, the menu closes and the list keeps its order.
  Dialogs.TaskAnswers = {saDontSave};
  ClickRecent(frame, 1);
  EXPECT_EQ(Editor.Project()->Name, "Recent One");
  EXPECT_FALSE(frame->IsOpenAndVisible());
  EXPECT_EQ(Settings.RecentProjects, QStringList({"/else/b.ndproj", file}));
  FinishClosing(frame);
}

// A recent project that cannot be read: a plain message names the file and the fault, the
// project stays, and the menu stays open with the list as it was.
TEST_F(MenuFrameTest, ABrokenRecentProjectIsToldAndTheMenuStays)
{
  const QString broken = QDir::cleanPath(FTemp.filePath("broken.ndproj"));
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("<nodrel-project");
  f.close();
  Settings.RecentProjects = {broken};
  Editor.Project()->SetName("Mine");
  Editor.Project()->Modified = false;
  TMenuFrame* frame = Open();
  frame->SelectPage(TMenuFrame::pgHome);

  ClickRecent(frame, 0);
  ASSERT_EQ(Dialogs.AskedTasks.size(), 1u);
  EXPECT_EQ(Dialogs.AskedTasks[0].Title, "The file could not be opened.");
  EXPECT_TRUE(Dialogs.AskedTasks[0].Text.startsWith("File: " + broken + "\r\n"));
  EXPECT_FALSE(Dialogs.AskedTasks[0].Text.contains("ETVCBProjectLoadError"));
  EXPECT_EQ(Editor.Project()->Name, "Mine");
  EXPECT_TRUE(frame->IsOpenAndVisible());
  EXPECT_TRUE(frame->RecentList()->selectedItems().isEmpty());
  EXPECT_EQ(Settings.RecentProjects, QStringList({broken}));
}

}  // namespace
