/*
 * Builds one QAction per NDActionTable entry, so an action's index in FActions is its table
 * position, and keeps update rules and handlers in parallel vectors under that same index. Every
 * trigger, whether from a shortcut, menu, button or Execute, goes through Triggered, which reruns
 * the action's update and calls the handler only if the action is still enabled. Update runs the
 * action's rule, then ANDs in the blocked list. ApplyTexts fills captions and tooltips from a
 * language pack.
 */
#include "app/ActionList.h"

#include "app/LanguagePack.h"

#include <QAction>
#include <QKeySequence>
#include <QSignalBlocker>

#include <stdexcept>
#include <string_view>

TNDActionList::TNDActionList(QObject* parent) : QObject(parent)
{
  FActions.reserve(NDActionCount);
  // Resized, not reserved, so every index has an empty rule slot and an empty handler slot before
  // any is set.
  FRules.resize(NDActionCount);
  FHandlers.resize(NDActionCount);
  for (std::size_t i = 0; i < NDActionCount; ++i) {
    const TNDActionInfo& info = NDActionTable[i];
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(info.Name));
    action->setProperty("Tag", info.Tag);
    action->setProperty("Category", QString::fromLatin1(info.Category));
    action->setProperty("Index", static_cast<int>(i));
    QList<QKeySequence> keys;
    // PortableText parses the table's text the same way in any locale; an empty shortcut adds no
    // key.
    if (info.Shortcut[0] != '\0') keys << QKeySequence(QString::fromLatin1(info.Shortcut), QKeySequence::PortableText);
    // Zoom in sits on the plus/equals key: without Shift the key reports "=".
    if (std::string_view(info.Shortcut) == "Ctrl++")
      keys << QKeySequence(QStringLiteral("Ctrl+="), QKeySequence::PortableText);
    action->setShortcuts(keys);
    action->setCheckable(info.AutoCheck);
    action->setChecked(info.Checked);
    const int index = static_cast<int>(i);
    // The index is captured by value; checked is the state after a checkable action has toggled.
    connect(action, &QAction::triggered, this, [this, index](bool checked) { Triggered(index, checked); });
    FActions.push_back(action);
  }
}

// at() throws std::out_of_range for an index below 0 or at least Count().
QAction* TNDActionList::Action(int index) const { return FActions.at(static_cast<std::size_t>(index)); }

QAction* TNDActionList::Action(const char* name) const
{
  const int index = ActionIndex(name);
  if (index < 0) throw std::out_of_range(std::string("No action named ") + name);
  return Action(index);
}

int TNDActionList::IndexOf(const QAction* action) const
{
  for (std::size_t i = 0; i < FActions.size(); ++i)
    if (FActions[i] == action) return static_cast<int>(i);
  return -1;
}

QList<QAction*> TNDActionList::Actions() const { return QList<QAction*>(FActions.begin(), FActions.end()); }

void TNDActionList::SetUpdateRule(int index, TUpdateRule rule)
{
  if (!NDActionTable.at(static_cast<std::size_t>(index)).HasUpdate)
    throw std::logic_error(std::string(NDActionTable[static_cast<std::size_t>(index)].Name) + " has no update rule.");
  FRules[static_cast<std::size_t>(index)] = std::move(rule);
}

void TNDActionList::SetExecute(int index, THandler handler)
{
  FHandlers.at(static_cast<std::size_t>(index)) = std::move(handler);
}

bool TNDActionList::IsBlocked(int index) const { return BlockedActions && BlockedActions().contains(index); }

void TNDActionList::Update(int index)
{
  const auto i = static_cast<std::size_t>(index);
  // An action without HasUpdate is skipped, so neither its rule nor the blocked list ever changes
  // it.
  if (!NDActionTable.at(i).HasUpdate) return;
  QAction& action = *FActions[i];
  if (FRules[i])
    FRules[i](action);
  else
    action.setEnabled(true);
  // Example: the rule enables the action but its index is in the blocked list, so it ends up
  // disabled.
  action.setEnabled(action.isEnabled() && !IsBlocked(index));
}

void TNDActionList::UpdateAll()
{
  for (int i = 0; i < Count(); ++i)
    Update(i);
}

bool TNDActionList::Execute(int index)
{
  // Updated first so that a blocked-list change since the last UpdateAll is seen.
  Update(index);
  QAction* action = Action(index);
  if (!action->isEnabled()) return false;
  action->trigger();
  return true;
}

void TNDActionList::Triggered(int index, bool checked)
{
  QAction* action = Action(index);
  Update(index);
  if (!action->isEnabled()) {
    // The trigger already flipped a checkable action; put it back, then let the rule have
    // the last word on the check mark.
    if (action->isCheckable()) {
      // Keeps the action from emitting signals while its mark is restored.
      const QSignalBlocker blocker(action);
      action->setChecked(!checked);
      Update(index);
    }
    return;
  }
  if (const THandler& handler = FHandlers[static_cast<std::size_t>(index)]) handler();
}

void TNDActionList::ApplyTexts(const TNDLanguagePack& pack, bool inSession)
{
  for (std::size_t i = 0; i < NDActionCount; ++i) {
    const TNDActionInfo& info = NDActionTable[i];
    QAction& action = *FActions[i];
    if (info.CaptionId != 0 && !info.CaptionByUpdate) {
      // Example: with inSession true and a nonzero AltCaptionId the alternate text is used;
      // otherwise CaptionId is.
      const int id = inSession && info.AltCaptionId != 0 ? info.AltCaptionId : info.CaptionId;
      action.setText(pack.GetText(static_cast<std::uint64_t>(id)));
    }
    if (info.HintId != 0) action.setToolTip(pack.GetText(static_cast<std::uint64_t>(info.HintId)));
  }
}
