/*
 * Checks the static action table and the action list built from it. The table tests pin the row
 * count, unique names and shortcuts, a sample of rows column by column, the tag groups, the rows
 * without an update rule, and that every text id resolves in every language pack. The list tests
 * build one TNDActionList per test, give acCopy an enabling rule and a counting executor, and
 * drive UpdateAll, trigger and Execute. The blocked indexes come from a lambda that reads the
 * fixture's Blocked field, so assigning that field between calls changes what the list sees.
 */
#include "app/ActionList.h"
#include "app/LanguagePack.h"

#include <QAction>
#include <QKeySequence>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ActionTable, HasEightyOneUniquelyNamedActions)
{
  // The count is asserted first, so a table that gains or loses rows stops here before the later
  // checks read rows by pinned index.
  ASSERT_EQ(NDActionTable.size(), 81u);
  std::set<std::string> names;
  std::set<std::string> shortcuts;
  for (const TNDActionInfo& a : NDActionTable) {
    EXPECT_TRUE(names.insert(a.Name).second) << a.Name;
    // Rows with an empty shortcut are skipped; any other shortcut must not repeat an earlier row's
    // and must parse as PortableText, such as "Ctrl+Shift+E".
    if (a.Shortcut[0] != '\0') {
      EXPECT_TRUE(shortcuts.insert(a.Shortcut).second) << "shared shortcut " << a.Shortcut;
      EXPECT_FALSE(QKeySequence(QString::fromLatin1(a.Shortcut), QKeySequence::PortableText).isEmpty()) << a.Shortcut;
    }
  }
  // An unknown name gives -1 rather than throwing.
  EXPECT_EQ(ActionIndex("acNoSuchAction"), -1);
}

// Indexes are stored in test setups and sent over the network, so a sample of rows is pinned
// down here column by column.
TEST(ActionTable, RowsKeepTheirIndexShortcutTagAndCaption)
{
  // A caption or hint id of 0 means the row has no such text; acViewZoomOut, for example, has only
  // a hint.
  struct Row {
    int Index;
    const char* Name;
    const char* Shortcut;
    int Tag;
    int CaptionId;
    int HintId;
  };
  const Row rows[] = {
      {0, "acOptions", "Ctrl+P", 0, 1507, 0},
      {1, "acExit", "Ctrl+Shift+E", 0, 1508, 0},
      {2, "acCopy", "Ctrl+C", 0, 4015, 4016},
      {5, "acDelete", "Del", 0, 4021, 4022},
      {12, "acViewZoomOut", "Ctrl+-", 0, 0, 4069},
      {13, "acViewZoomIn", "Ctrl++", 0, 0, 4070},
      {18, "acUpdateStatusBar", "", -1, 0, 0},
      {24, "acAlgClosePreview", "", -1, 4002, 4003},
      {25, "acAlgRun", "", 0, 4004, 4005},
      {29, "acFontName", "", 1, 0, 4029},
      {33, "acFontItalic", "", 0, 0, 4075},
      {37, "acAlgStepTime", "", 1, 0, 4012},
      {42, "acHelpWebPage", "", 0, 4045, 4046},
      {49, "acViewVarsRefresh", "Shift+F5", 0, 4073, 4074},
      {51, "acInsertSelect", "Esc", 0, 4051, 4052},
      {53, "acInsertBlockComment", "Ctrl+Shift+2", 0, 0, 4054},
      {54, "acInsertBlockAssign", "Ctrl+1", 0, 0, 4055},
      {61, "acInsertBlockRepeat", "Ctrl+8", 0, 0, 4062},
      {62, "acViewPalette", "Ctrl+Shift+P", -1, 4078, 4079},
      {64, "acWelcomeReturn", "Ctrl+Shift+Q", 0, 4080, 0},
      {66, "acCollabInsertSection", "Ctrl+Shift+3", 0, 0, 4082},
      {79, "acConsoleVars", "", 0, 4101, 0},
      {80, "acConsoleList", "", 0, 4103, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // ASSERT stops a row whose index is wrong before the table is read at that index; SCOPED_TRACE
    // names the failing row.
    ASSERT_EQ(ActionIndex(r.Name), r.Index);
    const TNDActionInfo& a = NDActionTable[static_cast<std::size_t>(r.Index)];
    EXPECT_STREQ(a.Shortcut, r.Shortcut);
    EXPECT_EQ(a.Tag, r.Tag);
    EXPECT_EQ(a.CaptionId, r.CaptionId);
    EXPECT_EQ(a.HintId, r.HintId);
  }
}

TEST(ActionTable, GroupsByTagAndUpdateRule)
{
  // Each set must match exactly, so a new row with tag -1 or 1, or one without an update rule,
  // needs its name added here.
  std::set<std::string> hidden, galleries, withoutRule;
  for (const TNDActionInfo& a : NDActionTable) {
    if (a.Tag == -1) hidden.insert(a.Name);
    if (a.Tag == 1) galleries.insert(a.Name);
    if (!a.HasUpdate) withoutRule.insert(a.Name);
  }
  EXPECT_EQ(hidden, (std::set<std::string>{"acUpdateStatusBar", "acAlgClosePreview", "acViewPalette"}));
  EXPECT_EQ(galleries, (std::set<std::string>{"acFontName", "acFontSize", "acAlgStepTime", "acShapeBorder",
                                              "acShapeFill", "acShapeStyles"}));
  EXPECT_EQ(withoutRule,
            (std::set<std::string>{"acExit", "acViewList", "acViewConsole", "acViewVars", "acSwitchColorModes",
                                   "acHelpWebPage", "acHelpFeedback", "acViewVarsRefresh", "acViewVarsGet"}));
}

TEST(ActionTable, EveryTextIdExistsInEveryPack)
{
  TNDLanguagePacks packs;
  // Every non-zero caption, alternative caption and hint id must exist in each pack; id 0 is never
  // looked up.
  for (std::size_t p = 0; p < packs.Count(); ++p)
    for (const TNDActionInfo& a : NDActionTable)
      for (const int id : {a.CaptionId, a.AltCaptionId, a.HintId})
        if (id != 0) {
          EXPECT_TRUE(packs.Item(p).HasText(static_cast<std::uint64_t>(id))) << a.Name << " " << id;
        }
}

class ActionListTest : public ::testing::Test {
protected:
  TNDActionList List;
  QList<int> Blocked;
  int Runs = 0;

  void SetUp() override
  {
    // The lambda reads Blocked on every call, so the tests change blocking just by assigning the
    // field.
    List.BlockedActions = [this] { return Blocked; };
    List.SetUpdateRule(ActionIdx::acCopy, [](QAction& a) { a.setEnabled(true); });
    List.SetExecute(ActionIdx::acCopy, [this] { ++Runs; });
  }
};

TEST_F(ActionListTest, BuildsTheActionsFromTheTable)
{
  // The list holds one action per table row, in table order, so action i matches row i and IndexOf
  // maps back to i.
  ASSERT_EQ(List.Count(), 81);
  for (int i = 0; i < List.Count(); ++i) {
    const QAction* a = List.Action(i);
    const TNDActionInfo& info = NDActionTable[static_cast<std::size_t>(i)];
    EXPECT_EQ(a->objectName(), QString::fromLatin1(info.Name));
    EXPECT_EQ(a->property("Tag").toInt(), info.Tag);
    EXPECT_EQ(a->isCheckable(), info.AutoCheck);
    EXPECT_EQ(a->isChecked(), info.Checked);
    EXPECT_EQ(List.IndexOf(a), i);
  }
  EXPECT_TRUE(List.Action("acViewConsole")->isChecked());
  // acViewZoomIn gets two key sequences, Ctrl+Plus and Ctrl+Equal, although its table shortcut is
  // the single "Ctrl++".
  EXPECT_EQ(List.Action("acViewZoomIn")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
  EXPECT_EQ(List.Action("acDelete")->shortcut(), QKeySequence(Qt::Key_Delete));
  // A row without an update rule refuses one with std::logic_error; acHelpWebPage is such a row.
  EXPECT_THROW(List.SetUpdateRule(ActionIdx::acHelpWebPage, [](QAction&) {}), std::logic_error);
}

TEST_F(ActionListTest, BlockedListIsAppliedAfterTheOwnRule)
{
  struct Case {
    const char* Name;
    QList<int> Blocked;
    int Index;
    bool Enabled;
  };
  // Blocked holds table indexes: {2} blocks acCopy because acCopy is row 2. Negative or
  // out-of-range indexes are ignored, and actions without an update rule stay enabled even when
  // listed.
  const Case cases[] = {
      {"own rule enables copy", {}, ActionIdx::acCopy, true},
      {"listed copy is disabled", {2}, ActionIdx::acCopy, false},
      {"other indexes do not matter", {0, 3, 80}, ActionIdx::acCopy, true},
      {"indexes outside the list are ignored", {-1, 81, 100000}, ActionIdx::acCopy, true},
      {"no update rule, never blocked", {42}, ActionIdx::acHelpWebPage, true},
      {"exit has no rule either", {1}, ActionIdx::acExit, true},
      {"a rule not yet installed counts as enabled", {}, ActionIdx::acAlgRun, true},
      {"and is blocked like any other", {25}, ActionIdx::acAlgRun, false},
      {"welcome return is blocked although it does nothing", {64}, ActionIdx::acWelcomeReturn, false},
  };
  // All cases share one list, and each UpdateAll applies the rule before the blocked list, so a
  // case depends only on its own list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Blocked = c.Blocked;
    List.UpdateAll();
    EXPECT_EQ(List.Action(c.Index)->isEnabled(), c.Enabled);
  }
  // Clearing the list restores the action at the next update.
  Blocked = {2};
  List.UpdateAll();
  Blocked.clear();
  List.UpdateAll();
  EXPECT_TRUE(List.Action(ActionIdx::acCopy)->isEnabled());

  // A rule that disables stays disabled whatever the list says.
  List.SetUpdateRule(ActionIdx::acCopy, [](QAction& a) { a.setEnabled(false); });
  // Blocking can only disable: it never enables an action that its own rule has disabled.
  List.UpdateAll();
  EXPECT_FALSE(List.Action(ActionIdx::acCopy)->isEnabled());
}

TEST_F(ActionListTest, EveryWayOfRunningChecksTheListFirst)
{
  // One update pass first, so acCopy is enabled and Execute runs it once.
  List.UpdateAll();
  EXPECT_TRUE(List.Execute(ActionIdx::acCopy));
  EXPECT_EQ(Runs, 1);

  // The list changes between two update passes: the action still looks enabled, but
  // neither a shortcut-style trigger nor Execute runs it.
  Blocked = {ActionIdx::acCopy};
  // No UpdateAll runs between blocking and triggering, so the check happens at run time;
  // afterwards the action reads disabled without another update pass.
  List.Action(ActionIdx::acCopy)->trigger();
  EXPECT_FALSE(List.Execute(ActionIdx::acCopy));
  EXPECT_EQ(Runs, 1);
  EXPECT_FALSE(List.Action(ActionIdx::acCopy)->isEnabled());

  // A blocked toggle keeps its check mark.
  const int sections = ActionIndex("acCollabViewSections");
  int toggles = 0;
  List.SetExecute(sections, [&] { ++toggles; });
  List.UpdateAll();
  Blocked = {sections};
  List.Action(sections)->trigger();
  EXPECT_FALSE(List.Action(sections)->isChecked());
  EXPECT_EQ(toggles, 0);
  Blocked.clear();
  // Once unblocked, Execute both calls the executor and flips the check mark, here from unchecked
  // to checked.
  EXPECT_TRUE(List.Execute(sections));
  EXPECT_TRUE(List.Action(sections)->isChecked());
  EXPECT_EQ(toggles, 1);
}

TEST_F(ActionListTest, TextsComeFromThePack)
{
  TNDLanguagePacks packs;
  // acFontName has caption id 0, so ApplyTexts leaves the text set here untouched.
  List.Action("acFontName")->setText(QStringLiteral("Consolas"));
  List.ApplyTexts(packs.Get(QStringLiteral("English")), false);
  EXPECT_EQ(List.Action("acCopy")->text(), QStringLiteral("Copy"));
  EXPECT_EQ(List.Action("acAlgRun")->toolTip(), QStringLiteral("Start or resume the algorithm"));
  EXPECT_EQ(List.Action("acWelcomeReturn")->text(), QStringLiteral("Welcome Screen"));
  EXPECT_EQ(List.Action("acFontName")->text(), QStringLiteral("Consolas")) << "written by its update rule";
  // Switching packs rewrites the captions in place, replacing the English texts.
  List.ApplyTexts(packs.Get(QStringLiteral("Polski")), true);
  EXPECT_EQ(List.Action("acCopy")->text(), QStringLiteral("Kopiuj"));
  EXPECT_EQ(List.Action("acWelcomeReturn")->text(), QStringLiteral("Wyloguj się"));
}

}  // namespace
