#pragma once

#include "ui/menus/MenuTypes.h"

#include <QAction>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TtvImageList;
class TtvBaseMenuItem;

// Layout of a gallery item. Setters ignore values that fail their check and keep the old one.
class TtvGalleryMenuOpts {
public:
  bool FitItemsToRow() const { return FFitItemsToRow; }
  int RowsVisible() const { return FRowsVisible; }
  int ItemsWidth() const { return FItemsWidth; }
  int ItemsHeight() const { return FItemsHeight; }
  TtvImageList* ItemsImages() const { return FItemsImages; }
  TtvGlyphPos GlyphPos() const { return FGlyphPos; }
  bool ShowText() const { return FShowText; }
  bool ShowImages() const { return FShowImages; }
  bool SizeGripFollow() const { return FSizeGripFollow; }

  void SetFitItemsToRow(bool value) { FFitItemsToRow = value; }
  void SetRowsVisible(int value);  // 1 to 15
  void SetItemsWidth(int value);   // at least ScaleX(5); stored unscaled
  void SetItemsHeight(int value);  // at least ScaleY(5); stored unscaled
  void SetItemsImages(TtvImageList* value) { FItemsImages = value; }
  void SetGlyphPos(TtvGlyphPos value) { FGlyphPos = value; }
  void SetShowText(bool value) { FShowText = value; }
  void SetShowImages(bool value) { FShowImages = value; }
  void SetSizeGripFollow(bool value) { FSizeGripFollow = value; }

  // Copies every setting without the setters' checks. The image list is not shared: only a
  // target that already has a list gets the source's images copied into it.
  void Assign(const TtvGalleryMenuOpts& source);

private:
  bool FFitItemsToRow = false;
  int FRowsVisible = 2;
  int FItemsWidth = 56;
  int FItemsHeight = 56;
  TtvImageList* FItemsImages = nullptr;
  TtvGlyphPos FGlyphPos = tgpTop;
  bool FShowText = false;
  bool FShowImages = true;
  bool FSizeGripFollow = false;
};

// An ordered collection of items owned by a menu or by a parent item; index order is the order
// of addition.
class TtvMenuItems {
public:
  TtvMenuItems() = default;
  TtvMenuItems(const TtvMenuItems&) = delete;
  TtvMenuItems& operator=(const TtvMenuItems&) = delete;
  ~TtvMenuItems();

  // Appends an item with the defaults and returns it; the collection owns it.
  TtvBaseMenuItem* Add();
  // Throws std::out_of_range ("List index out of bounds (N)") outside 0..Count()-1.
  TtvBaseMenuItem* GetItem(int index) const;
  TtvBaseMenuItem* operator[](int index) const { return GetItem(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Frees the item at index (and its sub-items).
  void Delete(int index);
  void Clear();

private:
  std::vector<std::unique_ptr<TtvBaseMenuItem>> FItems;
};

class TtvBaseMenuItem {
public:
  TtvBaseMenuItem();
  ~TtvBaseMenuItem();
  TtvBaseMenuItem(const TtvBaseMenuItem&) = delete;
  TtvBaseMenuItem& operator=(const TtvBaseMenuItem&) = delete;

  QAction* Action() const { return FAction; }
  TtvMenuItemType BaseType() const { return FBaseType; }
  bool ShowHint() const { return FShowHint; }
  TtvMenuItems& Items() { return FItems; }
  const TtvMenuItems& Items() const { return FItems; }
  const QString& Caption() const { return FCaption; }
  const QString& Hint() const { return FHint; }
  int Height() const { return FHeight; }
  bool Visible() const { return FVisible; }
  bool Enabled() const { return FEnabled; }
  TtvGalleryMenuOpts& GalleryOpts() { return FGalleryOpts; }
  const TtvGalleryMenuOpts& GalleryOpts() const { return FGalleryOpts; }
  TtvImageList* Images() const { return FImages; }
  int ImageIndex() const { return FImageIndex; }
  bool Default() const { return FDefault; }
  bool Down() const { return FDown; }
  bool IsCircle() const { return FIsCircle; }
  bool AllowDown() const { return FAllowDown; }
  int Offset() const { return FOffset; }
  bool SimpleSep() const { return FSimpleSep; }

  void SetAction(QAction* value) { FAction = value; }
  void SetBaseType(TtvMenuItemType value) { FBaseType = value; }
  void SetShowHint(bool value) { FShowHint = value; }
  void SetCaption(const QString& value) { FCaption = value; }
  void SetHint(const QString& value) { FHint = value; }
  void SetHeight(int value);  // below ScaleY(5) is ignored
  void SetVisible(bool value) { FVisible = value; }
  void SetEnabled(bool value) { FEnabled = value; }
  void SetGalleryOpts(const TtvGalleryMenuOpts& value) { FGalleryOpts.Assign(value); }
  void SetImages(TtvImageList* value) { FImages = value; }
  void SetImageIndex(int value) { FImageIndex = value; }
  void SetDefault(bool value) { FDefault = value; }
  void SetDown(bool value) { FDown = value; }
  void SetIsCircle(bool value) { FIsCircle = value; }
  void SetAllowDown(bool value) { FAllowDown = value; }
  void SetOffset(int value) { FOffset = value; }
  void SetSimpleSep(bool value) { FSimpleSep = value; }

  // Events, assigned directly.
  TtvMenuClickEvent OnClick;
  TtvMenuLivePreviewEvent OnLivePreview;
  TtvMenuCustomDrawEvent OnCustomDraw;

private:
  // Held as a guarded pointer: an action freed by its window must not leave a dangling row.
  QPointer<QAction> FAction;
  TtvMenuItemType FBaseType = mitButton;
  bool FShowHint = true;
  TtvMenuItems FItems;
  QString FCaption = QStringLiteral("Menu Item");
  QString FHint;
  int FHeight;
  bool FVisible = true;
  bool FEnabled = true;
  TtvGalleryMenuOpts FGalleryOpts;
  TtvImageList* FImages = nullptr;
  int FImageIndex = -1;
  bool FDefault = false;
  bool FDown = false;
  bool FIsCircle = false;
  bool FAllowDown = false;
  int FOffset = 0;
  bool FSimpleSep = true;
};
