#include "app/menuframe/TemplateCards.h"

#include "ui/buttons/PointerOver.h"
#include "ui/menus/ImageList.h"
#include "ui/theme/Dpi.h"

#include <QPainter>

#include <algorithm>

namespace {

// The picture's distance from the card's top, and the room at the card's sides and bottom,
// wide enough for the hover fill to frame the picture.
int CardPadding() { return Scale(2); }
int CardMargin() { return Scale(8); }

}  // namespace

TTemplateCards::TTemplateCards(const TtvImageList& pictures, QObject* parent)
    : QStyledItemDelegate(parent), FPictures(pictures)
{
}

QRect TTemplateCards::PictureRect(const QRect& card, const TtvImageList& pictures)
{
  return QRect(card.left() + (card.width() - pictures.Width()) / 2, card.top() + CardPadding(), pictures.Width(),
               pictures.Height());
}

QRect TTemplateCards::CaptionRect(const QRect& card, const TtvImageList& pictures)
{
  // The caption may be wider than the picture (long German names): it starts at the card's
  // padding, as a label does under an icon.
  const QRect picture = PictureRect(card, pictures);
  const int margin = CardMargin();
  return QRect(card.left() + margin, picture.bottom() + 1 + CardPadding(), card.width() - 2 * margin,
               card.bottom() - picture.bottom() - CardPadding());
}

void TTemplateCards::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const TTVCBPalette s = Scheme ? Scheme() : LightPalette();
  TColor fill = s.DialogColor;
  // Under a modal window, such as the save question a click opens, a card is neither hovered
  // nor pressed: the pointer cannot reach it.
  const bool reachable = option.widget == nullptr || !BlockedByModalWindow(*option.widget);
  if (reachable && (option.state & QStyle::State_MouseOver))
    fill = s.ButtonFaceHover;
  else if (reachable && (option.state & QStyle::State_Selected))
    fill = s.ButtonFacePressed;
  painter->save();
  painter->fillRect(option.rect, ColorToQColor(fill));
  const QString caption = index.data(Qt::DisplayRole).toString();
  const int picture = PictureOf ? PictureOf(caption) : 0;
  FPictures.Draw(*painter, PictureRect(option.rect, FPictures), picture, true);
  painter->setFont(option.font);
  painter->setPen(ColorToQColor(s.TextColor));
  painter->drawText(CaptionRect(option.rect, FPictures), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  painter->restore();
}

QSize TTemplateCards::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  const int captionWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
  return QSize(std::max(FPictures.Width(), captionWidth) + 2 * CardMargin(),
               CardPadding() + FPictures.Height() + CardPadding() + option.fontMetrics.height() + CardMargin());
}
