#pragma once

#include "ui/radial/RadialForm.h"
#include "ui/radial/RadialMenuItem.h"
#include "ui/theme/Colors.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TtvImageList;

// The menu's colours, $00BBGGRR.
struct TtvxRadialMenuStyle {
  TColor Background = 0xFFFFFF;          // inner disc, centre button fill
  TColor Border = 0xEBDAF2;              // outer ring
  TColor BorderMoreBtn = 0x7B3980;       // "more" segment beside an item with sub-items
  TColor BorderMoreBtnHover = 0x95529B;  // that segment under the mouse
  TColor BtnActive = 0xB780BB;           // highlight of a checked item
  TColor BtnHover = 0x7B3980;            // highlight under the mouse; centre button
  TColor Arrow = 0xFFFFFF;               // triangle in a "more" segment

  void Assign(const TtvxRadialMenuStyle& source) { *this = source; }
  friend bool operator==(const TtvxRadialMenuStyle&, const TtvxRadialMenuStyle&) = default;
};

// The menu's sizes at 96 DPI.
struct TtvxRadialMenuMetrics {
  int R = 150;      // outer radius
  int RBtn = 25;    // centre button radius
  int Border = 25;  // width of the ring holding the "more" segments
  bool Animation = false;

  // Outer diameter: the window is D wide and high. Derived, never stored.
  int D() const { return 2 * R; }
  void Assign(const TtvxRadialMenuMetrics& source) { *this = source; }
  friend bool operator==(const TtvxRadialMenuMetrics&, const TtvxRadialMenuMetrics&) = default;
};

// Caption font. Height in pixels: negative is the character height, positive the cell height.
struct TtvxRadialMenuFont {
  QString Name;
  int Height = -12;
  bool Bold = false;
  bool Italic = false;
  TColor Color = 0x000000;
};

// A pie-shaped context menu. Popup copies the visible top-level items into the current level
// and opens a TtvxRadialForm around the point; the window draws the current level, walks into
// sub-menus and back, and runs the chosen item. Captions are drawn below an optional icon.
class TtvxCustomRadialMenu : public QObject {
  Q_OBJECT

public:
  // The owner is the window the menu's pop-up stays in front of (may be null).
  explicit TtvxCustomRadialMenu(QWidget* owner = nullptr);
  ~TtvxCustomRadialMenu() override;

  TtvxRadialMenuFont Font;
  TtvxRadialMenuItems Items;
  TtvxRadialMenuStyle Style;
  TtvxRadialMenuMetrics Metrics;
  // Icons by ImageIndex; not owned.
  const TtvImageList* Images = nullptr;
  // Our own update pass: run for an item's action before the item is drawn, so the action's
  // rule can enable, check or hide it first.
  std::function<void(QAction&)> OnActionUpdate;

  QWidget* Owner() const { return FOwner; }
  QString About() const;

  // Opens the menu centred on the screen point, kept inside the desktop. Nothing opens when no
  // top-level item is visible.
  virtual void Popup(int x, int y);

  // Opens the menu on the control's context-menu requests (right click, menu key).
  void SetAsContextMenu(QWidget* control);

  // The level on screen: copies of the visible items; indices are sector numbers.
  TtvxRadialMenuItems& CurrentItems() { return FCurrentItems; }
  const TtvxRadialMenuItems& CurrentItems() const { return FCurrentItems; }
  // How many levels lie behind the current one.
  int LevelCount() const { return static_cast<int>(FLevels.size()); }
  // The window of the last Popup while it is open.
  TtvxRadialForm* Window() const { return FWindow; }

  // Navigation, driven by the window.
  void OpenLevel(const TtvxRadialMenuItem& item);
  // Rebuilds the previous level; false when there is none.
  bool BackLevel();
  void ClearLevels() { FLevels.clear(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<QWidget> FOwner;
  TtvxRadialMenuItems FCurrentItems;
  std::vector<std::unique_ptr<TtvxRadialMenuItems>> FLevels;
  QPointer<TtvxRadialForm> FWindow;
  QList<QPointer<TtvxRadialForm>> FWindows;
};

class TtvxRadialMenu : public TtvxCustomRadialMenu {
  Q_OBJECT

public:
  using TtvxCustomRadialMenu::TtvxCustomRadialMenu;
};

// The stored settings of the editor's context menu: R 140, RBtn 25, Border 25, animated,
// "Segoe UI" at height -12. Colours and captions are set by the main window.
void ApplyEditorRadialMenuSettings(TtvxCustomRadialMenu& menu);
