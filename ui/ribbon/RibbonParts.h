#pragma once

#include "ui/buttons/Rect.h"
#include "ui/ribbon/RibbonButton.h"
#include "ui/ribbon/RibbonCollection.h"
#include "ui/theme/Palette.h"

#include <QString>

#include <functional>

class QPainter;
class TTVCBRibbon;
class TTVCBRibbonGroup;
class TTVCBRibbonTab;

class TTVCBRibbonGroups : public TTVCBOwnedCollection<TTVCBRibbonGroup, TTVCBRibbonTab> {
public:
  explicit TTVCBRibbonGroups(TTVCBRibbonTab* Owner);
  ~TTVCBRibbonGroups();
  TTVCBRibbonGroup* Add();
};

class TTVCBRibbonTabs : public TTVCBOwnedCollection<TTVCBRibbonTab, TTVCBRibbon> {
public:
  explicit TTVCBRibbonTabs(TTVCBRibbon* Owner);
  ~TTVCBRibbonTabs();
  TTVCBRibbonTab* Add();
  std::int64_t VisibleCount() const;
  // -1 when every tab is hidden.
  std::int64_t FirstVisibleIndex() const;
};

// A captioned run of buttons in a tab's row.
class TTVCBRibbonGroup {
public:
  explicit TTVCBRibbonGroup(TTVCBRibbonGroups* Collection);
  ~TTVCBRibbonGroup();

  TTVCBRibbonButtons Buttons;
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& S);
  // Carried for the windows; the ribbon neither draws nor calls them.
  bool MoreOptions = false;
  std::function<void(TTVCBRibbonGroup& Sender)> MoreOptionsClick;

  TTVCBRect Rect() const { return FRect; }
  void SetRect(const TTVCBRect& R) { FRect = R; }
  // The rectangle moved left by the tab's scroll position.
  TTVCBRect ScrolledRect() const;
  void Draw(QPainter& Surface, const TTVCBPalette& Palette, int Offset) const;

  TTVCBRibbonTab* Tab() const { return FCollection != nullptr ? FCollection->Owner() : nullptr; }

private:
  TTVCBRibbonGroups* FCollection;
  QString FCaption = QStringLiteral("Group");
  TTVCBRect FRect;
};

// An entry of the tab strip with its groups.
class TTVCBRibbonTab {
public:
  explicit TTVCBRibbonTab(TTVCBRibbonTabs* Collection);
  ~TTVCBRibbonTab();

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& S);
  // clDefault: no colour of its own.
  TColor CustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor C);
  bool HasCustomColor() const { return FCustomColor != clDefault; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool B);
  TTVCBRibbonGroups Groups;
  double ScrollPos() const { return FScrollPos; }
  void SetScrollPos(double X);

  TTVCBRect Rect() const { return FRect; }
  void SetRect(const TTVCBRect& R) { FRect = R; }

  // Lays the groups and their buttons out in one row.
  void Layout();
  int ContentWidth() const;
  // The last group's right edge is inside the buttons area.
  bool AtEnd() const;

  TTVCBRibbon* Ribbon() const { return FCollection != nullptr ? FCollection->Owner() : nullptr; }
  // Lays the whole ribbon out again and repaints it, when the tab is on one.
  void Relayout();

private:
  TTVCBRibbonTabs* FCollection;
  QString FCaption = QStringLiteral("Tab");
  TColor FCustomColor = clDefault;
  bool FVisible = true;
  double FScrollPos = 0.0;
  TTVCBRect FRect;
};
