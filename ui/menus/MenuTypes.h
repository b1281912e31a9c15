#pragma once

#include <QRect>

#include <functional>

class QPainter;
class TtvMenuItemControl;

// The look of a pop-up; 4 and 6 are the dark ones, 5 and 6 have rounded corners.
enum TtvMenuSkinTheme : int {
  mstWin7 = 0,
  mstWin10 = 1,
  mstOffice16 = 2,
  mstOffice19Light = 3,
  mstOffice19Dark = 4,
  mstOffice21Light = 5,
  mstOffice21Dark = 6,
  mstCustom = 7,
};

enum TtvMenuBtnState : int { mbsNormal = 0, mbsHover = 1, mbsDown = 2 };

// Where a gallery button puts its image relative to its text.
enum TtvGlyphPos : int { tgpTop = 0, tgpLeft = 1, tgpBottom = 2, tgpRight = 3 };

enum TtvMenuItemType : int {
  mitButton = 0,
  mitDropDown = 1,
  mitButtonDropDown = 2,
  mitSeparator = 3,
  mitGallery = 4,
  mitGalleryBtn = 5,
  mitGallerySep = 6,
};

// Mouse entered (true) or left (false) an item's row.
using TtvMenuLivePreviewEvent = std::function<void(bool AMouseEnter)>;
// Replaces the whole painting of a row.
using TtvMenuCustomDrawEvent = std::function<void(QPainter& ACanvas, const QRect& ARect, TtvMenuBtnState AState)>;
// A click; the sender is the on-screen row or gallery button (its Caption() is the entry's).
using TtvMenuClickEvent = std::function<void(TtvMenuItemControl* Sender)>;

inline bool IsDarkMenuTheme(TtvMenuSkinTheme t) { return t == mstOffice19Dark || t == mstOffice21Dark; }
inline bool IsOffice21Theme(TtvMenuSkinTheme t) { return t == mstOffice21Light || t == mstOffice21Dark; }
