#pragma once

#include "app/JsonConfig.h"
#include "app/LanguagePack.h"
#include "platform/DefaultAdminPassword.h"
#include "ui/theme/Palette.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Whether expressions typed into the console may write values back into the program's
// variables. Kept in the settings file.
extern bool ConsoleChangesVariables;

// What the settings hand on to the rest of the program. The main window fills these in; a
// hook left empty is skipped (the settings then only keep the value).
struct TNDSettingsHooks {
  // Switches the colour mode; expected to call TNDSettings::SetColorScheme with the palette.
  std::function<void(bool light)> ApplyColorMode;
  // Copies the current pack's texts into every window.
  std::function<void()> ApplyLanguage;
  // Hands a new scheme to the ribbon.
  std::function<void(const TTVCBPalette&)> ColorSchemeChanged;
  std::function<void(bool)> MenuAnimationChanged;
  // A problem the user should hear about that does not stop the program (a damaged settings
  // file set aside, for example).
  std::function<void(const QString&)> Warn;
};

// The user's preferences, the language packs and the recent-project list, read from and
// written to "options.json" in the program's data folder.
class TNDSettings {
public:
  static constexpr int MaxRecentProjects = 20;

  TColor ExportColor = 0xFFFFFFu;
  QString Language = QStringLiteral("Polski");
  std::unique_ptr<TNDLanguagePacks> LanguagePacks;
  bool MenuAnimation = true;
  // Full paths, newest first; compared without regard to letter case.
  QStringList RecentProjects;
  TTVCBPalette ColorScheme;
  TNDSettingsHooks Hooks;
  // The password the administrator account of a new classroom database gets. Kept in memory
  // only: the settings file does not hold it.
  QString AdminPassword = QString::fromLatin1(DefaultAdminPassword);

  TNDSettings();

  void UpdateLanguage();
  void ApplyLanguage();
  // Switches to the pack of exactly this name (blanks and control characters around it are
  // ignored); an unknown name or the current one changes nothing.
  void SetLanguage(const QString& name);
  TNDLanguagePack& CurrentLanguagePack() const;
  void SetMenuAnimation(bool value);
  void SetColorScheme(const TTVCBPalette& palette);

  // Puts a path first unless it is listed already (then it keeps its place), and keeps at
  // most MaxRecentProjects entries. Paths are compared case-sensitively, as Linux file
  // systems compare them: two paths differing only in letter case are two files.
  void AddRecentProject(const QString& path);

  // Reads the settings file and applies every value. Never raises: a file that cannot be
  // read or parsed is renamed aside, the defaults stay, and Hooks.Warn hears why.
  void Load();
  // Rewrites the settings file from the current values; raises ENDSettingsError on failure.
  void Save() const;

  // The data folder: APPDATA when set, else the user's configuration folder, plus
  // "nodrel-data". The classroom database lives there too.
  static QString DataFolder();
  static QString FileName();

private:
  void Warn(const QString& message) const;
};
