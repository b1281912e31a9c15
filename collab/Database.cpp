/*
 * Keeps the user database as one process-wide set of id-keyed nodes. It holds property and
 * collection definitions, found by name, and records (users and groups) linked to their collection
 * both ways. Open loads the file or builds a default one, and any failure is kept in the Last*
 * fields. Adding a record takes an id from NewId, sets the properties that are defined and links
 * the record; deleting it unhooks every neighbour first. Login tries each user with that login and
 * may rewrite an accepted entry.
 */
#include "collab/Database.h"

#include "collab/Credentials.h"
#include "platform/DataFolder.h"

#include <QDir>

#include <atomic>
#include <memory>

namespace {

// These are the property definitions CreateDefault adds after the null node; the code below finds
// them by name, not by position.
const char* const PropertyNames[] = {"first_name", "last_name",   "login", "password",
                                     "role",       "custom_time", "name",  "default_time"};

// Gives 0 when the file defines no such property, and callers read 0 as absent.
std::uint32_t PropertyId(const TNDDatabase& database, const char* name)
{
  const TNDDatabaseNode* property = database.FindProperty(QString::fromLatin1(name));
  return property != nullptr ? property->Id : 0;
}

// Stores the value under the property; a database without that definition (a damaged or foreign
// file) does not get it.
void SetProperty(TNDDatabaseNode& node, const TNDDatabaseNode* property, const TNDDatabaseValue& value)
{
  if (property != nullptr) node.Props.SetItem(property->Id, value);
}

// Links both ways so the collection lists the member and the member reaches its collection;
// DeleteMember relies on the member's own links to unhook it. Does nothing when the collection is
// missing.
void LinkToCollection(TNDDatabaseNode* members, TNDDatabaseNode& node)
{
  if (members == nullptr) return;
  members->Links.Add(node.Id);
  node.Links.Add(members->Id);
}

}  // namespace

TNDDatabase& Database()
{
  static TNDDatabase database;
  return database;
}

QString TNDDatabase::DefaultFileName() { return QDir(NodrelDataFolder()).filePath(QStringLiteral("nodreldb.nddb")); }

QString TNDDatabase::FileName() const { return FFileName.isEmpty() ? DefaultFileName() : FFileName; }

bool TNDDatabase::Open(const QString& initialAdminPassword)
{
  // Every result of an earlier Open is cleared first, so a success leaves no stale error. The
  // problem reads dpOther unless a database error sets its own.
  LastError.clear();
  LastProblem = TNDDatabaseProblem::dpOther;
  LastProblemArgs.clear();
  LastOpenProblem = TOpenProblem::opNone;
  LastOpenDetail.clear();
  FLoadFailed = false;
  try {
    // A missing file is no error: a fresh one is made with the given administrator password and
    // saved at once.
    if (QFileInfo::exists(FileName()))
      Load();
    else
      CreateDefault(initialAdminPassword);
    return true;
  } catch (const ENDDatabaseError& e) {
    LastError = QString::fromStdString(e.what());
    LastProblem = e.Problem;
    LastProblemArgs = e.Args;
    return false;
  } catch (const std::exception& e) {
    LastError = QString::fromStdString(e.what());
    return false;
  }
}

void TNDDatabase::CreateDefault(const QString& adminPassword)
{
  Nodes.Clear();
  // The order fixes the order of the ids: the null node, the eight properties, the two
  // collections, then the administrator.
  AddNode(dnkNull, QByteArrayLiteral("null"));
  for (const char* name : PropertyNames)
    AddNode(dnkProperty, QByteArray(name));
  AddNode(dnkCollection, QByteArrayLiteral("users"));
  AddNode(dnkCollection, QByteArrayLiteral("groups"));
  // Login admin, role 1, custom time 0 and group -1, which AddUserWithEntry reads as no group.
  AddUser(QStringLiteral("Administrator"), QString(), QStringLiteral("admin"), adminPassword, 1, 0, -1);
  Save();
}

std::uint32_t TNDDatabase::NewId()
{
  // An atomic view of NextId. The compare-exchange retries with the fresh value when another
  // thread took the id meanwhile, so two callers never get the same id.
  std::atomic_ref<std::uint32_t> next(NextId);
  std::uint32_t id = next.load();
  // Never past the last id: a wrapped counter would hand out ids in use.
  do {
    // MaxNodeId itself can still be handed out; only a counter already past it fails, and NextId
    // stays unchanged.
    if (id > MaxNodeId)
      throw ENDDatabaseError(QStringLiteral("The database has no node id left (the last is %1); nothing was added.")
                                 .arg(MaxNodeId)
                                 .toStdString());
  } while (!next.compare_exchange_weak(id, id + 1));
  return id;
}

TNDDatabaseNode* TNDDatabase::AddNode(TNDDatabaseNodeKind kind, const QByteArray& name)
{
  // An id taken here is not given back if the check below throws.
  const std::uint32_t id = NewId();
  // Storing under a taken id would free the node there while callers still hold it.
  if (Node(id) != nullptr)
    throw ENDDatabaseError(
        QStringLiteral("The database's next node id %1 is already in use; nothing was added.").arg(id).toStdString());
  // The map takes the node. The pointer returned stays usable until the node is removed from the
  // map.
  auto* node = new TNDDatabaseNode(id, kind, name);
  Nodes.Add(node->Id, node);
  return node;
}

TNDDatabaseNode* TNDDatabase::Node(std::int64_t id) const
{
  TNDDatabaseNode* node = nullptr;
  Nodes.TryGetValue(id, node);
  return node;
}

TNDDatabaseNode* TNDDatabase::FindDefinition(TNDDatabaseNodeKind kind, const QString& name) const
{
  // The scan compares against the lower-cased UTF-8 name, so "Login" finds the login property. It
  // is a linear scan over every node.
  const QByteArray wanted = name.toUtf8().toLower();
  for (auto it = Nodes.First(); it != Nodes.EndIterator(); it.Next()) {
    TNDDatabaseNode* node = it.Value();
    if (node->Kind == kind && node->Name() == wanted) return node;
  }
  return nullptr;
}

std::vector<TNDDatabaseNode*>
TNDDatabase::FindDefinitions(std::initializer_list<std::pair<TNDDatabaseNodeKind, const char*>> wanted) const
{
  // One slot per wanted pair, in the caller's order, null until filled. The first matching node
  // wins a slot, names are compared as given, and the scan stops once every slot is filled.
  std::vector<TNDDatabaseNode*> found(wanted.size(), nullptr);
  std::size_t missing = wanted.size();
  for (auto it = Nodes.First(); it != Nodes.EndIterator() && missing > 0; it.Next()) {
    TNDDatabaseNode* node = it.Value();
    std::size_t i = 0;
    for (const auto& [kind, name] : wanted) {
      if (found[i] == nullptr && node->Kind == kind && node->Name() == name) {
        found[i] = node;
        --missing;
      }
      ++i;
    }
  }
  return found;
}

TNDDatabaseNode* TNDDatabase::FindProperty(const QString& name) const { return FindDefinition(dnkProperty, name); }

TNDDatabaseNode* TNDDatabase::FindCollection(const QString& name) const { return FindDefinition(dnkCollection, name); }

// Returns the first record of the collection, in link order, whose properties equal every value.
// It gives null when the collection is missing or the lists differ in length, and empty lists
// match the first record.
TNDDatabaseNode* TNDDatabase::Query(const QString& collection, const std::vector<std::uint32_t>& propertyIds,
                                    const std::vector<TNDDatabaseValue>& values) const
{
  const TNDDatabaseNode* members = FindCollection(collection);
  if (members == nullptr || propertyIds.size() != values.size()) return nullptr;
  for (std::uint32_t id : members->Links) {
    TNDDatabaseNode* member = Node(id);
    // Only records are users or groups; a collection or definition linked there is no member.
    if (member == nullptr || member->Kind != dnkRecord) continue;
    bool matches = true;
    for (std::size_t i = 0; i < propertyIds.size() && matches; ++i)
      matches = member->Property(propertyIds[i]) == values[i];
    if (matches) return member;
  }
  return nullptr;
}

TNDDatabaseNode* TNDDatabase::AddUser(const QString& firstName, const QString& lastName, const QString& login,
                                      const QString& password, std::uint8_t role, std::int64_t customTime,
                                      std::int32_t groupId)
{
  // The time must fit an int32 or a uint32, the two types it is stored as below: -5 and 4000000000
  // pass, 5000000000 is refused.
  if (customTime < INT32_MIN || customTime > UINT32_MAX) throw std::out_of_range("The custom time is out of range.");
  // Made before the node, so that a failure of the password entry adds nothing.
  const QByteArray entry = MakePasswordEntry(PasswordHash(password), PasswordIterations);
  return AddUserWithEntry(firstName, lastName, login, entry, role, customTime, groupId);
}

TNDDatabaseNode* TNDDatabase::AddUserWithEntry(const QString& firstName, const QString& lastName, const QString& login,
                                               const QByteArray& entry, std::uint8_t role, std::int64_t customTime,
                                               std::int32_t groupId)
{
  if (customTime < INT32_MIN || customTime > UINT32_MAX) throw std::out_of_range("The custom time is out of range.");
  // One scan finds all seven definitions. A missing one leaves a null that SetProperty and
  // LinkToCollection skip, so the user is still added.
  const std::vector<TNDDatabaseNode*> found = FindDefinitions({{dnkProperty, "first_name"},
                                                               {dnkProperty, "last_name"},
                                                               {dnkProperty, "login"},
                                                               {dnkProperty, "password"},
                                                               {dnkProperty, "role"},
                                                               {dnkProperty, "custom_time"},
                                                               {dnkCollection, "users"}});
  TNDDatabaseNode* user = AddNode(dnkRecord, QByteArray());
  SetProperty(*user, found[0], TNDDatabaseValue::Text(firstName));
  SetProperty(*user, found[1], TNDDatabaseValue::Text(lastName));
  SetProperty(*user, found[2], TNDDatabaseValue::Text(login));
  SetProperty(*user, found[3], TNDDatabaseValue::Text(entry));
  SetProperty(*user, found[4], TNDDatabaseValue::UInt8(role));
  // A negative time keeps its sign, as the users manager stores an edited one.
  SetProperty(*user, found[5],
              customTime < 0 ? TNDDatabaseValue::Int32(static_cast<std::int32_t>(customTime))
                             : TNDDatabaseValue::UInt32(static_cast<std::uint32_t>(customTime)));
  if (groupId != -1) user->Links.Add(static_cast<std::uint32_t>(groupId));
  LinkToCollection(found[6], *user);
  return user;
}

TNDDatabaseNode* TNDDatabase::AddGroup(const QString& name, const QString& ownerLogin, std::uint32_t defaultTime)
{
  const TNDDatabaseNode* loginProperty = FindProperty(QStringLiteral("login"));
  // Without a login property no owner can be looked up, so no group is made.
  if (loginProperty == nullptr) return nullptr;
  const TNDDatabaseNode* owner =
      Query(QStringLiteral("users"), {loginProperty->Id}, {TNDDatabaseValue::Text(ownerLogin)});
  if (owner == nullptr) return nullptr;
  const std::vector<TNDDatabaseNode*> found =
      FindDefinitions({{dnkProperty, "name"}, {dnkProperty, "default_time"}, {dnkCollection, "groups"}});
  TNDDatabaseNode* group = AddNode(dnkRecord, QByteArray());
  SetProperty(*group, found[0], TNDDatabaseValue::Text(name));
  SetProperty(*group, found[1], TNDDatabaseValue::UInt32(defaultTime));
  // The group links its owner's record; the owner is not linked back.
  group->Links.Add(owner->Id);
  LinkToCollection(found[2], *group);
  return group;
}

bool TNDDatabase::DeleteMember(const char* collection, TNDDatabaseNode* node)
{
  // A member that is no record (a collection or definition a damaged file links) is not a user
  // or group: removing it would take away a node the file needs.
  if (node == nullptr || node->Kind != dnkRecord) return false;
  const TNDDatabaseNode* members = FindCollection(QString::fromLatin1(collection));
  // This also refuses a record of the other collection, so DeleteUser never removes a group.
  if (members == nullptr || !members->Links.Contains(node->Id)) return false;
  // A copy: a node that links itself changes its own list below.
  const std::vector<std::uint32_t> links = node->Links.Items();
  for (std::uint32_t id : links)
    if (TNDDatabaseNode* other = Node(id)) other->Links.Remove(node->Id, false);
  Nodes.Remove(node->Id);
  return true;
}

std::vector<TNDDatabaseNode*> TNDDatabase::Records(const char* collection) const
{
  std::vector<TNDDatabaseNode*> records;
  if (const TNDDatabaseNode* members = FindCollection(QString::fromLatin1(collection)))
    for (std::uint32_t id : members->Links) {
      TNDDatabaseNode* node = Node(id);
      if (node != nullptr && node->Kind == dnkRecord) records.push_back(node);
    }
  return records;
}

bool TNDDatabase::DeleteUser(TNDDatabaseNode* node) { return DeleteMember("users", node); }

bool TNDDatabase::DeleteGroup(TNDDatabaseNode* node) { return DeleteMember("groups", node); }

TNDDatabaseNode* TNDDatabase::Login(const QString& login, const QString& password, bool* entryUpgraded)
{
  return LoginWithHash(login, PasswordHash(password), entryUpgraded);
}

TNDDatabaseNode* TNDDatabase::LoginWithHash(const QString& login, const QString& digest, bool* entryUpgraded)
{
  if (entryUpgraded != nullptr) *entryUpgraded = false;
  // Several users may share a login; the first whose entry accepts the digest wins, in link order.
  for (const TLoginCandidate& candidate : LoginCandidates(login)) {
    const TNDPasswordCheck check = CheckPasswordEntry(candidate.Entry, digest, PasswordIterations);
    if (!check.Accepted) continue;
    TNDDatabaseNode* user = Node(candidate.UserId);
    // When the check asks for it, the entry is remade from the digest with PasswordIterations. The
    // change is only in memory here, and ENTRYUPGRADED tells the caller.
    if (check.WantsUpgrade) {
      SetPasswordEntry(*user, digest);
      if (entryUpgraded != nullptr) *entryUpgraded = true;
    }
    return user;
  }
  return nullptr;
}

std::vector<TNDDatabase::TLoginCandidate> TNDDatabase::LoginCandidates(const QString& login) const
{
  std::vector<TLoginCandidate> candidates;
  const TNDDatabaseNode* users = FindCollection(QStringLiteral("users"));
  const std::uint32_t loginId = PropertyId(*this, "login");
  const std::uint32_t passwordId = PropertyId(*this, "password");
  // Without the users collection or either property, no one can log in: the list stays empty.
  if (users == nullptr || loginId == 0 || passwordId == 0) return candidates;
  const TNDDatabaseValue wanted = TNDDatabaseValue::Text(login);
  for (std::uint32_t id : users->Links) {
    const TNDDatabaseNode* user = Node(id);
    if (user == nullptr || user->Kind != dnkRecord || !(user->Property(loginId) == wanted)) continue;
    const TNDDatabaseValue entry = user->Property(passwordId);
    // Only text-valued entries become candidates; a password stored as another type is skipped.
    if (entry.IsText()) candidates.push_back({id, entry.AsBytes()});
  }
  return candidates;
}

TNDDatabaseValue TNDDatabase::UserProperty(const TNDDatabaseNode& node, const char* name) const
{
  const std::uint32_t id = PropertyId(*this, name);
  return id != 0 ? node.Property(id) : TNDDatabaseValue();
}

void TNDDatabase::SetPasswordEntry(TNDDatabaseNode& user, const QString& digest)
{
  StorePasswordEntry(user, MakePasswordEntry(digest, PasswordIterations));
}

void TNDDatabase::StorePasswordEntry(TNDDatabaseNode& user, const QByteArray& entry)
{
  const std::uint32_t passwordId = PropertyId(*this, "password");
  if (passwordId == 0) return;
  const TNDDatabaseValue old = user.Property(passwordId);
  // Keeps dvtUString if the old entry had it; any other old type, a missing one included, becomes
  // dvtString.
  const TNDDatabaseValueType type = old.Type() == dvtUString ? dvtUString : dvtString;
  user.Props.SetItem(passwordId, TNDDatabaseValue::Text(entry, type));
}
