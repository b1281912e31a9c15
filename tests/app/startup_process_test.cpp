// The program itself from start to the welcome window: the splash hands over and hides, and its
// hiding must not end the program, since no other window that ends it is visible then.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

TEST(StartupProcessTest, TheProgramOutlivesItsSplash)
{
  // A short name: the single-instance socket's whole path must fit a socket address.
  QTemporaryDir data(QDir::tempPath() + QStringLiteral("/nd-XXXXXX"));
  ASSERT_TRUE(data.isValid());
  const QString user = QStringLiteral("splash_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("USERNAME"), user);
  env.insert(QStringLiteral("APPDATA"), data.path());
  // The copy is killed below and cannot remove its socket: it goes into this test's own folder.
  env.insert(QStringLiteral("TMPDIR"), data.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(NODREL_EXECUTABLE), {QStringLiteral("-mi")});
  ASSERT_TRUE(program.waitForStarted(-1));
  // The windows exist once the main window has read its settings; the splash's growth and wait
  // (about 3.2 s) follow.
  const QString options = data.filePath(QStringLiteral("nodrel-data/options.json"));
  while (!QFileInfo::exists(options) && program.state() == QProcess::Running)
    QTest::qWait(20);
  ASSERT_TRUE(QFileInfo::exists(options)) << program.readAllStandardError().toStdString();
  QTest::qWait(6000);
  EXPECT_EQ(program.state(), QProcess::Running) << "exit code " << program.exitCode() << "\n"
                                                << program.readAllStandardError().toStdString();
  program.kill();
  program.waitForFinished(-1);
  EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("tuniqueinstance_NODREL_") + user)));
  EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(QStringLiteral("tuniqueinstance_NODREL_") + user)))
      << "nothing is left in the system's temporary folder";
}
