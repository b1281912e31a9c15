#pragma once
// What the project manager's pages share with the window around them: the main window's hooks,
// the window's replaceable dialogs, and the look-ups every page makes (texts, colours, project).

#include "ui/theme/Palette.h"
#include "windows/FuncsMngTexts.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class ITVCBAlgorithmEditor;
class TTVCBAlgorithmProject;

// What the window needs of the main window; every member may be left empty.
struct TFuncsMngHost {
  // The editor whose project is edited.
  ITVCBAlgorithmEditor* Editor = nullptr;
  // Texts of the current language; English when empty.
  TTextLookup Text;
  // The naming-rules message of the current language.
  std::function<QString()> NamingRules;
  // The main window's colour scheme and accent.
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // The login of the user when this copy is a student's in a classroom test, else nothing.
  std::function<std::optional<QString>()> StudentLogin;
  // After every commit: the main window refreshes its function list and the editor's zoom.
  std::function<void()> Applied;
  // After the properties page is committed: the file menu repaints its information page.
  std::function<void()> PropertiesApplied;
};

// A question with two own buttons; the answer is 6 for the first button, 7 for the second.
struct TTaskDialogRequest {
  QString Title;
  QString Text;
  QString FirstButton;
  QString SecondButton;
  bool Error = false;
};

// The answer of a task dialog's first button.
inline constexpr int TaskFirst = 6;

// Handed by the window to each page. The host is read at every use, so a host changed after
// the window was made (Host()) reaches the pages too.
struct TFuncsMngPageContext {
  const TFuncsMngHost* Host = nullptr;
  // The window's dialogs; they call whatever the window holds at that moment (tests replace them).
  std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& initial)>
      InputQuery;
  std::function<int(const TTaskDialogRequest&)> TaskDialog;
  // Runs the enabled rules of the window's actions.
  std::function<void()> UpdateActions;
  // Confirms the window as its OK button does.
  std::function<void()> Confirm;

  QString Text(std::uint64_t id) const;
  TTVCBPalette Scheme() const;
  TColor Accent() const;
  TTVCBAlgorithmProject* Project() const;
  void MarkProjectModified() const;
};
