#pragma once
// The target column's editor: a fixed list of eight visible rows, so a target can only be
// chosen, never typed. What is chosen goes through COMMIT, which may refuse it.

#include <QStyledItemDelegate>

#include <functional>

class TTestMngPickListDelegate : public QStyledItemDelegate {
public:
  explicit TTestMngPickListDelegate(QObject* parent);

  std::function<QStringList()> Items;
  // The row and the chosen text; the grid's cell is written there, not here.
  std::function<void(int row, const QString& value)> Commit;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
