/*
 * Paints each row of the wizard's step list as a numbered circle on a vertical accent line, with
 * the step's caption to its right. The delegate reads its colours from the shared context and asks
 * the furthest-step callback at every paint, so a newly reached step is drawn white-filled at its
 * next repaint. Every row gets a fixed scaled height of 100 pixels, and the circle, number and
 * caption sizes all follow from that height.
 */
#include "collab/forms/TestMngStepList.h"

#include "ui/theme/Dpi.h"

#include <QAbstractItemModel>
#include <QPainter>

// The context is held by reference, so it must outlive the delegate; the callback is stored and
// called during painting.
TTestMngStepDelegate::TTestMngStepDelegate(const TTestMngContext& context, std::function<int()> furthestStep,
                                           QObject* parent)
    : QStyledItemDelegate(parent), FContext(context), FFurthestStep(std::move(furthestStep))
{
}

// The circle sits a quarter of the row's height in from the left and top. For example, a 100-pixel
// row gives a 25-pixel inset and a 50-pixel circle, with the number drawn 25 pixels high and the
// caption 16 (a third, truncated).
void TTestMngStepDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TTVCBPalette scheme = FContext.Scheme();
  const QColor accent = ColorToQColor(FContext.Accent());
  const int step = index.row();
  const int count = index.model()->rowCount();
  const QRect item = option.rect;
  const int side = item.height();
  const int inset = side / 4;
  const QRectF circle(item.left() + inset, item.top() + inset, side - 2 * inset, side - 2 * inset);
  const bool selected = option.state & QStyle::State_Selected;
  const bool focused = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_MouseOver);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QPen(accent, ScaleF(2)));
  const double x = circle.center().x();
  // The joining line is drawn below the circle for every step but the last and above it for every
  // step but the first. The +1 carries the line into the pixel where the next row's upper line
  // begins.
  if (step < count - 1) painter->drawLine(QPointF(x, circle.bottom()), QPointF(x, item.bottom() + 1));
  if (step > 0) painter->drawLine(QPointF(x, item.top()), QPointF(x, circle.top()));

  // Focus or hover widens the ring from 2 to 4 scaled pixels.
  painter->setPen(QPen(accent, ScaleF(focused ? 4 : 2)));
  // Steps up to the furthest reached get a white fill and a dark number. Later steps take the
  // theme's window and text colours.
  painter->setBrush(step <= FFurthestStep() ? QColor(Qt::white) : ColorToQColor(scheme.WindowColor));
  painter->drawEllipse(circle);

  QFont number = option.font;
  // The pixel size is kept at 1 or more, even in a very short row.
  number.setPixelSize(std::max(1, static_cast<int>(circle.height() / 2)));
  painter->setFont(number);
  painter->setPen(step <= FFurthestStep() ? QColor(0x20, 0x20, 0x20) : ColorToQColor(scheme.TextColor));
  painter->drawText(circle, Qt::AlignCenter, QString::number(step + 1));

  QFont caption = option.font;
  caption.setPixelSize(std::max(1, static_cast<int>(circle.height() / 3)));
  painter->setFont(caption);
  painter->setPen(selected ? accent : ColorToQColor(scheme.TextColor));
  // The caption starts 10 scaled pixels right of the circle and takes the rest of the row,
  // wrapping when it is too long.
  const QRect text(static_cast<int>(circle.right()) + Scale(10), item.top(),
                   item.right() - static_cast<int>(circle.right()) - Scale(10), item.height());
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize TTestMngStepDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // The width comes from the base delegate; only the height is fixed.
  return {QStyledItemDelegate::sizeHint(option, index).width(), Scale(100)};
}
