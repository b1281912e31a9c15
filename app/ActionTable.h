#pragma once

#include <array>
#include <cstddef>

// One command of the main window. The position in NDActionTable is the action's index:
// classroom test setups store these indexes and the classroom protocol sends them, so the
// order never changes.
struct TNDActionInfo {
  const char* Name;
  const char* Category;  // empty for the two internal commands
  int Tag;               // 0 ordinary, 1 opens a gallery, -1 never listed by the command palette
  const char* Shortcut;  // portable QKeySequence text, empty for none
  int CaptionId;         // text id of the caption, 0 when the action shows none
  int AltCaptionId;      // the other caption an update or a session mode switches to, or 0
  bool CaptionByUpdate;  // the update rule writes the caption
  int HintId;            // text id of the hint, 0 for none
  bool AutoCheck;
  bool Checked;    // initial check state
  bool HasUpdate;  // whether an update rule exists; only those are ever blocked
};

inline constexpr std::size_t NDActionCount = 81;

extern const std::array<TNDActionInfo, NDActionCount> NDActionTable;

// The index of the action with this name, or -1.
int ActionIndex(const char* name);

// Well-known indexes used outside the main window (session, tests, console commands).
namespace ActionIdx {
inline constexpr int acOptions = 0;
inline constexpr int acExit = 1;
inline constexpr int acCopy = 2;
inline constexpr int acAlgPreview = 8;
inline constexpr int acAlgRun = 25;
inline constexpr int acHelpWebPage = 42;
inline constexpr int acViewPalette = 62;
inline constexpr int acProjectUpdate = 63;
inline constexpr int acWelcomeReturn = 64;
inline constexpr int acConsoleList = 80;
}  // namespace ActionIdx
