#pragma once

#include "ui/menus/MenuItems.h"
#include "ui/menus/MenuTypes.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class TtvImageList;
class TtvPopupWnd;

// Lets the program's own action-update pass run for an action before a row shows it, so the
// row's enabled state is current. Unset: actions are shown as they are.
void SetMenuActionUpdater(std::function<void(QAction*)> updater);
void UpdateMenuAction(QAction* action);

// A non-visual menu: holds the items and, on Popup, opens a pop-up window built from them.
class TtvCustomPopupMenu : public QObject {
  Q_OBJECT
public:
  explicit TtvCustomPopupMenu(QObject* owner = nullptr);
  ~TtvCustomPopupMenu() override;

  // The window open for this menu, or null when the menu is closed.
  TtvPopupWnd* PopupWindow() const;
  bool IsOpen() const { return !FPopupWnd.isNull(); }

protected:
  // Guarded: when the window frees itself the reference clears, so a menu never points at a
  // closed window.
  QPointer<QWidget> FPopupWnd;
};

class TtvPopupMenu : public TtvCustomPopupMenu {
  Q_OBJECT
public:
  explicit TtvPopupMenu(QObject* owner = nullptr);
  ~TtvPopupMenu() override;

  TtvMenuItems& Items() { return FItems; }
  const TtvMenuItems& Items() const { return FItems; }
  TtvMenuSkinTheme Theme() const { return FTheme; }
  int Width() const { return FWidth; }
  bool SizeGrip() const { return FSizeGrip; }
  bool SizeGripOnlyToDown() const { return FSizeGripOnlyToDown; }
  // Kept for callers that hand every menu an image list; rows take their images from their
  // items, so the menu's own list is not drawn.
  TtvImageList* Images() const { return FImages; }
  void SetImages(TtvImageList* value) { FImages = value; }

  // Take effect at the next Popup.
  void SetTheme(TtvMenuSkinTheme value) { FTheme = value; }
  void SetWidth(int value) { FWidth = value; }  // 96-DPI pixels
  void SetSizeGrip(bool value) { FSizeGrip = value; }
  void SetSizeGripOnlyToDown(bool value) { FSizeGripOnlyToDown = value; }

  // Opens the menu with its top-left corner at the global point (x, y), moved inside the
  // screen that holds the point, and returns at once. A window still open from an earlier
  // Popup is closed first.
  void Popup(int x, int y);

private:
  TtvMenuItems FItems;
  TtvMenuSkinTheme FTheme = mstWin7;
  int FWidth = 200;
  bool FSizeGrip = false;
  bool FSizeGripOnlyToDown = true;
  TtvImageList* FImages = nullptr;
};
