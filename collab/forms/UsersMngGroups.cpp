// The groups page: the teacher's own groups, their members, and new, rename and delete group.
#include "collab/Database.h"
#include "collab/forms/UsersMngForm.h"
#include "collab/forms/UsersMngModels.h"
#include "ui/dialogs/DialogService.h"
#include "ui/text/DisplayText.h"

#include <QListWidget>

// Only an item that is both current and selected counts. Its text must parse as a nonzero decimal
// id before it is looked up, so text such as "abc" or "0" yields null without touching the
// database.
TNDDatabaseNode* TfrmUsersMng::SelectedGroup() const
{
  const QListWidgetItem* item = lstGroups->currentItem();
  if (item == nullptr || !item->isSelected()) return nullptr;
  bool ok = false;
  const std::uint32_t id = item->text().toUInt(&ok);
  return ok && id != 0 ? FContext.Db().Node(id) : nullptr;
}

void TfrmUsersMng::FillGroups(bool refreshList)
{
  // The teacher is the user whose login equals the session login. Without a "login" property or
  // such a user, a refresh leaves the group list empty.
  TNDDatabase& db = FContext.Db();
  const TNDDatabaseNode* loginProperty = db.FindProperty(QStringLiteral("login"));
  const TNDDatabaseNode* teacher = loginProperty == nullptr ? nullptr
                                                            : db.Query(QStringLiteral("users"), {loginProperty->Id},
                                                                       {TNDDatabaseValue::Text(FContext.Login())});
  if (refreshList) {
    // Rebuilding the list must not rebuild the members once per removed item.
    const QSignalBlocker block(lstGroups);
    lstGroups->clear();
    if (teacher != nullptr)
      for (const TNDDatabaseNode* group : db.Records("groups"))
        if (group->Links.Contains(teacher->Id)) lstGroups->addItem(QString::number(group->Id));
  }
  // Ids and ticks are pushed in pairs, so tick i belongs to id i. With no selected group both stay
  // empty and the member table is cleared.
  std::vector<std::uint32_t> ids;
  std::vector<bool> ticks;
  const TNDDatabaseNode* group = SelectedGroup();
  if (group != nullptr) {
    for (const TNDDatabaseNode* user : db.Records("users")) {
      if (user == teacher) continue;
      const std::uint32_t id = user->Id;
      // Only students are members; teachers never appear here.
      const TNDDatabaseValue role = db.UserProperty(*user, "role");
      // A user whose role is not stored as an integer is skipped as well.
      if (!role.IsInteger() || role.AsInt64() != 0) continue;
      ids.push_back(id);
      ticks.push_back(group->Links.Contains(id));
    }
  }
  MembersModel->SetUsers(std::move(ids), std::move(ticks));
  FitUserColumns();
  RefreshActions();
}

// Sets or clears the link on both nodes so that the group and the user stay in agreement. Nothing
// changes when no group is selected or the user id is unknown.
void TfrmUsersMng::MembershipChanged(std::uint32_t userId, bool ticked)
{
  TNDDatabaseNode* group = SelectedGroup();
  TNDDatabaseNode* user = FContext.Db().Node(userId);
  if (group == nullptr || user == nullptr) return;
  if (ticked) {
    group->Links.Add(userId);
    user->Links.Add(group->Id);
  } else {
    group->Links.Remove(userId, false);
    user->Links.Remove(group->Id, false);
  }
}

void TfrmUsersMng::SelectGroup(std::uint32_t groupId)
{
  for (int i = 0; i < lstGroups->count(); ++i)
    if (lstGroups->item(i)->text() == QString::number(groupId)) {
      lstGroups->setCurrentRow(i);
      // SelectedGroup also demands isSelected, so the item is selected explicitly as well as made
      // current.
      lstGroups->item(i)->setSelected(true);
      return;
    }
}

void TfrmUsersMng::NewGroup()
{
  TNDDatabase& db = FContext.Db();
  const std::optional<QString> answer = FContext.Dialogs().InputQuery(this, FContext.Text(321), FContext.Text(322), {});
  if (!answer) return;
  const QString name = TrimControls(*answer);
  if (name.isEmpty()) return;
  const TNDDatabaseNode* nameProperty = db.FindProperty(QStringLiteral("name"));
  // A name held by any group, not only one of the teacher's, cancels silently with no message.
  if (nameProperty != nullptr
      && db.Query(QStringLiteral("groups"), {nameProperty->Id}, {TNDDatabaseValue::Text(name)}) != nullptr)
    return;
  const TNDDatabaseNode* group = db.AddGroup(name, FContext.Login(), 0);
  // The list is rebuilt first because the new group's item does not exist until then.
  FillGroups(true);
  if (group != nullptr) SelectGroup(group->Id);
}

void TfrmUsersMng::ModifyGroup()
{
  TNDDatabaseNode* group = SelectedGroup();
  if (group == nullptr) return;
  // The id is kept because FillGroups clears the list, after which SelectedGroup no longer finds
  // this group.
  const std::uint32_t groupId = group->Id;
  QString name = FContext.PropertyText(group, "name");
  while (true) {
    const std::optional<QString> answer =
        FContext.Dialogs().InputQuery(this, FContext.Text(323), FContext.Text(322), name);
    if (!answer) return;
    name = TrimControls(*answer);
    // An answer that trims to empty reopens the dialog showing the untrimmed text; Cancel leaves
    // the name unchanged.
    if (!name.isEmpty()) break;
    name = *answer;
  }
  // Another group may already carry the name: renaming does not check.
  if (const TNDDatabaseNode* property = FContext.Db().FindProperty(QStringLiteral("name")))
    group->Props.SetItem(property->Id, TNDDatabaseValue::Text(name));
  FillGroups(true);
  SelectGroup(groupId);
}

void TfrmUsersMng::DeleteGroup()
{
  TNDDatabaseNode* group = SelectedGroup();
  if (group == nullptr || !ConfirmDelete(FContext.PropertyText(group, "name"))) return;
  FContext.Db().DeleteGroup(group);
  FillGroups(true);
}
