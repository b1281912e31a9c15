#include "collab/forms/TestMngListDelegate.h"

#include "ui/theme/Dpi.h"

#include <QPainter>
#include <QPainterPath>

TTestMngListDelegate::TTestMngListDelegate(const TTestMngContext& context, int rowHeight, QObject* parent)
    : QStyledItemDelegate(parent), FContext(context), FRowHeight(rowHeight)
{
}

void TTestMngListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TTVCBPalette scheme = FContext.Scheme();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF row = QRectF(option.rect).adjusted(1, 1, -1, -1);
  const bool selected = option.state & QStyle::State_Selected;
  const bool hot = option.state & QStyle::State_MouseOver;
  if (selected || hot) {
    painter->setPen(QPen(ColorToQColor(selected ? scheme.SelectedBorder : scheme.HotBorder), 1));
    painter->setBrush(ColorToQColor(selected ? scheme.SelectedFill : scheme.HotFill));
    painter->drawRoundedRect(row, ScaleF(5), ScaleF(5));
  }
  int left = Scale(TextLeft);
  if (Icon) {
    const QIcon icon = Icon(index);
    const int size = Scale(20);
    if (!icon.isNull())
      icon.paint(painter, QRect(option.rect.left() + Scale(5), option.rect.center().y() - size / 2 + 1, size, size));
  }
  painter->setFont(FContext.ListFont(option.font));
  painter->setPen(ColorToQColor(scheme.TextColor));
  const QString text = Text ? Text(index) : index.data(Qt::DisplayRole).toString();
  const QRect textRect = option.rect.adjusted(left, 0, -Scale(2), 0);
  const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  painter->restore();
}

QSize TTestMngListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  return {QStyledItemDelegate::sizeHint(option, index).width(), Scale(FRowHeight)};
}

void ApplyListColors(QWidget& widget, const TTestMngContext& context)
{
  const TTVCBPalette scheme = context.Scheme();
  QPalette p = widget.palette();
  const QColor list = ColorToQColor(scheme.PanelColor);
  const QColor text = ColorToQColor(scheme.TextColor);
  p.setColor(QPalette::Base, list);
  p.setColor(QPalette::AlternateBase, list);
  p.setColor(QPalette::Window, list);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Button, ColorToQColor(scheme.PaneColor));
  p.setColor(QPalette::Highlight, ColorToQColor(context.Accent()));
  p.setColor(QPalette::HighlightedText, QColor(Qt::white));
  widget.setPalette(p);
}

void DrawFrameAround(QPainter& painter, const QWidget* widget, const TTVCBPalette& scheme)
{
  painter.setPen(QPen(ColorToQColor(scheme.FrameColor), 1));
  painter.setBrush(Qt::NoBrush);
  const int m = Scale(4);
  painter.drawRoundedRect(QRectF(widget->geometry().adjusted(-m, -m, m, m)), ScaleF(5), ScaleF(5));
}
