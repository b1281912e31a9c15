#pragma once

#include "ui/buttons/Rect.h"
#include "ui/ribbon/RibbonCollection.h"
#include "ui/theme/Palette.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QPainter;
class TtvImageList;
class TtvPopupMenu;
class TTVCBRibbon;
class TTVCBRibbonButton;
class TTVCBRibbonGroup;
class TTVCBRibbonPickList;
class TTVCBRibbonTab;

enum TTVCBRibbonButtonKind {
  rbButton = 0,
  rbButtonDropdown = 1,  // split: main part plus arrow part
  rbDropdown = 2,
  rbCheckbox = 3,
  rbSeparator = 4,
  rbLabel = 5,
  rbComboBox = 6,
};

// Look of a button while painting: at rest, under the pointer, pressed.
enum TTVCBRibbonButtonState { rbsNormal = 0, rbsHover = 1, rbsPressed = 2 };

class TTVCBRibbonButtons : public TTVCBOwnedCollection<TTVCBRibbonButton, TTVCBRibbonGroup> {
public:
  explicit TTVCBRibbonButtons(TTVCBRibbonGroup* Owner);
  ~TTVCBRibbonButtons();
  TTVCBRibbonButton* Add();
};

// One command of a ribbon group. Not a widget: the ribbon measures, lays out, paints and
// clicks it. Bound to an action, its text, check state, enabled state, hint, icon and
// visibility follow the action and a click runs it.
class TTVCBRibbonButton {
public:
  explicit TTVCBRibbonButton(TTVCBRibbonButtons* Collection);
  ~TTVCBRibbonButton();
  TTVCBRibbonButton(const TTVCBRibbonButton&) = delete;
  TTVCBRibbonButton& operator=(const TTVCBRibbonButton&) = delete;

  QAction* GetAction() const { return FAction; }
  void SetAction(QAction* A);

  TTVCBRibbonButtonKind Kind() const { return FKind; }
  void SetKind(TTVCBRibbonButtonKind V);
  QString Text() const { return FText; }
  void SetText(const QString& V);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  const TtvImageList* Images() const { return FImages; }
  void SetImages(const TtvImageList* V);
  bool Checked() const { return FChecked; }
  void SetChecked(bool V);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool V);
  bool Visible() const { return FVisible; }
  void SetVisible(bool V);
  QString Hint() const { return FHint; }
  void SetHint(const QString& V) { FHint = V; }

  // Kept for the windows that set it; a hovered button's hint is always shown.
  bool ShowHint = true;
  std::function<void(TTVCBRibbonButton& Sender)> OnClick;
  // The drop-down kinds' menu; not owned.
  QPointer<TtvPopupMenu> PopupMenu;
  // A click runs the button's command before the menu drops down.
  bool InvokeClickPopup = false;
  const QStringList& PickList() const { return FPickList; }
  void SetPickList(const QStringList& V) { FPickList = V; }
  std::int64_t PickIndex = -1;

  // Copies the action's state as plain values (no relayout): caption, checked, enabled, hint,
  // image index, visibility and its command.
  void ActionChange();

  int GetWidth(const TTVCBRibbon& Ribbon) const;
  TTVCBRect Rect() const { return FRect; }
  void SetRect(const TTVCBRect& R) { FRect = R; }
  TTVCBRect ScrolledRect() const;
  void Draw(QPainter& Surface, TTVCBRibbonButtonState State, const TTVCBPalette& Palette, const TTVCBRect& Clip,
            int Offset);
  void Click();
  void Execute();

  TTVCBRibbonGroup* Group() const;
  TTVCBRibbon* Ribbon() const;
  // Where the combo box was last painted (ribbon client coordinates).
  TTVCBRect ComboBox() const { return FComboBox; }
  TTVCBRibbonPickList* PickListPanel() const { return FPickListPanel.get(); }
  bool HasCachedImage() const { return !FCachedImage.isNull(); }

private:
  void Relayout();
  void RebuildCachedImage();
  void OnActionChanged();
  TTVCBRect ArrowPart(const TTVCBRect& R) const;
  void PopupAt(int X, int Y);
  void TogglePickList();

  TTVCBRibbonButtons* FCollection;
  QPointer<QAction> FAction;
  QMetaObject::Connection FActionChanged;
  TTVCBRibbonButtonKind FKind = rbButton;
  QString FText = QStringLiteral("Button");
  bool FShowText = true;
  int FImageIndex = -1;
  const TtvImageList* FImages = nullptr;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  QString FHint;
  QStringList FPickList;
  TTVCBRect FRect;
  QImage FCachedImage;
  std::unique_ptr<TTVCBRibbonPickList> FPickListPanel;
  TTVCBRect FComboBox;
};
