/*
 * Holds the palette's result rows in a flat vector: SetItems replaces them all under a model
 * reset, and Item, rowCount and data read them by row.
 */
#include "windows/palette/PaletteModel.h"

TNDPaletteModel::TNDPaletteModel(QObject* parent) : QAbstractListModel(parent) {}

void TNDPaletteModel::SetItems(std::vector<TNDPaletteItem> items)
{
  beginResetModel();
  FItems = std::move(items);
  endResetModel();
}

const TNDPaletteItem* TNDPaletteModel::Item(int row) const
{
  // Negative rows and rows past the end give nullptr; SelectedRow's -1 relies on this.
  if (row < 0 || static_cast<std::size_t>(row) >= FItems.size()) return nullptr;
  return &FItems[static_cast<std::size_t>(row)];
}

int TNDPaletteModel::rowCount(const QModelIndex& parent) const
{
  // A flat list: no index has children.
  return parent.isValid() ? 0 : static_cast<int>(FItems.size());
}

QVariant TNDPaletteModel::data(const QModelIndex& index, int role) const
{
  const TNDPaletteItem* item = Item(index.row());
  if (item == nullptr || index.parent().isValid()) return {};
  if (role == Qt::DisplayRole) return item->Text;
  if (role == KindRole) return static_cast<int>(item->Kind);
  return {};
}
