/*
 * Exercises the collaboration database on a fresh instance from the fixture's Fresh(). The tests
 * cover the twelve default nodes, login by password and by digest, lookup of definitions, the
 * sorted id list, how users and groups link when added or deleted, value comparison in Query,
 * upgrading of legacy password entries and id allocation. Node ids come from the shared NextId
 * counter, so later tests check exact ids such as 12, 13 and 14. Only CollabDatabaseNodeIdList and
 * CollabDatabaseGlobal run without the fixture.
 */
#include "DatabaseTestUtil.h"

#include "collab/Credentials.h"
#include "collab/PasswordEntry.h"

#include <vector>

namespace {

// Returns the node's link ids, or an empty vector for a null node, so a deleted or unknown id
// compares as "no links" instead of dereferencing null.
std::vector<std::uint32_t> Links(const TNDDatabaseNode* node)
{
  return node != nullptr ? node->Links.Items() : std::vector<std::uint32_t>{};
}

}  // namespace

TEST_F(DatabaseTest, TheDefaultDatabaseHasTwelveNodesAndTheAdministrator)
{
  TNDDatabase& db = Fresh();
  EXPECT_EQ(db.Nodes.Count(), 12u);
  // With ids 0 to 11 taken, NextId 12 is the id the next added node receives.
  EXPECT_EQ(db.NextId, 12u);
  struct TRow {
    std::uint32_t Id;
    TNDDatabaseNodeKind Kind;
    const char* Name;
  };
  const TRow rows[] = {
      {0, dnkNull, "null"},
      {1, dnkProperty, "first_name"},
      {2, dnkProperty, "last_name"},
      {3, dnkProperty, "login"},
      {4, dnkProperty, "password"},
      {5, dnkProperty, "role"},
      {6, dnkProperty, "custom_time"},
      {7, dnkProperty, "name"},
      {8, dnkProperty, "default_time"},
      {9, dnkCollection, "users"},
      {10, dnkCollection, "groups"},
      {11, dnkRecord, ""},
  };
  std::uint32_t expectedId = 0;
  // The loop walks the node map in key order while expectedId counts 0, 1, 2 and so on, so each
  // key is checked against the row with the same index.
  for (auto it = db.Nodes.First(); it != db.Nodes.EndIterator(); it.Next(), ++expectedId) {
    // Stops before rows[12] would be read if the map ever held more than twelve entries.
    ASSERT_LT(expectedId, 12u);
    const TRow& row = rows[expectedId];
    EXPECT_EQ(it.Key(), row.Id) << "map order is ascending for ids 0 to 11";
    EXPECT_EQ(it.Value()->Kind, row.Kind) << row.Name;
    EXPECT_EQ(it.Value()->Name(), QByteArray(row.Name));
  }
  // The users collection links only the administrator record 11, and the groups collection starts
  // empty.
  EXPECT_EQ(Links(db.Node(9)), std::vector<std::uint32_t>{11});
  EXPECT_TRUE(Links(db.Node(10)).empty());

  const TNDDatabaseNode* admin = db.Node(11);
  ASSERT_NE(admin, nullptr);
  EXPECT_EQ(Links(admin), std::vector<std::uint32_t>{9});
  // Property ids follow the table above: 1 first_name, 2 last_name, 3 login, 4 password, 5 role, 6
  // custom_time.
  EXPECT_EQ(admin->Property(1), TNDDatabaseValue::Text(QStringLiteral("Administrator")));
  // last_name is present as an empty string, not absent.
  EXPECT_EQ(admin->Property(2).Type(), dvtString);
  EXPECT_TRUE(admin->Property(2).AsBytes().isEmpty());
  EXPECT_EQ(admin->Property(3), TNDDatabaseValue::Text(QStringLiteral("admin")));
  EXPECT_EQ(admin->Property(5).Type(), dvtUInt8);
  EXPECT_EQ(admin->Property(5).AsInt64(), 1);
  EXPECT_EQ(admin->Property(6).Type(), dvtUInt32);
  EXPECT_EQ(admin->Property(6).AsInt64(), 0);
  // The stored password is a Pbkdf2 entry, not the plain text or a bare digest.
  EXPECT_EQ(PasswordEntryInfo(admin->Property(4).AsBytes()).Form, TNDPasswordEntryForm::Pbkdf2);
  // Property() only reads, so the six stored properties stay six after the look-ups above.
  EXPECT_EQ(admin->Props.Count(), 6u) << "reading properties above added none";
  // Fresh() leaves a database file on disk.
  EXPECT_TRUE(QFileInfo::exists(DatabaseFile()));
}

TEST_F(DatabaseTest, ANewDatabaseAcceptsTheSettingsPasswordOnly)
{
  TNDDatabase& db = Fresh();
  EXPECT_EQ(db.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin")), db.Node(11));
  EXPECT_EQ(db.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin2")), nullptr);
  EXPECT_EQ(db.Login(QStringLiteral("Admin"), QStringLiteral("nodrel-admin")), nullptr) << "logins compare exactly";

  TNDDatabase other;
  // The iteration count is set before Open, which creates the default nodes; Open's argument then
  // becomes the administrator's password, as the two logins below show.
  other.PasswordIterations = 2;
  other.SetFileName(FTemp.filePath(QStringLiteral("other.nddb")));
  ASSERT_TRUE(other.Open(QStringLiteral("another-one")));
  EXPECT_NE(other.Login(QStringLiteral("admin"), QStringLiteral("another-one")), nullptr);
  EXPECT_EQ(other.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin")), nullptr);
}

TEST_F(DatabaseTest, DefinitionsAreFoundByLowerCaseName)
{
  TNDDatabase& db = Fresh();
  struct TCase {
    const char* Name;
    bool Collection;
    std::int64_t Id;
  };
  // Each case gives a name, whether to search collections, and the expected id, with -1 for not
  // found. Property look-up ignores case ("LOGIN" finds 3) but never returns a collection, and
  // collection look-up never returns a property.
  const TCase cases[] = {{"LOGIN", false, 3}, {"Login", false, 3},  {"login", false, 3}, {"users", false, -1},
                         {"USERS", true, 9},  {"Groups", true, 10}, {"login", true, -1}, {"nothing", false, -1}};
  for (const TCase& c : cases) {
    const QString name = QString::fromLatin1(c.Name);
    const TNDDatabaseNode* found = c.Collection ? db.FindCollection(name) : db.FindProperty(name);
    EXPECT_EQ(found != nullptr ? std::int64_t(found->Id) : -1, c.Id) << c.Name;
  }
  EXPECT_EQ(db.Node(99), nullptr);
  EXPECT_EQ(db.Nodes.Count(), 12u) << "a look-up by id inserts nothing";
}

// Add keeps ids sorted and unique. For example, {5, 3, 9, 3, 1, 9, 0} becomes {0, 1, 3, 5, 9}, and
// IndexOf(3) is 2.
TEST(CollabDatabaseNodeIdList, KeepsOneAscendingCopyOfEachId)
{
  // The last input includes the largest uint32 value to check that it sorts after smaller ids.
  const std::vector<std::vector<std::uint32_t>> inputs = {
      {5, 3, 9, 3, 1, 9, 0}, {0, 1, 3, 5, 9}, {9, 5, 3, 1, 0, 0}, {4294967295u, 0, 4294967295u, 3, 1, 5, 9, 9}};
  for (const auto& input : inputs) {
    TNDDatabaseNodeIdList list;
    for (std::uint32_t id : input)
      list.Add(id);
    // The expected list is built independently, by sort and then unique over a copy of the input.
    std::vector<std::uint32_t> expected = input;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(list.Items(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(list.IndexOf(expected[i]), std::int64_t(i));
    EXPECT_EQ(list.IndexOf(2), -1);
    EXPECT_FALSE(list.Contains(7));
    // Every input contains 0 and 1, so 3 always sits at index 2, which is the value Remove
    // returns.
    EXPECT_EQ(list.Remove(3, false), 2);
    EXPECT_FALSE(list.Contains(3));
  }
}

TEST_F(DatabaseTest, LoginFindsTheFirstUserWhoseEntryAccepts)
{
  TNDDatabase& db = Fresh();
  TNDDatabaseNode* anna = db.AddUser(QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("anowak"),
                                     QStringLiteral("pass-1"), 0, 0, -1);
  // A second user with the same login (the users manager prevents it, the database does not).
  TNDDatabaseNode* twin = db.AddUser(QStringLiteral("Adam"), QStringLiteral("Nowak"), QStringLiteral("anowak"),
                                     QStringLiteral("pass-2"), 0, 0, -1);
  struct TCase {
    const char* Login;
    const char* Password;
    TNDDatabaseNode* Expected;
  };
  // Logins must match exactly: a trailing space, an empty login or another user's login with this
  // password all fail. With duplicate logins, each password picks the one user whose entry accepts
  // it.
  const TCase cases[] = {{"anowak", "pass-1", anna},     {"anowak", "pass-2", twin}, {"anowak", "pass-3", nullptr},
                         {"anowak ", "pass-1", nullptr}, {"", "", nullptr},          {"admin", "pass-1", nullptr}};
  for (const TCase& c : cases) {
    const QString login = QString::fromLatin1(c.Login);
    const QString password = QString::fromLatin1(c.Password);
    // upgraded starts as true, so the check below proves Login writes false when it does not
    // rewrite the entry.
    bool upgraded = true;
    EXPECT_EQ(db.Login(login, password, &upgraded), c.Expected) << c.Login << " " << c.Password;
    EXPECT_FALSE(upgraded);
    // Logging in with the client-side digest of the password gives the same result as logging in
    // with the password.
    EXPECT_EQ(db.LoginWithHash(login, PasswordHash(password)), c.Expected) << c.Login << " " << c.Password;
  }
  // The stored entry is not a digest: sending it instead of the digest does not log in.
  const QString entry = anna->Property(PropertyId("password")).AsText();
  EXPECT_EQ(db.LoginWithHash(QStringLiteral("anowak"), entry), nullptr);
}

TEST_F(DatabaseTest, AUserLinksItsGroupAndTheUsersCollection)
{
  TNDDatabase& db = Fresh();
  // AddGroup takes the owner by login and gets the next id, 12.
  TNDDatabaseNode* group = db.AddGroup(QStringLiteral("3A"), QStringLiteral("admin"), 45);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Id, 12u);
  EXPECT_EQ(Links(group), (std::vector<std::uint32_t>{10, 11})) << "owner and collection";
  EXPECT_EQ(Links(db.Node(10)), std::vector<std::uint32_t>{12});
  EXPECT_EQ(Links(db.Node(11)), std::vector<std::uint32_t>{9}) << "the owner does not link back";
  EXPECT_EQ(group->Property(PropertyId("name")), TNDDatabaseValue::Text(QStringLiteral("3A")));
  EXPECT_EQ(group->Property(PropertyId("default_time")).Type(), dvtUInt32);

  // The last argument is the group id; -1 means no group.
  TNDDatabaseNode* user = db.AddUser(QStringLiteral("Ewa"), QStringLiteral("Lis"), QStringLiteral("elis"),
                                     QStringLiteral("pass"), 0, 30, 12);
  // The user links the users collection (9) and its group (12). The users collection gains 13, but
  // the group gains nothing.
  EXPECT_EQ(Links(user), (std::vector<std::uint32_t>{9, 12}));
  EXPECT_EQ(Links(db.Node(9)), (std::vector<std::uint32_t>{11, 13}));
  EXPECT_EQ(Links(group), (std::vector<std::uint32_t>{10, 11})) << "the group does not link back";
  EXPECT_EQ(db.NextId, 14u);
}

TEST_F(DatabaseTest, ACustomTimeKeepsItsSign)
{
  TNDDatabase& db = Fresh();
  struct TCase {
    std::int64_t Time;
    TNDDatabaseValueType Type;
  };
  // Non-negative times are stored as UInt32 and negative ones as Int32. The boundary cases are the
  // largest uint32 and the smallest int32.
  const TCase cases[] = {
      {0, dvtUInt32}, {60, dvtUInt32}, {4294967295LL, dvtUInt32}, {-60, dvtInt32}, {-2147483648LL, dvtInt32}};
  for (const TCase& c : cases) {
    const TNDDatabaseNode* user =
        db.AddUser(QString(), QString(), QStringLiteral("user"), QStringLiteral("pass"), 0, c.Time, -1);
    const TNDDatabaseValue time = user->Property(PropertyId("custom_time"));
    EXPECT_EQ(time.Type(), c.Type) << c.Time;
    EXPECT_EQ(c.Type == dvtInt32 ? time.AsInt64() : std::int64_t(time.AsUInt64()), c.Time);
  }
  const std::uint32_t before = db.Nodes.Count();
  // One step past each range, -2147483649 and 4294967296, throws std::out_of_range.
  EXPECT_THROW(db.AddUser(QString(), QString(), QStringLiteral("u"), QStringLiteral("p"), 0, -2147483649LL, -1),
               std::out_of_range);
  EXPECT_THROW(db.AddUser(QString(), QString(), QStringLiteral("u"), QStringLiteral("p"), 0, 4294967296LL, -1),
               std::out_of_range);
  // A rejected time adds no node.
  EXPECT_EQ(db.Nodes.Count(), before);
}

TEST_F(DatabaseTest, AGroupWithAnUnknownOwnerAddsNothing)
{
  TNDDatabase& db = Fresh();
  EXPECT_EQ(db.AddGroup(QStringLiteral("3A"), QStringLiteral("nobody"), 0), nullptr);
  // The owner login is matched exactly, so "ADMIN" does not find admin.
  EXPECT_EQ(db.AddGroup(QStringLiteral("3A"), QStringLiteral("ADMIN"), 0), nullptr);
  EXPECT_EQ(db.Nodes.Count(), 12u);
  // A failed AddGroup uses up no id.
  EXPECT_EQ(db.NextId, 12u);
  EXPECT_TRUE(Links(db.Node(10)).empty());
}

TEST_F(DatabaseTest, DeletingLeavesOneWayLinksDanglingAndSkipsThem)
{
  TNDDatabase& db = Fresh();
  TNDDatabaseNode* teacher =
      db.AddUser(QStringLiteral("T"), QString(), QStringLiteral("teacher"), QStringLiteral("pass"), 1, 0, -1);  // 12
  TNDDatabaseNode* group = db.AddGroup(QStringLiteral("3A"), QStringLiteral("teacher"), 0);                     // 13
  TNDDatabaseNode* student =
      db.AddUser(QStringLiteral("S"), QString(), QStringLiteral("student"), QStringLiteral("pass"), 0, 0, -1);  // 14
  // Membership as the users manager makes it: both ways.
  group->Links.Add(student->Id);
  student->Links.Add(group->Id);

  // Each delete checks that the node is linked from the matching collection and refuses otherwise.
  EXPECT_FALSE(db.DeleteGroup(student)) << "not a member of groups";
  EXPECT_FALSE(db.DeleteUser(group)) << "not a member of users";
  EXPECT_FALSE(db.DeleteUser(nullptr));

  // Deleting the student removes node 14, its entry in users and the group's link to it.
  ASSERT_TRUE(db.DeleteUser(student));
  EXPECT_EQ(db.Node(14), nullptr);
  EXPECT_EQ(Links(db.Node(9)), (std::vector<std::uint32_t>{11, 12}));
  EXPECT_EQ(Links(group), (std::vector<std::uint32_t>{10, 12}));

  ASSERT_TRUE(db.DeleteUser(teacher));
  // Only links pointing at the deleted user are removed from its group, so the group's owner link
  // 12 remains.
  EXPECT_EQ(Links(group), (std::vector<std::uint32_t>{10, 12})) << "the group keeps the link to its deleted owner";
  EXPECT_EQ(
      db.Query(QStringLiteral("users"), {PropertyId("login")}, {TNDDatabaseValue::Text(QStringLiteral("teacher"))}),
      nullptr);
  // DeleteGroup still succeeds with a link to a node that no longer exists.
  ASSERT_TRUE(db.DeleteGroup(group)) << "a dangling link is skipped";
  EXPECT_TRUE(Links(db.Node(10)).empty());
  // After both deletions only the twelve default nodes remain.
  EXPECT_EQ(db.Nodes.Count(), 12u);
  EXPECT_NE(db.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin")), nullptr);
}

TEST_F(DatabaseTest, QueryComparesIntegersByNumberAndTextsByBytes)
{
  TNDDatabase& db = Fresh();
  const std::uint32_t role = PropertyId("role");
  const std::uint32_t login = PropertyId("login");
  struct TCase {
    TNDDatabaseValue Value;
    bool Finds;
  };
  // Integer values of any width or signedness, and Real 1.0, match the stored UInt8 role 1. Text
  // "1" and a null value do not.
  const TCase cases[] = {
      {TNDDatabaseValue::UInt8(1), true},
      {TNDDatabaseValue::Int32(1), true},
      {TNDDatabaseValue::UInt64(1), true},
      {TNDDatabaseValue::Int64(1), true},
      {TNDDatabaseValue::Real(1.0), true},
      {TNDDatabaseValue::Int32(0), false},
      {TNDDatabaseValue::Text(QStringLiteral("1")), false},
      {TNDDatabaseValue(), false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(db.Query(QStringLiteral("users"), {role}, {c.Value}) != nullptr, c.Finds) << c.Value.Type();
  // Texts compare by bytes, so a dvtUString "admin" matches the stored login.
  EXPECT_NE(
      db.Query(QStringLiteral("users"), {login}, {TNDDatabaseValue::Text(QByteArrayLiteral("admin"), dvtUString)}),
      nullptr);
  // Two property ids with one value match nothing.
  EXPECT_EQ(db.Query(QStringLiteral("users"), {login, role}, {TNDDatabaseValue::Text(QStringLiteral("admin"))}),
            nullptr)
      << "arrays of different length";
  EXPECT_EQ(db.Query(QStringLiteral("nothing"), {}, {}), nullptr);
  // With no conditions, Query returns the collection's first record, the administrator.
  EXPECT_EQ(db.Query(QStringLiteral("users"), {}, {}), db.Node(11));
  // -1 and UINT64_MAX have the same bits but differ as numbers, so they compare unequal.
  EXPECT_FALSE(TNDDatabaseValue::Int64(-1) == TNDDatabaseValue::UInt64(UINT64_MAX));
  EXPECT_TRUE(TNDDatabaseValue() == TNDDatabaseValue());
}

TEST_F(DatabaseTest, ALegacyEntryIsUpgradedAtTheNextSuccessfulLogin)
{
  TNDDatabase& db = Fresh();
  TNDDatabaseNode* admin = db.Node(11);
  const QString digest = PasswordHash(QStringLiteral("nodrel-admin"));
  // Replaces the Pbkdf2 entry with the bare digest, the legacy form.
  admin->Props.SetItem(PropertyId("password"), TNDDatabaseValue::Text(digest.toLatin1()));

  bool upgraded = true;
  EXPECT_EQ(db.Login(QStringLiteral("admin"), QStringLiteral("wrong"), &upgraded), nullptr);
  EXPECT_FALSE(upgraded);
  EXPECT_EQ(admin->Property(PropertyId("password")).AsBytes(), digest.toLatin1()) << "a refused login changes nothing";

  // The correct digest is accepted and the entry is rewritten as Pbkdf2 with 2 iterations.
  EXPECT_EQ(db.LoginWithHash(QStringLiteral("admin"), digest, &upgraded), admin);
  EXPECT_TRUE(upgraded);
  const TNDPasswordEntryInfo info = PasswordEntryInfo(admin->Property(PropertyId("password")).AsBytes());
  EXPECT_EQ(info.Form, TNDPasswordEntryForm::Pbkdf2);
  EXPECT_EQ(info.Iterations, 2);
  // The rewritten entry accepts the plain password and needs no further upgrade.
  EXPECT_EQ(db.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin"), &upgraded), admin);
  EXPECT_FALSE(upgraded);
}

TEST_F(DatabaseTest, NewIdsAreNeverReused)
{
  TNDDatabase& db = Fresh();
  // The user takes id 12 and is then deleted.
  TNDDatabaseNode* user = db.AddUser(QString(), QString(), QStringLiteral("user"), QStringLiteral("pass"), 0, 0, -1);
  ASSERT_TRUE(db.DeleteUser(user));
  // NewId hands out 13, not the freed 12, and moves NextId to 14.
  EXPECT_EQ(db.NewId(), 13u);
  EXPECT_EQ(db.NextId, 14u);
}

TEST(CollabDatabaseGlobal, OneObjectForTheWholeRun)
{
  // Database() returns the same object on every call, and that object uses
  // DefaultPasswordIterations.
  EXPECT_EQ(&Database(), &Database());
  EXPECT_EQ(Database().PasswordIterations, DefaultPasswordIterations);
}

TEST_F(DatabaseTest, OnlyRecordsLinkedToUsersAreUsers)
{
  TNDDatabase& db = Fresh();
  TNDDatabaseNode* users = db.FindCollection("users");
  TNDDatabaseNode* groups = db.FindCollection("groups");
  // A damaged file may link a definition into "users" that carries a login and a password.
  TNDDatabaseNode* firstName = db.FindProperty("first_name");
  // first_name is node 1, a property definition, so it is not a record even though it is linked
  // from both collections below.
  firstName->Props.SetItem(PropertyId("login"), TNDDatabaseValue::Text(QStringLiteral("ghost")));
  // MakePasswordEntry turns the digest into a stored entry, so the password would be accepted if
  // the node were treated as a user.
  firstName->Props.SetItem(PropertyId("password"),
                           TNDDatabaseValue::Text(MakePasswordEntry(PasswordHash(QStringLiteral("boo")))));
  firstName->Props.SetItem(PropertyId("name"), TNDDatabaseValue::Text(QStringLiteral("ghosts")));
  users->Links.Add(firstName->Id);
  groups->Links.Add(firstName->Id);

  // Login candidates, Login and Query all consider only records linked from the collection, so the
  // definition is never returned.
  EXPECT_TRUE(db.LoginCandidates(QStringLiteral("ghost")).empty());
  EXPECT_EQ(db.Login(QStringLiteral("ghost"), QStringLiteral("boo")), nullptr);
  EXPECT_EQ(db.Query(QStringLiteral("users"), {PropertyId("login")}, {TNDDatabaseValue::Text(QStringLiteral("ghost"))}),
            nullptr);
  EXPECT_EQ(
      db.Query(QStringLiteral("groups"), {PropertyId("name")}, {TNDDatabaseValue::Text(QStringLiteral("ghosts"))}),
      nullptr);
}
