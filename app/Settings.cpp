#include "app/Settings.h"

#include "app/LibraryTranslation.h"
#include "app/ProjectCommands.h"
#include "app/WindowAppearance.h"
#include "platform/DataFolder.h"
#include "platform/WholeFileCommit.h"
#include "ui/text/DisplayText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

bool ConsoleChangesVariables = true;

namespace {

const QString KeyVersion = QStringLiteral("/nodrel/info/version");
const QString KeyDark = QStringLiteral("/nodrel/design/dark");
const QString KeyExportColor = QStringLiteral("/nodrel/project/export_color");
const QString KeyMenuAnimation = QStringLiteral("/nodrel/project/menu_animation");
const QString KeyRecent = QStringLiteral("/nodrel/project/recent");
const QString KeyLanguage = QStringLiteral("/nodrel/view/language");
const QString KeyChangeVars = QStringLiteral("/nodrel/console/changevars");
const QString SettingsVersion = QStringLiteral("1.2.0");

// The sentences of the settings file's problems.
constexpr std::uint64_t TextFolderNotCreated = 2330;
constexpr std::uint64_t TextNotRead = 2331;
constexpr std::uint64_t TextNotWritten = 2332;
constexpr std::uint64_t TextNotSaved = 2333;
constexpr std::uint64_t TextRenamed = 2334;
constexpr std::uint64_t TextNotRenamed = 2335;
constexpr std::uint64_t TextDefaultsUsed = 2336;
constexpr std::uint64_t TextDamaged = 2338;

bool ReadBool(const TNDJsonConfig& config, const QString& key, bool fallback)
{
  const QJsonValue v = config.GetValue(key);
  return v.isBool() ? v.toBool() : fallback;
}

QString ScalarText(const QJsonValue& v)
{
  if (v.isString()) return v.toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  const double d = v.toDouble();
  if (std::floor(d) == d && std::fabs(d) < 9.0e15) return QString::number(static_cast<qint64>(d));
  return QString::number(d, 'g', 17);
}

// What could not be done with the settings file or its folder: the sentence's text id, the file or
// folder it names (and, for a damaged file, the name it was given), and the reason, which the
// user sees on a line of its own. Built into a message only once the language is known.
struct TSettingsProblem {
  std::uint64_t TextId;
  QString Name;
  QString Reason;
};

void EnsureFolder(const QString& folder)
{
  if (QFileInfo(folder).isDir()) return;
  std::error_code code;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
  if (!code && QFileInfo(folder).isDir()) return;
  throw TSettingsProblem{TextFolderNotCreated, QDir::toNativeSeparators(folder),
                         code ? QString::fromLocal8Bit(code.message().c_str())
                              : QString::fromLocal8Bit(std::strerror(ENOTDIR))};
}

void WriteFile(const QString& fileName, const QByteArray& data)
{
  // QSaveFile writes beside the target and renames over it on commit, so a failure leaves
  // the previous file whole.
  QSaveFile file(fileName);
  const QString name = QDir::toNativeSeparators(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
    throw TSettingsProblem{TextNotWritten, name, file.errorString()};
  if (!CommitWhole(file)) throw TSettingsProblem{TextNotSaved, name, file.errorString()};
}

// Moves a file that cannot be used out of the way under a new name, so the user keeps it and
// the next save does not overwrite it. Returns the new name.
QString SetAside(const QString& fileName)
{
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = fileName + QStringLiteral(".damaged-") + stamp;
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = fileName + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
  QFile file(fileName);
  if (!file.rename(target))
    throw TSettingsProblem{TextNotRenamed, QDir::toNativeSeparators(fileName), file.errorString()};
  return target;
}

// The sentences on the first line, wholly in the pack's language; each reason on a line of its own.
QString ProblemMessage(const TNDLanguagePack& pack, const std::vector<TSettingsProblem>& problems, bool defaultsUsed)
{
  QStringList sentences;
  QStringList reasons;
  for (const TSettingsProblem& problem : problems) {
    sentences << pack.GetText(problem.TextId).arg(problem.Name);
    if (!problem.Reason.isEmpty()) reasons << problem.Reason;
  }
  if (defaultsUsed) sentences << pack.GetText(TextDefaultsUsed);
  return (QStringList{sentences.join(QLatin1Char(' '))} + reasons).join(QStringLiteral("\r\n"));
}

}  // namespace

TNDSettings::TNDSettings() : LanguagePacks(std::make_unique<TNDLanguagePacks>()), ColorScheme(LightPalette()) {}

QString TNDSettings::DataFolder() { return NodrelDataFolder(); }

QString TNDSettings::FileName() { return QDir(DataFolder()).filePath(QStringLiteral("options.json")); }

void TNDSettings::UpdateLanguage() { ApplyLanguage(); }

void TNDSettings::ApplyLanguage()
{
  const TNDLanguagePack& pack = CurrentLanguagePack();
  const QString name = pack.Name.toLower();
  // A pack of another name keeps Qt's texts as they are.
  if (name == QLatin1String("polski"))
    LoadLibraryTranslation(QStringLiteral("pl"));
  else if (name == QLatin1String("english"))
    LoadLibraryTranslation(QStringLiteral("en"));
  else if (name == QLatin1String("deutsch"))
    LoadLibraryTranslation(QStringLiteral("de"));
  pack.ApplyLanguageTables();
  if (Hooks.ApplyLanguage) Hooks.ApplyLanguage();
}

void TNDSettings::SetLanguage(const QString& name)
{
  const QString trimmed = TrimControls(name);
  if (trimmed == Language || LanguagePacks->IndexOf(trimmed) < 0) return;
  Language = trimmed;
  ApplyLanguage();
}

TNDLanguagePack& TNDSettings::CurrentLanguagePack() const { return LanguagePacks->Get(Language); }

void TNDSettings::SetMenuAnimation(bool value)
{
  MenuAnimation = value;
  if (Hooks.MenuAnimationChanged) Hooks.MenuAnimationChanged(value);
}

void TNDSettings::SetColorScheme(const TTVCBPalette& palette)
{
  ColorScheme = palette;
  if (Hooks.ColorSchemeChanged) Hooks.ColorSchemeChanged(palette);
}

void TNDSettings::AddRecentProject(const QString& path)
{
  // One rule for every caller: the project commands apply the same one.
  AddRecentPath(RecentProjects, path);
}

void TNDSettings::Warn(const QString& message) const
{
  if (Hooks.Warn)
    Hooks.Warn(message);
  else
    qWarning("%s", qPrintable(message));
}

void TNDSettings::Load()
{
  TNDJsonConfig config;
  const QString fileName = FileName();
  // Told once the language is known, in one message.
  std::vector<TSettingsProblem> problems;
  bool read = false;
  try {
    EnsureFolder(DataFolder());
    if (QFileInfo::exists(fileName)) {
      QFile file(fileName);
      try {
        if (!file.open(QIODevice::ReadOnly))
          throw TSettingsProblem{TextNotRead, QDir::toNativeSeparators(fileName), file.errorString()};
        const QByteArray data = file.readAll();
        file.close();
        try {
          config = TNDJsonConfig::FromJson(data);
          read = true;
        } catch (const ENDSettingsError& e) {
          throw TSettingsProblem{TextDamaged, QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what())};
        }
      } catch (const TSettingsProblem& problem) {
        file.close();
        problems.push_back(problem);
        const QString aside = SetAside(fileName);
        problems.push_back({TextRenamed, QDir::toNativeSeparators(aside), {}});
      }
    }
    // A fresh installation starts in the user's own language and keeps that choice on disk
    // from the first start.
    if (!QFileInfo::exists(fileName)) {
      config.SetValue(KeyLanguage, DefaultLanguageName());
      WriteFile(fileName, config.ToJson());
    }
  } catch (const TSettingsProblem& problem) {
    problems.push_back(problem);
  }
  // Without a file of the user's own, as on a first start, the user's own language.
  if (!read) config.SetValue(KeyLanguage, DefaultLanguageName());

  // The version is read for completeness; no format change depends on it yet.
  (void)config.GetValue(KeyVersion);

  const bool dark = ReadBool(config, KeyDark, false);
  if (Hooks.ApplyColorMode)
    Hooks.ApplyColorMode(!dark);
  else
    SetColorScheme(dark ? DarkPalette() : LightPalette());

  const QJsonValue color = config.GetValue(KeyExportColor);
  const double colorValue = color.toDouble(-1.0);
  ExportColor =
      (color.isDouble() && colorValue >= 0 && colorValue <= 0xFFFFFFFFu && std::floor(colorValue) == colorValue)
          ? static_cast<TColor>(colorValue)
          : 0xFFFFFFu;

  SetMenuAnimation(ReadBool(config, KeyMenuAnimation, true));

  RecentProjects.clear();
  const QJsonValue recent = config.GetValue(KeyRecent);
  // The newest entries come first; a file that lists more keeps only as many as the list may
  // hold, so an edited or foreign file cannot grow the list (and the file written back).
  if (recent.isArray())
    for (const QJsonValue& v : recent.toArray()) {
      if (RecentProjects.size() >= MaxRecentProjects) break;
      if (v.isString() || v.isDouble() || v.isBool()) RecentProjects.append(ScalarText(v));
    }

  const QJsonValue language = config.GetValue(KeyLanguage);
  SetLanguage(language.isString() ? language.toString() : QStringLiteral("Polski"));

  ConsoleChangesVariables = ReadBool(config, KeyChangeVars, true);

  if (!problems.empty()) Warn(ProblemMessage(CurrentLanguagePack(), problems, true));
}

void TNDSettings::Save() const
{
  TNDJsonConfig config;
  config.SetValue(KeyVersion, SettingsVersion);
  config.SetValue(KeyDark, IsDarkPalette(ColorScheme));
  config.SetValue(KeyExportColor, static_cast<qint64>(ExportColor));
  config.SetValue(KeyMenuAnimation, MenuAnimation);
  config.SetValue(KeyRecent, QJsonArray::fromStringList(RecentProjects));
  config.SetValue(KeyLanguage, Language);
  config.SetValue(KeyChangeVars, ConsoleChangesVariables);
  try {
    EnsureFolder(DataFolder());
    WriteFile(FileName(), config.ToJson());
  } catch (const TSettingsProblem& problem) {
    throw ENDSettingsError(ProblemMessage(CurrentLanguagePack(), {problem}, false).toStdString());
  }
}
