#include "collab/forms/TestMngListDelegate.h"

#include "ui/hints/HintManager.h"
#include "ui/theme/Dpi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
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
  if (Icon) {
    const QIcon icon = Icon(index);
    const int size = Scale(20);
    if (!icon.isNull())
      icon.paint(painter, QRect(option.rect.left() + Scale(5), option.rect.center().y() - size / 2 + 1, size, size));
  }
  painter->setFont(FContext.ListFont(option.font));
  painter->setPen(ColorToQColor(scheme.TextColor));
  painter->drawText(TextRect(option), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText(option, index));
  painter->restore();
}

QString TTestMngListDelegate::RowText(const QModelIndex& index) const
{
  return Text ? Text(index) : index.data(Qt::DisplayRole).toString();
}

QRect TTestMngListDelegate::TextRect(const QStyleOptionViewItem& option) const
{
  return option.rect.adjusted(Scale(TextLeft), 0, -Scale(2), 0);
}

QString TTestMngListDelegate::ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  return QFontMetrics(FContext.ListFont(option.font))
      .elidedText(RowText(index), Qt::ElideRight, TextRect(option).width());
}

bool TTestMngListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
  if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip || !index.isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  Watch(view);
  // Read live, so the hint speaks the language the row is painted in now.
  const QString text = RowText(index);
  if (ShownText(option, index) == text) {
    HideOwnHint();
    return true;
  }
  FHintIndex = index;
  FHintRowNumber = index.row();
  FHintOption = option;
  // Below the pointer as it is now: the request may come from a place a brisk pointer has left,
  // and a hint shown there could come up under the pointer.
  FHintPos = QCursor::pos();
  FHintRow = option.rect;
  ShowApplicationHint(FHintPos, text, FHintViewport);
  return true;
}

void TTestMngListDelegate::Watch(QAbstractItemView* view)
{
  if (FHintViewport != view->viewport()) {
    if (FHintViewport) FHintViewport->removeEventFilter(this);
    FHintViewport = view->viewport();
    FHintViewport->installEventFilter(this);
  }
  if (FHintModel != view->model()) {
    if (FHintModel) disconnect(FHintModel, nullptr, this, nullptr);
    FHintModel = view->model();
    // The run page rewrites its lines whenever a student signs in, closes or is ended.
    connect(FHintModel, &QAbstractItemModel::dataChanged, this, &TTestMngListDelegate::RowsChanged);
    connect(FHintModel, &QAbstractItemModel::rowsInserted, this, &TTestMngListDelegate::RowsChanged);
    connect(FHintModel, &QAbstractItemModel::rowsRemoved, this, &TTestMngListDelegate::RowsChanged);
    connect(FHintModel, &QAbstractItemModel::rowsMoved, this, &TTestMngListDelegate::RowsChanged);
    connect(FHintModel, &QAbstractItemModel::modelReset, this, &TTestMngListDelegate::RowsChanged);
    connect(FHintModel, &QAbstractItemModel::layoutChanged, this, &TTestMngListDelegate::RowsChanged);
  }
}

void TTestMngListDelegate::RowsChanged()
{
  if (FHintRow.isNull() || FHintViewport == nullptr || ApplicationHintOwner() != FHintViewport) return;
  // Only a row that still stands where the hint was asked for keeps it, with its text as it is now.
  QString text;
  if (FHintIndex.isValid() && FHintIndex.row() == FHintRowNumber) {
    text = RowText(FHintIndex);
    if (ShownText(FHintOption, FHintIndex) == text) text.clear();
  }
  if (text.isEmpty())
    HideOwnHint();
  else
    ShowApplicationHint(FHintPos, text, FHintViewport);
}

void TTestMngListDelegate::HideOwnHint()
{
  HideApplicationHintOf(FHintViewport);
  FHintRow = QRect();
  FHintIndex = QPersistentModelIndex();
}

bool TTestMngListDelegate::eventFilter(QObject* watched, QEvent* event)
{
  // Whether this list's own hint was up, nothing having taken it away, when the window system
  // reported a leave (the hint manager has hidden it for the leave already): only the hint coming
  // up under the pointer makes a leave that the pointer did not.
  const bool ownHintUp = watched == FHintViewport && !FHintRow.isNull();
  // The hint belongs to its row: it goes when the mouse leaves the row or the rows move, and when
  // the list is resized under a resting pointer, which may cut the row otherwise or put another
  // row there.
  if (watched == FHintViewport && !FHintRow.isNull()) {
    const bool left = event->type() == QEvent::MouseMove
                      && !FHintRow.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
    const QEvent::Type type = event->type();
    if (left || type == QEvent::Wheel || type == QEvent::Leave || type == QEvent::Resize) HideOwnHint();
  }
  // The hint, asked for where a brisk pointer was a moment before, may come up under the pointer:
  // the window system then reports a leave although the pointer is still over the list, and the
  // hint's closing brings no move back. After such a leave the row under the pointer is found
  // again once the leave is done. Any other leave is real: another window, of this program or
  // not, came up over the list or took the activation, and the row keeps no ring and no hint.
  if (watched == FHintViewport && event->type() == QEvent::Leave && ownHintUp && ListWindowIsActive())
    QMetaObject::invokeMethod(this, &TTestMngListDelegate::RecheckRowUnderPointer, Qt::QueuedConnection);
  return QStyledItemDelegate::eventFilter(watched, event);
}

void TTestMngListDelegate::RecheckRowUnderPointer()
{
  QWidget* viewport = FHintViewport;
  if (viewport == nullptr || !viewport->isVisible() || !ListWindowIsActive()) return;
  const QPoint global = QCursor::pos();
  // Gone for real, or under another window.
  if (QApplication::widgetAt(global) != viewport) return;
  const QPoint local = viewport->mapFromGlobal(global);
  // A move where the pointer rests gives the row its hover again, as the next real move would.
  QMouseEvent move(QEvent::MouseMove, local, viewport->window()->mapFromGlobal(global), global, Qt::NoButton,
                   Qt::NoButton, QGuiApplication::keyboardModifiers());
  QCoreApplication::sendEvent(viewport, &move);
  // And its hint, once for a place of the pointer: a hint that comes up under a resting pointer
  // again must not start it over.
  if (global == FRecheckedAt) return;
  FRecheckedAt = global;
  QHelpEvent help(QEvent::ToolTip, local, global);
  QCoreApplication::sendEvent(viewport, &help);
}

bool TTestMngListDelegate::ListWindowIsActive() const
{
  if (FHintViewport == nullptr) return false;
  QWidget* window = FHintViewport->window();
  // A modal box over the program blocks the list's window even before it takes the activation.
  const QWidget* modal = QApplication::activeModalWidget();
  return QApplication::activeWindow() == window && (modal == nullptr || modal == window);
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
