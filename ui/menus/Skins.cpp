/*
 * Paints the themed parts of menus (rows, separator lines, caption bands and size grips) and
 * measures the widths rows and bands need, all driven by per-theme tables that Index looks up.
 * Each table has eight entries in theme order, and an empty optional means that element is
 * skipped. Each painter saves the painter, translates to the target rectangle's top-left, draws in
 * local coordinates from 0, then restores. The width helpers reuse the geometry the painters use
 * (MenuCaptionRect, the band caption's ScaleX(11) offset), so a measured width matches what is
 * drawn.
 */
#include "ui/menus/Skins.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <optional>

namespace {

using OptColor = std::optional<TColor>;

// One theme's row look; an empty optional means the element is not drawn.
struct TRowSkin {
  // An empty background leaves whatever lies beneath the row, as for mstCustom.
  OptColor Background;
  // The two column themes must have both values, since the painters read them without checking.
  OptColor ColumnFill, ColumnLine;
  OptColor Hover, Pressed;  // rounded highlights
  // SplitNormal being set decides whether a split drop-down draws its divider at all.
  OptColor SplitNormal, SplitHover, SplitPressed;
  // ArrowFrom being set decides whether drop-downs get an arrow and whether their caption leaves
  // room for it. Rows with it set must also set ArrowTo and ArrowDisabled.
  OptColor ArrowFrom, ArrowTo, ArrowDisabled;
  TColor Caption;
};

// Index uses the theme's enum value as the position, so the rows must stay in the order the
// comments name.
const std::array<TRowSkin, 8> kRowSkins{{
    // mstWin7
    {0xFCFCFC, 0xFBF7F3, 0xEBDBCF, {}, {}, 0xEBDBCF, 0x00B7FF, 0x299BC2, 0xA3836B, 0x7A604C, 0xC6C6C6, 0x5B391E},
    // mstWin10
    {0xFCFCFC, 0xFDFCFB, 0xDEDDDC, {}, {}, 0xDEDDDC, 0xFDD2A8, 0xE6A564, 0xA3836B, 0x7A604C, 0xC6C6C6, 0x444444},
    // mstOffice16
    {0xFFFFFF, {}, {}, {}, {}, 0xE7E4E2, 0xC5C5C5, 0xC0C0C0, 0x777777, 0x777777, 0xC6C6C6, 0x5E5E5E},
    // mstOffice19Light
    {0xFFFFFF, {}, {}, {}, {}, 0xE7E4E2, 0xC5C5C5, 0xC0C0C0, 0x777777, 0x777777, 0xC6C6C6, 0x5E5E5E},
    // mstOffice19Dark
    {0x363636, {}, {}, {}, {}, 0x686868, 0xC5C5C5, 0xC0C0C0, 0xFFFFFF, 0xFFFFFF, 0xC6C6C6, 0xFFFFFF},
    // mstOffice21Light
    {0xFFFFFF, {}, {}, 0xDDDFE1, 0xCED0D2, {}, {}, {}, {}, {}, {}, 0x232425},
    // mstOffice21Dark
    {0x303132, {}, {}, 0x666666, 0x737373, {}, {}, {}, {}, {}, {}, 0xFFFFFF},
    // mstCustom
    {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0x444444},
}};

struct TSeparatorSkin {
  // The fill used when the separator has no caption.
  TColor PlainBackground;
  OptColor FirstLine, SecondLine;
  OptColor ColumnFill, ColumnLine;
  TColor BandFill;
  OptColor BandLine1, BandLine2;  // at h - SY(2) and h - SY(1) across the band
  OptColor BandTopLine;           // Office21: one line along the top edge
  int BandCaptionHeight;          // 96-DPI cell height; 0: no caption
  TColor BandCaption;
};

// The last row's caption height of 0 makes mstCustom draw no band caption and measure its bands as
// 0 wide.
const std::array<TSeparatorSkin, 8> kSeparatorSkins{{
    {0xFFFFFF, 0xEBDBCF, 0xFFFFFF, 0xFBF7F3, 0xEBDBCF, 0xF7F2EB, 0xEBDBCF, 0xFFFFFF, {}, 14, 0x7A604C},
    {0xFFFEFE, 0xDEDDDC, 0xFFFEFE, 0xFDFCFB, 0xDEDDDC, 0xF8F7F6, 0xDEDDDC, 0xFFFFFF, {}, 14, 0x646464},
    {0xFFFFFF, 0xE6E3E0, {}, {}, {}, 0xEEEEEE, 0xEEEEEE, 0xFFFFFF, {}, 16, 0x777777},
    {0xFFFFFF, 0xE6E3E0, {}, {}, {}, 0xEEEEEE, 0xEEEEEE, 0xFFFFFF, {}, 16, 0x777777},
    {0x363636, 0x4E4E4E, {}, {}, {}, 0x4A4A4A, 0x4A4A4A, 0x363636, {}, 16, 0xFFFFFF},
    {0xFFFFFF, 0xDDDFE1, {}, {}, {}, 0xFFFFFF, {}, {}, 0xDDDFE1, 16, 0x232425},
    {0x303132, 0x444648, {}, {}, {}, 0x303132, {}, {}, 0x444648, 16, 0xFFFFFF},
    {0xFFFFFF, {}, {}, {}, {}, 0xFFFFFF, {}, {}, {}, 0, 0},
}};

struct TGripSkin {
  // An empty From makes PaintMenuSizeGrip draw nothing.
  OptColor From, To;  // background (vertical gradient when both differ)
  OptColor Edge;
  OptColor Dots;  // empty for mstWin7, which shades each dot
};

const std::array<TGripSkin, 8> kGripSkins{{
    {0xF9EFE9, 0xF9EADF, 0xDBC9BA, {}},
    {0xF9F7F5, 0xF9F7F5, 0xDDDCDC, 0xC9BFB7},
    {0xFFFFFF, 0xFFFFFF, 0xDDDCDC, 0xA7A7A7},
    {0xFFFFFF, 0xFFFFFF, 0xDDDCDC, 0xA7A7A7},
    {0x363636, 0x363636, 0x686868, 0x686868},
    {0xFFFFFF, 0xFFFFFF, {}, 0xA7A7A7},
    {0x303132, 0x303132, {}, 0xA7A7A7},
    {{}, {}, {}, {}},
}};

const std::array<TMenuSkinColors, 8> kWindowColors{{
    {0xFFFFFF, 0xA69284},
    {0xFFFEFE, 0xDEDDDC},
    {0xFFFFFF, 0xC6C6C6},
    {0xFFFFFF, 0xC6C6C6},
    {0x363636, 0x686868},
    {0xFFFFFF, 0xC4C6C8},
    {0x303132, 0x444648},
    // No look is defined for the custom theme; a plain white window keeps it readable.
    {0xFFFFFF, 0xC6C6C6},
}};

constexpr TColor kDisabledCaption = 0x9E9E9E;
constexpr TColor kWhite = 0xFFFFFF;

// Any value outside 0..7 (for example -1 or 8) falls back to the mstCustom entry rather than
// reading past a table.
size_t Index(TtvMenuSkinTheme theme)
{
  const int i = static_cast<int>(theme);
  return i >= 0 && i < 8 ? static_cast<size_t>(i) : static_cast<size_t>(mstCustom);
}

QColor Q(TColor c) { return ColorToQColor(c); }

bool HasColumn(TtvMenuSkinTheme theme) { return theme == mstWin7 || theme == mstWin10; }

bool IsDropDown(TtvMenuItemType kind) { return kind == mitDropDown || kind == mitButtonDropDown; }

// Lines of pen width SX(1), drawn as filled strips so they land on whole pixels.
void VLine(QPainter& p, int x, int y1, int y2, TColor c)
{
  // An empty or reversed span draws nothing. The ScaleX(1) width keeps the line one scaled pixel
  // thick.
  if (y2 > y1) {
    p.fillRect(QRect(x, y1, ScaleX(1), y2 - y1), Q(c));
  }
}

void HLine(QPainter& p, int x1, int x2, int y, TColor c)
{
  if (x2 > x1) {
    p.fillRect(QRect(x1, y, x2 - x1, ScaleY(1)), Q(c));
  }
}

// A column ScaleX(24) wide, followed by a coloured line and a white line. Both lie left of the
// ScaleX(33) where captions start.
void DrawImageColumn(QPainter& p, int h, TColor fill, TColor line)
{
  p.fillRect(QRect(0, 0, ScaleX(24), h), Q(fill));
  VLine(p, ScaleX(24), 0, h, line);
  VLine(p, ScaleX(25), 0, h, kWhite);
}

void DrawArrow(QPainter& p, const QRect& r, TColor from, TColor to)
{
  const int right = r.x() + r.width();
  // The centre is measured from 0, not r.y(), so r is expected to start at y 0, as the callers'
  // local rectangles do.
  const int m = r.height() / 2;
  QPolygonF tri;
  tri << QPointF(right - ScaleX(13), m - ScaleY(4)) << QPointF(right - ScaleX(13), m + ScaleY(4))
      << QPointF(right - ScaleX(9), m);
  // The gradient spans the whole row, so the arrow sits near its end. With width 200, the tip
  // region at 187–191 takes about 94–96% of the way from `from` to `to`.
  QLinearGradient g(r.x(), 0, right, 0);
  g.setColorAt(0, Q(from));
  g.setColorAt(1, Q(to));
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPolygon(tri);
  p.restore();
}

void DrawCaption(QPainter& p, const QRect& r, const QString& text, const QFont& font, TColor colour)
{
  // Empty text or a zero-width strip draws nothing.
  if (text.isEmpty() || r.width() <= 0) {
    return;
  }
  p.save();
  p.setFont(font);
  p.setPen(Q(colour));
  // Text too wide for the strip is cut with a trailing ellipsis.
  const QString elided = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
  p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
  p.restore();
}

QFont CaptionFontOfHeight(int cellHeight, bool bold)
{
  QFont f(QStringLiteral("Segoe UI"));
  // The height is a cell height (ascent plus descent); the em is about three quarters of it.
  f.setPixelSize(qMax(1, qRound(cellHeight * 0.75)));
  f.setBold(bold);
  return f;
}

}  // namespace

TMenuSkinColors MenuSkinColor(TtvMenuSkinTheme theme) { return kWindowColors[Index(theme)]; }

int MenuFontHeight(TtvMenuSkinTheme theme)
{
  // The range test relies on the four Office themes having consecutive enum values from
  // mstOffice16 to mstOffice21Dark.
  return theme >= mstOffice16 && theme <= mstOffice21Dark ? ScaleY(16) : ScaleY(14);
}

QFont MenuCaptionFont(TtvMenuSkinTheme theme, bool bold) { return CaptionFontOfHeight(MenuFontHeight(theme), bold); }

QRect MenuCaptionRect(TtvMenuSkinTheme theme, const QRect& rect, TtvMenuItemType kind, int indent, bool enabled)
{
  const TRowSkin& skin = kRowSkins[Index(theme)];
  // Arrow room is reserved only for enabled drop-downs in themes that define an arrow.
  const bool arrowRoom = enabled && IsDropDown(kind) && skin.ArrowFrom.has_value();
  const int left = rect.x() + indent + ScaleX(33);
  const int right = rect.x() + rect.width() - (arrowRoom ? ScaleX(22) : ScaleX(5));
  // With x 0, width 200, indent 0 and unit scale, the strip is 33..178 (width 145) with arrow
  // room, or 33..195 (width 162) without. Negative widths become 0.
  return QRect(left, rect.y(), qMax(0, right - left), rect.height());
}

int MenuRowWidthFor(TtvMenuSkinTheme theme, const QString& caption, TtvMenuItemType kind, int indent, bool isDefault)
{
  // The caption strip leaves room for the image column on the left and the arrow on the right.
  const int probe = 10000;
  // The huge probe row makes the strip's width equal probe minus both margins, so subtracting
  // isolates the margins. For example, an unindented drop-down in an arrow theme at unit scale
  // gives 33 + 22 = 55. Passing enabled true always counts the arrow room.
  const int margins = probe - MenuCaptionRect(theme, QRect(0, 0, probe, 1), kind, indent, true).width();
  return margins + QFontMetrics(MenuCaptionFont(theme, isDefault)).horizontalAdvance(caption) + 1;
}

int MenuSeparatorWidthFor(TtvMenuSkinTheme theme, const QString& caption)
{
  const TSeparatorSkin& skin = kSeparatorSkins[Index(theme)];
  // A "-" caption or a theme with no band caption needs no extra width.
  if (caption == QLatin1String("-") || skin.BandCaptionHeight <= 0) {
    return 0;
  }
  const QFont font = CaptionFontOfHeight(ScaleY(skin.BandCaptionHeight), true);
  // The 11 matches where PaintMenuSeparator starts the band caption, plus 5 on the right.
  return ScaleX(11) + QFontMetrics(font).horizontalAdvance(caption) + ScaleX(5);
}

void PaintMenuSkin(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, TtvMenuBtnState state,
                   const QString& caption, TtvMenuItemType kind, int indent, bool isDefault, bool enabled)
{
  const TRowSkin& skin = kRowSkins[Index(theme)];
  const int w = rect.width();
  const int h = rect.height();
  const QRect local(0, 0, w, h);
  // The restore at the end also undoes the translation and the antialiasing hint changed below.
  canvas.save();
  canvas.translate(rect.topLeft());
  if (skin.Background) {
    canvas.fillRect(local, Q(*skin.Background));
  }
  const bool columnTheme = HasColumn(theme);
  // Disabled rows of the column themes always show the column, whatever their state or indent.
  if (columnTheme && !enabled) {
    // Disabled rows of these two themes: the column and a grey arrow, nothing else.
    DrawImageColumn(canvas, h, *skin.ColumnFill, *skin.ColumnLine);
    if (IsDropDown(kind)) {
      DrawArrow(canvas, local, *skin.ArrowDisabled, *skin.ArrowDisabled);
    }
  } else {
    // Here the column appears only on unindented rows in the normal state.
    if (columnTheme && state == mbsNormal && indent == 0) {
      DrawImageColumn(canvas, h, *skin.ColumnFill, *skin.ColumnLine);
    }
    // Only the Office21 rows set Hover and Pressed, so only they get a rounded highlight.
    const OptColor highlight = state == mbsHover ? skin.Hover : state == mbsDown ? skin.Pressed : OptColor{};
    if (highlight) {
      canvas.setRenderHint(QPainter::Antialiasing, true);
      canvas.setPen(QPen(Q(*highlight), 1.0));
      canvas.setBrush(Q(*highlight));
      // The 0.5 offsets put the 1-pixel antialiased outline on pixel centres, so the rounded
      // rectangle stays inside the w × h row.
      canvas.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), ScaleX(5), ScaleY(5));
      canvas.setRenderHint(QPainter::Antialiasing, false);
    }
    if (IsDropDown(kind) && skin.ArrowFrom) {
      if (enabled) {
        DrawArrow(canvas, local, *skin.ArrowFrom, *skin.ArrowTo);
      } else {
        DrawArrow(canvas, local, *skin.ArrowDisabled, *skin.ArrowDisabled);
      }
    }
    // In the normal state the divider is a short line inset ScaleY(3) at both ends with a white
    // line beside it. When hovered or pressed it is one full-height line in that state's colour.
    if (kind == mitButtonDropDown && skin.SplitNormal) {
      if (state == mbsNormal) {
        VLine(canvas, w - ScaleX(23), ScaleY(3), h - ScaleY(3), *skin.SplitNormal);
        VLine(canvas, w - ScaleX(22), ScaleY(3), h - ScaleY(3), kWhite);
      } else {
        VLine(canvas, w - ScaleX(23), 0, h, state == mbsHover ? *skin.SplitHover : *skin.SplitPressed);
      }
    }
  }
  const TColor colour = enabled ? skin.Caption : kDisabledCaption;
  // The strip is computed on the local rectangle, the same way MenuRowWidthFor measures it.
  DrawCaption(canvas, MenuCaptionRect(theme, local, kind, indent, enabled), caption, MenuCaptionFont(theme, isDefault),
              colour);
  canvas.restore();
}

void PaintMenuSeparator(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, bool hasCaption,
                        const QString& caption, bool simpleSep, int offset)
{
  const TSeparatorSkin& skin = kSeparatorSkins[Index(theme)];
  const int w = rect.width();
  const int h = rect.height();
  canvas.save();
  canvas.translate(rect.topLeft());
  if (!hasCaption) {
    canvas.fillRect(QRect(0, 0, w, h), Q(skin.PlainBackground));
    // The column appears only for simple separators at offset 0.
    if (HasColumn(theme) && offset == 0 && simpleSep) {
      DrawImageColumn(canvas, h, *skin.ColumnFill, *skin.ColumnLine);
    }
    // Simple separators start their lines where captions start. With offset 0 at unit scale, that
    // is x 33.
    const int x0 = simpleSep ? offset + ScaleX(33) : offset;
    if (skin.FirstLine) {
      // The two lines fill the bottom two scaled pixel rows.
      HLine(canvas, x0, w, h - ScaleY(2), *skin.FirstLine);
    }
    if (skin.SecondLine) {
      HLine(canvas, x0, w, h - ScaleY(1), *skin.SecondLine);
    }
  } else {
    canvas.fillRect(QRect(0, 0, w, h), Q(skin.BandFill));
    if (skin.BandLine1) {
      HLine(canvas, 0, w, h - ScaleY(2), *skin.BandLine1);
    }
    if (skin.BandLine2) {
      HLine(canvas, 0, w, h - ScaleY(1), *skin.BandLine2);
    }
    if (skin.BandTopLine) {
      HLine(canvas, 0, w, 0, *skin.BandTopLine);
    }
    // A theme caption height of 0 (mstCustom) draws the band without text.
    if (skin.BandCaptionHeight > 0) {
      DrawCaption(canvas, QRect(ScaleX(11), 0, w - ScaleX(11), h), caption,
                  CaptionFontOfHeight(ScaleY(skin.BandCaptionHeight), true), skin.BandCaption);
    }
  }
  canvas.restore();
}

namespace {

// These dots and pixels have fixed device sizes and are not scaled like the lines.
void Dot(QPainter& p, int x, int y, TColor c) { p.fillRect(QRect(x, y, 2, 2), Q(c)); }

void Pixel(QPainter& p, int x, int y, TColor c) { p.fillRect(QRect(x, y, 1, 1), Q(c)); }

// The shaded dot of the Win7 grip: four tones, lit from the top left.
void Win7Dot(QPainter& p, int x, int y)
{
  Pixel(p, x, y, 0xADA49C);
  Pixel(p, x, y + 1, 0x918780);
  Pixel(p, x + 1, y, 0xA29891);
  Pixel(p, x + 1, y + 1, 0x7D746C);
}

}  // namespace

void PaintMenuSizeGrip(TtvMenuSkinTheme theme, QPainter& canvas, const QRect& rect, bool verticalOnly,
                       TtvGripPosition position)
{
  // Themes without From, here only mstCustom, paint nothing.
  const TGripSkin& skin = kGripSkins[Index(theme)];
  if (!skin.From) {
    return;
  }
  const int w = rect.width();
  const int h = rect.height();
  const int m = h / 2;
  canvas.save();
  canvas.translate(rect.topLeft());
  // Only the Win7 row has different From and To values, so only it gets the vertical gradient.
  if (*skin.From == *skin.To) {
    canvas.fillRect(QRect(0, 0, w, h), Q(*skin.From));
  } else {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, Q(*skin.From));
    g.setColorAt(1, Q(*skin.To));
    canvas.fillRect(QRect(0, 0, w, h), g);
  }
  if (skin.Edge) {
    // The edge line goes on the side facing the menu: row 0 for a bottom grip, the last row for a
    // top grip.
    HLine(canvas, 0, w, position == TtvGripPosition::Bottom ? 0 : h - 1, *skin.Edge);
  }
  const bool win7 = !skin.Dots;
  if (verticalOnly) {
    for (int k = 0; k < 4; ++k) {
      // Four dots 5 pixels apart. With w 200 they start at x 91, 96, 101 and 106, around the
      // middle.
      const int x = w / 2 - 9 + 5 * k;
      if (win7) {
        Win7Dot(canvas, x, m - 1);
        // Three white pixels below and right of each shaded dot.
        Pixel(canvas, x + 1, m + 1, kWhite);
        Pixel(canvas, x + 2, m, kWhite);
        Pixel(canvas, x + 2, m + 1, kWhite);
      } else {
        Dot(canvas, x, m - 1, *skin.Dots);
      }
    }
  } else {
    const bool top = position == TtvGripPosition::Top;
    const int a = top ? 1 : 0;
    const int b = top ? 4 : 0;
    // The three dots form a corner triangle at the right end. With w 200 and m 5, a bottom grip
    // puts them at (196,3), (196,7) and (192,7). A top grip shifts them up by 1 and lifts the
    // third by 4 more, giving (196,2), (196,6) and (192,2).
    const QPoint dots[] = {{w - 4, m - 2 - a}, {w - 4, m + 2 - a}, {w - 8, m + 2 - b - a}};
    for (const QPoint& d : dots) {
      if (win7) {
        Win7Dot(canvas, d.x(), d.y());
      } else {
        Dot(canvas, d.x(), d.y(), *skin.Dots);
      }
    }
    if (win7) {
      // These white pixels sit at the left of and below each of the three dots, shifted the same
      // way.
      const QPoint lights[] = {{w - 5, m - 1 - a},     {w - 5, m - a},         {w - 4, m - a},
                               {w - 5, m + 3 - a},     {w - 5, m + 4 - a},     {w - 4, m + 4 - a},
                               {w - 9, m + 3 - b - a}, {w - 9, m + 4 - b - a}, {w - 8, m + 4 - b - a}};
      for (const QPoint& l : lights) {
        Pixel(canvas, l.x(), l.y(), kWhite);
      }
    }
  }
  canvas.restore();
}
