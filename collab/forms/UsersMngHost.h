#pragma once
// What the users and groups manager needs of the main window and the program, handed over once
// when the window is made. Every member may be left empty; the window then falls back to English
// texts, the light scheme, no ribbon icons, the program's session and its database.

#include "ui/theme/Palette.h"

#include <QString>

#include <cstdint>
#include <functional>

class TImageStrip;
class TNDDatabase;
class TNDDialogService;
class TNDSession;

struct TUsersMngHost {
  std::function<TTVCBPalette()> ColorScheme;
  std::function<TColor()> AccentColor;
  // Texts of the current language; English when empty.
  std::function<QString(std::uint64_t id)> Text;
  // The main window's ribbon icons for the current scheme.
  std::function<const TImageStrip*()> RibbonImages;
  // The input, selection, file and task dialogs; the program's service when null.
  TNDDialogService* Dialogs = nullptr;
  // The session whose Login is the teacher; the program's global one when null.
  TNDSession* Session = nullptr;
  // The database edited; the session's when null.
  TNDDatabase* Database = nullptr;
};
