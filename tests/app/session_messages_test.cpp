// The classroom's own messages about the user database and the network configuration, in the
// interface language: a database too large to read at sign-in, a save that cannot create its
// folder in the users manager, and IP Configuration whose program cannot run.
#include "tests/app/StartupFixture.h"

#include "collab/Database.h"
#include "collab/forms/TestMngForm.h"
#include "collab/forms/UsersMngForm.h"

#include <QAction>
#include <QFile>

namespace {

class SessionMessagesTest : public StartupFixture {};

TEST_F(SessionMessagesTest, DatabaseAndNetworkConfigurationFailuresSpeakTheInterfaceLanguage)
{
  auto* users = StartupWindow<TfrmUsersMng>("frmUsersMng");
  auto* tests = StartupWindow<TfrmTestMng>("frmTestMng");
  ASSERT_NE(users, nullptr);
  ASSERT_NE(tests, nullptr);
  const QString big = FTemp.filePath(QStringLiteral("big.nddb"));
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(MaxDatabaseFileBytes + 1));
  }
  QFile blocker(FTemp.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString blockedFolder = QDir::toNativeSeparators(FTemp.filePath(QStringLiteral("blocker/inner")));

  // clang-format off
  const struct {
    const char* Language;
    const char* TooLarge;
    const char* NotSaved;
    const char* NoConfiguration;
  } cases[] = {
      {"English", "The user database \"", "The user database was not saved: the folder \"",
       "The network configuration cannot be shown: the command \""},
      {"Polski", "Nie wczytano bazy użytkowników „", "Nie zapisano bazy użytkowników: nie udało się utworzyć folderu „",
       "Nie można pokazać konfiguracji sieci: nie udało się uruchomić polecenia „"},
      {"Deutsch", "Die Benutzerdatenbank „", "Die Benutzerdatenbank wurde nicht gespeichert: Der Ordner „",
       "Die Netzwerkkonfiguration kann nicht angezeigt werden: Der Befehl „"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Language);
    Main->Settings->SetLanguage(QString::fromUtf8(c.Language));
    const TNDLanguagePack& pack = Main->Settings->CurrentLanguagePack();

    // Refused unread, naming the file and its size.
    Database().SetFileName(big);
    ASSERT_FALSE(Session->TeacherLogin(QStringLiteral("admin"), Main->Settings->AdminPassword));
    const QString tooLarge = Session->LastError;
    EXPECT_TRUE(tooLarge.startsWith(QString::fromUtf8(c.TooLarge) + QDir::toNativeSeparators(big)))
        << tooLarge.toStdString();
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("67108865"))) << tooLarge.toStdString();

    // A save that cannot make its folder: the window's own sentence, then what happened.
    Database().SetFileName({});
    ASSERT_TRUE(Session->TeacherLogin(QStringLiteral("admin"), Main->Settings->AdminPassword))
        << Session->LastError.toStdString();
    Database().SetFileName(FTemp.filePath(QStringLiteral("blocker/inner/nodreldb.nddb")));
    Dialogs.Errors.clear();
    users->acSaveDB->trigger();
    ASSERT_EQ(Dialogs.Errors.size(), 1u);
    const QString notSaved = Dialogs.Errors[0];
    EXPECT_TRUE(notSaved.startsWith(pack.GetText(2425))) << notSaved.toStdString();
    EXPECT_TRUE(notSaved.contains(QString::fromUtf8(c.NotSaved) + blockedFolder)) << notSaved.toStdString();
    Database().SetFileName({});
    Session->Reset();

    Dialogs.Errors.clear();
    tests->IpConfigProgram = FTemp.filePath(QStringLiteral("no-such-program"));
    tests->acIPConfig->trigger();
    ASSERT_EQ(Dialogs.Errors.size(), 1u);
    EXPECT_TRUE(Dialogs.Errors[0].startsWith(QString::fromUtf8(c.NoConfiguration) + tests->IpConfigProgram))
        << Dialogs.Errors[0].toStdString();
  }
}

}  // namespace
