#pragma once

#include "ui/theme/Palette.h"

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// The main window's function list paints one card per function: the main program's card first
// and a little larger, then each function's signature. The list's items are only placeholders;
// every text comes from CardText, so a renamed function shows without touching the items.
class TFunctionListCards : public QStyledItemDelegate {
  Q_OBJECT
public:
  // The view must outlive nothing of the delegate's: it is the delegate's parent.
  explicit TFunctionListCards(QAbstractItemView* view);

  // The text of the card at an index (the function's signature, or the main program's name).
  std::function<QString(int index)> CardText;
  // The current colour scheme and accent; a light scheme and the ribbon's accent when unset.
  std::function<TTVCBPalette()> Scheme;
  std::function<TColor()> Accent;

  // Cards keep a 200 : 70 aspect and grow with the list's width.
  static int CardHeight(int listWidth);
  // The card inside an item's rectangle: the main program's card keeps a smaller margin.
  static QRect CardRect(const QRect& itemRect, int index);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  QAbstractItemView* FView;
};
