/*
 * A delegate whose editor is a non-editable combo box filled from Items. The chosen text goes to
 * Commit when it is set, and otherwise straight into the model.
 */
#include "collab/forms/TestMngPickList.h"

#include <QComboBox>

TTestMngPickListDelegate::TTestMngPickListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* TTestMngPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  combo->setMaxVisibleItems(8);
  if (Items) combo->addItems(Items());
  // The editor takes the grid's colours and font.
  combo->setPalette(parent->palette());
  combo->setFont(option.font);
  return combo;
}

void TTestMngPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  auto* combo = static_cast<QComboBox*>(editor);
  // findText gives -1 for a cell text that is not in the list, and max then selects the first
  // entry.
  combo->setCurrentIndex(std::max(0, combo->findText(index.data(Qt::DisplayRole).toString())));
}

void TTestMngPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  const QString value = static_cast<QComboBox*>(editor)->currentText();
  if (Commit)
    Commit(index.row(), value);
  else
    model->setData(index, value);
}
