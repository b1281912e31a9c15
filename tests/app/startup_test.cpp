#include "app/MainForm.h"
#include "collab/Session.h"
#include "app/Startup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class StartupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    FOldAppData = qgetenv("APPDATA");
    qputenv("APPDATA", FTemp.path().toUtf8());
    TMainForm::WarningSink = [this](const QString& m) { Warnings << m; };
  }
  void TearDown() override { qputenv("APPDATA", FOldAppData); }

  void WriteOptions(const QByteArray& json)
  {
    ASSERT_TRUE(QDir().mkpath(FTemp.filePath("nodrel-data")));
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }
  QJsonObject ReadOptions()
  {
    QFile f(FTemp.filePath("nodrel-data/options.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
  }

  QTemporaryDir FTemp;
  QByteArray FOldAppData;
  QStringList Warnings;
};

TEST_F(StartupTest, CreatesTheEightWindowsInOrderAndKeepsThemHidden)
{
  TNDStartup startup;
  startup.CreateWindows();
  std::vector<QString> names;
  for (QWidget* w : startup.Windows()) {
    names.push_back(w->objectName());
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(w->isWindow());
  }
  EXPECT_EQ(names, TNDStartup::WindowNames());
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names.front(), QStringLiteral("MainForm"));
  EXPECT_EQ(MainForm, startup.Main());
  // Only the main window ends the program when it closes.
  for (QWidget* w : startup.Windows())
    EXPECT_EQ(w->testAttribute(Qt::WA_QuitOnClose), w == startup.Main()) << w->objectName().toStdString();
  // The main window read its settings while it was created.
  EXPECT_FALSE(ReadOptions().isEmpty());
  EXPECT_EQ(startup.Main()->ActionList1->Count(), 81);
}

TEST_F(StartupTest, MainWindowTakesItsLanguageAndSchemeFromTheSettings)
{
  struct Case
  {
    const char* Json;
    const char* Copy;
    const char* ConsoleHint;
    bool Dark;
  };
  const Case cases[] = {
      {R"({"nodrel":{"view":{"language":"English"},"design":{"dark":true}}})", "Copy",
       "Enter the data or command", true},
      {R"({"nodrel":{"view":{"language":"Deutsch"}}})", "Kopieren", "Geben Sie Daten oder einen Befehl ein", false},
      {R"({"nodrel":{"view":{"language":"Polski"}}})", "Kopiuj", "Wprowadź dane lub polecenie", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Json);
    WriteOptions(c.Json);
    TMainForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ActionList1->Action("acCopy")->text(), QString::fromUtf8(c.Copy));
    EXPECT_EQ(form.findChild<QLineEdit*>("edConsoleInput")->placeholderText(), QString::fromUtf8(c.ConsoleHint));
    EXPECT_EQ(IsDarkPalette(form.GetColorScheme()), c.Dark);
  }
  EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(StartupTest, ClosingTheMainWindowWritesTheSettings)
{
  WriteOptions(R"({"nodrel":{"view":{"language":"English"}}})");
  TMainForm form;
  form.Settings->AddRecentProject(QStringLiteral("/home/u/a.ndproj"));
  form.ApplyColorMode(false);
  form.show();
  EXPECT_TRUE(form.close());
  const QJsonObject nodrel = ReadOptions()["nodrel"].toObject();
  EXPECT_EQ(nodrel["view"].toObject()["language"].toString(), QStringLiteral("English"));
  EXPECT_TRUE(nodrel["design"].toObject()["dark"].toBool());
  EXPECT_EQ(nodrel["project"].toObject()["recent"].toVariant().toStringList(),
            QStringList{QStringLiteral("/home/u/a.ndproj")});
}

TEST_F(StartupTest, AStudentsCopyWritesNoSettingsOnClose)
{
  const QByteArray before = R"({"nodrel":{"view":{"language":"Deutsch"}}})";
  WriteOptions(before);
  TNDSessionModule session;
  Session->Mode = smStudent;
  TMainForm form;
  form.Settings->SetLanguage(QStringLiteral("English"));
  form.show();
  EXPECT_TRUE(form.close());
  QFile f(FTemp.filePath("nodrel-data/options.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(StartupTest, DamagedSettingsDoNotStopTheStart)
{
  WriteOptions("{ not json");
  TNDStartup startup;
  startup.CreateWindows();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains(QStringLiteral("damaged"))) << Warnings[0].toStdString();
  EXPECT_EQ(startup.Windows().size(), 8u);
}

TEST_F(StartupTest, MainWindowScreenshot)
{
  for (const char* language : {"Polski", "English"}) {
    WriteOptions(QByteArray(R"({"nodrel":{"view":{"language":")") + language + R"("}}})");
    TMainForm form;
    form.resize(900, 560);
    form.show();
    const QString file = QDir::temp().filePath(QStringLiteral("nodrel_main_%1.png").arg(language));
    EXPECT_TRUE(form.grab().save(file));
    form.hide();
  }
}

}  // namespace
