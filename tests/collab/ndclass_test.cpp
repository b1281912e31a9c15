// Drives the ndclass tool through a shell in a data folder of the test's own.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#ifndef NDCLASS_PATH
#define NDCLASS_PATH ""  // tools not built: the tests skip
#endif

namespace {

struct TCommandResult {
  std::string Out;
  int Status = -1;
};

class NdclassTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // An empty NDCLASS_PATH means the tool was not built, so every test in the suite is skipped
    // rather than failed.
    if (std::string(NDCLASS_PATH).empty()) GTEST_SKIP() << "ndclass is not built";
    ASSERT_TRUE(FTemp.isValid());
  }

  // Runs ndclass db with ARGS and APPDATA pointing at the temporary folder.
  TCommandResult Run(const std::string& args) const
  {
    // Both streams of the run are collected in one file inside the test's folder and read back
    // after the process ends.
    const std::string out = FTemp.filePath(QStringLiteral("out.txt")).toStdString();
    // ARGS is pasted into the shell line as it is, so quotes inside it, as in 'Anna Maria Nowak',
    // are taken apart by the shell before the tool sees them.
    const std::string command =
        "APPDATA='" + FTemp.path().toStdString() + "' '" + NDCLASS_PATH + "' db " + args + " > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    // WIFEXITED is false when the shell ends by a signal; -1 then stands apart from the codes 0, 1
    // and 2 the tests expect.
    return {NodrelTest::ReadFileText(out), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  // Where the tool keeps its database under APPDATA; one test damages this file directly.
  QString DatabaseFile() const { return FTemp.filePath(QStringLiteral("nodrel-data/nodreldb.nddb")); }

  // Made fresh for each test, so every test starts from an empty data folder.
  QTemporaryDir FTemp;
};

}  // namespace

TEST_F(NdclassTest, AnEmptyDataFolderGetsTheDefaultDatabase)
{
  // With no options the tool creates the default database and lists it: id, kind, quoted name,
  // links, then one id-type-value group per property. Record 11 links to collection 9 and 9 back
  // to 11.
  const TCommandResult listing = Run("");
  EXPECT_EQ(listing.Status, 0);
  EXPECT_EQ(listing.Out,
            "NextId 12\n"
            "0\tnull\t\"null\"\tlinks\n"
            "1\tproperty\t\"first_name\"\tlinks\n"
            "2\tproperty\t\"last_name\"\tlinks\n"
            "3\tproperty\t\"login\"\tlinks\n"
            "4\tproperty\t\"password\"\tlinks\n"
            "5\tproperty\t\"role\"\tlinks\n"
            "6\tproperty\t\"custom_time\"\tlinks\n"
            "7\tproperty\t\"name\"\tlinks\n"
            "8\tproperty\t\"default_time\"\tlinks\n"
            "9\tcollection\t\"users\"\tlinks 11\n"
            "10\tcollection\t\"groups\"\tlinks\n"
            "11\trecord\t\"\"\tlinks 9\t1 256 \"Administrator\"\t2 256 \"\"\t3 256 \"admin\"\t4 256 pbkdf2 60000"
            "\t5 17 1\t6 19 0\n");
  EXPECT_TRUE(QFileInfo::exists(DatabaseFile()));

  struct TCase {
    const char* Args;
    const char* Out;
    int Status;
  };
  // The cases run in order against one database, so each depends on those before: anowak gets id
  // 12, and since the failed additions take no id, the group gets 13. Status 1 marks a refused
  // login, 2 an error; for the administrator the second number in "ok 11 1" matches the 1 stored
  // under property 5.
  const TCase cases[] = {
      {"--login admin --password nodrel-admin", "ok 11 1\n", 0},
      {"--login admin --password wrong", "refused\n", 1},
      {"--login nobody --password nodrel-admin", "refused\n", 1},
      {"--add-user anowak --password pass-1 --name 'Anna Maria Nowak'", "12\n", 0},
      {"--add-user anowak --password pass-2", "error User \"anowak\" already exists.\n", 2},
      {"--add-user ab --password pass-2", "error a login needs at least 4 bytes and no space\n", 2},
      {"--add-user bkowal --password 'a b c' --role 1", "error a password needs at least 4 bytes and no space\n", 2},
      {"--login anowak --password pass-1", "ok 12 0\n", 0},
      {"--add-group 3A --members anowak,nobody", "error no user has the login \"nobody\"\n", 2},
      {"--add-group 3A --members anowak", "13\n", 0},
      {"--add-group 3A", "error Group \"3A\" already exists.\n", 2},
  };
  for (const TCase& c : cases) {
    const TCommandResult result = Run(c.Args);
    EXPECT_EQ(result.Out, c.Out) << c.Args;
    EXPECT_EQ(result.Status, c.Status) << c.Args;
  }
  // The single --name was split, its last word going to last_name and the rest to first_name; user
  // 12 links to group 13, and the group links to collection 10 and both users.
  const std::string after = Run("").Out;
  EXPECT_NE(after.find("NextId 14\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\n9\tcollection\t\"users\"\tlinks 11 12\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\n12\trecord\t\"\"\tlinks 9 13\t1 256 \"Anna Maria\"\t2 256 \"Nowak\"\t3 256 \"anowak\""),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("\n13\trecord\t\"\"\tlinks 10 11 12\t7 256 \"3A\"\t8 19 0\n"), std::string::npos) << after;
}

TEST_F(NdclassTest, TheAdministratorPasswordOptionAppliesToANewDatabaseOnly)
{
  // This test's folder is empty, so the first run creates the database with the given
  // administrator password; the second run finds the file and ignores the option.
  EXPECT_EQ(Run("--admin-password other-one --login admin --password other-one").Out, "ok 11 1\n");
  EXPECT_EQ(Run("--admin-password third-one --login admin --password third-one").Out, "refused\n");
}

TEST_F(NdclassTest, ALegacyEntryIsRewrittenAtLogin)
{
  // --file points the tool at a copy, so the data fixture stays unchanged.
  const QString file = FTemp.filePath(QStringLiteral("legacy.nddb"));
  ASSERT_TRUE(QFile::copy(NodrelTest::QDataPath(QStringLiteral("collab/default_legacy.nddb")), file));
  const std::string fileArg = "--file '" + file.toStdString() + "'";
  // The password entry reads "legacy" before the first login and "pbkdf2 60000" after it; the
  // second login shows the rewritten entry still accepts the same password.
  EXPECT_NE(Run(fileArg).Out.find("\t4 256 legacy\t"), std::string::npos);
  EXPECT_EQ(Run(fileArg + " --login admin --password nodrel-admin").Out, "ok 11 1\n");
  EXPECT_NE(Run(fileArg).Out.find("\t4 256 pbkdf2 60000\t"), std::string::npos);
  EXPECT_EQ(Run(fileArg + " --login admin --password nodrel-admin").Out, "ok 11 1\n");
}

TEST_F(NdclassTest, ADamagedFileIsAnErrorAndStaysAsItWas)
{
  ASSERT_EQ(Run("").Status, 0);
  // Creates the default file first, then cuts it to half its bytes.
  QByteArray data = NodrelTest::ReadFileBytes(DatabaseFile());
  data.truncate(data.size() / 2);
  {
    QFile out(DatabaseFile());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(data);
  }
  // Listing, login and an addition all fail with status 2, and the last check shows that not even
  // --add-user writes over the damaged bytes.
  for (const char* args : {"", "--login admin --password nodrel-admin", "--add-user anowak --password pass-1"}) {
    const TCommandResult result = Run(args);
    EXPECT_EQ(result.Status, 2) << args;
    // rfind from position 0 checks that the output starts with the prefix.
    EXPECT_EQ(result.Out.rfind("error The database file \"", 0), 0u) << result.Out;
    EXPECT_NE(result.Out.find("is damaged: field "), std::string::npos) << result.Out;
    EXPECT_EQ(NodrelTest::ReadFileBytes(DatabaseFile()), data) << args;
  }
}

TEST_F(NdclassTest, WrongArgumentsAreRefused)
{
  // Unknown options, options given without their partner, --role with a value of 2 and --file with
  // no path all end with status 2 and the usage text.
  for (const char* args :
       {"--bogus 1", "--password x", "--role 1", "--add-user abcd --password abcd --role 2", "--members a", "--file"}) {
    const TCommandResult result = Run(args);
    EXPECT_EQ(result.Status, 2) << args;
    EXPECT_NE(result.Out.find("usage: ndclass db"), std::string::npos) << result.Out;
  }
}
