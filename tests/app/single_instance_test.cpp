#include "app/LanguagePack.h"
#include "app/SingleInstance.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

QString UniqueUser() { return QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(12); }

// Points the temporary folder, where the local servers keep their socket files, at a folder of
// the test's own while it lives. The name is short: a socket's whole path must fit its address.
class TPrivateTempFolder {
public:
  TPrivateTempFolder()
      : FDir(QDir::tempPath() + QStringLiteral("/nd-XXXXXX")), FVariable("TMPDIR", FDir.path().toUtf8())
  {
  }
  bool IsValid() const { return FDir.isValid(); }
  QString Path() const { return FDir.path(); }

private:
  QTemporaryDir FDir;
  NodrelTest::TScopedEnvironmentVariable FVariable;
};

bool ServerAnswers(const QString& name)
{
  QLocalSocket socket;
  socket.connectToServer(name);
  return socket.waitForConnected(1000);
}

// What a copy that crashed leaves behind: a socket file nobody listens on.
void LeaveStaleSocket(const QString& name)
{
  const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof(addr.sun_path));
  std::memcpy(addr.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(path)));
}

TEST(SingleInstance, MultiInstanceOptionIsMatchedExactly)
{
  struct Case {
    QStringList Arguments;
    bool Expected;
  };
  const Case cases[] = {
      {{"nodrel"}, false},
      {{"nodrel", "-mi"}, true},
      {{"nodrel", "--mi"}, true},
      {{"nodrel", "--mi=yes"}, true},
      {{"nodrel", "project.ndproj", "-mi"}, true},
      {{"nodrel", "-MI"}, false},
      {{"nodrel", "--Mi"}, false},
      {{"nodrel", "-mi=1"}, false},
      {{"nodrel", "mi"}, false},
      {{"nodrel", "---mi"}, false},
      {{"nodrel", "-mix"}, false},
      {{"-mi"}, false},  // the program's own name is not an option
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasMultiInstanceOption(c.Arguments), c.Expected) << c.Arguments.join(' ').toStdString();
}

TEST(SingleInstance, IdentifierCarriesTheUserName)
{
  const NodrelTest::TScopedEnvironmentVariable userName("USERNAME", "ala ma/kota");
  EXPECT_EQ(TNDSingleInstance::DefaultIdentifier(), QStringLiteral("NODREL_ala_ma_kota"));
  EXPECT_EQ(TNDSingleInstance::ServerName(QStringLiteral("NODREL_x")), QStringLiteral("tuniqueinstance_NODREL_x"));
}

TEST(SingleInstance, FirstCopyHoldsTheServerUntilItEnds)
{
  const TPrivateTempFolder temp;
  ASSERT_TRUE(temp.IsValid());
  const QString id = QStringLiteral("NODREL_") + UniqueUser();
  auto first = std::make_unique<TNDSingleInstance>();
  EXPECT_FALSE(first->Check(id));
  EXPECT_TRUE(first->IsServerRunning());

  TNDSingleInstance second;
  EXPECT_TRUE(second.Check(id));
  EXPECT_FALSE(second.IsServerRunning()) << "a further copy starts no server";

  first.reset();
  TNDSingleInstance third;
  EXPECT_FALSE(third.Check(id));
  EXPECT_TRUE(third.IsServerRunning());
}

TEST(SingleInstance, StaleServerOfACrashedCopyIsTakenOver)
{
  const TPrivateTempFolder temp;
  ASSERT_TRUE(temp.IsValid());
  const QString id = QStringLiteral("NODREL_") + UniqueUser();
  LeaveStaleSocket(TNDSingleInstance::ServerName(id));
  TNDSingleInstance copy;
  EXPECT_FALSE(copy.Check(id));
  EXPECT_TRUE(ServerAnswers(TNDSingleInstance::ServerName(id)));
  TNDSingleInstance later;
  EXPECT_TRUE(later.Check(id));
}

// What the program finds when it cannot mark itself as the running copy, told in the interface
// language on a line of its own under the sentence that says what that means, with the system's
// own words where it has some; the library's words ("QLocalServer::listen: Name error") never.
TEST(SingleInstance, AServerThatCannotStartIsToldInTheInterfaceLanguage)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A path that leaves no room for the socket's name in a socket address.
  const QString deep =
      folder.filePath(QString(60, QLatin1Char('d')) + QLatin1Char('/') + QString(60, QLatin1Char('e')));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString missing = folder.filePath(QStringLiteral("missing"));
  const QString file = folder.filePath(QStringLiteral("file"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Nothing can be created in it: a folder without write permission, or, for the superuser, whom
  // permissions do not stop, the process file system.
  QString readOnly = folder.filePath(QStringLiteral("read-only"));
  ASSERT_TRUE(QDir().mkpath(readOnly));
  ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  if (::geteuid() == 0) readOnly = QStringLiteral("/proc");
  const QByteArray attempt = QFile::encodeName(readOnly + QStringLiteral("/nodrel-try"));
  ASSERT_NE(::mkdir(attempt.constData(), 0700), 0) << readOnly.toStdString() << " can be written";
  const QString readOnlyWords = QString::fromLocal8Bit(std::strerror(errno));

  const QString id = QStringLiteral("NODREL_") + UniqueUser();
  const QString name = TNDSingleInstance::ServerName(id);
  const struct {
    const char* Name;
    QString Temp;
    QString Path;
    QString Words;
    const char* English;
    const char* Polish;
    const char* German;
  } rows[] = {
      {"read-only", readOnly, readOnly, readOnlyWords, "The temporary folder \"%1\" cannot be written",
       "Nie można zapisywać w folderze tymczasowym „%1”",
       "In den temporären Ordner „%1“ kann nicht geschrieben werden"},
      {"missing", missing, missing, QString::fromLocal8Bit(std::strerror(ENOENT)),
       "The temporary folder \"%1\" cannot be used", "Nie można użyć folderu tymczasowego „%1”",
       "Der temporäre Ordner „%1“ kann nicht verwendet werden"},
      {"a file", file, file, QString::fromLocal8Bit(std::strerror(ENOTDIR)),
       "The temporary folder \"%1\" cannot be used", "Nie można użyć folderu tymczasowego „%1”",
       "Der temporäre Ordner „%1“ kann nicht verwendet werden"},
      {"too deep", deep, deep + QLatin1Char('/') + name, QString(),
       "The path of the socket \"%1\" is longer than a socket's address can hold",
       "Ścieżka gniazda „%1” jest dłuższa, niż może pomieścić adres gniazda",
       "Der Pfad des Sockets „%1“ ist länger, als die Adresse eines Sockets fassen kann"},
  };
  TNDLanguagePacks packs;
  const QString first[] = {
      QStringLiteral("Nodrel cannot mark this copy as the one running: a further copy started now does not notice it "
                     "and opens as well."),
      QStringLiteral("Nodrel nie może oznaczyć tej kopii jako uruchomionej: kolejna kopia uruchomiona teraz jej nie "
                     "zauważy i również się otworzy."),
      QStringLiteral("Nodrel kann diese Kopie nicht als die laufende kennzeichnen: Eine jetzt gestartete weitere Kopie "
                     "bemerkt sie nicht und öffnet sich ebenfalls."),
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const NodrelTest::TScopedEnvironmentVariable temp("TMPDIR", row.Temp.toUtf8());
    std::optional<ENDSingleInstanceError> error;
    try {
      TNDSingleInstance copy;
      copy.Check(id);
    } catch (const ENDSingleInstanceError& e) {
      error = e;
    }
    ASSERT_TRUE(error.has_value()) << "the server started in " << row.Temp.toStdString();
    const QString ending =
        row.Words.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + row.Words + QLatin1Char('.');
    const char* sentences[] = {row.English, row.Polish, row.German};
    const char* names[] = {"English", "Polski", "Deutsch"};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(names[i]);
      const QStringList lines =
          SingleInstanceWarning(*error, packs.Get(QString::fromLatin1(names[i]))).split(QStringLiteral("\r\n"));
      ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(lines[0], first[i]);
      EXPECT_EQ(lines[1], QString::fromUtf8(sentences[i]).arg(row.Path) + ending);
    }
    // The log has it in English.
    EXPECT_EQ(QString::fromStdString(error->what()), QStringLiteral("Cannot start the single-instance server: ")
                                                         + QString::fromUtf8(row.English).arg(row.Path) + ending);
  }
  QFile::setPermissions(folder.filePath(QStringLiteral("read-only")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The program itself, run as separate copies under a user name of their own.
class ProgramCopies : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FData.isValid());
    ASSERT_TRUE(FTemp.isValid());
    FUser = UniqueUser();
    FServerName = TNDSingleInstance::ServerName(QStringLiteral("NODREL_") + FUser);
    // The copies keep their socket in the test's own folder; a full path reaches it from here.
    FServer = QDir(FTemp.path()).filePath(FServerName);
  }
  void TearDown() override
  {
    for (QProcess* p : FRunning) {
      p->kill();
      p->waitForFinished(-1);
      delete p;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(QDir::tempPath()).filePath(FServerName)))
        << "a copy left its socket in the system's temporary folder";
    QLocalServer::removeServer(FServer);
  }

  QProcess* Start(const QStringList& arguments, const QString& dataFolder)
  {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("USERNAME"), FUser);
    env.insert(QStringLiteral("APPDATA"), dataFolder);
    env.insert(QStringLiteral("TMPDIR"), FTemp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(NODREL_EXECUTABLE), arguments);
    EXPECT_TRUE(p->waitForStarted(-1));
    FRunning.push_back(p);
    return p;
  }

  // Waits, without a limit of its own, until the condition holds or the copy has ended.
  template <typename Condition>
  static bool WaitWhileRunning(QProcess* p, Condition condition)
  {
    while (!condition()) {
      if (p->state() == QProcess::NotRunning) return condition();
      QTest::qWait(20);
    }
    return true;
  }

  static QString OptionsFile(const QString& folder) { return folder + QStringLiteral("/nodrel-data/options.json"); }

  QTemporaryDir FData;
  QTemporaryDir FTemp{QDir::tempPath() + QStringLiteral("/nd-XXXXXX")};
  QString FUser;
  QString FServerName;
  QString FServer;
  std::vector<QProcess*> FRunning;
};

TEST_F(ProgramCopies, SecondCopyExitsAtOnceUnlessAllowed)
{
  const QString firstData = FData.filePath(QStringLiteral("first"));
  QProcess* first = Start({}, firstData);
  ASSERT_TRUE(WaitWhileRunning(first, [&] { return ServerAnswers(FServer); }))
      << first->readAllStandardError().toStdString();
  // The first copy has read its settings once its main window exists.
  ASSERT_TRUE(WaitWhileRunning(first, [&] { return QFileInfo::exists(OptionsFile(firstData)); }));

  // A second copy ends silently with exit code 0, before it creates any window.
  const QString secondData = FData.filePath(QStringLiteral("second"));
  QProcess* second = Start({}, secondData);
  ASSERT_TRUE(second->waitForFinished(-1));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_FALSE(QFileInfo::exists(OptionsFile(secondData)));

  // Upper case does not count as the option.
  QProcess* upper = Start({QStringLiteral("-MI")}, secondData);
  ASSERT_TRUE(upper->waitForFinished(-1));
  EXPECT_EQ(upper->exitCode(), 0);
  EXPECT_FALSE(QFileInfo::exists(OptionsFile(secondData)));

  // With "-mi" it starts completely: it gets as far as reading its settings.
  const QString thirdData = FData.filePath(QStringLiteral("third"));
  QProcess* allowed = Start({QStringLiteral("--mi")}, thirdData);
  EXPECT_TRUE(WaitWhileRunning(allowed, [&] { return QFileInfo::exists(OptionsFile(thirdData)); }))
      << allowed->readAllStandardError().toStdString();
  EXPECT_EQ(allowed->state(), QProcess::Running);
}

TEST_F(ProgramCopies, CopyThatCrashedDoesNotStopTheNextStart)
{
  QProcess* crashed = Start({}, FData.filePath(QStringLiteral("a")));
  ASSERT_TRUE(WaitWhileRunning(crashed, [&] { return ServerAnswers(FServer); }));
  crashed->kill();  // no clean-up: its socket file stays behind
  crashed->waitForFinished(-1);
  ASSERT_TRUE(QFileInfo::exists(FServer));
  ASSERT_FALSE(ServerAnswers(FServer));

  QProcess* next = Start({}, FData.filePath(QStringLiteral("b")));
  EXPECT_TRUE(WaitWhileRunning(next, [&] { return ServerAnswers(FServer); }))
      << next->readAllStandardError().toStdString();
  EXPECT_EQ(next->state(), QProcess::Running);
}

}  // namespace
