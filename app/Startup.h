#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class TMainForm;

// The long-lived windows, created once in a fixed order and kept until the program ends.
// The main window comes first, so it is the application's main window; the others stand as
// plain windows until their own builds replace them.
class TNDStartup {
public:
  TNDStartup();
  ~TNDStartup();
  TNDStartup(const TNDStartup&) = delete;
  TNDStartup& operator=(const TNDStartup&) = delete;

  // Names of the windows in creation order, as their global references are called.
  static const std::vector<QString>& WindowNames();

  void CreateWindows();
  // Shows the welcome window. Asked for before it exists (the splash may be done while a message
  // shown during the windows' creation waits for the user), it shows as soon as they are made.
  void ShowWelcome();
  const std::vector<QWidget*>& Windows() const { return FOrder; }
  QWidget* Window(const QString& name) const;
  TMainForm* Main() const;

private:
  std::vector<std::unique_ptr<QWidget>> FWindows;
  std::vector<QWidget*> FOrder;
  bool FWelcomeDue = false;
};

// What the program's modules set up before any window exists: the operating system's
// caption, the application's hint window and the widget style. Needs the application object.
void StartModules();

// The whole program: single-instance check, windows, message loop. Returns the exit code.
int RunProgram(int argc, char** argv);
