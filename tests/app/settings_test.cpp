/*
 * Tests how the settings object reads and writes its options file, keeps its recent-project list,
 * picks and switches language packs, and blends colours. The fixture points the data folder at a
 * fresh temporary folder, and its Load helper installs hooks that collect warnings and count
 * language applications before loading. Each test then checks both the object's fields and the
 * JSON left on disk. The message tests run this same binary again as a child process, with locale
 * variables and a probe variable set. The child writes each message to a text file, and the parent
 * compares it with the expected first line for that language.
 */
#include "app/Settings.h"
#include "app/WindowAppearance.h"
#include "collab/Database.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Points the data folder at a fresh temporary folder for each test.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FTemp.isValid());
    // The scoped data folder sends the settings to the temporary path, and they keep their file in
    // nodrel-data beneath it, which is what Folder() builds; the fallback test checks that
    // FileName() equals File().
    FDataFolder.emplace(FTemp.path());
    // Load and the tests can change this global, and ExpectDefaults wants it true, so each test
    // starts with it true again.
    ConsoleChangesVariables = true;
  }
  void TearDown() override
  {
    // The scoped data folder ends here, while FTemp still exists.
    FDataFolder.reset();
    ConsoleChangesVariables = true;
  }

  QString Folder() const { return FTemp.filePath(QStringLiteral("nodrel-data")); }
  QString File() const { return QDir(Folder()).filePath(QStringLiteral("options.json")); }

  // Creates the data folder first, because a fresh temporary folder lacks it, and asserts that
  // every byte was written; the file closes when f leaves scope, so the settings later read the
  // whole contents.
  void WriteOptions(const QByteArray& data) const
  {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
  }
  // A missing or unparseable file gives a null document, whose object() is empty, so a comparison
  // against it fails without crashing.
  QJsonObject ReadOptions() const { return QJsonDocument::fromJson(NodrelTest::ReadFileBytes(File())).object(); }

  // Loads into a settings object that records warnings and language applications.
  void Load(TNDSettings& s)
  {
    // The hooks must be set before Load so that warnings raised during loading are caught;
    // Warnings keeps growing across loads until a test clears it.
    s.Hooks.Warn = [this](const QString& m) { Warnings << m; };
    s.Hooks.ApplyLanguage = [this] { ++LanguageApplications; };
    s.Load();
  }

  // FTemp is declared first, so it is built before FDataFolder, which takes its path in SetUp.
  QTemporaryDir FTemp;
  std::optional<NodrelTest::TScopedDataFolder> FDataFolder;
  QStringList Warnings;
  // Counts calls of the ApplyLanguage hook; loading a stored Deutsch is expected to apply it
  // exactly once.
  int LanguageApplications = 0;
};

// The values an object holds when nothing usable was read: white export colour, menu animation on,
// no recent projects, a light scheme, and the console flag set.
void ExpectDefaults(const TNDSettings& s)
{
  EXPECT_EQ(s.ExportColor, 0xFFFFFFu);
  EXPECT_TRUE(s.MenuAnimation);
  EXPECT_TRUE(s.RecentProjects.isEmpty());
  EXPECT_FALSE(IsDarkPalette(s.ColorScheme));
  EXPECT_TRUE(ConsoleChangesVariables);
}

TEST_F(SettingsTest, FirstStartCreatesTheFolderAndStoresOnlyTheLanguage)
{
  // First start is run without the folder and then with an empty one; both must give defaults, no
  // warning, and a file holding just the language.
  for (const bool folderExists : {false, true}) {
    SCOPED_TRACE(folderExists ? "folder exists" : "no folder");
    QDir(Folder()).removeRecursively();
    if (folderExists) {
      ASSERT_TRUE(QDir().mkpath(Folder()));
    }
    TNDSettings s;
    Load(s);
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join('\n').toStdString();
    ExpectDefaults(s);
    EXPECT_EQ(s.Language, DefaultLanguageName());
    // The whole file is compared, so any further key written on a first start fails the test.
    QJsonObject expected{{"nodrel", QJsonObject{{"view", QJsonObject{{"language", DefaultLanguageName()}}}}}};
    EXPECT_EQ(ReadOptions(), expected);
  }
}

TEST_F(SettingsTest, SavedValuesComeBackOnTheNextStart)
{
  {
    // The braces end this object before a second one loads the file, so the values can only come
    // back through the file.
    TNDSettings s;
    s.SetColorScheme(DarkPalette());
    s.ExportColor = 0x123456;
    s.SetMenuAnimation(false);
    s.RecentProjects = {QStringLiteral("/home/ala/zażółć.ndproj"), QStringLiteral("/tmp/b.ndproj")};
    s.SetLanguage(QStringLiteral("Deutsch"));
    // Set false here so the saved changevars is false, which differs from the default and proves
    // the round trip.
    ConsoleChangesVariables = false;
    s.Save();
  }
  const QJsonObject nodrel = ReadOptions().value("nodrel").toObject();
  EXPECT_EQ(nodrel["info"].toObject()["version"], QJsonValue("1.2.0"));
  EXPECT_EQ(nodrel["design"].toObject()["dark"], QJsonValue(true));
  EXPECT_EQ(nodrel["project"].toObject()["export_color"], QJsonValue(0x123456));
  EXPECT_EQ(nodrel["project"].toObject()["menu_animation"], QJsonValue(false));
  EXPECT_TRUE(nodrel["project"].toObject()["recent"].isArray());
  EXPECT_EQ(nodrel["view"].toObject()["language"], QJsonValue("Deutsch"));
  EXPECT_EQ(nodrel["console"].toObject()["changevars"], QJsonValue(false));
  // QJsonDocument's indented format uses four spaces, so a newline followed by four spaces shows
  // the file was not written compact.
  EXPECT_TRUE(NodrelTest::ReadFileBytes(File()).contains("\n    ")) << "written indented";

  // Set back to true so that, at the end, only Load could have made it false again.
  ConsoleChangesVariables = true;
  TNDSettings s;
  Load(s);
  EXPECT_TRUE(Warnings.isEmpty());
  EXPECT_TRUE(IsDarkPalette(s.ColorScheme));
  EXPECT_EQ(s.ExportColor, 0x123456u);
  EXPECT_FALSE(s.MenuAnimation);
  EXPECT_EQ(s.RecentProjects,
            QStringList({QStringLiteral("/home/ala/zażółć.ndproj"), QStringLiteral("/tmp/b.ndproj")}));
  EXPECT_EQ(s.Language, QStringLiteral("Deutsch"));
  EXPECT_EQ(LanguageApplications, 1);
  EXPECT_FALSE(ConsoleChangesVariables);

  // Switching back to light and closing stores false.
  s.SetColorScheme(LightPalette());
  s.Save();
  EXPECT_EQ(ReadOptions()["nodrel"].toObject()["design"].toObject()["dark"], QJsonValue(false));
}

TEST_F(SettingsTest, StoredValuesAreReadByTheirRules)
{
  struct Case {
    const char* Name;
    const char* Json;
    const char* Language;
    QStringList Recent;
    TColor ExportColor;
  };
  // Surrounding whitespace is trimmed from a pack name, but a name in another letter case, an
  // unknown name or a non-string leaves Polski, the language a new object starts with (see
  // LanguageChangesOnlyForAnotherPackName). In recent lists, strings, numbers and booleans become
  // text, while null, objects and arrays are dropped. Values of the wrong type keep their defaults
  // and raise no warning.
  const Case cases[] = {
      {"blanks around a pack name", R"({"nodrel":{"view":{"language":" \tEnglish \n"}}})", "English", {}, 0xFFFFFF},
      {"other letter case", R"({"nodrel":{"view":{"language":"english"}}})", "Polski", {}, 0xFFFFFF},
      {"no such pack", R"({"nodrel":{"view":{"language":"Klingon"}}})", "Polski", {}, 0xFFFFFF},
      {"language not a string", R"({"nodrel":{"view":{"language":7}}})", "Polski", {}, 0xFFFFFF},
      {"recent scalars become text, others are skipped",
       R"({"nodrel":{"project":{"recent":["a.ndproj",5,true,null,{"x":1},[2],"B.ndproj"]}}})",
       "Polski",
       {"a.ndproj", "5", "true", "B.ndproj"},
       0xFFFFFF},
      {"recent not an array", R"({"nodrel":{"project":{"recent":"a.ndproj"}}})", "Polski", {}, 0xFFFFFF},
      {"export colour", R"({"nodrel":{"project":{"export_color":255}}})", "Polski", {}, 0xFF},
      {"export colour of the wrong type", R"({"nodrel":{"project":{"export_color":"red"}}})", "Polski", {}, 0xFFFFFF},
      {"wrong types everywhere",
       R"({"nodrel":{"design":{"dark":"yes"},"project":{"menu_animation":0},"console":{"changevars":[]}}})",
       "Polski",
       {},
       0xFFFFFF},
      {"nodrel not an object", R"({"nodrel":3})", "Polski", {}, 0xFFFFFF},
  };
  // Each case overwrites the same options file, and Warnings is never cleared, so a warning in one
  // case also fails every case after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteOptions(c.Json);
    TNDSettings s;
    Load(s);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(s.Language, QString::fromUtf8(c.Language));
    EXPECT_EQ(s.RecentProjects, c.Recent);
    EXPECT_EQ(s.ExportColor, c.ExportColor);
    EXPECT_TRUE(s.MenuAnimation);
    EXPECT_FALSE(IsDarkPalette(s.ColorScheme));
    EXPECT_TRUE(ConsoleChangesVariables);
    // Reading never rewrites an existing file.
    EXPECT_EQ(NodrelTest::ReadFileBytes(File()), QByteArray(c.Json));
  }
}

// A file that lists more recent projects than the list may hold (edited by hand, or written by
// another program) gives the newest twenty, and only those are written back.
TEST_F(SettingsTest, AnOverlongRecentListIsCutToTwentyOnReading)
{
  struct Case {
    const char* Name;
    int Entries;
    bool SkippedFirst;  // a value that is no path stands first and does not count
  };
  // The last case puts a null first: it is dropped, all twenty paths are still kept, so the limit
  // counts kept paths and not array slots.
  const Case cases[] = {{"ten thousand", 10000, false},
                        {"twenty-one", 21, false},
                        {"twenty", 20, false},
                        {"twenty after a skipped value", 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QJsonArray recent;
    if (c.SkippedFirst) recent.append(QJsonValue());
    QStringList expected;
    for (int i = 0; i < c.Entries; ++i) {
      const QString path = QStringLiteral("/p/%1.ndproj").arg(i);
      recent.append(path);
      // The expected list is the first twenty in file order, since the list's front holds the
      // newest project.
      if (i < 20) expected << path;
    }
    WriteOptions(
        QJsonDocument(QJsonObject{{"nodrel", QJsonObject{{"project", QJsonObject{{"recent", recent}}}}}}).toJson());
    TNDSettings s;
    Load(s);
    EXPECT_EQ(s.RecentProjects, expected);
    // Saving after the cut must write the same number of entries, so the cut list is what gets
    // stored.
    s.Save();
    EXPECT_EQ(ReadOptions()["nodrel"].toObject()["project"].toObject()["recent"].toArray().size(), expected.size());
  }
}

TEST_F(SettingsTest, DamagedFileIsSetAsideAndDefaultsAreUsed)
{
  // Covers an empty file, truncated JSON, an array, a bare word, a JSON string and binary bytes;
  // the last is built with an explicit length so that its leading zero byte is kept.
  const QByteArray contents[] = {"",           "{\"nodrel\":{\"view\":",      "[1,2,3]", "hello",
                                 "\"Polski\"", QByteArray("\x00\xff\xfe{", 4)};
  for (const QByteArray& damaged : contents) {
    SCOPED_TRACE(damaged.toStdString());
    // Removing the folder stops set-aside files from earlier passes being counted in this one.
    QDir(Folder()).removeRecursively();
    Warnings.clear();
    WriteOptions(damaged);
    TNDSettings s;
    Load(s);
    ASSERT_EQ(Warnings.size(), 1);
    ExpectDefaults(s);
    // Exactly one set-aside file must exist, its name must appear in the single warning, and its
    // bytes must equal what was written.
    const QStringList aside = QDir(Folder()).entryList({QStringLiteral("options.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(aside[0])) << Warnings[0].toStdString();
    EXPECT_EQ(NodrelTest::ReadFileBytes(QDir(Folder()).filePath(aside[0])), damaged) << "the user's file is kept";
    // A fresh file takes its place, as on a first start.
    EXPECT_EQ(ReadOptions()["nodrel"].toObject()["view"].toObject()["language"], QJsonValue(DefaultLanguageName()));
  }
}

TEST_F(SettingsTest, AFolderThatCannotBeMadeWarnsOnLoadAndRaisesOnSave)
{
  // A plain file where the data folder's parent should be: no folder can be created there.
  const QString blocker = FTemp.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // This scoped folder, a plain file, overrides the fixture's one for this test, so nodrel-data
  // cannot be made beneath it: loading warns once and keeps defaults, and saving throws.
  const NodrelTest::TScopedDataFolder blocked(blocker);
  TNDSettings s;
  Load(s);
  EXPECT_EQ(Warnings.size(), 1);
  ExpectDefaults(s);
  EXPECT_THROW(s.Save(), ENDSettingsError);
}

// A disk that fills while the settings are saved: an error, and the previous file stays whole.
TEST_F(SettingsTest, ASaveCutShortByAFullDiskKeepsThePreviousFile)
{
  TNDSettings s;
  Load(s);
  // The first save writes a small file whose bytes are kept in before for the final comparison.
  s.Save();
  const QByteArray before = NodrelTest::ReadFileBytes(File());
  // Twenty long paths make the new contents much longer than the old file, so they cannot fit
  // under the limit.
  for (int k = 0; k < 20; ++k)
    s.AddRecentProject(FTemp.filePath(QStringLiteral("a-long-project-name-%1.ndproj").arg(k)));
  {
    // The limit is the old size plus 100 bytes, so the new contents cannot be written in full; the
    // braces end the limit object before the file is read back.
    const NodrelTest::TFileSizeLimit full(static_cast<rlim_t>(before.size()) + 100);
    ASSERT_TRUE(full.Set());
    EXPECT_THROW(s.Save(), ENDSettingsError);
  }
  EXPECT_EQ(NodrelTest::ReadFileBytes(File()), before);
  // Only options.json may remain, so a cut-short save leaves no extra file in the folder.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("options.json")});
}

TEST_F(SettingsTest, DataFolderFallsBackToTheConfigFolder)
{
  EXPECT_EQ(TNDSettings::FileName(), File());
  // With an empty data folder, the settings fall back to nodrel-data inside XDG_CONFIG_HOME, which
  // is pointed into FTemp here.
  const NodrelTest::TScopedDataFolder noDataFolder(QStringLiteral(""));
  const NodrelTest::TScopedEnvironmentVariable xdg("XDG_CONFIG_HOME", FTemp.filePath(QStringLiteral("xdg")).toUtf8());
  EXPECT_EQ(TNDSettings::DataFolder(), FTemp.filePath(QStringLiteral("xdg/nodrel-data")));
}

TEST_F(SettingsTest, TheAdministratorPasswordIsKeptInMemoryOnly)
{
  {
    TNDSettings s;
    EXPECT_EQ(s.AdminPassword, QStringLiteral("nodrel-admin"));
    s.AdminPassword = QStringLiteral("changed-password");
    // A new object holds the built-in password; a changed one is saved to check that neither value
    // reaches the file.
    s.Save();
  }
  const QByteArray file = NodrelTest::ReadFileBytes(File());
  EXPECT_FALSE(file.contains("changed-password"));
  EXPECT_FALSE(file.contains("nodrel-admin"));
  int keys = 0;
  const QJsonObject nodrel = ReadOptions().value("nodrel").toObject();
  for (const QString& group : nodrel.keys())
    keys += static_cast<int>(nodrel[group].toObject().size());
  // Seven keys across all groups: version, dark, export_color, menu_animation, recent, language
  // and changevars, as the saved-values test reads them. So no password key sits beside them.
  EXPECT_EQ(keys, 7);

  TNDSettings s;
  Load(s);
  // Loading gives the built-in password again, not the changed one, because none was stored.
  EXPECT_EQ(s.AdminPassword, QString::fromLatin1(DefaultAdminPassword));
  // The classroom database lives beside the settings file.
  EXPECT_EQ(QFileInfo(TNDDatabase::DefaultFileName()).absolutePath(), Folder());
}

// What the settings tell the user when their file or folder cannot be used, in the language the
// program starts in, which on a first start follows the user's own: each case runs in a copy of
// this test started in that language.
namespace {

// Set only in the child process; its value is the folder where the child writes its results, and
// its presence turns the test body into RunSettingsCases.
constexpr char ProbeVariable[] = "NODREL_SETTINGS_MESSAGES_PROBE";

// The cases, each in a data folder of its own under the probe's folder.
enum TSettingsCase { scNoFolder, scUnreadable, scUnwritable, scDamaged, scNoFolderOnSave };
// A std::map walks in enum order, so the child and the parent go through the cases alike; each
// name is both a case folder and the stem of its .txt file.
const std::map<TSettingsCase, const char*> CaseNames = {{scNoFolder, "no-folder"},
                                                        {scUnreadable, "unreadable"},
                                                        {scUnwritable, "unwritable"},
                                                        {scDamaged, "damaged"},
                                                        {scNoFolderOnSave, "no-folder-on-save"}};

// In the copy: sets each case up under FOLDER, loads (and for one case saves), and writes what
// the user was told to FOLDER/CASE.txt.
void RunSettingsCases(const QString& folder)
{
  for (const auto& [kind, name] : CaseNames) {
    const QString appData = folder + QLatin1Char('/') + QString::fromLatin1(name);
    ASSERT_TRUE(QDir().mkpath(appData));
    const QString data = appData + QStringLiteral("/nodrel-data");
    QString said;
    switch (kind) {
      case scNoFolder:
      case scNoFolderOnSave: {
        // A plain file named nodrel-data stands where the folder must go, so the folder cannot be
        // created.
        QFile plain(data);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        break;
      }
      case scUnreadable:
        // A folder where the file should be: it opens for no reading.
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/options.json")));
        break;
      case scUnwritable:
        // A link to a folder that is not there: no file can be written through it.
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(
            QFile::link(appData + QStringLiteral("/missing/options.json"), data + QStringLiteral("/options.json")));
        break;
      case scDamaged: {
        ASSERT_TRUE(QDir().mkpath(data));
        QFile file(data + QStringLiteral("/options.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"nodrel\":");
        break;
      }
    }
    const NodrelTest::TScopedDataFolder dataFolder(appData);
    TNDSettings settings;
    settings.Hooks.Warn = [&said](const QString& message) { said += message; };
    settings.Load();
    // For the save case the load warning is dropped, so only the message of the exception thrown
    // by Save is recorded.
    if (kind == scNoFolderOnSave) {
      said.clear();
      try {
        settings.Save();
      } catch (const ENDSettingsError& e) {
        said = QString::fromStdString(e.what());
      }
    }
    // The result lies beside the case folder as CASE.txt in UTF-8, where the parent reads it.
    QFile out(appData + QStringLiteral(".txt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(said.toUtf8());
  }
}

struct TLanguageRow {
  const char* Language;  // as the user's environment names it
  // The first line of each case, with %1 for the file or folder and %2 for the damaged file's
  // new name.
  std::map<TSettingsCase, const char*> FirstLines;
};

// Lets gtest print a parameter as its locale name rather than as raw bytes.
void PrintTo(const TLanguageRow& row, std::ostream* out) { *out << row.Language; }

class SettingsMessagesTest : public ::testing::TestWithParam<TLanguageRow> {};

}  // namespace

TEST_P(SettingsMessagesTest, EachIsWhollyInTheUsersLanguageWithTheReasonOnALineOfItsOwn)
{
  // In the child only the cases run; the parent's checks are skipped there.
  if (qEnvironmentVariableIsSet(ProbeVariable)) {
    RunSettingsCases(qEnvironmentVariable(ProbeVariable));
    return;
  }
  const TLanguageRow& row = GetParam();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QProcess copy;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(ProbeVariable), folder.path());
  // All four locale variables are set, so the child's language follows the row and not whatever
  // the parent's environment held.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    environment.insert(QString::fromLatin1(variable), QString::fromLatin1(row.Language));
  copy.setProcessEnvironment(environment);
  // /proc/self/exe is this running binary on Linux; the filter uses the full suite and instance
  // names, so the child runs only this language's instance.
  copy.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
             {QStringLiteral("--gtest_filter=%1.%2")
                  .arg(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()),
                       QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()))});
  // Waits up to 600000 ms, ten minutes; a zero exit code means the child's own assertions passed,
  // and its output is shown otherwise.
  ASSERT_TRUE(copy.waitForFinished(600000));
  ASSERT_EQ(copy.exitCode(), 0) << copy.readAllStandardOutput().toStdString();

  for (const auto& [kind, name] : CaseNames) {
    SCOPED_TRACE(name);
    const QString appData = folder.filePath(QString::fromLatin1(name));
    const QString data = QDir::toNativeSeparators(appData + QStringLiteral("/nodrel-data"));
    const QString file = QDir::toNativeSeparators(appData + QStringLiteral("/nodrel-data/options.json"));
    // No type filter is given, so directories count too; the unreadable case sets aside a folder,
    // not a file.
    const QStringList aside =
        QDir(appData + QStringLiteral("/nodrel-data")).entryList({QStringLiteral("options.json.damaged-*")});
    // The two folder cases name the nodrel-data folder in their sentence; the others name
    // options.json.
    const bool namesFolder = kind == scNoFolder || kind == scNoFolderOnSave;
    QString expected =
        QString::fromUtf8(row.FirstLines.at(kind)).replace(QStringLiteral("%1"), namesFolder ? data : file);
    // Only the unreadable and damaged sentences hold %2, which is filled with the path of the
    // single set-aside entry.
    if (expected.contains(QStringLiteral("%2"))) {
      ASSERT_EQ(aside.size(), 1);
      expected.replace(QStringLiteral("%2"),
                       QDir::toNativeSeparators(appData + QStringLiteral("/nodrel-data/") + aside[0]));
    }
    const QStringList lines =
        QString::fromUtf8(NodrelTest::ReadFileBytes(appData + QStringLiteral(".txt"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], expected);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(lines[1].trimmed().isEmpty()) << "the reason";
    EXPECT_FALSE(lines[1].contains(file)) << "the sentence alone names the file";
  }
}

// Instance names take the locale's first two letters: en, pl and de.
INSTANTIATE_TEST_SUITE_P(
    Languages, SettingsMessagesTest,
    ::testing::Values(
        TLanguageRow{"en_US.UTF-8",
                     {{scNoFolder, "The folder \"%1\" cannot be created. The default settings are used."},
                      {scUnreadable, "The settings file \"%1\" cannot be read. It was renamed to \"%2\". The default "
                                     "settings are used."},
                      {scUnwritable, "The settings file \"%1\" cannot be written. The default settings are used."},
                      {scDamaged, "The settings file \"%1\" is damaged. It was renamed to \"%2\". The default settings "
                                  "are used."},
                      {scNoFolderOnSave, "The folder \"%1\" cannot be created."}}},
        TLanguageRow{"pl_PL.UTF-8",
                     {{scNoFolder, "Nie można utworzyć folderu „%1”. Używane są ustawienia domyślne."},
                      {scUnreadable, "Nie można odczytać pliku ustawień „%1”. Zmieniono jego nazwę na „%2”. Używane "
                                     "są ustawienia domyślne."},
                      {scUnwritable, "Nie można zapisać pliku ustawień „%1”. Używane są ustawienia domyślne."},
                      {scDamaged, "Plik ustawień „%1” jest uszkodzony. Zmieniono jego nazwę na „%2”. Używane są "
                                  "ustawienia domyślne."},
                      {scNoFolderOnSave, "Nie można utworzyć folderu „%1”."}}},
        TLanguageRow{"de_DE.UTF-8",
                     {{scNoFolder, "Der Ordner „%1“ kann nicht angelegt werden. Es werden die Standardeinstellungen "
                                   "verwendet."},
                      {scUnreadable, "Die Einstellungsdatei „%1“ kann nicht gelesen werden. Sie wurde in „%2“ "
                                     "umbenannt. Es werden die Standardeinstellungen verwendet."},
                      {scUnwritable, "Die Einstellungsdatei „%1“ kann nicht geschrieben werden. Es werden die "
                                     "Standardeinstellungen verwendet."},
                      {scDamaged, "Die Einstellungsdatei „%1“ ist beschädigt. Sie wurde in „%2“ umbenannt. Es werden "
                                  "die Standardeinstellungen verwendet."},
                      {scNoFolderOnSave, "Der Ordner „%1“ kann nicht angelegt werden."}}}),
    [](const auto& info) { return std::string(info.param.Language).substr(0, 2); });

// New paths go to the front; with 1 to 20 added, 20 is first. A path already listed keeps its
// place, and adding 21 puts it first while 1, the oldest, drops out, so the size stays 20.
TEST(SettingsObject, RecentProjectsKeepTheirPlaceAndHoldTwenty)
{
  TNDSettings s;
  for (int i = 1; i <= 20; ++i)
    s.AddRecentProject(QStringLiteral("/p/%1.ndproj").arg(i));
  EXPECT_EQ(s.RecentProjects.size(), 20);
  EXPECT_EQ(s.RecentProjects.first(), QStringLiteral("/p/20.ndproj"));

  // Listed already: nothing moves.
  const QStringList before = s.RecentProjects;
  s.AddRecentProject(QStringLiteral("/p/5.ndproj"));
  EXPECT_EQ(s.RecentProjects, before);

  s.AddRecentProject(QStringLiteral("/p/21.ndproj"));
  EXPECT_EQ(s.RecentProjects.size(), 20);
  EXPECT_EQ(s.RecentProjects.first(), QStringLiteral("/p/21.ndproj"));
  EXPECT_FALSE(s.RecentProjects.contains(QStringLiteral("/p/1.ndproj")));
}

TEST(SettingsObject, RecentPathsDifferingOnlyInCaseAreTwoFiles)
{
  // Linux file systems tell /p/a.ndproj and /P/A.NDPROJ apart, so both stay listed.
  TNDSettings s;
  s.AddRecentProject(QStringLiteral("/p/a.ndproj"));
  s.AddRecentProject(QStringLiteral("/P/A.NDPROJ"));
  EXPECT_EQ(s.RecentProjects, (QStringList{QStringLiteral("/P/A.NDPROJ"), QStringLiteral("/p/a.ndproj")}));
}

// Only a valid pack name different from the current one applies a language: the same name, another
// letter case and an empty string do nothing. Control characters and spaces around English are
// trimmed, so that call applies it once and English texts follow.
TEST(SettingsObject, LanguageChangesOnlyForAnotherPackName)
{
  TNDSettings s;
  int applied = 0;
  s.Hooks.ApplyLanguage = [&] { ++applied; };
  EXPECT_EQ(s.Language, QStringLiteral("Polski"));
  s.SetLanguage(QStringLiteral("Polski"));
  s.SetLanguage(QStringLiteral("DEUTSCH"));
  s.SetLanguage(QString());
  EXPECT_EQ(applied, 0);
  s.SetLanguage(QStringLiteral("\x01 English\x1f "));
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(s.CurrentLanguagePack().Name, QStringLiteral("English"));
  EXPECT_EQ(s.CurrentLanguagePack().GetText(301), QStringLiteral("Save"));
}

TEST(WindowAppearance, DefaultLanguageFollowsTheUsersLanguage)
{
  // English, German and Polish pick their own packs, while any other language, C included, gives
  // Polski.
  const std::pair<QLocale::Language, const char*> cases[] = {
      {QLocale::English, "English"}, {QLocale::German, "Deutsch"}, {QLocale::Polish, "Polski"},
      {QLocale::French, "Polski"},   {QLocale::Russian, "Polski"}, {QLocale::C, "Polski"},
  };
  for (const auto& [language, name] : cases)
    EXPECT_EQ(DefaultLanguageName(language), QString::fromUtf8(name)) << language;
}

TEST(WindowAppearance, BlendColorMixesEachChannel)
{
  struct Case {
    TColor C1, C2;
    float T;
    TColor Expected;
  };
  // T weighs C1: at 0 the result is C2 and at 1 it is C1. Swapping black and white at 0.5 gives
  // 0x7F in one order and 0x80 in the other, and a top byte in the input is dropped from the
  // result.
  const Case cases[] = {
      {0xFFFFFF, 0x000000, 0.5f, 0x7F7F7F},     {0xFFFFFF, 0x123456, 0.0f, 0x123456},
      {0x123456, 0xFFFFFF, 1.0f, 0x123456},     {0x000000, 0xFFFFFF, 0.5f, 0x808080},
      {0xFF00FF00, 0x00000000, 1.0f, 0x00FF00},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlendColor(c.C1, c.C2, c.T), c.Expected) << std::hex << c.C1 << " " << c.C2 << " " << c.T;
  SetControlDarkMode(nullptr, true);  // nothing to do, nothing raised
}

}  // namespace
