/*
 * Decides whether a test setup may be hosted: every section needs a target that exists, no target
 * may hold another, and no two chosen groups may share a member besides the teacher and the groups
 * collection. The teacher is found by matching his login within the users collection. The second
 * overload takes the database and login from the running session, or the default database and an
 * empty login without one.
 */
#include "collab/Database.h"
#include "collab/Session.h"

namespace {

bool IsMember(const TNDDatabaseNode* collection, std::uint32_t id)
{
  return collection != nullptr && collection->Links.Contains(id);
}

// Whether two groups share a member other than the "groups" collection and the teacher, who
// belongs to every group of his.
bool ShareMember(const TNDDatabaseNode& a, const TNDDatabaseNode& b, std::uint32_t groupsId, std::uint32_t teacherId)
{
  for (std::uint32_t id : a.Links) {
    // A teacherId of 0 means the teacher was not found, so no member is skipped on his account.
    if (id == groupsId || (teacherId != 0 && id == teacherId)) continue;
    if (b.Links.Contains(id)) return true;
  }
  return false;
}

}  // namespace

bool ValidateTestSetup(const TNDSessionTestSetup& setup, const TNDDatabase& database, const QString& teacherLogin)
{
  if (setup.Sections.empty()) return false;
  const TNDDatabaseNode* users = database.FindCollection(QStringLiteral("users"));
  const TNDDatabaseNode* groups = database.FindCollection(QStringLiteral("groups"));
  std::uint32_t teacherId = 0;
  if (users != nullptr) {
    const TNDDatabaseValue wanted = TNDDatabaseValue::Text(teacherLogin);
    for (std::uint32_t id : users->Links) {
      const TNDDatabaseNode* user = database.Node(id);
      if (user != nullptr && database.UserProperty(*user, "login") == wanted) {
        teacherId = id;
        break;
      }
    }
  }
  const std::uint32_t groupsId = groups != nullptr ? groups->Id : 0;
  for (std::size_t i = 0; i < setup.Sections.size(); ++i) {
    for (std::size_t j = 0; j < setup.Sections.size(); ++j) {
      const std::uint32_t a = setup.Sections[i].TargetId;
      const std::uint32_t b = setup.Sections[j].TargetId;
      // Checked before the i == j skip, so a zero target fails the setup even when it has only one
      // section.
      if (a == 0 || b == 0) return false;
      if (i == j) continue;
      const TNDDatabaseNode* nodeA = database.Node(a);
      const TNDDatabaseNode* nodeB = database.Node(b);
      if (nodeA == nullptr || nodeB == nullptr) return false;
      // A user chosen together with a group that holds him.
      if (nodeA->Links.Contains(b) || nodeB->Links.Contains(a)) return false;
      if (IsMember(groups, a) && IsMember(groups, b) && ShareMember(*nodeA, *nodeB, groupsId, teacherId)) return false;
    }
  }
  return true;
}

bool ValidateTestSetup(const TNDSessionTestSetup& setup)
{
  return ValidateTestSetup(setup, Session != nullptr ? Session->Db() : Database(),
                           Session != nullptr ? Session->Login : QString());
}
