#pragma once

#include <QFrame>
#include <QListWidget>

class TTVCBRibbon;

// The list inside a combo box's pick list; it knows its ribbon so a choice can close it.
class TTVCBListBoxForPickList : public QListWidget {
  Q_OBJECT
public:
  TTVCBListBoxForPickList(QWidget* Parent, TTVCBRibbon* Ribbon);
  TTVCBRibbon* Ribbon() const { return FRibbon; }

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  TTVCBRibbon* FRibbon;
};

// The small pop-up panel a combo box without a menu drops down. Choosing an item only closes
// it: nothing in the program reads the choice.
class TTVCBRibbonPickList : public QFrame {
  Q_OBJECT
public:
  explicit TTVCBRibbonPickList(TTVCBRibbon* Ribbon);

  bool Shown() const { return FShown; }
  void SetShown(bool V) { FShown = V; }
  TTVCBListBoxForPickList* ListBox() const { return FListBox; }

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  TTVCBRibbon* FRibbon;
  TTVCBListBoxForPickList* FListBox;
  bool FShown = false;
};
