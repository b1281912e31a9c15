#pragma once

#include "app/ActionList.h"
#include "app/Settings.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

// The program's working window. It owns the settings object and the 81 commands; the
// ribbon, the flowchart editor and the console take their places in it as they are built.
// Created hidden: the welcome window (or, until it exists, the start-up) shows it.
class TMainForm : public QMainWindow
{
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  std::unique_ptr<TNDSettings> Settings;
  TNDActionList* ActionList1 = nullptr;

  // The classroom session's mode (0 none, 1 teacher, 2 student) and blocked commands; no
  // session exists until the classroom is built, so both stay empty by default.
  std::function<int()> SessionMode;

  // Where problems that do not stop the program are reported (a damaged settings file).
  // A message box by default; tests collect them instead.
  static std::function<void(const QString&)> WarningSink;

  // Every text of the window from the current language pack.
  void ApplyLanguage();
  // Light or dark colours; the scheme is stored in the settings.
  void ApplyColorMode(bool light);
  const TTVCBPalette& GetColorScheme() const { return Settings->ColorScheme; }
  TColor GetAccentColor() const;
  // Runs every action's update rule and then the blocked list.
  void UpdateAllActions();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildLayout();
  void ApplySchemeColours();

  QWidget* pnlTopBar = nullptr;
  QListWidget* lstFuncs = nullptr;
  QWidget* pnlMain = nullptr;
  QWidget* pnlConsole = nullptr;
  QLineEdit* edConsoleInput = nullptr;
  QWidget* pnlVars = nullptr;
  QTreeWidget* VST = nullptr;
  QWidget* pnlStatus = nullptr;
  QLabel* lbStatus = nullptr;
};

// The application's main window, set while it exists.
extern TMainForm* MainForm;
