#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class ITVCBAlgorithmEditor;

// What the session needs of the test manager window. A hook left empty is skipped.
struct TNDSessionTestManagerLink {
  // Switches the collection timer on or off.
  std::function<void(bool)> SetTestTimer;
  // Rebuilds the list of logged-in students.
  std::function<void()> UpdateLogged;
  // The hidden editor whose project each starting project is built in; none: the session's own.
  ITVCBAlgorithmEditor* ScratchEditor = nullptr;
};

// What the session needs of the application. Without a hook the session goes on without it:
// English texts, no dialog, the default administrator password, no open project.
struct TNDSessionApplicationLink {
  // The editor of the project open in the main window.
  std::function<ITVCBAlgorithmEditor*()> ProjectEditor;
  // The modal error dialog: caption, title and message.
  std::function<void(const QString&, const QString&, const QString&)> ShowError;
  // The modal information dialog, for what is told without a failure: caption, title and message.
  std::function<void(const QString&, const QString&, const QString&)> ShowInformation;
  // A text of the current language pack by id.
  std::function<QString(std::uint64_t)> Text;
  // The administrator password a new database starts with.
  std::function<QString()> InitialAdminPassword;
};
