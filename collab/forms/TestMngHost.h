#pragma once
// What the test manager needs of the main window and the program, handed over once when the
// window is made. Every member may be left empty; the window then falls back to English texts,
// the light scheme, the program's session and its database.

#include "ui/theme/Palette.h"

#include <QIcon>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class ITVCBAlgorithmEditor;
class TNDDatabase;
class TNDDialogService;
class TNDSession;

// One command of the main window's action list, as the lock lists show it. Index is its fixed
// place in that list, which test setups store; Name finds the commands a test may lock.
struct TTestMngAction {
  std::int32_t Index = -1;
  QString Name;
  QString Caption;
  QString Hint;
  QIcon Icon;
};

struct TTestMngHost {
  // The main window's actions in index order, read at every showing (captions follow the language).
  std::function<std::vector<TTestMngAction>()> Actions;
  // The editor with the project the test is made from.
  ITVCBAlgorithmEditor* Editor = nullptr;
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // Texts of the current language; English when empty.
  std::function<QString(std::uint64_t id)> Text;
  // The input, message and error dialogs; the program's service when null.
  TNDDialogService* Dialogs = nullptr;
  // The session that hosts the tests; the program's global one when null.
  TNDSession* Session = nullptr;
  // Where the groups and students of the pick list come from; the session's database when null.
  TNDDatabase* Database = nullptr;
  // Re-evaluates the main window's actions once the test's locked commands are released.
  std::function<void()> UpdateAllActions;
};
