#pragma once

#include "ui/theme/Palette.h"

#include <QStyledItemDelegate>

#include <functional>

class TtvImageList;

// Paints the New Project page's template cards: the item's fill (hover, then selection, then
// the page colour), the template's picture centred near the top and the caption below it.
class TTemplateCards : public QStyledItemDelegate {
public:
  TTemplateCards(const TtvImageList& pictures, QObject* parent);

  // The scheme the fill colours come from; the light scheme when unset.
  std::function<TTVCBPalette()> Scheme;
  // The picture of a caption; 0 (the empty template) when unset.
  std::function<int(const QString& caption)> PictureOf;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The picture's place in a card and the caption's place below it.
  static QRect PictureRect(const QRect& card, const TtvImageList& pictures);
  static QRect CaptionRect(const QRect& card, const TtvImageList& pictures);

private:
  const TtvImageList& FPictures;
};
