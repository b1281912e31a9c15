/*
 * Tests how TNDDatabase reads, saves and refuses its file: a legacy fixture round-trips byte for
 * byte, a login upgrades its password entry, every value type survives a save, and cut, oversized
 * or damaged files fail with a message naming the field and its byte offset. Files are built by
 * hand with TNDByteWriter in the layout the tests spell out: a counter and a node count, then for
 * each node its id, kind byte, counted name, a 64-bit link count with its ids and a 32-bit
 * property count with an id, type code and value per property. After a refused open a save throws,
 * so neither the file nor its backup is written over until a good open.
 */
#include "DatabaseTestUtil.h"

#include "collab/ByteWriter.h"
#include "collab/Credentials.h"
#include "collab/DatabaseMessage.h"
#include "tests/support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

// The folder is made first so a file can sit where the database looks before it was ever opened; a
// failing ASSERT here ends only this helper, not the calling test.
void WriteFile(const QString& fileName, const QByteArray& data)
{
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(data), data.size());
}

// A database file of one node and whatever the test appends to its record.
struct TRecordBuilder {
  TNDByteWriter Out;
  // The file header: the counter, then the node count the reader will expect, which need not match
  // the nodes actually appended.
  TRecordBuilder(std::uint32_t nextId, std::uint32_t nodeCount)
  {
    Out.WriteUInt32(nextId);
    Out.WriteUInt32(nodeCount);
  }
  // A node's id, kind byte and name as a signed 32-bit length and its bytes; the caller appends
  // the link count, links and properties.
  TRecordBuilder& Node(std::uint32_t id, std::uint8_t kind, const QByteArray& name)
  {
    Out.WriteUInt32(id);
    Out.WriteUInt8(kind);
    Out.WriteInt32(static_cast<std::int32_t>(name.size()));
    Out.WriteBytes(name);
    return *this;
  }
};

// The collections and property definitions a database cannot do without, as empty records with
// the ids FIRSTID to FIRSTID + 7: for files that test something else.
constexpr std::uint32_t RequiredNodeCount = 8;
// Each record ends with a link count of 0 and a property count of 0, so the eight make a fixed run
// of bytes that tests add to their expected sizes.
void WriteRequiredNodes(TNDByteWriter& out, std::uint32_t firstId)
{
  const std::pair<std::uint8_t, QByteArray> nodes[] = {
      {dnkCollection, "users"},    {dnkCollection, "groups"},  {dnkProperty, "login"}, {dnkProperty, "password"},
      {dnkProperty, "first_name"}, {dnkProperty, "last_name"}, {dnkProperty, "role"},  {dnkProperty, "custom_time"},
  };
  std::uint32_t id = firstId;
  for (const auto& [kind, name] : nodes) {
    out.WriteUInt32(id++);
    out.WriteUInt8(kind);
    out.WriteInt32(static_cast<std::int32_t>(name.size()));
    out.WriteBytes(name);
    out.WriteInt64(0);
    out.WriteUInt32(0);
  }
}

}  // namespace

// tests/data/collab/default_legacy.nddb: the 549-byte file of a new database as older copies of the
// program wrote it, with the administrator's password "nodrel-admin" stored as the bare
// SHA-512 digest. Made by a Python script with struct.pack('<...') straight from the byte layout
// (NextId 12, NodeCount 12; the twelve records in ascending id order; the administrator's six
// properties with codes 256, 256, 256, 256, 17, 19), not by this program's writer.
class DatabaseFileTest : public DatabaseTest {
protected:
  // The legacy fixture from the test data folder, read anew on each call.
  QByteArray Fixture() const
  {
    return NodrelTest::ReadFileBytes(NodrelTest::QDataPath(QStringLiteral("collab/default_legacy.nddb")));
  }
};

TEST_F(DatabaseFileTest, TheLegacyFixtureReadsAndWritesBackByteForByte)
{
  const QByteArray fixture = Fixture();
  // Checking the size first makes a wrong fixture fail here rather than as a byte mismatch further
  // on.
  ASSERT_EQ(fixture.size(), 549);
  WriteFile(DatabaseFile(), fixture);
  // The file exists, so the password given does not replace the stored one: the legacy entry below
  // is still there.
  ASSERT_TRUE(FDatabase.Open(QStringLiteral("unused"))) << FDatabase.LastError.toStdString();
  EXPECT_EQ(FDatabase.Nodes.Count(), 12u);
  EXPECT_EQ(FDatabase.NextId, 12u);
  // Node 11 is the administrator; property 4 holds its password entry, still the bare digest.
  EXPECT_EQ(PasswordEntryInfo(FDatabase.Node(11)->Property(4).AsBytes()).Form, TNDPasswordEntryForm::Legacy);
  FDatabase.Save();
  // Saving unchanged data writes the fixture again, and the file it replaces is kept as the .bak
  // backup, so both equal the fixture.
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), fixture);
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + QStringLiteral(".bak")), fixture);
}

TEST_F(DatabaseFileTest, ALoginUpgradesTheLegacyEntryAndTheSaveKeepsIt)
{
  WriteFile(DatabaseFile(), Fixture());
  ASSERT_TRUE(FDatabase.Open(QStringLiteral("unused")));
  bool upgraded = false;
  // A wrong password gives no node.
  EXPECT_EQ(FDatabase.Login(QStringLiteral("admin"), QStringLiteral("not-it"), &upgraded), nullptr);
  ASSERT_NE(FDatabase.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin"), &upgraded), nullptr);
  // The flag reports that the legacy entry was derived anew in memory; the save below writes it.
  ASSERT_TRUE(upgraded);
  FDatabase.Save();

  TNDDatabase reread;
  // The same count as FDatabase, 2 from SetUp, so the stored "$2$" entry matches the current
  // strength.
  reread.PasswordIterations = FDatabase.PasswordIterations;
  ASSERT_TRUE(reread.Open(QStringLiteral("unused")));
  const QByteArray entry = reread.Node(11)->Property(4).AsBytes();
  EXPECT_TRUE(entry.startsWith("pbkdf2-sha512$2$")) << entry.toStdString();
  // The upgraded entry is kept as a dvtString value.
  EXPECT_EQ(reread.Node(11)->Property(4).Type(), dvtString);
  EXPECT_NE(reread.Login(QStringLiteral("admin"), QStringLiteral("nodrel-admin"), &upgraded), nullptr);
  // Already at the current strength, this login asks for no further upgrade.
  EXPECT_FALSE(upgraded);
  // The backup holds the file from before this save: the legacy fixture.
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + QStringLiteral(".bak")), Fixture());
}

TEST_F(DatabaseFileTest, EveryTypeCodeSurvivesARoundTrip)
{
  TNDDatabase& db = Fresh();
  // One value per type code, each at a limit: the smallest int32 and int64, the largest uint8,
  // uint32 and uint64, a real, a date, a text with an embedded NUL (length 10 passed so it is
  // kept), a dvtUString and an empty text.
  const TNDDatabaseValue values[] = {
      TNDDatabaseValue::Int32(-2147483647 - 1),
      TNDDatabaseValue::Real(-0.1),
      TNDDatabaseValue::Real(45000.25, dvtDate),
      TNDDatabaseValue::UInt8(255),
      TNDDatabaseValue::UInt32(4294967295u),
      TNDDatabaseValue::Int64(std::numeric_limits<std::int64_t>::min()),
      TNDDatabaseValue::UInt64(std::numeric_limits<std::uint64_t>::max()),
      TNDDatabaseValue::Text(QByteArray("zażółć\0x", 10)),
      TNDDatabaseValue::Text(QByteArray("gęś"), dvtUString),
      TNDDatabaseValue::Text(QByteArray()),
  };
  // The name is given in mixed case; the reread expects it in lower case.
  TNDDatabaseNode* node = db.AddNode(dnkRecord, QByteArrayLiteral("MiXed"));
  std::uint32_t propId = 100;
  for (const TNDDatabaseValue& value : values)
    node->Props.SetItem(propId++, value);
  node->Props.SetItem(propId, TNDDatabaseValue());  // not writable: left out
  db.Save();

  TNDDatabase reread;
  // No password is needed: the file already exists.
  ASSERT_TRUE(reread.Open(QString())) << reread.LastError.toStdString();
  const TNDDatabaseNode* back = reread.Node(node->Id);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name(), QByteArrayLiteral("mixed"));
  // One property per value: the empty value given last was not written.
  EXPECT_EQ(back->Props.Count(), std::size(values));
  propId = 100;
  for (const TNDDatabaseValue& value : values) {
    const TNDDatabaseValue read = back->Property(propId++);
    EXPECT_EQ(read.Type(), value.Type());
    EXPECT_TRUE(read == value) << value.Type();
    EXPECT_EQ(read.AsBytes(), value.AsBytes());
    EXPECT_EQ(read.AsUInt64(), value.AsUInt64());
  }
  // A save of what was read writes the same bytes again, so the file it moves to .bak equals the
  // new file.
  reread.Save();
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), NodrelTest::ReadFileBytes(DatabaseFile() + ".bak"));
}

TEST_F(DatabaseFileTest, SmallFilesOfTheFormatRead)
{
  // Links out of order and repeated, a text of length 0, a name length below 0.
  TRecordBuilder file(7, 2 + RequiredNodeCount);
  WriteRequiredNodes(file.Out, 100);
  file.Node(3, dnkRecord, "Rec");
  // Five links: 9, 2, 9, 0, 2.
  file.Out.WriteInt64(5);
  for (std::uint32_t link : {9u, 2u, 9u, 0u, 2u})
    file.Out.WriteUInt32(link);
  // Two properties follow, both with id 1; the first is a text of length 0.
  file.Out.WriteUInt32(2);
  file.Out.WriteUInt32(1);
  file.Out.WriteUInt16(dvtString);
  file.Out.WriteInt32(0);
  file.Out.WriteUInt32(1);  // the same property again: the later entry wins
  file.Out.WriteUInt16(dvtUInt8);
  file.Out.WriteUInt8(4);
  // Node 5: a collection whose name length is -4, read as an empty name.
  file.Out.WriteUInt32(5);
  file.Out.WriteUInt8(dnkCollection);
  file.Out.WriteInt32(-4);
  file.Out.WriteInt64(0);
  file.Out.WriteUInt32(0);
  WriteFile(DatabaseFile(), file.Out.Data());

  ASSERT_TRUE(FDatabase.Open(QString())) << FDatabase.LastError.toStdString();
  ASSERT_EQ(FDatabase.Nodes.Count(), 2u + RequiredNodeCount);
  TNDDatabaseNode* record = FDatabase.Node(3);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Name(), QByteArrayLiteral("rec"));
  // The links come back sorted, each repeat dropped.
  EXPECT_EQ(record->Links.Items(), (std::vector<std::uint32_t>{0, 2, 9}));
  EXPECT_EQ(record->Property(1), TNDDatabaseValue::UInt8(4));
  EXPECT_TRUE(FDatabase.Node(5)->Name().isEmpty());
  // The header said 7, but the highest id read is 107, the last required node at 100 + 7, so the
  // counter is raised to 108.
  EXPECT_EQ(FDatabase.NextId, 108u) << "above the highest id";

  // A text of length 0 is its count and no bytes.
  record->Props.SetItem(1, TNDDatabaseValue::Text(QByteArray()));
  FDatabase.Save();
  const QByteArray saved = NodrelTest::ReadFileBytes(DatabaseFile());
  // What the save is expected to write: counter 108, the same ten nodes.
  TRecordBuilder expected(108, 2 + RequiredNodeCount);
  const QByteArray header = expected.Out.Data();
  expected.Node(3, dnkRecord, "rec");
  // Three links now, the repeats gone, and one property: id 1, an empty string.
  expected.Out.WriteInt64(3);
  for (std::uint32_t link : {0u, 2u, 9u})
    expected.Out.WriteUInt32(link);
  expected.Out.WriteUInt32(1);
  expected.Out.WriteUInt32(1);
  expected.Out.WriteUInt16(dvtString);
  expected.Out.WriteInt32(0);
  // Only the record's bytes, without the header, so the check does not depend on where the save
  // places the record.
  const QByteArray rec = expected.Out.Data().mid(header.size());
  // A throwaway header of the same eight bytes, cut off below, leaves just node 5's record.
  TRecordBuilder five(0, 0);
  // The negative name length is written back as 0.
  five.Node(5, dnkCollection, "");
  five.Out.WriteInt64(0);
  five.Out.WriteUInt32(0);
  const QByteArray empty = five.Out.Data().mid(header.size());
  EXPECT_TRUE(saved.startsWith(header));
  EXPECT_TRUE(saved.contains(rec));
  EXPECT_TRUE(saved.contains(empty));
  TNDByteWriter required;
  WriteRequiredNodes(required, 100);
  EXPECT_EQ(saved.size(), header.size() + rec.size() + empty.size() + required.Data().size())
      << "and the eight required records";
}

// Well formed, but without a single user or definition: nobody could sign in and a user added to
// it could not either, so it is refused as damaged and stays as it is.
TEST_F(DatabaseFileTest, NodeCountZeroIsRefusedForLackingEverything)
{
  // Only the eight-byte header: counter 0 and no nodes.
  WriteFile(DatabaseFile(), TRecordBuilder(0, 0).Out.Data());
  ASSERT_FALSE(FDatabase.Open(QStringLiteral("x")));
  // The message lists each missing node in the order the required ones are checked, and names the
  // file with the platform's separators.
  EXPECT_EQ(
      FDatabase.LastError.toStdString(),
      "The database file \"" + QDir::toNativeSeparators(DatabaseFile()).toStdString()
          + "\" is damaged: it lacks the collection \"users\", the collection \"groups\", the property definition "
            "\"login\", the property definition \"password\", the property definition \"first_name\", the "
            "property definition \"last_name\", the property definition \"role\", the property definition "
            "\"custom_time\".");
  EXPECT_THROW(FDatabase.Save(), ENDDatabaseError);
  // The refused file is left exactly as it was.
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), TRecordBuilder(0, 0).Out.Data());
}

TEST_F(DatabaseFileTest, TheCounterMovesAboveTheHighestId)
{
  // Counter 2 in the header, required nodes at ids 10 to 17, records at 4 and 9.
  TRecordBuilder file(2, 2 + RequiredNodeCount);
  WriteRequiredNodes(file.Out, 10);
  const std::pair<std::uint32_t, const char*> records[] = {{4, "four"}, {9, "nine"}};
  for (const auto& [id, name] : records) {
    file.Node(id, dnkRecord, name);
    file.Out.WriteInt64(0);
    file.Out.WriteUInt32(0);
  }
  WriteFile(DatabaseFile(), file.Out.Data());
  ASSERT_TRUE(FDatabase.Open(QString()));
  // The highest id is 17, so the counter becomes 18 although the header said 2.
  EXPECT_EQ(FDatabase.NextId, 18u);
  EXPECT_EQ(FDatabase.Nodes.Count(), 2u + RequiredNodeCount);
  // The next id handed out is the counter's value.
  EXPECT_EQ(FDatabase.NewId(), 18u);
}

// A student's record carrying the administrator's id once replaced the administrator, and the next
// save made it permanent: a repeated id is damage, named, and nothing is written over.
TEST_F(DatabaseFileTest, ARepeatedIdIsRefusedNamingIt)
{
  // The default database is written to DatabaseFile() here, before the damaged bytes replace it.
  TNDDatabase& db = Fresh();
  // A second database in a file of its own, used only for the bytes of a valid database with one
  // more user.
  TNDDatabase maker;
  maker.PasswordIterations = 2;
  maker.SetFileName(FTemp.filePath(QStringLiteral("maker.nddb")));
  ASSERT_TRUE(maker.Open(QStringLiteral("nodrel-admin")));
  maker.AddUser(QStringLiteral("Eve"), QString(), QStringLiteral("eve1"), QStringLiteral("secret1"), 0, 0, -1);
  QByteArray bytes = maker.ToBytes();
  // The new student's record (id 12, the last one written) takes the administrator's id 11.
  const qsizetype at = bytes.lastIndexOf(QByteArray::fromHex("0c00000003"));
  ASSERT_GT(at, 0);
  // The first byte of the match is overwritten with 11, so the record now carries the
  // administrator's id.
  bytes[at] = 11;
  WriteFile(DatabaseFile(), bytes);
  // A backup with other content, to show that the refused open leaves it alone too.
  WriteFile(DatabaseFile() + QStringLiteral(".bak"), "an earlier save");

  EXPECT_FALSE(db.Open(QStringLiteral("nodrel-admin")));
  // The message gives the byte offset of the repeated id, the very offset the test patched.
  EXPECT_TRUE(db.LastError.contains(QStringLiteral("is damaged: field Id at byte %1: the id 11 is used by an earlier "
                                                   "node too.")
                                        .arg(at)))
      << db.LastError.toStdString();
  EXPECT_EQ(db.LastProblem, TNDDatabaseProblem::dpDamaged);
  EXPECT_THROW(db.Save(), ENDDatabaseError);
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), bytes);
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + QStringLiteral(".bak")), QByteArray("an earlier save"));
}

TEST_F(DatabaseFileTest, AFileCutAnywhereFailsClearlyAndStaysAsItWas)
{
  const QByteArray fixture = Fixture();
  ASSERT_EQ(fixture.size(), 549);
  // Every prefix, from empty to one byte short, must fail: no cut is mistaken for a smaller
  // database.
  for (qsizetype length = 0; length < fixture.size(); ++length) {
    const QByteArray cut = fixture.left(length);
    WriteFile(DatabaseFile(), cut);
    TNDDatabase db;
    ASSERT_FALSE(db.Open(QStringLiteral("nodrel-admin"))) << length;
    const std::string error = db.LastError.toStdString();
    // Whatever the cut, the message names the file, the field being read and its byte offset.
    EXPECT_NE(error.find("nodreldb.nddb"), std::string::npos) << error;
    EXPECT_NE(error.find("field "), std::string::npos) << error;
    EXPECT_NE(error.find(" at byte "), std::string::npos) << error;
    EXPECT_TRUE(db.LoadFailed());
    EXPECT_THROW(db.Save(), ENDDatabaseError) << "a damaged file is not written over";
    // Cut inside the administrator's record: the eleven nodes before it were read.
    if (length == 540) {
      // The administrator's record, cut short, was not added.
      EXPECT_EQ(db.Node(11), nullptr);
      EXPECT_FALSE(db.Nodes.IsEmpty()) << "the nodes before the damage stay";
    }
    EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), cut) << length;
    // No .bak appears either, as no save got through.
    EXPECT_FALSE(QFileInfo::exists(DatabaseFile() + ".bak"));
  }
}

TEST_F(DatabaseFileTest, HostileCountsFailAtOnceNamingTheField)
{
  struct TCase {
    const char* Name;
    std::function<void(TNDByteWriter&)> Record;
    const char* Expected;
  };
  // Node id 1 and a kind byte; each case writes its own fields after them.
  const auto header = [](TNDByteWriter& out, std::uint8_t kind) {
    out.WriteUInt32(1);
    out.WriteUInt8(kind);
  };
  // Offsets follow the layout: after the 8-byte header, the id takes bytes 8 to 11 and the kind
  // 12, the name length 13 to 16 and the name from 17; with an empty name the link count is at 17,
  // the property count at 25, the first property id at 29, its type at 33 and its value at 35.
  const TCase cases[] = {
      {"NameLength 2^31-1",
       [&](TNDByteWriter& out) {
         header(out, dnkRecord);
         out.WriteInt32(std::numeric_limits<std::int32_t>::max());
       },
       "field Name at byte 17: the file ends inside the field (2147483647 bytes needed"},
      {"LinkCount 2^62",
       [&](TNDByteWriter& out) {
         header(out, dnkRecord);
         out.WriteInt32(0);
         out.WriteInt64(std::int64_t(1) << 62);
       },
       "field LinkCount at byte 17: a count of 4611686018427387904 needs more than the"},
      {"PropCount 2^32-1",
       [&](TNDByteWriter& out) {
         header(out, dnkRecord);
         out.WriteInt32(0);
         out.WriteInt64(0);
         out.WriteUInt32(0xFFFFFFFFu);
       },
       "field PropCount at byte 25: a count of 4294967295"},
      {"a text of -1",
       [&](TNDByteWriter& out) {
         header(out, dnkRecord);
         out.WriteInt32(0);
         out.WriteInt64(0);
         out.WriteUInt32(1);
         out.WriteUInt32(3);
         out.WriteUInt16(dvtString);
         out.WriteInt32(-1);
       },
       "field Value at byte 35: negative text length -1"},
      {"an unknown type code",
       [&](TNDByteWriter& out) {
         header(out, dnkRecord);
         out.WriteInt32(0);
         out.WriteInt64(0);
         out.WriteUInt32(1);
         out.WriteUInt32(3);
         out.WriteUInt16(8);
         out.WriteUInt32(0);
       },
       "field VarType at byte 33: unknown type code 8"},
      {"an unknown kind",
       [&](TNDByteWriter& out) {
         header(out, 4);
         out.WriteInt32(0);
         out.WriteInt64(0);
         out.WriteUInt32(0);
       },
       "field Kind at byte 12: unknown node kind 4"},
  };
  for (const TCase& c : cases) {
    // A header claiming one node, with counter 2.
    TRecordBuilder file(2, 1);
    c.Record(file.Out);
    // Padding, so that only the count is wrong and not the record's length.
    file.Out.WriteBytes(QByteArray(64, '\0'));
    WriteFile(DatabaseFile(), file.Out.Data());
    TNDDatabase db;
    EXPECT_FALSE(db.Open(QString())) << c.Name;
    EXPECT_NE(db.LastError.toStdString().find(c.Expected), std::string::npos)
        << c.Name << ": " << db.LastError.toStdString();
    // The refused file is not written over.
    EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), file.Out.Data());
  }
  // A header alone claiming 4294967295 nodes, refused at the count itself, byte 4.
  WriteFile(DatabaseFile(), TRecordBuilder(0, 0xFFFFFFFFu).Out.Data());
  EXPECT_FALSE(FDatabase.Open(QString()));
  EXPECT_NE(FDatabase.LastError.indexOf(QStringLiteral("field NodeCount at byte 4")), -1)
      << FDatabase.LastError.toStdString();
}

TEST_F(DatabaseFileTest, AGoodOpenAfterAFailedOneAllowsSavingAgain)
{
  // A file cut at 100 bytes fails to open.
  WriteFile(DatabaseFile(), Fixture().left(100));
  EXPECT_FALSE(FDatabase.Open(QStringLiteral("nodrel-admin")));
  // Making a new default database is refused too, so the damaged file is not replaced by it.
  EXPECT_THROW(FDatabase.CreateDefault(QStringLiteral("nodrel-admin")), ENDDatabaseError);
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), Fixture().left(100));
  WriteFile(DatabaseFile(), Fixture());
  // Opening a good file clears the failed state.
  ASSERT_TRUE(FDatabase.Open(QStringLiteral("nodrel-admin")));
  EXPECT_FALSE(FDatabase.LoadFailed());
  EXPECT_NO_THROW(FDatabase.Save());
}

TEST_F(DatabaseFileTest, AFailedSaveLeavesTheOldFileAndItsBackup)
{
  TNDDatabase& db = Fresh();
  db.AddUser(QString(), QString(), QStringLiteral("first"), QStringLiteral("pass"), 0, 0, -1);
  db.Save();
  const QByteArray file = NodrelTest::ReadFileBytes(DatabaseFile());
  const QByteArray backup = NodrelTest::ReadFileBytes(DatabaseFile() + ".bak");
  ASSERT_FALSE(backup.isEmpty());
  // After two saves the backup holds the first, which lacks the user "first", so it differs from
  // the file.
  ASSERT_NE(file, backup);

  db.AddUser(QString(), QString(), QStringLiteral("second"), QStringLiteral("pass"), 0, 0, -1);
  std::string error;
  {
    // Set() puts a 100-byte file size limit in place for this block, below the database's size, so
    // the save fails while writing.
    const NodrelTest::TFileSizeLimit full(100);
    ASSERT_TRUE(full.Set());
    try {
      db.Save();
    } catch (const ENDDatabaseError& e) {
      // The message is kept to check below that it names the file.
      error = e.what();
    }
  }

  EXPECT_NE(error.find("nodreldb.nddb"), std::string::npos) << error;
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), file);
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + ".bak"), backup);
  const QStringList left = QDir(QFileInfo(DatabaseFile()).absolutePath()).entryList(QDir::Files);
  // No other file is left in the folder.
  EXPECT_EQ(left, (QStringList{QStringLiteral("nodreldb.nddb"), QStringLiteral("nodreldb.nddb.bak")}));

  // Once the limit is gone, the save works and the file from before the failed save becomes the
  // backup.
  db.Save();
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + ".bak"), file);
}

TEST_F(DatabaseFileTest, AMissingFolderIsCreatedAndAnUnwritablePlaceIsAnError)
{
  // Neither "a" nor "b" exists yet; Open makes them.
  FDatabase.SetFileName(FTemp.filePath(QStringLiteral("a/b/db.nddb")));
  ASSERT_TRUE(FDatabase.Open(QStringLiteral("nodrel-admin"))) << FDatabase.LastError.toStdString();
  EXPECT_TRUE(QFileInfo::exists(FTemp.filePath(QStringLiteral("a/b/db.nddb"))));

  // A file named "blocker" stands where a folder would have to be, so the database folder cannot
  // be made.
  WriteFile(FTemp.filePath(QStringLiteral("blocker")), "x");
  TNDDatabase blocked;
  blocked.SetFileName(FTemp.filePath(QStringLiteral("blocker/db.nddb")));
  EXPECT_FALSE(blocked.Open(QStringLiteral("nodrel-admin")));
  EXPECT_NE(blocked.LastError.indexOf(QStringLiteral("blocker")), -1) << blocked.LastError.toStdString();
}

TEST_F(DatabaseFileTest, ALongLinkListInFallingOrderReadsAsOneAscendingSet)
{
  // Inserting such a list id by id would move the whole list for each id (minutes for a few
  // megabytes); it is read in n log n.
  constexpr std::uint32_t count = 500000;
  TRecordBuilder file(0, 1 + RequiredNodeCount);
  WriteRequiredNodes(file.Out, 1000);
  // Node 1 with 500,001 links: 500,000 down to 1, then 500,000 again.
  file.Node(1, dnkCollection, "users");
  file.Out.WriteInt64(count + 1);
  for (std::uint32_t id = count; id > 0; --id)
    file.Out.WriteUInt32(id);
  file.Out.WriteUInt32(count);  // a repeat
  file.Out.WriteUInt32(0);
  WriteFile(DatabaseFile(), file.Out.Data());
  ASSERT_TRUE(FDatabase.Open(QString())) << FDatabase.LastError.toStdString();
  const TNDDatabaseNodeIdList& links = FDatabase.Node(1)->Links;
  // The repeat is dropped: 500,000 links, from 1 up to 500,000.
  ASSERT_EQ(links.Count(), std::int64_t(count));
  EXPECT_EQ(links.GetItem(0), 1u);
  EXPECT_EQ(links.GetItem(count - 1), count);
  EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
}

// Damage that leaves the database unusable: refused with a message naming what is wrong, and
// neither the file nor its backup is written over, whatever is tried after the refusal.
TEST_F(DatabaseFileTest, UnusableIdsAndMissingDefinitionsAreRefusedAndNothingIsWrittenOver)
{
  struct TCase {
    const char* Name;
    std::function<void(TNDDatabase&)> Damage;
    const char* Expected;
  };
  // Each case damages a valid default database in memory, in a way the reader refuses.
  const TCase cases[] = {
      {"a counter near 2^32", [](TNDDatabase& db) { db.NextId = 0xFFFFFFF0u; },
       "is damaged: field NextId at byte 0: the counter 4294967280 is beyond the last usable id 2147483647."},
      {"an id of 0xFFFFFFFF",
       [](TNDDatabase& db) { db.Nodes.Add(0xFFFFFFFFu, new TNDDatabaseNode(0xFFFFFFFFu, dnkRecord, {})); },
       "the id 4294967295 is beyond the last usable id 2147483647."},
      {"the users collection under id 0",
       [](TNDDatabase& db) {
         // In a new database the users collection has id 9; here it moves to id 0.
         db.Nodes.Remove(9);
         db.Nodes.Add(0, new TNDDatabaseNode(0, dnkCollection, "users"));
       },
       "field Id at byte 8: the id 0 belongs to the null node alone."},
      {"no users", [](TNDDatabase& db) { db.Nodes.Remove(9); }, "is damaged: it lacks the collection \"users\"."},
      {"no groups", [](TNDDatabase& db) { db.Nodes.Remove(10); }, "is damaged: it lacks the collection \"groups\"."},
      {"no login definition", [](TNDDatabase& db) { db.Nodes.Remove(3); },
       "is damaged: it lacks the property definition \"login\"."},
      {"users as a record, not a collection", [](TNDDatabase& db) { db.Node(9)->Kind = dnkRecord; },
       "is damaged: it lacks the collection \"users\"."},
  };
  const QByteArray backup = "the backup of an earlier save";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNDDatabase maker;
    maker.PasswordIterations = 2;
    maker.SetFileName(FTemp.filePath(QStringLiteral("maker.nddb")));
    // Removed so each case starts from a new default database, not the file of the case before.
    QFile::remove(maker.FileName());
    ASSERT_TRUE(maker.Open(QStringLiteral("nodrel-admin")));
    const QByteArray made = NodrelTest::ReadFileBytes(maker.FileName());
    // Written after Open, so a save that got through would have replaced it.
    WriteFile(maker.FileName() + QStringLiteral(".bak"), backup);
    c.Damage(maker);
    // A save never writes what the reader would refuse: it names the damage and leaves the file
    // and its backup alone.
    try {
      maker.Save();
      ADD_FAILURE() << "the damaged database was saved";
    } catch (const ENDDatabaseError& e) {
      // The save's message carries the reader's detail without its leading "is damaged: " and with
      // ")." in place of the full stop.
      std::string detail = c.Expected;
      if (detail.rfind("is damaged: ", 0) == 0) detail.erase(0, 12);
      detail.pop_back();  // the full stop
      EXPECT_EQ(e.Problem, TNDDatabaseProblem::dpSaveUnreadable);
      EXPECT_NE(std::string(e.what()).find(detail + "). "), std::string::npos) << e.what();
      // DatabaseErrorMessage wraps the error in the text shown to the user.
      const QString message = DatabaseErrorMessage(e, nullptr);
      EXPECT_TRUE(message.startsWith(QStringLiteral("The user database was not saved: the file would be refused")))
          << message.toStdString();
      EXPECT_TRUE(message.contains(QStringLiteral("maker.nddb\" and its backup copy stay as they were.")))
          << message.toStdString();
    }
    EXPECT_EQ(NodrelTest::ReadFileBytes(maker.FileName()), made);
    EXPECT_EQ(NodrelTest::ReadFileBytes(maker.FileName() + QStringLiteral(".bak")), backup);
    // ToBytes gives the damaged bytes without saving, so the reader can be tried on exactly what
    // the save refused.
    const QByteArray damaged = maker.ToBytes();
    WriteFile(DatabaseFile(), damaged);
    WriteFile(DatabaseFile() + QStringLiteral(".bak"), backup);

    TNDDatabase db;
    db.PasswordIterations = 2;
    EXPECT_FALSE(db.Open(QStringLiteral("nodrel-admin")));
    EXPECT_TRUE(db.LastError.contains(QStringLiteral("nodreldb.nddb"))) << db.LastError.toStdString();
    EXPECT_TRUE(db.LastError.contains(QString::fromUtf8(c.Expected))) << db.LastError.toStdString();
    // What a users manager or an import would do next: add someone, then save.
    try {
      // AddUser may throw on the damaged database; either way the save after it must throw.
      db.AddUser(QStringLiteral("New"), QStringLiteral("User"), QStringLiteral("newuser"), QStringLiteral("secret1"), 0,
                 0, -1);
    } catch (const ENDDatabaseError&) {
    }
    EXPECT_THROW(db.Save(), ENDDatabaseError);
    EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), damaged);
    EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + QStringLiteral(".bak")), backup);
  }
}

TEST_F(DatabaseFileTest, AFileOverTheSizeLimitIsRefusedUnread)
{
  TNDDatabase& db = Fresh();
  const QByteArray good = NodrelTest::ReadFileBytes(DatabaseFile());
  WriteFile(DatabaseFile() + QStringLiteral(".bak"), good);
  {
    // Sparse: the teacher's disk need not hold it.
    QFile file(DatabaseFile());
    // One byte over MaxDatabaseFileBytes: 67108865 per the message, 64 MiB being 67108864.
    ASSERT_TRUE(file.resize(MaxDatabaseFileBytes + 1));
  }
  EXPECT_FALSE(db.Open(QStringLiteral("nodrel-admin")));
  EXPECT_TRUE(
      db.LastError.contains(QStringLiteral("was not read: it is 67108865 bytes long, over the limit of 64 MiB")))
      << db.LastError.toStdString();
  // Refused before reading: unlike a cut file, no node was loaded.
  EXPECT_TRUE(db.Nodes.IsEmpty());
  EXPECT_THROW(db.Save(), ENDDatabaseError);
  EXPECT_EQ(QFileInfo(DatabaseFile()).size(), MaxDatabaseFileBytes + 1);
  // The file was only lengthened; its good bytes still come first.
  EXPECT_TRUE(NodrelTest::ReadFileBytes(DatabaseFile()).startsWith(good));
  EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile() + QStringLiteral(".bak")), good);
}

// The counter never wraps and never hands out an id in use: such an addition frees nothing and
// adds nothing (it once replaced the node under that id while the caller still wrote into it).
TEST_F(DatabaseFileTest, AnAdditionNeverReplacesANode)
{
  TNDDatabase& db = Fresh();
  const std::int64_t nodes = db.Nodes.Count();
  // Pointing the counter at an id in use makes the addition throw.
  db.NextId = 9;  // the "users" collection's id
  EXPECT_THROW(
      db.AddUser(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("abcd"), QStringLiteral("secret1"), 0, 0, -1),
      ENDDatabaseError);
  // No node was added or replaced.
  EXPECT_EQ(db.Nodes.Count(), nodes);
  ASSERT_NE(db.FindCollection(QStringLiteral("users")), nullptr);
  EXPECT_EQ(db.FindCollection(QStringLiteral("users"))->Id, 9u);

  // The counter at the last usable id: exactly one more node fits.
  db.NextId = MaxNodeId;
  const TNDDatabaseNode* last =
      db.AddUser(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("last"), QStringLiteral("secret1"), 0, 0, -1);
  EXPECT_EQ(last->Id, MaxNodeId);
  try {
    db.AddGroup(QStringLiteral("g"), QStringLiteral("admin"), 0);
    ADD_FAILURE() << "an id past the last was handed out";
  } catch (const ENDDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("no node id left"), std::string::npos) << e.what();
  }
  // The counter stays one past the last id; it does not wrap to 0.
  EXPECT_EQ(db.NextId, MaxNodeId + 1u);
  EXPECT_EQ(db.Nodes.Count(), nodes + 1);

  // Saved so, it opens: signing in works, and additions keep failing clearly.
  db.Save();
  TNDDatabase reread;
  ASSERT_TRUE(reread.Open(QString())) << reread.LastError.toStdString();
  // The saved counter past the last id does not stop a login.
  EXPECT_NE(reread.Login(QStringLiteral("last"), QStringLiteral("secret1")), nullptr);
  // The counter read back from the file still refuses an addition.
  EXPECT_THROW(reread.AddNode(dnkRecord, {}), ENDDatabaseError);
}
