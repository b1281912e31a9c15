#pragma once

#include "app/ActionTable.h"

#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class TNDLanguagePack;

// The main window's 81 commands as QActions, built from NDActionTable in its fixed order.
//
// Qt has no idle-time update of actions, so the owner calls UpdateAll() after every change
// that may enable or disable a command. Each update runs the action's own rule first and
// then applies the classroom blocked list; actions without a rule are never touched, so the
// blocked list cannot disable them. Because a list change may come between two update
// passes, every way of running an action (shortcut, button, menu, Execute) runs its update
// once more and refuses a disabled action.
class TNDActionList : public QObject {
  Q_OBJECT
public:
  using TUpdateRule = std::function<void(QAction&)>;
  using THandler = std::function<void()>;

  explicit TNDActionList(QObject* parent = nullptr);

  int Count() const { return static_cast<int>(FActions.size()); }
  QAction* Action(int index) const;
  QAction* Action(const char* name) const;
  int IndexOf(const QAction* action) const;
  QList<QAction*> Actions() const;

  // The indexes blocked by the classroom session; none while no session supplies a list.
  std::function<QList<int>()> BlockedActions;

  // Only actions that have an update rule in the table accept one; until it is set the
  // action counts as enabled. Raises std::logic_error for an action without a rule.
  void SetUpdateRule(int index, TUpdateRule rule);
  void SetExecute(int index, THandler handler);

  bool IsBlocked(int index) const;
  void Update(int index);
  void UpdateAll();
  // Runs the action as its shortcut would; false when it is disabled after its update.
  bool Execute(int index);

  // Captions and hints from the pack. The captions that update rules write are left alone;
  // the welcome-return command reads "Log Out" while a classroom session is open.
  void ApplyTexts(const TNDLanguagePack& pack, bool inSession);

private:
  void Triggered(int index, bool checked);

  std::vector<QAction*> FActions;
  std::vector<TUpdateRule> FRules;
  std::vector<THandler> FHandlers;
};
