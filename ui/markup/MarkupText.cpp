/*
 * Lays out mark-up text with a small set of HTML-like tags, in three modes that share one pass:
 * drawing, measuring width and measuring height. Run splits the text into lines at <BR> and <HR>,
 * and each line is cut at "<" into text pieces and tags. Tags change the font kept in the caller's
 * canvas and the renderer's colour, script and alignment; pieces are measured, and in draw mode
 * painted, at the moving position FX, FY. Font name and height changes stay in the canvas after
 * Run. Centred and right-aligned lines are measured by a nested width-mode renderer on the same
 * canvas.
 */
#include "ui/markup/MarkupText.h"

#include "ui/markup/MarkupColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include "ui/theme/Rounding.h"

namespace {

enum class TMarkupMode { mmDraw, mmWidth, mmHeight };
enum class TMarkupAlign { maLeft, maRight, maCenter };
enum class TMarkupScript { msNormal, msSuper, msSub };

constexpr double ScriptRatio = 0.67;
constexpr TColor LinkColor = 0xFF0000;  // pure blue
constexpr TColor RuleColor = 0xC0C0C0;
const QString LineProbe = QStringLiteral("Tg");
// Heights beyond this are taken for typing errors: glyph caches of that size would exhaust
// memory before anything useful is drawn.
constexpr int MaxFontHeight = 1638;
constexpr int MaxRuleThickness = 100;

// Upper case one UTF-16 unit at a time so that positions found in the upper-cased text are
// valid in the original.
QString UpperSameLength(const QString& s)
{
  // A whole-string toUpper may change the length, as "ß" becoming "SS"; upper-casing one unit at a
  // time leaves such a character as it is.
  QString u = s;
  for (QChar& ch : u) {
    ch = ch.toUpper();
  }
  return u;
}

// Gives a null QChar past the end, so short tags such as "<" or "</" compare false instead of
// reading out of range.
QChar CharAt(const QString& s, qsizetype i) { return i < s.size() ? s.at(i) : QChar(); }

// The value of NAME in a tag: quoted ("..." or '...') or up to the first space. The name is
// found in the upper-cased tag, the value taken from the tag as given.
QString GetTagAttribute(const QString& tag, const QString& name)
{
  // The name may sit anywhere in the tag. For <FONT COLOR="red" SIZE=12>, COLOR yields red and
  // SIZE yields 12; an unclosed quote yields an empty value.
  const qsizetype at = UpperSameLength(tag).indexOf(name);
  if (at < 0) {
    return {};
  }
  QString rest = tag.mid(at + name.size()).trimmed();
  rest = rest.mid(1).trimmed();  // the "="
  // Only a quote that opens this attribute's value counts, so a later quoted attribute is
  // not mistaken for this one.
  if (!rest.isEmpty() && (rest.front() == QLatin1Char('"') || rest.front() == QLatin1Char('\''))) {
    const QChar quote = rest.front();
    const qsizetype close = rest.indexOf(quote, 1);
    return close < 0 ? QString() : rest.mid(1, close - 1);
  }
  const qsizetype space = rest.indexOf(QLatin1Char(' '));
  return space < 0 ? rest : rest.left(space);
}


class TMarkupRenderer {
public:
  // FRight is one past the rectangle's last column.
  TMarkupRenderer(TMarkupCanvas& canvas, TMarkupMode mode, const QRect& rect, TColor color)
      : FCanvas(canvas), FMode(mode), FLeft(rect.left()), FTop(rect.top()), FRight(rect.left() + rect.width()),
        FColor(color), FSavedColor(color)
  {
  }

  // Returns the width (width mode) or the height (the other modes) of the text.
  int Run(const QString& text)
  {
    TMarkupFont& font = FCanvas.Font;
    // A height of 0 means not set; the default is written into the caller's canvas and stays
    // there.
    if (font.Height == 0) {
      font.Height = -16;
    }
    FStartHeight = font.Height;
    FLinkName = font.Name;
    FLinkHeight = font.Height;
    FStartFont = font;
    FY = FTop;

    FLines = PrepareMarkup(text);
    for (FLineIndex = 0; FLineIndex < FLines.size(); ++FLineIndex) {
      LayoutLine(FLines.at(FLineIndex));
    }
    // Only the style flags are put back; a name or height set by tags stays in the canvas.
    font.Bold = FStartFont.Bold;
    font.Italic = FStartFont.Italic;
    font.Underline = FStartFont.Underline;
    font.StrikeOut = FStartFont.StrikeOut;

    if (FMode == TMarkupMode::mmWidth) {
      return std::max(FResultWidth, FX);
    }
    // FY is the top of the last line, since NewLine does not step past it: "a<BR>b" gives the top
    // plus two line heights.
    return FY + LineHeight(font);
  }

  static int LineHeight(const TMarkupFont& font) { return RoundEven(QFontMetricsF(MarkupQFont(font)).height()); }

private:
  // Entities are replaced before the split, but &lt; and &gt; are replaced only inside text
  // pieces, so an escaped "<" never opens a tag.
  static QStringList PrepareMarkup(QString s)
  {
    struct TEntity {
      const char* Name;
      QString Text;
    };
    const TEntity entities[] = {
        {"&amp;", QStringLiteral("&")},     {"&quot;", QStringLiteral("\"")},    {"&reg;", QString(QChar(0x00AE))},
        {"&copy;", QString(QChar(0x00A9))}, {"&trade;", QString(QChar(0x2122))}, {"&euro;", QString(QChar(0x20AC))},
        {"&nbsp;", QStringLiteral(" ")},
    };
    for (const TEntity& e : entities) {
      s.replace(QLatin1String(e.Name), e.Text, Qt::CaseInsensitive);
    }
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s.replace(QLatin1String("<BR/>"), QLatin1String("\n"), Qt::CaseInsensitive);
    s.replace(QLatin1String("<BR>"), QLatin1String("\n"), Qt::CaseInsensitive);
    // A newline after the rule makes <HR> end its line.
    s.replace(QLatin1String("<HR>"), QLatin1String("<HR>\n"), Qt::CaseInsensitive);
    QStringList lines = s.split(QLatin1Char('\n'));
    // "a<BR>" gives one line, not two; empty text still gives a single empty line.
    if (lines.size() > 1 && lines.back().isEmpty()) {
      lines.removeLast();  // a final break adds no empty line
    }
    return lines;
  }

  void LayoutLine(QString line)
  {
    // Alignment set on an earlier line carries over, so each line starts at its own offset.
    FX = LineOffset(line);
    QString piece;
    while (!line.isEmpty()) {
      const qsizetype open = line.indexOf(QLatin1Char('<'));
      if (open < 0) {
        piece = line;
        line.clear();
      } else {
        piece = line.left(open);
        line.remove(0, open);
      }
      piece.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
      piece.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
      if (line.startsWith(QLatin1Char('<'))) {
        DrawPiece(piece);
        // "a<b" becomes "a", then an empty tag "<>" that is ignored, then "b".
        if (!line.contains(QLatin1Char('>'))) {
          line.insert(1, QLatin1Char('>'));  // a stray "<" becomes an empty tag
        }
        const qsizetype close = line.indexOf(QLatin1Char('>'));
        HandleTag(line.left(close), line);
        line.remove(0, close + 1);
        // Cleared so the DrawPiece after the loop does not draw this text a second time.
        piece.clear();
      }
    }
    DrawPiece(piece);
    NewLine(false);
  }

  // tag: from "<" up to, not including, ">"; line: the rest of the line, tag included.
  void HandleTag(const QString& tag, const QString& line)
  {
    const QString upper = UpperSameLength(tag);
    TMarkupFont& font = FCanvas.Font;
    const bool closing = CharAt(upper, 1) == QLatin1Char('/');
    // Tags are told apart by their first letter, and for some by their third or fourth: </SUB>,
    // </SUP> and </S> all reset the script and the strike-out.
    const QChar key = closing ? CharAt(upper, 2) : CharAt(upper, 1);
    if (!key.isLetter()) {
      return;
    }
    if (closing) {
      switch (key.unicode()) {
        case 'B': font.Bold = false; break;
        case 'I': font.Italic = false; break;
        case 'U': font.Underline = false; break;
        case 'S':
          FScript = TMarkupScript::msNormal;
          font.StrikeOut = false;
          break;
        case 'A':
          font.Name = FLinkName;
          font.Height = FLinkHeight;
          break;
        case 'F':
          FColor = FSavedColor;
          font.Height = FStartHeight;
          break;
        default: break;
      }
      return;
    }
    const QChar third = CharAt(upper, 2);
    switch (key.unicode()) {
      case 'B': font.Bold = true; break;
      case 'U': font.Underline = true; break;
      case 'I':
        // A third letter N marks an indentation tag, whose IND value sets FX directly, counted
        // from the left edge.
        if (third == QLatin1Char('N')) {
          // A malformed indentation is ignored rather than aborting the whole paint.
          if (const std::optional<int> n = ParseMarkupInt(GetTagAttribute(tag, QStringLiteral("IND")))) {
            FX = *n;
          }
        } else {
          font.Italic = true;
        }
        break;
      case 'S': {
        const QChar fourth = CharAt(upper, 3);
        // <SUP> and <SUB> are told apart by their fourth letter; <S>, <STRIKE> or any other S tag
        // strikes out.
        if (fourth == QLatin1Char('P')) {
          FScript = TMarkupScript::msSuper;
        } else if (fourth == QLatin1Char('B')) {
          FScript = TMarkupScript::msSub;
        } else {
          FScript = TMarkupScript::msNormal;
          font.StrikeOut = true;
        }
        break;
      }
      case 'A':
        if (third == QLatin1Char('L')) {
          if (upper.contains(QLatin1String("CENTER"))) {
            FAlign = TMarkupAlign::maCenter;
          } else if (upper.contains(QLatin1String("RIGHT"))) {
            FAlign = TMarkupAlign::maRight;
          } else {
            FAlign = TMarkupAlign::maLeft;
          }
          // In draw mode the offset is measured from the rest of the line, this tag included; the
          // measuring renderer handles the tag in width mode and so never measures again.
          FX = 0;
          if (FMode == TMarkupMode::mmDraw) {
            FX = LineOffset(line);
          }
        } else if (upper.contains(QLatin1String("HREF"))) {
          // The font before the link is remembered so that </A> restores its name and height.
          FLinkName = font.Name;
          FLinkHeight = font.Height;
          FColor = LinkColor;
        }
        break;
      case 'F': HandleFont(upper); break;
      case 'H':
        if (third == QLatin1Char('R')) {
          // Text after the tag on the same line forces a new line below the rule.
          const QString rest = line.mid(line.indexOf(QLatin1Char('>')) + 1);
          HorizontalRule(upper, !rest.isEmpty());
        }
        break;
      default: break;
    }
  }

  void HandleFont(const QString& upper)
  {
    TMarkupFont& font = FCanvas.Font;
    // Saved so that </FONT> restores the colour; the height goes back to the height Run started
    // with, not the one before this tag.
    FSavedColor = FColor;
    // An attribute that is missing (or a size that is no number) leaves that property alone;
    // only a colour that is given but unknown falls back to black.
    const QString color = GetTagAttribute(upper, QStringLiteral("COLOR"));
    if (!color.isEmpty()) {
      FColor = ParseMarkupColor(color, 0x000000);
    }
    if (const std::optional<int> size = ParseMarkupInt(GetTagAttribute(upper, QStringLiteral("SIZE")))) {
      if (*size != 0) {
        // SIZE=5000 becomes 1638; SIZE=0 is skipped, since 0 means not set.
        font.Height = std::clamp(*size, -MaxFontHeight, MaxFontHeight);
      }
    }
    const QString name = GetTagAttribute(upper, QStringLiteral("NAME"));
    if (!name.isEmpty()) {
      FLinkName = font.Name;
      font.Name = name;
    }
  }

  void HorizontalRule(const QString& upper, bool textFollows)
  {
    const std::optional<int> size = ParseMarkupInt(GetTagAttribute(upper, QStringLiteral("SIZE")));
    // A missing or non-numeric SIZE gives 1; SIZE=500 gives 100.
    FRuleThickness = size ? std::clamp(*size, 1, MaxRuleThickness) : 1;
    if (FMode == TMarkupMode::mmDraw && FCanvas.Painter()) {
      QPainter& p = *FCanvas.Painter();
      // The rule lies at the bottom of the current line and spans the whole rectangle.
      const double y = FY + LineHeight(FCanvas.Font);
      p.save();
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ColorToQColor(RuleColor), FRuleThickness, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(FLeft, y), QPointF(FRight, y));
      p.restore();
    }
    // A rule of thickness 3 adds 4 px to FY before the line break.
    FY += FRuleThickness + 1;
    FRuleThickness = 1;
    NewLine(textFollows);
  }

  void DrawPiece(const QString& piece)
  {
    if (piece.isEmpty()) {
      return;
    }
    TMarkupFont& font = FCanvas.Font;
    const int height = font.Height;
    int dy = 0;
    if (FScript != TMarkupScript::msNormal) {
      const int normalLine = LineHeight(font);
      // At height -16 a sub- or superscript uses -11 (-16 × 0.67 = -10.72).
      font.Height = RoundEven(height * ScriptRatio);
      if (font.Height == 0) {
        font.Height = height < 0 ? -1 : 1;
      }
      if (FScript == TMarkupScript::msSub) {
        // A subscript sinks by the difference in line heights less one pixel; a superscript keeps
        // dy at 0 and shares the line's top.
        dy = normalLine - LineHeight(font) - 1;
      }
    }
    const QFont qfont = MarkupQFont(font);
    const QFontMetricsF metrics(qfont);
    const int w = RoundEven(metrics.horizontalAdvance(piece));
    if (FMode == TMarkupMode::mmDraw && FCanvas.Painter()) {
      QPainter& p = *FCanvas.Painter();
      p.save();
      p.setFont(qfont);
      p.setPen(ColorToQColor(FColor));
      // Text is placed by its baseline: the line top plus the ascent.
      p.drawText(QPointF(FLeft + FX, FY + dy + metrics.ascent()), piece);
      p.restore();
    }
    FX += w;
    font.Height = height;
  }

  void NewLine(bool forced)
  {
    // The last line does not advance FY unless a rule forces it; Run then adds that line's height
    // itself.
    if (FLineIndex == FLines.size() - 1 && !forced) {
      return;
    }
    FResultWidth = std::max(FResultWidth, FX);
    FX = 0;
    FY += LineHeight(FCanvas.Font);
  }

  int LineOffset(const QString& text)
  {
    if (FAlign == TMarkupAlign::maLeft) {
      return 0;
    }
    // Measuring must not disturb the font this call is drawing with.
    const TMarkupFont kept = FCanvas.Font;
    TMarkupRenderer measure(FCanvas, TMarkupMode::mmWidth, QRect(QPoint(FLeft, FTop), QSize(FRight - FLeft, 0)),
                            FColor);
    const int width = measure.Run(text);
    FCanvas.Font = kept;
    // For a 200 px rectangle and an 80 px line, right alignment gives 120 and centring gives 60; a
    // line wider than the rectangle gives 0.
    int offset = (FRight - FLeft) - width;
    if (FAlign == TMarkupAlign::maCenter) {
      offset /= 2;
    }
    return std::max(0, offset);
  }

  TMarkupCanvas& FCanvas;
  TMarkupMode FMode;
  int FLeft;
  int FTop;
  int FRight;
  int FX = 0;
  int FY = 0;
  TColor FColor;
  TColor FSavedColor;
  int FStartHeight = 0;
  TMarkupFont FStartFont;
  QString FLinkName;
  int FLinkHeight = 0;
  TMarkupAlign FAlign = TMarkupAlign::maLeft;
  TMarkupScript FScript = TMarkupScript::msNormal;
  int FRuleThickness = 1;
  int FResultWidth = 0;
  QStringList FLines;
  // Kept as a field so that NewLine can tell when it is on the last line.
  qsizetype FLineIndex = 0;
};

}  // namespace

void DrawMarkupText(TMarkupCanvas& canvas, const QRect& rect, const QString& text, TColor color)
{
  TMarkupRenderer(canvas, TMarkupMode::mmDraw, rect, color).Run(text);
}

int MarkupTextWidth(TMarkupCanvas& canvas, const QRect& rect, const QString& text)
{
  return TMarkupRenderer(canvas, TMarkupMode::mmWidth, rect, 0).Run(text);
}

int MarkupTextHeight(TMarkupCanvas& canvas, const QString& text)
{
  // QRect() has top 0, so the result is the height of the text alone.
  int h = TMarkupRenderer(canvas, TMarkupMode::mmHeight, QRect(), 0).Run(text);
  if (h == 0) {
    h = TMarkupRenderer::LineHeight(canvas.Font);
  }
  return h + 1;
}
