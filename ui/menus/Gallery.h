#pragma once

#include "ui/menus/MenuItemControl.h"
#include "ui/menus/MenuItems.h"

#include <QList>
#include <QRect>
#include <QScrollArea>

#include <vector>

// Where the buttons of a gallery go inside its scrolled content.
struct TGalleryLayout {
  int Columns = 0;
  int Lines = 0;  // button lines, a last partial one included
  QList<QRect> Cells;
  int ContentHeight = 0;
};

// Grid (or, with FitItemsToRow, a list) of `count` buttons in `available` pixels of width.
TGalleryLayout ComputeGalleryLayout(int count, int available, const TtvGalleryMenuOpts& options);

// One button of a gallery; shows Down as pressed and paints its own image and text.
class TtvGalleryBtn : public TtvMenuItemControl {
  Q_OBJECT
public:
  explicit TtvGalleryBtn(QWidget* parent = nullptr);

  TtvGlyphPos GlyphPos() const { return FGlyphPos; }
  void SetGlyphPos(TtvGlyphPos value);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TtvGlyphPos FGlyphPos = tgpTop;
};

// A scrolling grid of image buttons made from a gallery item.
class TtvGalleryControl : public QScrollArea {
  Q_OBJECT
public:
  explicit TtvGalleryControl(QWidget* parent = nullptr);

  // Copies the options (without sharing their image list) and sizes the visible rows.
  void SetOptions(const TtvGalleryMenuOpts& options);
  const TtvGalleryMenuOpts& Options() const { return FOptions; }
  void SetTheme(TtvMenuSkinTheme value);
  TtvMenuSkinTheme Theme() const { return FTheme; }
  // True: the gallery takes the window's remaining height and follows the size grip.
  void SetFillsWindow(bool value) { FFillsWindow = value; }
  bool FillsWindow() const { return FFillsWindow; }

  TtvGalleryBtn* AddButton(const QString& caption, TtvImageList* images, int imageIndex, TtvGlyphPos glyphPos,
                           TtvMenuSkinTheme theme, const TtvMenuClickEvent& onClick, const QString& hint, bool down);
  const std::vector<TtvGalleryBtn*>& Buttons() const { return FButtons; }

  // Height of RowsVisible button lines.
  int VisibleHeight() const;
  // Width left for the buttons beside the always-shown vertical scroll bar.
  int AvailableWidth() const;
  void LayoutButtons();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QWidget* FContent;
  std::vector<TtvGalleryBtn*> FButtons;  // owned through the content widget
  TtvGalleryMenuOpts FOptions;
  TtvMenuSkinTheme FTheme = mstWin7;
  bool FFillsWindow = false;
};
