/*
 * Paints the custom look of the manager's forms: a panel that hands its painter to a callback,
 * rounded backing frames behind edit fields, splitter handles drawn as a single line, and item
 * delegates for list rows and grid cells. Colours are plain fields that the owner sets, and
 * changing one does not repaint anything, so the owner must call update afterwards. The grid
 * delegate passes the column to the PickList, Validate and Edited callbacks. Through them the
 * owner picks the editor, rewrites the committed text and reacts after each commit.
 */
#include "windows/FormWidgets.h"

#include "ui/theme/Dpi.h"
#include "ui/theme/Shading.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

void TPaintPanel::paintEvent(QPaintEvent*)
{
  // Without a callback nothing is drawn here.
  if (!OnPaint) return;
  QPainter painter(this);
  OnPaint(painter);
}

void PaintEditFrames(QPainter& painter, const QWidget& panel, const std::vector<QWidget*>& edits, TColor accent)
{
  painter.setRenderHint(QPainter::Antialiasing);
  const int margin = Scale(10);
  // Half of ScaleF(20), so the corners grow with the DPI just as the margin does.
  const double radius = ScaleF(20) / 2.0;
  for (QWidget* edit : edits) {
    if (!edit || !edit->isVisible()) continue;
    // mapTo needs the panel to be an ancestor of the edit; the result puts the edit's rectangle
    // into the panel's coordinates, where this painter draws.
    const QRect r(edit->mapTo(&panel, QPoint(0, 0)), edit->size());
    // The frame grows by margin on every side: when Scale(10) is 10, a 100×20 edit gets a 120×40
    // frame.
    const QRectF frame = QRectF(r.adjusted(-margin, -margin, margin, margin));
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, edit->palette().color(QPalette::Base));
    // Focused descendants count too, so the outline stays on when the focus is inside the edit,
    // such as in the line edit of an editable combo box.
    const bool focused = edit->hasFocus() || edit->isAncestorOf(QApplication::focusWidget());
    if (focused) {
      painter.setPen(QPen(ColorToQColor(accent), ScaleF(2)));
      painter.drawPath(path);
    }
  }
}

namespace {

class TLineHandle : public QSplitterHandle {
public:
  TLineHandle(Qt::Orientation orientation, TLineSplitter* parent) : QSplitterHandle(orientation, parent), FOwner(parent)
  {
  }

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    // The whole handle is filled with BackColor first, then the line is drawn over it.
    painter.fillRect(rect(), ColorToQColor(FOwner->BackColor));
    painter.setPen(ColorToQColor(FOwner->LineColor));
    if (orientation() == Qt::Horizontal) {
      const int x = width() / 2;
      // The line stops short of both ends: when Scale is the identity, a 200-pixel-high handle
      // gets a line from y 20 to y 179.
      painter.drawLine(x, Scale(20), x, height() - Scale(21));
    } else {
      const int y = height() / 2;
      painter.drawLine(Scale(20), y, width() - Scale(21), y);
    }
  }

private:
  TLineSplitter* FOwner;
};

}  // namespace

TLineSplitter::TLineSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
  // A scaled 6-pixel handle leaves space around the one-pixel line; with collapsing off, no pane
  // can be dragged down to zero size.
  setHandleWidth(Scale(6));
  setChildrenCollapsible(false);
}

// Qt calls this for every handle it makes, and each handle reads this splitter's colours when it
// paints, so new colours show on the next repaint.
QSplitterHandle* TLineSplitter::createHandle() { return new TLineHandle(orientation(), this); }

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
  QLabel::mouseReleaseEvent(event);
  // The base handler runs first; OnClick fires only for a left-button release inside the label, so
  // pressing and then dragging off cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

void TFunctionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The whole row takes the window colour, so the 2-pixel gaps around each card show the
  // background.
  painter->fillRect(option.rect, ColorToQColor(WindowColor));
  const QRectF card = QRectF(option.rect).adjusted(ScaleF(2), ScaleF(2), -ScaleF(2), -ScaleF(2));
  const double radius = ScaleF(Radius);
  QPainterPath path;
  path.addRoundedRect(card, radius, radius);
  // The card is the window colour lightened by 0.2, converted through the B colour form and back.
  painter->fillPath(path, ColorToQColor(ColorBToColor(Lighten(ColorToColorB(WindowColor), 0.2))));
  if (option.state & QStyle::State_Selected) {
    painter->setPen(QPen(ColorToQColor(Accent), ScaleF(2)));
    painter->drawPath(path);
  }
  QFont font = option.font;
  // A 10-point font scaled from 96 pixels per inch: at 144 it becomes 15 points.
  font.setPointSizeF(10.0 * PixelsPerInch() / 96.0);
  painter->setFont(font);
  painter->setPen(ColorToQColor(TextColor));
  const QRectF text = card.adjusted(ScaleF(3), 0, -ScaleF(3), 0);
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize TFunctionListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  // Keeps the style's width but gives every row the height Scale(30).
  return {QStyledItemDelegate::sizeHint(option, index).width(), Scale(30)};
}

QWidget* TGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
  QWidget* editor = nullptr;
  // A null PickList, or an empty list for this column, gives a frameless line edit instead of a
  // combo box.
  const QStringList list = PickList ? PickList(index.column()) : QStringList();
  if (!list.isEmpty()) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(list);
    editor = combo;
  } else {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    editor = edit;
  }
  // Both kinds of editor take the grid's colours; auto fill paints the editor's own background so
  // the cell under it stays hidden.
  QPalette p = editor->palette();
  p.setColor(QPalette::Base, ColorToQColor(Background));
  p.setColor(QPalette::Window, ColorToQColor(Background));
  p.setColor(QPalette::Text, ColorToQColor(TextColor));
  p.setColor(QPalette::ButtonText, ColorToQColor(TextColor));
  p.setColor(QPalette::Button, ColorToQColor(Background));
  editor->setPalette(p);
  editor->setAutoFillBackground(true);
  // Uses the cell's own font only when the model supplies one.
  if (const QVariant font = index.data(Qt::FontRole); font.isValid()) editor->setFont(font.value<QFont>());
  return editor;
}

void TGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // findText gives -1 for a text that is not in the list, and std::max turns that into the first
    // item.
    combo->setCurrentIndex(std::max(0, combo->findText(text)));
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
  }
}

void TGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    text = combo->currentText();
  else if (auto* edit = qobject_cast<QLineEdit*>(editor))
    text = edit->text();
  // Validate receives the cell's text from before the edit along with the new one; whatever it
  // returns is what gets stored.
  const QString old = index.data(Qt::EditRole).toString();
  if (Validate) text = Validate(index.column(), old, text);
  model->setData(index, text, Qt::EditRole);
  // Edited runs after every commit, whether or not the text changed.
  if (Edited) Edited(index.row(), index.column());
}
