#pragma once
// The palette's result rows as a list model: row i of the list view is item i here.

#include "windows/palette/PaletteItem.h"

#include <QAbstractListModel>

#include <vector>

class TNDPaletteModel : public QAbstractListModel {
  Q_OBJECT
public:
  // The item's kind, an int.
  static constexpr int KindRole = Qt::UserRole + 1;

  explicit TNDPaletteModel(QObject* parent = nullptr);

  // Replaces every row; views lose their selection.
  void SetItems(std::vector<TNDPaletteItem> items);
  const std::vector<TNDPaletteItem>& Items() const { return FItems; }
  // The item of a row; nullptr outside the list.
  const TNDPaletteItem* Item(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The display role is the row's mark-up.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  std::vector<TNDPaletteItem> FItems;
};
