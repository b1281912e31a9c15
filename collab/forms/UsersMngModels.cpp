/*
 * Shows database users as a Qt table and paints the rows of the user tables and the group list.
 * TUsersMngUserModel stores only user ids and, for member lists, one tick per id; it asks the
 * context for cell texts on every display request. TUsersMngRowDelegate draws the row highlight
 * and a check box in column 0. It turns a left press and release on that box into the model's
 * setData, which stores the tick and reports it through TickChanged. TUsersMngGroupDelegate reads
 * a group id from the item text and draws the group's name taken from the database.
 */
#include "collab/forms/UsersMngModels.h"

#include "collab/Database.h"
#include "ui/theme/Colors.h"
#include "ui/theme/Dpi.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

TUsersMngUserModel::TUsersMngUserModel(const TUsersMngContext& context, int columns, QObject* parent)
    : QAbstractTableModel(parent), FContext(context), FColumns(columns)
{
}

void TUsersMngUserModel::SetUsers(std::vector<std::uint32_t> ids)
{
  beginResetModel();
  FCheckable = false;
  FIds = std::move(ids);
  // A plain list has no check column, but every row still gets an unticked entry so that Ticked
  // stays valid for every row.
  FTicks.assign(FIds.size(), false);
  endResetModel();
}

void TUsersMngUserModel::SetUsers(std::vector<std::uint32_t> ids, std::vector<bool> ticks)
{
  beginResetModel();
  FCheckable = true;
  FIds = std::move(ids);
  FTicks = std::move(ticks);
  // Ticks are padded with false or cut to the id count. For example, 3 ids with 2 ticks leave the
  // third row unticked.
  FTicks.resize(FIds.size(), false);
  endResetModel();
}

void TUsersMngUserModel::SetHeaders(const QStringList& headers)
{
  FHeaders = headers;
  // All FColumns sections are announced even when fewer headers are given; sections past the list
  // fall back to the base class.
  emit headerDataChanged(Qt::Horizontal, 0, FColumns - 1);
}

int TUsersMngUserModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(FIds.size());
}

int TUsersMngUserModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns; }

QVariant TUsersMngUserModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // Texts are fetched from the context on each request, so a repaint shows current database values
  // without resetting the model.
  if (role == Qt::DisplayRole) return FContext.UserCellText(UserId(index.row()), index.column());
  if (role == Qt::UserRole) return UserId(index.row());
  // Check states are reported only for column 0, and only in member lists.
  if (role == Qt::CheckStateRole && FCheckable && index.column() == 0)
    return Ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
  return {};
}

bool TUsersMngUserModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  if (role != Qt::CheckStateRole || !FCheckable || !index.isValid() || index.column() != 0) return false;
  // Only Qt::Checked counts as ticked; a partially checked value stores false.
  const bool ticked = value.toInt() == Qt::Checked;
  FTicks[static_cast<std::size_t>(index.row())] = ticked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  // The tick is stored and views are told before the callback runs, so the callback already sees
  // the new state.
  if (TickChanged) TickChanged(UserId(index.row()), ticked);
  return true;
}

Qt::ItemFlags TUsersMngUserModel::flags(const QModelIndex& index) const
{
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (FCheckable && index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

QVariant TUsersMngUserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < FHeaders.size()) return FHeaders[section];
  // Columns from the fourth on are centred, as the row delegate centres their text.
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 3)
    return QVariant::fromValue(Qt::AlignCenter);
  return QAbstractTableModel::headerData(section, orientation, role);
}

TUsersMngRowDelegate::TUsersMngRowDelegate(const TUsersMngContext& context, bool checkBoxes, QObject* parent)
    : QStyledItemDelegate(parent), FContext(context), FCheckBoxes(checkBoxes)
{
}

QRect TUsersMngRowDelegate::CheckBoxRect(const QRect& cell) const
{
  // The box is 16 scaled pixels square, 5 in from the left, and centred with a 1 px downward
  // shift. At a scale where Scale returns its argument, a cell from y 0 to 29 has centre y 14, so
  // the box spans y 7 to 22.
  const int size = Scale(16);
  return {cell.left() + Scale(5), cell.center().y() - size / 2 + 1, size, size};
}

void TUsersMngRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TTVCBPalette scheme = FContext.Scheme();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const bool selected = option.state & QStyle::State_Selected;
  const bool hot = option.state & QStyle::State_MouseOver;
  if (selected || hot) {
    // One rounded highlight across the row: each cell paints its part of it.
    const QRectF row = QRectF(option.rect).adjusted(index.column() == 0 ? 1 : -ScaleF(8), 1, ScaleF(8), -1);
    painter->setClipRect(option.rect);
    painter->setPen(QPen(ColorToQColor(selected ? scheme.SelectedBorder : scheme.HotBorder), 1));
    painter->setBrush(ColorToQColor(selected ? scheme.SelectedFill : scheme.HotFill));
    painter->drawRoundedRect(row, ScaleF(5), ScaleF(5));
    painter->setClipping(false);
  }
  int left = option.rect.left() + Scale(5);
  if (FCheckBoxes && index.column() == 0) {
    // The half-pixel inset puts the 1 px frame on whole pixels so it is drawn sharp.
    const QRectF box = QRectF(CheckBoxRect(option.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // While a press on this box awaits its release, the frame is drawn 2 px wide.
    const bool pressed = FPressed.isValid() && FPressed == index;
    painter->setPen(QPen(ColorToQColor(scheme.FrameColor), pressed ? 2 : 1));
    painter->setBrush(ticked ? ColorToQColor(FContext.Accent()) : ColorToQColor(scheme.PanelColor));
    painter->drawRoundedRect(box, ScaleF(3), ScaleF(3));
    if (ticked) {
      painter->setPen(QPen(Qt::white, ScaleF(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // The tick's points are fractions of the box, so it scales with the box.
      const QPointF tick[3] = {{box.left() + box.width() * 0.22, box.top() + box.height() * 0.52},
                               {box.left() + box.width() * 0.42, box.top() + box.height() * 0.72},
                               {box.left() + box.width() * 0.78, box.top() + box.height() * 0.30}};
      painter->drawPolyline(tick, 3);
    }
    left = CheckBoxRect(option.rect).right() + Scale(6);
  }
  QFont font = option.font;
  font.setPixelSize(Scale(index.column() == 0 ? 19 : 16));
  font.setBold(index.column() == 0);
  painter->setFont(font);
  painter->setPen(ColorToQColor(scheme.TextColor));
  // Text stops 10 scaled pixels short of the cell's right edge. On a narrow cell the width can be
  // negative, which is why the elide width is clamped to 0.
  const QRect textRect(left, option.rect.top(), option.rect.right() - Scale(10) - left, option.rect.height());
  const Qt::Alignment align = index.column() >= 3 ? Qt::AlignHCenter : Qt::AlignLeft;
  const QString text = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                         std::max(0, textRect.width()));
  painter->drawText(textRect, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
}

QSize TUsersMngRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  return {QStyledItemDelegate::sizeHint(option, index).width(), Scale(30)};
}

bool TUsersMngRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index)
{
  // Other columns and lists without boxes get the default handling.
  if (!FCheckBoxes || index.column() != 0) return false;
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  // Any other button, or a click outside the box, drops a pending press. Without this, a press
  // outside followed by a release inside would toggle.
  if (mouse->button() != Qt::LeftButton || !CheckBoxRect(option.rect).contains(mouse->position().toPoint())) {
    FPressed = QPersistentModelIndex();
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress) {
    FPressed = index;
    return true;
  }
  // A toggle needs press and release on the same index. Pressing on one row and releasing on
  // another clears the press and changes nothing.
  const bool wasPressed = FPressed == index;
  FPressed = QPersistentModelIndex();
  if (!wasPressed) return false;
  const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
  // The flip goes through the model's setData so that TickChanged reaches the window.
  return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

TUsersMngGroupDelegate::TUsersMngGroupDelegate(const TUsersMngContext& context, QObject* parent)
    : QStyledItemDelegate(parent), FContext(context)
{
}

void TUsersMngGroupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
  const TTVCBPalette scheme = FContext.Scheme();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Only selection is highlighted here; hovering draws nothing.
  if (option.state & QStyle::State_Selected) {
    painter->setPen(QPen(ColorToQColor(scheme.SelectedBorder), 1));
    painter->setBrush(ColorToQColor(scheme.SelectedFill));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), ScaleF(5), ScaleF(5));
  }
  bool ok = false;
  // The item text is the group's node id and is parsed back to find the group.
  const std::uint32_t id = index.data(Qt::DisplayRole).toString().toUInt(&ok);
  // An item whose group is gone is drawn empty.
  const TNDDatabaseNode* group = ok ? FContext.Db().Node(id) : nullptr;
  QFont font = option.font;
  font.setPixelSize(Scale(16));
  font.setBold(true);
  painter->setFont(font);
  painter->setPen(ColorToQColor(scheme.TextColor));
  const QRect textRect = option.rect.adjusted(Scale(2), 0, -Scale(2), 0);
  const QString name =
      painter->fontMetrics().elidedText(FContext.PropertyText(group, "name"), Qt::ElideRight, textRect.width());
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
  painter->restore();
}

QSize TUsersMngGroupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  return {QStyledItemDelegate::sizeHint(option, index).width(), Scale(25)};
}
