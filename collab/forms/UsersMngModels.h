#pragma once
// The users manager's lists: the users table and the member list of a group over database node
// ids, the delegates that paint their rows, and the group list's items.

#include "collab/forms/UsersMngContext.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// One row per user id; the cell texts come from the context, the headers are set by the window.
class TUsersMngUserModel : public QAbstractTableModel {
public:
  TUsersMngUserModel(const TUsersMngContext& context, int columns, QObject* parent);

  void SetUsers(std::vector<std::uint32_t> ids);
  // Member lists: the tick of each row, in row order.
  void SetUsers(std::vector<std::uint32_t> ids, std::vector<bool> ticks);
  void SetHeaders(const QStringList& headers);
  std::uint32_t UserId(int row) const { return FIds.at(static_cast<std::size_t>(row)); }
  bool Ticked(int row) const { return FTicks.at(static_cast<std::size_t>(row)); }
  // Runs when a row's tick is changed: the user id and the new state.
  std::function<void(std::uint32_t userId, bool ticked)> TickChanged;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  const TUsersMngContext& FContext;
  const int FColumns;
  bool FCheckable = false;
  std::vector<std::uint32_t> FIds;
  std::vector<bool> FTicks;
  QStringList FHeaders;
};

// Paints a user row as the window wants it: the first column bold and larger, a rounded
// highlight under the selected and the hovered row, and for member lists a painted check box.
class TUsersMngRowDelegate : public QStyledItemDelegate {
public:
  TUsersMngRowDelegate(const TUsersMngContext& context, bool checkBoxes, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The check box of a row whose cell is RECT.
  QRect CheckBoxRect(const QRect& cell) const;

private:
  const TUsersMngContext& FContext;
  const bool FCheckBoxes;
  QPersistentModelIndex FPressed;
};

// Draws a group item (its text is the group's node id) as the group's name.
class TUsersMngGroupDelegate : public QStyledItemDelegate {
public:
  TUsersMngGroupDelegate(const TUsersMngContext& context, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  const TUsersMngContext& FContext;
};
