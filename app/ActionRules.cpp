/*
 * Attaches update rules by name to the session, file, classroom and console commands. Each rule
 * copies the context and queries it at every update, so enabled states follow the session mode,
 * the interpreter and the options window.
 */
#include "app/ActionRules.h"

#include "app/ActionList.h"
#include "app/Settings.h"

#include <QAction>

namespace {

bool Ask(const std::function<bool()>& f) { return f && f(); }

// With no SessionMode the mode is 0, so student and teacher are both false.
int Mode(const TNDActionContext& c) { return c.SessionMode ? c.SessionMode() : 0; }

}  // namespace

void InstallSessionRules(TNDActionList& list, const TNDActionContext& context)
{
  const auto rule = [&list](const char* name, TNDActionList::TUpdateRule r) {
    list.SetUpdateRule(ActionIndex(name), std::move(r));
  };
  // Copied so the rules stay valid after the caller's context is gone.
  const TNDActionContext c = context;
  const auto student = [c] { return Mode(c) == 2; };
  const auto teacher = [c] { return Mode(c) == 1; };
  const auto running = [c] { return Ask(c.Running); };

  rule("acOptions", [=](QAction& a) { a.setEnabled(!student() && !Ask(c.OptionsVisible)); });
  for (const char* name : {"acProjectSave", "acProjectSaveAs", "acProjectOpen", "acProjectNewBlank"})
    rule(name, [=](QAction& a) { a.setEnabled(!student()); });
  rule("acProjectUpdate", [=](QAction& a) { a.setEnabled(student()); });
  // Only the blocked list ever disables it. The rule still enables it, or a command blocked
  // once would stay disabled after the list is cleared.
  rule("acWelcomeReturn", [](QAction& a) { a.setEnabled(true); });
  rule("acCollabViewSections", [=](QAction& a) { a.setEnabled(teacher()); });
  for (const char* name : {"acCollabBlockAll", "acCollabUnblockAll", "acCollabUsers", "acCollabGroups", "acCollabTest",
                           "acCollabDelAllSec"})
    rule(name, [=](QAction& a) { a.setEnabled(teacher() && !running()); });
  for (const char* name : {"acInsertFunc", "acAlgGenerateCode", "acConsoleList"})
    rule(name, [=](QAction& a) { a.setEnabled(!running()); });
  rule("acConsoleVars", [=](QAction& a) {
    a.setEnabled(!running());
    // The caption follows ConsoleChangesVariables at each update; with no Text source it stays as
    // it is.
    if (c.Text) a.setText(c.Text(ConsoleChangesVariables ? 4102 : 4101));
  });
}
