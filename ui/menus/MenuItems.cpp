/*
 * Implements the checked setters and the copy of gallery options, and the owning item collection
 * whose index access throws when out of range. It also sets a menu item's default and checked
 * height.
 */
#include "ui/menus/MenuItems.h"

#include "ui/menus/ImageList.h"
#include "ui/theme/Dpi.h"

#include <QAction>

#include <stdexcept>
#include <string>

void TtvGalleryMenuOpts::SetRowsVisible(int value)
{
  // Values outside 1 to 15 are ignored.
  if (value >= 1 && value <= 15) {
    FRowsVisible = value;
  }
}

void TtvGalleryMenuOpts::SetItemsWidth(int value)
{
  if (value >= ScaleX(5)) {
    FItemsWidth = value;
  }
}

void TtvGalleryMenuOpts::SetItemsHeight(int value)
{
  if (value >= ScaleY(5)) {
    FItemsHeight = value;
  }
}

void TtvGalleryMenuOpts::Assign(const TtvGalleryMenuOpts& source)
{
  // Copying onto itself would otherwise make the image list Assign itself.
  if (&source == this) {
    return;
  }
  FItemsHeight = source.FItemsHeight;
  FItemsWidth = source.FItemsWidth;
  FRowsVisible = source.FRowsVisible;
  FFitItemsToRow = source.FFitItemsToRow;
  FShowImages = source.FShowImages;
  FShowText = source.FShowText;
  FGlyphPos = source.FGlyphPos;
  FSizeGripFollow = source.FSizeGripFollow;
  // Neither list pointer changes; with either side missing a list, no images are copied.
  if (FItemsImages != nullptr && source.FItemsImages != nullptr) {
    FItemsImages->Assign(*source.FItemsImages);
  }
}

TtvMenuItems::~TtvMenuItems() = default;

TtvBaseMenuItem* TtvMenuItems::Add()
{
  FItems.push_back(std::make_unique<TtvBaseMenuItem>());
  return FItems.back().get();
}

TtvBaseMenuItem* TtvMenuItems::GetItem(int index) const
{
  if (index < 0 || index >= Count()) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  }
  return FItems[static_cast<size_t>(index)].get();
}

void TtvMenuItems::Delete(int index)
{
  // Throws before erasing, so a bad index never reaches the vector.
  GetItem(index);  // same index check and error
  FItems.erase(FItems.begin() + index);
}

void TtvMenuItems::Clear() { FItems.clear(); }

// The default height is scaled at construction.
TtvBaseMenuItem::TtvBaseMenuItem() : FHeight(ScaleY(22)) {}

TtvBaseMenuItem::~TtvBaseMenuItem() = default;

void TtvBaseMenuItem::SetHeight(int value)
{
  if (value >= ScaleY(5)) {
    FHeight = value;
  }
}
