#pragma once
// One row of the command palette's result list: what it shows and what running it does.

#include <QKeySequence>
#include <QString>

#include <cstdint>

class QAction;
class TTVCBProjectObject;

enum TNDPaletteItemKind : std::int32_t {
  pkSeparator = 0,
  pkHeader = 1,
  pkInformation = 2,
  pkDropDown = 3,  // a command whose ribbon button opens a gallery
  pkCommand = 4,
  pkBlockHit = 6,
};

struct TNDPaletteItem {
  TNDPaletteItemKind Kind = pkInformation;
  // The row's own text, mark-up.
  QString Text;
  // The command of a drop-down or command row; not owned.
  QAction* Action = nullptr;
  // The block of a block hit and the function that holds it (0 the main program); not owned.
  TTVCBProjectObject* Block = nullptr;
  std::int64_t FunctionIndex = 0;
  // Second line of a command or block row, mark-up; empty for the other kinds.
  QString Description;

  // The action's first shortcut; empty when the row has no action or the action no shortcut.
  QKeySequence GetShortCut() const;
};
