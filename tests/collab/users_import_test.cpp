// The CSV reader and the import of users: the counters and report lines per file, what is stored,
// and what stays when the import fails half-way.
#include "collab/Credentials.h"
#include "collab/CsvReader.h"
#include "collab/UsersImport.h"
#include "tests/collab/DatabaseTestUtil.h"
#include "tests/support/HeapCounter.h"

#include <QFile>

#include <stdexcept>

namespace {

TEST(CsvReaderTest, QuotesDelimitersLineBreaksAndFillUp)
{
  const TNDCsvTable table = ParseCsv("a;\"b;c\";\"say \"\"hi\"\"\"\r\n\"two\nlines\";x\n d ;e\"f\n");
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.Fields(0), (QStringList{"a", "b;c", "say \"hi\""}));
  EXPECT_EQ(table.Fields(1), (QStringList{"two\nlines", "x"}));
  // White space outside quotes stays; a quote inside a field is an ordinary character.
  EXPECT_EQ(table.Fields(2), (QStringList{" d ", "e\"f"}));
  // Short rows read as filled up to the widest.
  EXPECT_EQ(table.WidestFieldCount, 3);
  EXPECT_EQ(table.Field(2, 1), QStringLiteral("e\"f"));
  EXPECT_EQ(table.Field(2, 2), QString());
  EXPECT_FALSE(table.OpenQuote.has_value());
  // Empty fields between others keep their places; empty ones at the end of a row are not kept.
  const TNDCsvTable gaps = ParseCsv(";x;;\"\";y;;\r\n;;\r\n\"\"\r\nz\r");
  ASSERT_EQ(gaps.RowCount(), 4u);
  EXPECT_EQ(gaps.Fields(0), (QStringList{"", "x", "", "", "y"}));
  EXPECT_EQ(gaps.Fields(1), QStringList());
  EXPECT_EQ(gaps.Fields(2), QStringList());
  EXPECT_EQ(gaps.Fields(3), QStringList{"z"});
  EXPECT_EQ(gaps.WidestFieldCount, 7);
  EXPECT_EQ(gaps.Field(0, 6), QString());
  EXPECT_EQ(ParseCsv("\"a\r\nb\"\rc\r\r\n").Fields(0), QStringList{"a\r\nb"});
  EXPECT_EQ(ParseCsv("\"a\r\nb\"\rc\r\r\n").RowCount(), 3u);
  EXPECT_EQ(ParseCsv("na\xC3\xAFve;\xE2\x82\xAC").Fields(0),
            (QStringList{QStringLiteral("na\u00EFve"), QStringLiteral("\u20AC")}));
}

TEST(CsvReaderTest, ByteOrderMarkEmptyTextAndOpenQuote)
{
  EXPECT_EQ(ParseCsv("\xEF\xBB\xBFlogin;x").Field(0, 0), QStringLiteral("login"));
  EXPECT_EQ(ParseCsv("").RowCount(), 0u);
  EXPECT_EQ(ParseCsv("\xEF\xBB\xBF").RowCount(), 0u);
  const TNDCsvTable open = ParseCsv("a\n\"b;c\nd\ne\n");
  ASSERT_EQ(open.RowCount(), 2u);
  ASSERT_TRUE(open.OpenQuote.has_value());
  EXPECT_EQ(open.OpenQuote->Row, 1);
  EXPECT_EQ(open.OpenQuote->SwallowedLines, 2);
  EXPECT_EQ(open.Field(1, 0), QStringLiteral("b;c\nd\ne\n"));
}

// Blank lines once cost a list of one empty string each, 100 bytes for every byte of the file.
// A table keeps what its rows hold: for any text, a few times the text's size.
TEST(CsvReaderTest, TheTableTakesAFewTimesTheTextsSizeWhateverTheText)
{
  constexpr int size = 300000;
  const auto repeat = [](const QByteArray& unit) {
    QByteArray text;
    while (text.size() + unit.size() <= size)
      text += unit;
    return text;
  };
  const struct {
    const char* Name;
    QByteArray Text;
  } cases[] = {
      {"line breaks", repeat("\n")},
      {"CR LF", repeat("\r\n")},
      {"delimiters", repeat(";")},
      {"one delimiter a line", repeat(";\n")},
      {"one letter a line", repeat("a\n")},
      {"an empty field before a letter", repeat(";a\n")},
      {"quoted quotes", repeat("\"\"\"\";\n")},
      {"ordinary rows", repeat("anowak;Anna;Nowak;0;0;secret1\r\n")},
      {"a wide row, then line breaks", QByteArray(size / 2, ';') + QByteArray(size / 2, '\n')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::ptrdiff_t before = NodrelTest::HeapInUse();
    const TNDCsvTable table = ParseCsv(c.Text);
    const std::ptrdiff_t held = NodrelTest::HeapInUse() - before;
    // With the text itself, at most eight times its size.
    EXPECT_LE(held, 7 * c.Text.size()) << held;
    EXPECT_LE(static_cast<std::ptrdiff_t>(table.HeldBytes()), held);
    EXPECT_GE(table.RowCount(), 1u);
  }
  // A blank line stays a row with its number.
  const TNDCsvTable blank = ParseCsv(repeat("\n"));
  EXPECT_EQ(blank.RowCount(), static_cast<std::size_t>(size));
  EXPECT_EQ(blank.WidestFieldCount, 1);
}

// A file of 40 kB: one line of 20,000 delimiters, then 20,000 line breaks. Filled up to the widest
// row it would hold 400 million fields; only the fields the file has are kept.
TEST(CsvReaderTest, AWideAndTallFileTakesMemoryByItsOwnSize)
{
  const QByteArray text = QByteArray(20000, ';') + QByteArray(20000, '\n');
  const TNDCsvTable table = ParseCsv(text);
  ASSERT_EQ(table.RowCount(), 20000u);
  EXPECT_EQ(table.WidestFieldCount, 20001);
  EXPECT_LE(table.HeldBytes(), 7u * static_cast<std::size_t>(text.size()));
  EXPECT_EQ(table.Field(19999, 20000), QString());
}

// Two exported files joined: the second one's byte-order mark sits at the start of a line, and
// marks may come anywhere else too. Each is dropped, as the sign-in drops it.
TEST(CsvReaderTest, ByteOrderMarksInsideTheFileAreDropped)
{
  const QByteArray mark = "\xEF\xBB\xBF";
  const TNDCsvTable table =
      ParseCsv(mark + "anna;x\r\n" + mark + "bert;y\r\nca" + mark + "rl;\"" + mark + "z\"\r" + mark + "\n" + mark);
  ASSERT_EQ(table.RowCount(), 3u);
  EXPECT_EQ(table.Fields(0), (QStringList{"anna", "x"}));
  EXPECT_EQ(table.Fields(1), (QStringList{"bert", "y"}));
  EXPECT_EQ(table.Fields(2), (QStringList{"carl", "z"}));
}

TEST(CsvReaderTest, UnreadableFileRaisesNamingIt)
{
  try {
    ReadCsvFile(QStringLiteral("/nonexistent/users.csv"));
    FAIL() << "no error";
  } catch (const ENDCsvError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/users.csv"), std::string::npos);
  }
}

class UsersImportTest : public DatabaseTest {
protected:
  void SetUp() override
  {
    DatabaseTest::SetUp();
    Fresh();
    FDatabase.AddUser("Old", "User", "olduser", "oldpass", 0, 0, -1);
    FDatabase.Save();
  }

  const TNDDatabaseNode* User(const char* login)
  {
    return FDatabase.Query("users", {PropertyId("login")}, {TNDDatabaseValue::Text(QString::fromUtf8(login))});
  }
};

struct TImportCase {
  const char* Name;
  QByteArray Text;
  int Analyzed;
  int Added;
  int Erroneous;
  const char* Report;
};

TEST_F(UsersImportTest, CountersAndReportPerFile)
{
  const std::vector<TImportCase> cases = {
      {"empty file", "", 0, 0, 0, ""},
      {"valid and existing", "anna;A;N;0;0;secret1\nolduser;O;U;0;0;secret2\n", 2, 1, 1,
       "[Error@2]: User \"olduser\" already exists.\r\n"},
      {"same login twice", "anna;A;N;0;0;secret1\nanna;B;M;0;0;secret2\n", 2, 1, 1,
       "[Error@2]: User \"anna\" already exists.\r\n"},
      {"short and spaced logins", "abc;A;N;0;0;secret1\nan na;A;N;0;0;secret1\n", 2, 0, 2,
       "[Error@1]: Invalid user name \"abc\".\r\n[Error@2]: Invalid user name \"an na\".\r\n"},
      {"role abc", "anna;A;N;abc;0;secret1\n", 1, 1, 0,
       "[Warning@1]: Invalid role number. Set to default value (0).\r\n"},
      {"role 257", "anna;A;N;257;0;secret1\n", 1, 1, 0,
       "[Warning@1]: Invalid role number. Set to default value (0).\r\n"},
      {"custom time 86401 and x", "anna;A;N;0;86401;secret1\nbert;B;C;0;x;secret2\n", 2, 2, 0,
       "[Warning@1]: Invalid custom time value. Set to default value (0 s).\r\n"
       "[Warning@2]: Invalid custom time value. Set to default value (0 s).\r\n"},
      {"five fields filled up", "anna;A;N;0;0;secret1\nbert;B;C;0;0\n", 2, 1, 1,
       "[Error@2]: Invalid password for user \"bert\".\r\n"},
      {"seven fields anywhere", "anna;A;N;0;0;secret1\nbert;B;C;0;0;secret2;extra\n", 2, 0, 2,
       "[Error@1]: Column count (7) <> 6.\r\n[Error@2]: Column count (7) <> 6.\r\n"},
      {"short password after warnings", "anna;A;N;9;y;abc\n", 1, 0, 1,
       "[Warning@1]: Invalid role number. Set to default value (0).\r\n"
       "[Warning@1]: Invalid custom time value. Set to default value (0 s).\r\n"
       "[Error@1]: Invalid password for user \"anna\".\r\n"},
      {"fields trimmed", " \tanna\t;A;N; 1 ; 5 ;secret1 \n", 1, 1, 0, ""},
      {"blank line", "anna;A;N;0;0;secret1\n\nbert;B;C;0;0;secret2\n", 3, 2, 1,
       "[Error@2]: Invalid user name \"\".\r\n"},
  };
  for (const TImportCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNDDatabase& db = FDatabase;
    ASSERT_TRUE(db.Open("unused")) << db.LastError.toStdString();
    const TNDUsersImportResult result = ImportUsers(db, ParseCsv(c.Text));
    EXPECT_FALSE(result.Failed);
    EXPECT_EQ(result.Analyzed, c.Analyzed);
    EXPECT_EQ(result.Added, c.Added);
    EXPECT_EQ(result.Erroneous, c.Erroneous);
    EXPECT_EQ(result.Report.toStdString(), c.Report);
  }
}

struct TFileCase {
  const char* File;
  int Added;
  int Erroneous;
  const char* Report;
};

TEST_F(UsersImportTest, FixtureFiles)
{
  const std::vector<TFileCase> cases = {
      {"bom_crlf.csv", 2, 0, ""},
      {"quoted.csv", 2, 0, ""},
      {"open_quote.csv", 1, 1, "[Error@2]: Quote left open. Rows 3 to 4 were read into it and not imported.\r\n"},
      {"empty.csv", 0, 0, ""},
  };
  for (const TFileCase& c : cases) {
    SCOPED_TRACE(c.File);
    ASSERT_TRUE(FDatabase.Open("unused"));
    const TNDUsersImportResult result =
        ImportUsersFile(FDatabase, NodrelTest::QDataPath(QStringLiteral("collab/csv/") + QLatin1String(c.File)));
    EXPECT_FALSE(result.Failed) << result.ExceptionMessage.toStdString();
    EXPECT_EQ(result.Added, c.Added);
    EXPECT_EQ(result.Erroneous, c.Erroneous);
    EXPECT_EQ(result.Analyzed, c.Added + c.Erroneous);
    EXPECT_EQ(result.Report.toStdString(), c.Report);
  }
}

TEST_F(UsersImportTest, StoresTheFieldsAndASaltedEntry)
{
  ImportUsersFile(FDatabase, NodrelTest::QDataPath("collab/csv/quoted.csv"));
  ImportUsersFile(FDatabase, NodrelTest::QDataPath("collab/csv/bom_crlf.csv"));
  const TNDDatabaseNode* bartek = User("bartek");
  ASSERT_NE(bartek, nullptr);
  EXPECT_EQ(bartek->Property(PropertyId("first_name")).AsText(), QStringLiteral("Bart\nNext"));
  EXPECT_EQ(bartek->Property(PropertyId("role")).AsInt64(), 1);
  EXPECT_EQ(bartek->Property(PropertyId("custom_time")).AsInt64(), -86400);
  EXPECT_EQ(PasswordEntryInfo(bartek->Property(PropertyId("password")).AsBytes()).Form, TNDPasswordEntryForm::Pbkdf2);
  EXPECT_EQ(FDatabase.Login("bartek", "pa\"ss"), bartek);
  // The second file's rows all exist already; the byte-order mark did not hide "anna".
  EXPECT_NE(User("anna"), nullptr);
  const TNDUsersImportResult again = ImportUsersFile(FDatabase, NodrelTest::QDataPath("collab/csv/bom_crlf.csv"));
  EXPECT_EQ(again.Erroneous, 2);
  EXPECT_EQ(again.Added, 0);
}

TEST_F(UsersImportTest, EveryUserOfTwoJoinedFilesCanSignIn)
{
  const QByteArray mark = "\xEF\xBB\xBF";
  const TNDUsersImportResult result =
      ImportUsers(FDatabase, ParseCsv(mark + "anna;Anna;N;0;0;secret1\r\n" + mark + "bert;Bert;K;0;0;secret2\r\n"));
  EXPECT_EQ(result.Added, 2);
  EXPECT_EQ(result.Report.toStdString(), "");
  FDatabase.Save();
  // As a student's sign-in reaches the teacher: the login's bytes and the password's digest.
  TNDDatabase reread;
  ASSERT_TRUE(reread.Open("unused")) << reread.LastError.toStdString();
  reread.PasswordIterations = FDatabase.PasswordIterations;
  EXPECT_NE(reread.LoginWithHash(QString::fromUtf8("anna"), PasswordHash("secret1")), nullptr);
  EXPECT_NE(reread.LoginWithHash(QString::fromUtf8("bert"), PasswordHash("secret2")), nullptr);
}

// Twenty thousand rows of 20,001 fields each as the file's widest row says: each is reported once,
// without the empty fields ever being made.
TEST_F(UsersImportTest, AWideAndTallFileIsReportedRowByRow)
{
  const TNDUsersImportResult result =
      ImportUsers(FDatabase, ParseCsv(QByteArray(20000, ';') + QByteArray(20000, '\n')));
  EXPECT_FALSE(result.Failed);
  EXPECT_EQ(result.Analyzed, 20000);
  EXPECT_EQ(result.Erroneous, 20000);
  EXPECT_TRUE(result.Report.startsWith(QStringLiteral("[Error@1]: Column count (20001) <> 6.\r\n")));
  EXPECT_TRUE(result.Report.endsWith(QStringLiteral("[Error@20000]: Column count (20001) <> 6.\r\n")));
}

TEST_F(UsersImportTest, UsersAddedBeforeAFailureStay)
{
  TNDUsersImport import(FDatabase);
  import.MakeEntry = [](const QString& digest, std::int32_t iterations) {
    if (digest == PasswordHash("breakme1")) throw std::runtime_error("entropy gone");
  return MakePasswordEntry(digest, iterations);
};
import.Prepare(ParseCsv("anna;A;N;0;0;secret1\nab;x;y;0;0;secret1\nbert;B;C;0;0;breakme1\ncarl;C;D;0;0;secret3\n"));
EXPECT_EQ(import.PendingUsers(), 3);
import.DeriveEntries().waitForFinished();
const TNDUsersImportResult result = import.Finish();
EXPECT_TRUE(result.Failed);
EXPECT_EQ(result.ExceptionClass, QStringLiteral("std::runtime_error"));
EXPECT_EQ(result.ExceptionMessage, QStringLiteral("entropy gone"));
EXPECT_EQ(result.Added, 1);
EXPECT_NE(User("anna"), nullptr);
EXPECT_EQ(User("bert"), nullptr);
EXPECT_EQ(User("carl"), nullptr);
}

// A file over the limit is refused before it is read, as a file that cannot be read is reported;
// the costliest file at the limit, a line break for every row, is imported and reported row by row.
TEST_F(UsersImportTest, AFileOverTheSizeLimitIsRefusedUnreadAndOneAtTheLimitIsImported)
{
  const std::int64_t before = FDatabase.Nodes.Count();
  const QString over = FTemp.filePath("over.csv");
  {
    // Sparse: the disk need not hold it.
    QFile file(over);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(MaxCsvFileBytes + 1));
  }
  const TNDUsersImportResult refused = ImportUsersFile(FDatabase, over);
  EXPECT_TRUE(refused.Failed);
  EXPECT_EQ(refused.ExceptionClass, QStringLiteral("ENDCsvError"));
  EXPECT_EQ(refused.ExceptionMessage, QStringLiteral("The file \"%1\" was not read: it is 196609 bytes long, over the "
                                                     "limit of 192 KiB (196608 bytes) for a list of users.")
                                          .arg(over));
  EXPECT_EQ(FDatabase.Nodes.Count(), before);

  const QString atLimit = FTemp.filePath("blank.csv");
  {
    QFile file(atLimit);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(MaxCsvFileBytes, '\n')), MaxCsvFileBytes);
  }
  const TNDUsersImportResult result = ImportUsersFile(FDatabase, atLimit);
  EXPECT_FALSE(result.Failed) << result.ExceptionMessage.toStdString();
  EXPECT_EQ(result.Analyzed, MaxCsvFileBytes);
  EXPECT_EQ(result.Erroneous, MaxCsvFileBytes);
  EXPECT_TRUE(result.Report.startsWith(QStringLiteral("[Error@1]: Column count (1) <> 6.\r\n")));
  EXPECT_TRUE(result.Report.endsWith(QStringLiteral("[Error@196608]: Column count (1) <> 6.\r\n")));
  EXPECT_EQ(FDatabase.Nodes.Count(), before);
}

TEST_F(UsersImportTest, UnreadableFileIsAFailureThatAddsNothing)
{
  const std::int64_t before = FDatabase.Nodes.Count();
  const TNDUsersImportResult result = ImportUsersFile(FDatabase, FTemp.filePath("missing.csv"));
  EXPECT_TRUE(result.Failed);
  EXPECT_EQ(result.ExceptionClass, QStringLiteral("ENDCsvError"));
  EXPECT_TRUE(result.ExceptionMessage.contains("missing.csv"));
  EXPECT_EQ(FDatabase.Nodes.Count(), before);
}

}  // namespace
