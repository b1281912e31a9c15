#pragma once
// The rows of the test manager's lists: an optional 20-pixel icon, the text at 12 points and a
// rounded highlight for the selected or hovered row in the scheme's colours. A text cut short
// with "…" shows whole in the program's hint over its row, until the mouse leaves the row; when
// the rows change meanwhile, the hint shows the row's new text or goes.

#include "collab/forms/TestMngContext.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <functional>

class TTestMngListDelegate : public QStyledItemDelegate {
public:
  // TEXT gives what a row shows (the item's own text when empty); ICON its icon, if any.
  TTestMngListDelegate(const TTestMngContext& context, int rowHeight, QObject* parent);

  std::function<QString(const QModelIndex&)> Text;
  std::function<QIcon(const QModelIndex&)> Icon;
  // Where the text starts: 2 pixels, or 30 behind an icon.
  int TextLeft = 2;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString RowText(const QModelIndex& index) const;
  // The text as the row shows it, cut with "…" where the row is too narrow.
  QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  QRect TextRect(const QStyleOptionViewItem& option) const;
  // Follows the view whose row the hint speaks for: its viewport's mouse and its model's rows.
  void Watch(QAbstractItemView* view);
  // The rows changed under the hint.
  void RowsChanged();
  // Hides the hint when it is this delegate's; a hint another control shows stays.
  void HideOwnHint();
  // After a leave: while the pointer is still over the list, its row gets the hover and the hint
  // back.
  void RecheckRowUnderPointer();
  // The list's window is the active one and no modal box of the program stands over it.
  bool ListWindowIsActive() const;

  const TTestMngContext& FContext;
  int FRowHeight;
  // The viewport and model watched, and the row whose whole text the hint shows: where it stands,
  // its number then, the option it was drawn with and where the hint was asked for.
  QPointer<QWidget> FHintViewport;
  QPointer<QAbstractItemModel> FHintModel;
  QPersistentModelIndex FHintIndex;
  int FHintRowNumber = -1;
  QStyleOptionViewItem FHintOption;
  QPoint FHintPos;
  QRect FHintRow;
  QPoint FRecheckedAt;
};

// Colours a list, table or edit with the scheme's list colour and text colour.
void ApplyListColors(QWidget& widget, const TTestMngContext& context);

// A rounded frame in the scheme's frame colour around one of a page's lists.
void DrawFrameAround(QPainter& painter, const QWidget* widget, const TTVCBPalette& scheme);
