/*
 * Paints the function list's items as rounded cards with centred, elided text. The border thickens
 * on hover and takes the accent colour when selected. Card height follows the list's width through
 * CardHeight, and CardRect insets each card from its item.
 */
#include "app/FunctionListCards.h"

#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Without mouse tracking and the hover attribute the view never sets State_MouseOver, and the
// thicker hover border would not appear.
TFunctionListCards::TFunctionListCards(QAbstractItemView* view) : QStyledItemDelegate(view), FView(view)
{
  // The hover border needs the pointer's item; the view repaints the items it enters and leaves.
  view->setMouseTracking(true);
  view->viewport()->setAttribute(Qt::WA_Hover);
}

int TFunctionListCards::CardHeight(int listWidth)
{
  // Kept at least 1 so the division is never by zero. With Scale(200) at 200 and Scale(70) at 70,
  // a list 400 wide gives cards 140 high.
  const int unitWidth = std::max(1, Scale(200));
  return static_cast<int>(std::nearbyint(Scale(70) * (static_cast<double>(listWidth) / unitWidth)));
}

QRect TFunctionListCards::CardRect(const QRect& itemRect, int index)
{
  const int margin = Scale(index == 0 ? 5 : 10);
  return itemRect.adjusted(margin, margin, -margin, -margin);
}

void TFunctionListCards::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TTVCBPalette scheme = Scheme ? Scheme() : LightPalette();
  TColor accent = Accent ? Accent() : scheme.AccentColor;
  if (accent == clDefault) accent = 0x0083FF;  // the ribbon's own

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::TextAntialiasing);
  painter->fillRect(option.rect, ColorToQColor(scheme.WindowColor));

  const QRectF card = CardRect(option.rect, index.row());
  // The scheme's radius is in 96-per-inch pixels and is scaled to the screen's density and the UI
  // scale.
  const double radius = scheme.Radius * PixelsPerInch() / 96.0 * UIScale;
  QPainterPath path;
  path.addRoundedRect(card, radius, radius);
  painter->fillPath(path, ColorToQColor(Lighten(scheme.WindowColor, 0.2)));

  QFont font = FView->font();
  // 10 points at 96 pixels per inch are about 13.3 pixels before scaling, rounded and kept at
  // least 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(ScaleF(10.0 * 96.0 / 72.0)))));
  font.setStyleStrategy(QFont::PreferAntialias);
  painter->setFont(font);
  painter->setPen(ColorToQColor(scheme.TextColor));
  const QString text = CardText ? CardText(index.row()) : index.data(Qt::DisplayRole).toString();
  // A signature wider than the card loses its end to an ellipsis rather than the card's edge.
  const QRectF textRect = card.adjusted(ScaleF(6), 0, -ScaleF(6), 0);
  const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(textRect.width()));
  painter->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shown);

  const bool hover = (option.state & QStyle::State_MouseOver) != 0;
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  painter->setBrush(Qt::NoBrush);
  // Hover widens the border from 2 to 3 scaled pixels.
  painter->setPen(QPen(ColorToQColor(selected ? accent : scheme.LineColor), ScaleF(hover ? 3.0 : 2.0)));
  painter->drawPath(path);
  painter->restore();
}

QSize TFunctionListCards::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
  // The width comes from the viewport, which leaves out a vertical scroll bar; the height comes
  // from the whole view's width.
  const int width = FView->width();
  return {FView->viewport()->width(), CardHeight(width)};
}
