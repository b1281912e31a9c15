#pragma once

#include "ui/menus/MenuItems.h"
#include "ui/menus/MenuTypes.h"
#include "ui/menus/PopupMenu.h"
#include "ui/menus/Skins.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class TtvMenuSizeGrip;
class TShadowFrm;
class TtvGalleryControl;

// The frameless pop-up a menu opens: rows, separators and galleries stacked top to bottom,
// an optional size grip and a drop shadow. It lives for one showing and frees itself after it
// closes.
class TtvPopupWnd : public QWidget {
  Q_OBJECT
public:
  // The border inside which the controls sit.
  static constexpr int BorderWidth = 2;

  explicit TtvPopupWnd(QWidget* owner = nullptr);
  ~TtvPopupWnd() override;

  TtvMenuSkinTheme Theme() const { return FTheme; }
  bool SizeGrip() const { return FSizeGrip; }
  bool SizeGripOnlyToDown() const { return FSizeGripOnlyToDown; }
  bool Closing() const { return FClosing; }
  TtvMenuSizeGrip* Grip() const { return FGrip; }
  TShadowFrm* Shadow() const { return FShadow; }
  // The child controls in item order (rows, separators, galleries).
  const std::vector<QWidget*>& Controls() const { return FControls; }

  void SetTheme(TtvMenuSkinTheme value);
  void SetSizeGrip(bool value);
  void SetSizeGripOnlyToDown(bool value);
  void SetMenu(TtvPopupMenu* menu) { FMenu = menu; }
  // The menu's width in 96-DPI pixels; the window is at least this wide.
  void SetMenuWidth(int value);

  // Creates one control per visible item and sizes the window to them.
  void BuildItems(const TtvMenuItems& items);
  // Places the window at the global point inside its screen, then shows it and its shadow.
  void ShowAt(int x, int y);
  // Hides the shadow and the window at once and frees the window afterwards; a second call
  // only hides again.
  void CloseMenu();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void AddRow(const TtvBaseMenuItem& item);
  void AddSeparator(const TtvBaseMenuItem& item);
  void AddGallery(const TtvBaseMenuItem& item);
  void LayoutControls();
  void PlaceShadow();
  void ApplicationStateChanged(Qt::ApplicationState state);

  bool FClosing = false;
  bool FKeepOwnerActive = true;
  bool FSizeGrip = false;
  bool FSizeGripOnlyToDown = true;
  TtvMenuSkinTheme FTheme = mstWin7;
  int FMenuWidth = 0;
  int FCaptionWidth = 0;  // widest row caption plus its margins
  TtvMenuSizeGrip* FGrip;
  TShadowFrm* FShadow;
  QPointer<TtvPopupMenu> FMenu;
  std::vector<QWidget*> FControls;
  std::vector<int> FHeights;  // built height of each control
};
