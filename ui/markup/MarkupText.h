#pragma once

#include "ui/markup/MarkupFont.h"
#include "ui/theme/Colors.h"

#include <QRect>
#include <QString>

class QPainter;

// What the mark-up is drawn on: an optional painter (none: measure only) and the font state the
// renderer reads and changes while it walks a text. The font name and height stay as the last
// tags of a call left them; bold, italic, underline and strike-out are put back at the end.
class TMarkupCanvas {
public:
  TMarkupCanvas() = default;
  explicit TMarkupCanvas(QPainter* painter) : FPainter(painter) {}

  QPainter* Painter() const { return FPainter; }

  TMarkupFont Font;

private:
  QPainter* FPainter = nullptr;
};

// The mark-up understood here, tags in any case:
//   <B> </B>  <I> </I>  <U> </U>  <S> </S>   bold, italic, underline, strike-out
//   <SUP> <SUB> </SUP> </SUB>                 raised or lowered text at 0.67 of the height
//   <FONT COLOR=.. SIZE=.. NAME=..> </FONT>   colour (#RRGGBB or a name), height, family
//   <A HREF=..> </A>                          link colour; the font is restored after it
//   <ALIGN LEFT|CENTER|RIGHT>                 alignment of the rest of the text
//   <IND=n>                                   continue the line at n pixels
//   <HR SIZE=n>  <BR>                         rule across the rectangle, line break
//   &amp; &quot; &reg; &copy; &trade; &euro; &nbsp; &lt; &gt;
// Lines break only at <BR> and <HR>; text is never wrapped.
//
// Rectangles are read as left, top, right = left + width, bottom = top + height.

// Draws the text into the rectangle with the default colour.
void DrawMarkupText(TMarkupCanvas& canvas, const QRect& rect, const QString& text, TColor color);
// The width the text needs; nothing is drawn.
int MarkupTextWidth(TMarkupCanvas& canvas, const QRect& rect, const QString& text);
// The height the text needs, plus 1.
int MarkupTextHeight(TMarkupCanvas& canvas, const QString& text);
