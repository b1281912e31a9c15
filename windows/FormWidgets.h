#pragma once
// Small widgets of the project manager: panels painted by a callback, splitters drawn as a thin
// line, clickable labels, the function list's rows and the grids' cell editors.

#include "ui/theme/Colors.h"

#include <QLabel>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <vector>

// A plain panel whose painting is given from outside.
class TPaintPanel : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;
  std::function<void(QPainter&)> OnPaint;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// Behind each edit a rounded rectangle reaching 10 pixels beyond it, in the edit's colour,
// outlined in the accent while the edit has the focus. The panel repaints as the focus moves.
void PaintEditFrames(QPainter& painter, const QWidget& panel, const std::vector<QWidget*>& edits, TColor accent);

// A splitter whose handle is a line in LineColor across its middle.
class TLineSplitter : public QSplitter {
  Q_OBJECT
public:
  explicit TLineSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
  TColor LineColor = 0xCECECE;
  TColor BackColor = 0xF0F0F0;

protected:
  QSplitterHandle* createHandle() override;
};

// A label that reports a click.
class TClickLabel : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// Rows of the function list: a rounded card per entry, the selected one outlined in the accent.
class TFunctionListDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  TColor WindowColor = 0xF0F0F0;
  TColor TextColor = 0x242424;
  TColor Accent = 0xD77800;
  double Radius = 4.0;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Cell editors of the two grids: a fixed pick list where a column has one (no typing), a text
// edit elsewhere, both in the grid's colours. A finished edit goes through Validate(column,
// old text, new text) before it reaches the cell.
class TGridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::function<QStringList(int column)> PickList;
  std::function<QString(int column, const QString& oldText, const QString& newText)> Validate;
  std::function<void(int row, int column)> Edited;
  TColor Background = 0xF0F0F0;
  TColor TextColor = 0x242424;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
