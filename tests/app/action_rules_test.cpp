/*
 * Checks the rules that InstallSessionRules puts on the action list. The fixture passes a context
 * of lambdas that read its Mode, Running and OptionsVisible fields and take texts from the English
 * pack, so each case only sets those fields and calls UpdateAll. The cases cover session modes 0,
 * 1 and 2, a running program and an open options window. Further tests check the console-flag
 * caption and that the list's blocked indexes still override these rules.
 */
#include "app/ActionList.h"
#include "app/ActionRules.h"
#include "app/LanguagePack.h"
#include "app/Settings.h"

#include <QAction>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class ActionRulesTest : public ::testing::Test {
protected:
  TNDActionList List;
  TNDLanguagePacks Packs;
  int Mode = 0;
  bool Running = false;
  bool OptionsVisible = false;

  void SetUp() override
  {
    TNDActionContext c;
    c.SessionMode = [this] { return Mode; };
    c.Running = [this] { return Running; };
    c.OptionsVisible = [this] { return OptionsVisible; };
    c.Text = [this](int id) { return Packs.Get(QStringLiteral("English")).GetText(static_cast<std::uint64_t>(id)); };
    InstallSessionRules(List, c);
  }
  // ConsoleChangesVariables is global, so it is set back to true to keep one test's change out of
  // the next.
  void TearDown() override { ConsoleChangesVariables = true; }

  bool Enabled(const char* name) const { return List.Action(name)->isEnabled(); }
};

TEST_F(ActionRulesTest, CommandsFollowTheSessionModeAndTheInterpreter)
{
  struct Case {
    const char* Name;
    int Mode;
    bool Running;
    bool OptionsVisible;
    std::map<std::string, bool> Expected;
  };
  const std::map<std::string, bool> files = {
      {"acProjectSave", true}, {"acProjectSaveAs", true}, {"acProjectOpen", true}, {"acProjectNewBlank", true}};
  // Each case checks only the actions it lists. In mode 2 the file commands are disabled and
  // acProjectUpdate is enabled; in mode 1 it is the other way round.
  const Case cases[] = {
      {"no session",
       0,
       false,
       false,
       {{"acOptions", true},
        {"acProjectSave", true},
        {"acProjectNewBlank", true},
        {"acProjectUpdate", false},
        {"acCollabTest", false},
        {"acCollabViewSections", false},
        {"acWelcomeReturn", true},
        {"acInsertFunc", true},
        {"acConsoleList", true}}},
      {"student",
       2,
       false,
       false,
       {{"acOptions", false},
        {"acProjectSave", false},
        {"acProjectSaveAs", false},
        {"acProjectOpen", false},
        {"acProjectNewBlank", false},
        {"acProjectUpdate", true},
        {"acCollabUsers", false},
        {"acWelcomeReturn", true}}},
      {"teacher",
       1,
       false,
       false,
       {{"acOptions", true},
        {"acProjectSave", true},
        {"acProjectUpdate", false},
        {"acCollabUsers", true},
        {"acCollabTest", true},
        {"acCollabDelAllSec", true},
        {"acCollabViewSections", true}}},
      {"teacher while a program runs",
       1,
       true,
       false,
       {{"acCollabUsers", false},
        {"acCollabBlockAll", false},
        {"acCollabViewSections", true},
        {"acInsertFunc", false},
        {"acAlgGenerateCode", false},
        {"acConsoleVars", false},
        {"acProjectSave", true}}},
      {"options window open", 0, false, true, {{"acOptions", false}, {"acProjectOpen", true}}},
  };
  // All three inputs are set before every UpdateAll, so nothing carries over from the previous
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Mode = c.Mode;
    Running = c.Running;
    OptionsVisible = c.OptionsVisible;
    List.UpdateAll();
    for (const auto& [name, enabled] : c.Expected)
      EXPECT_EQ(Enabled(name.c_str()), enabled) << name;
  }
}

TEST_F(ActionRulesTest, ConsoleFlagCaptionFollowsTheFlag)
{
  // The caption comes through the context's Text lambda, so it is the English pack's text for
  // whichever id the flag selects.
  ConsoleChangesVariables = true;
  List.UpdateAll();
  EXPECT_EQ(List.Action("acConsoleVars")->text(), QStringLiteral("Disable Variable Overwriting"));
  ConsoleChangesVariables = false;
  List.UpdateAll();
  EXPECT_EQ(List.Action("acConsoleVars")->text(), QStringLiteral("Enable Variable Overwriting"));
}

TEST_F(ActionRulesTest, BlockedListStillAppliesAfterTheseRules)
{
  // BlockedActions can be replaced after the rules are installed; setting it to nullptr turns
  // blocking off, and the next UpdateAll enables both actions again.
  List.BlockedActions = [] { return QList<int>{ActionIdx::acWelcomeReturn, ActionIdx::acProjectUpdate}; };
  Mode = 2;
  List.UpdateAll();
  EXPECT_FALSE(Enabled("acWelcomeReturn"));
  EXPECT_FALSE(Enabled("acProjectUpdate"));
  List.BlockedActions = nullptr;
  List.UpdateAll();
  EXPECT_TRUE(Enabled("acWelcomeReturn"));
  EXPECT_TRUE(Enabled("acProjectUpdate"));
}

}  // namespace
