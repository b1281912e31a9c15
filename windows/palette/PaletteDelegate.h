#pragma once
// Measures and paints the palette's rows: separators, headers, information, commands with
// their hint and shortcut, drop-down commands with a chevron, and block hits.

#include "ui/theme/Palette.h"
#include "windows/palette/PaletteItem.h"

#include <QStyledItemDelegate>

#include <functional>

class TNDPaletteModel;

// A row's height at the current density; 16 for no item.
int PaletteRowHeight(const TNDPaletteItem* item);
// The list's background: $1F1F1F in the dark scheme, $FAFAFA in the light one.
TColor PaletteListColor(bool dark);
// Separators and the window's outline: black in the dark scheme, $CECECE in the light one.
TColor PaletteLineColor(bool dark);

class TNDPaletteDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TNDPaletteDelegate(const TNDPaletteModel& model, QObject* parent = nullptr);

  // The scheme, and the face and colour of the rows' text; read at every paint.
  std::function<TTVCBPalette()> Scheme;
  std::function<QString()> FontName;
  std::function<TColor()> TextColor;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  void PaintRow(QPainter& p, const TNDPaletteItem& item, int w, int h, bool highlighted, bool hot) const;

  const TNDPaletteModel& FModel;
};
