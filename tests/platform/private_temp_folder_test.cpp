// The student's hand-in copy is saved in a folder of the user's own under the temporary folder;
// what stands there under that name is used only when nobody else can get in.

#include "platform/PrivateTempFolder.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder with TEMP pointing at it. Members are initialised in
// declaration order, so Temp exists before TempVariable and Expected read its path. Expected is
// that folder plus "nodrel-<uid>", e.g. ".../nodrel-1000" for uid 1000.
struct PrivateTempFolderTest : ::testing::Test {
  QTemporaryDir Temp;
  NodrelTest::TScopedEnvironmentVariable TempVariable{"TEMP", Temp.path().toUtf8()};
  const QString Expected = QDir(Temp.path()).filePath(QStringLiteral("nodrel-%1").arg(getuid()));
  // Expected in the file system's encoding, as the POSIX calls below take it.
  QByteArray Local() const { return QFile::encodeName(Expected); }
};

// The entry's type and permission bits as lstat sees them.
mode_t EntryMode(const QByteArray& path)
{
  struct stat entry {};
  // lstat rather than stat, so a symbolic link shows as a link and not as its target. A missing
  // entry gives 0, for which S_ISDIR is false.
  return lstat(path.constData(), &entry) == 0 ? entry.st_mode : 0;
}

TEST_F(PrivateTempFolderTest, CreatesTheFolderForThisUserOnly)
{
  QString error;
  EXPECT_EQ(PrivateTempFolder(&error), Expected);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  const mode_t mode = EntryMode(Local());
  EXPECT_TRUE(S_ISDIR(mode));
  // The mask keeps the set-id, sticky and permission bits, so any extra bit such as group read
  // fails the check, not only a missing owner bit.
  EXPECT_EQ(mode & 07777, 0700u);
}

// The second call finds the folder already there and must hand it back without emptying it.
TEST_F(PrivateTempFolderTest, ReusesItsOwnFolderWithWhatIsInIt)
{
  ASSERT_EQ(PrivateTempFolder(nullptr), Expected);
  QFile kept(QDir(Expected).filePath("kept.ndproj"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.close();
  QString error;
  EXPECT_EQ(PrivateTempFolder(&error), Expected);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(kept.exists());
}

// With TEMP empty, the expected path is built from QDir::tempPath(), which on Unix follows TMPDIR;
// the last check confirms the folder was really made there.
TEST_F(PrivateTempFolderTest, FallsBackToTheSystemTemporaryFolder)
{
  QTemporaryDir system;
  const NodrelTest::TScopedEnvironmentVariable emptyTemp("TEMP", QByteArray());
  const NodrelTest::TScopedEnvironmentVariable tmpdir("TMPDIR", system.path().toUtf8());
  EXPECT_EQ(PrivateTempFolder(nullptr), QDir(QDir::tempPath()).filePath(QStringLiteral("nodrel-%1").arg(getuid())));
  EXPECT_TRUE(QDir(system.path()).exists(QStringLiteral("nodrel-%1").arg(getuid())));
}

TEST_F(PrivateTempFolderTest, RefusesWhatOthersCouldReach)
{
  // A destination outside the checked path; only the first case creates it.
  const QByteArray target = QFile::encodeName(QDir(Temp.path()).filePath("elsewhere"));
  const struct {
    const char* Name;
    std::function<bool(const QByteArray&)> Make;  // puts the entry at the path
    const char* Reason;
  } cases[] = {
      {"symbolic link to a private folder",
       [&](const QByteArray& p) { return mkdir(target.constData(), 0700) == 0 && symlink(target.constData(), p) == 0; },
       "is a symbolic link"},
      {"dangling symbolic link", [](const QByteArray& p) { return symlink("/nonexistent/nodrel", p) == 0; },
       "is a symbolic link"},
      {"folder readable by all", [](const QByteArray& p) { return mkdir(p, 0700) == 0 && chmod(p, 0755) == 0; },
       "is open to other users (mode 0755)"},
      {"folder writable by the group", [](const QByteArray& p) { return mkdir(p, 0700) == 0 && chmod(p, 0720) == 0; },
       "is open to other users (mode 0720)"},
      {"folder its owner cannot write", [](const QByteArray& p) { return mkdir(p, 0700) == 0 && chmod(p, 0500) == 0; },
       "its owner may not read, write and enter it (mode 0500)"},
      {"plain file",
       [](const QByteArray& p) {
         QFile file(QFile::decodeName(p));
         return file.open(QIODevice::WriteOnly);
       },
       "is not a folder"},
  };
  // Each case puts one kind of entry at the path, expects a refusal naming the path and the
  // reason, then removes the entry so the next case starts with nothing there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(c.Make(Local()));
    // Recorded so the check after the call can show the entry was left exactly as it was.
    const mode_t before = EntryMode(Local());
    QString error;
    // An empty path is the refusal; the reason goes only into the error text.
    EXPECT_EQ(PrivateTempFolder(&error), QString());
    EXPECT_TRUE(error.contains(Expected)) << error.toStdString();
    EXPECT_TRUE(error.contains(c.Reason)) << error.toStdString();
    // Left for the user to look at, never repaired or removed behind their back.
    EXPECT_EQ(EntryMode(Local()), before);
    // unlink removes a link or a file and fails on a folder, which rmdir then removes. The 0500
    // folder can still go, since rmdir needs write access to the parent, not to the folder.
    ASSERT_TRUE(unlink(Local().constData()) == 0 || rmdir(Local().constData()) == 0);
    // The target exists only after the first case; a failing rmdir in the other cases is ignored.
    rmdir(target.constData());
  }
}

TEST_F(PrivateTempFolderTest, RefusesAnotherUsersFolder)
{
  // Only root may give a folder to another owner with chown.
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a folder to another user";
  }
  ASSERT_EQ(mkdir(Local().constData(), 0700), 0);
  // getuid() + 4242 is simply a uid other than the test's own; a group of -1 leaves the group
  // unchanged.
  ASSERT_EQ(chown(Local().constData(), getuid() + 4242, static_cast<gid_t>(-1)), 0);
  QString error;
  EXPECT_EQ(PrivateTempFolder(&error), QString());
  EXPECT_TRUE(error.contains(Expected)) << error.toStdString();
  EXPECT_TRUE(error.contains("belongs to another user")) << error.toStdString();
}

TEST_F(PrivateTempFolderTest, SaysWhenTheFolderCannotBeCreated)
{
  // Neither "no" nor "such" exists under Temp, and the test expects a failure with the message
  // starting with that path rather than the missing parents being made.
  const QString missing = QDir(Temp.path()).filePath("no/such/place");
  const NodrelTest::TScopedEnvironmentVariable temp("TEMP", missing.toUtf8());
  QString error;
  EXPECT_EQ(PrivateTempFolder(&error), QString());
  EXPECT_TRUE(error.startsWith("Cannot create the private temporary folder \"" + missing)) << error.toStdString();
}

}  // namespace
