/*
 * Turns block kinds into default pens, brushes and fonts, scales them, builds Qt drawing objects
 * from them, and writes and reads them as attributes of a block element. Reading goes through
 * TBlockAttributes, which finds each known attribute name and keeps its first value. The Read*XML
 * functions then parse those values and clamp them or fall back to defaults when they are missing
 * or unreadable. Font styles travel as a comma-separated list of fs names.
 */
#include "flowchart/model/BlockStyles.h"

#include "flowchart/model/ColorText.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/ProjectObject.h"

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Each field maps onto one pen, brush or font field that GetDefaultBlockStyle fills. Brush alpha
// and font size are not part of the row and keep their initial values.
struct TKindStyle {
  TColor PenColor;
  float PenWidth;
  // This is an index into CreateBlockPen's table: 0 solid, 1 dash, 2 dot, 3 dash-dot.
  std::int32_t Pattern;
  TColor BrushColor;
  // "default" leaves Qt's default family in place in CreateSurfaceFont.
  const char* FontName;
  TColor FontColor;
  TFontStyles Styles;
};

// These shared rows give every loop, the condition, both I/O kinds and the plain kinds the same
// look within each group.
constexpr TKindStyle LoopStyle = {0x006CDE, 1.0f, 0, 0x8FDBF8, "default", 0, {}};
constexpr TKindStyle IoStyle = {0x489030, 1.0f, 0, 0xAADDA1, "default", 0, {}};
constexpr TKindStyle PlainStyle = {0x000000, 1.0f, 0, 0xFFFFFF, "default", 0, {}};

// Default look of every kind, indexed by the kind's number.
constexpr std::array<TKindStyle, BlockKindCount> KindStyles = {{
    {0xB16300, 1.0f, 0, 0xECBE83, "Consolas", 0xB16300, {}},         // assign
    {0x1423D4, 1.0f, 0, 0x9891FF, "default", 0x1423D4, {fsItalic}},  // breakpoint
    {0x9E3596, 1.0f, 0, 0xDA6FD3, "Consolas", 0, {}},                // call
    {0x999999, 1.0f, 1, 0xFFFFFF, "default", 0x666666, {fsItalic}},  // comment
    LoopStyle,
    LoopStyle,
    LoopStyle,
    LoopStyle,  // repeat, while, for, if
    IoStyle,
    IoStyle,  // input, output
    PlainStyle,
    PlainStyle,
    PlainStyle,
    PlainStyle,
    PlainStyle,
    PlainStyle,                                               // data-only kinds
    {0x3A3A3A, 1.0f, 0, 0xEEEEEE, "default", 0, {}},          // start/stop
    {0xB16300, 2.0f, 1, 0xFFFFFF, "default", 0, {fsItalic}},  // section
}};

// The order must match TFontStyle's numbering, because the index is cast to the style.
const std::array<const char*, 4> FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// The position order is what the constructor uses to guess the next name. Pen, brush and font
// attributes follow the two lock names in the order the Write functions append them.
constexpr std::array<const char*, TBlockAttributes::Count> AttributeNames = {
    "lock-deleting", "lock-modifing", "pen-color", "pen-width",  "pen-pattern", "brush-color",
    "brush-alpha",   "font-name",     "font-size", "font-color", "font-styles",
};

// A missing attribute counts as a failed parse, so each caller's single fallback covers both
// cases.
bool Int64Of(const char* text, std::int64_t& value) { return text != nullptr && ModelText::TryParseInt64(text, value); }

void ReadColor(const char* text, TColor fallback, TColor& color)
{
  // The fallback is stored first, so a missing attribute keeps it.
  color = fallback;
  if (text != nullptr) {
    TextToColor(text, color);
  }
}

}  // namespace

// These reset to the value-initialised structs, whose defaults come from their declarations.
void InitBlockPen(TTVCBPen& pen) { pen = TTVCBPen{}; }
void InitBlockBrush(TTVCBBrush& brush) { brush = TTVCBBrush{}; }
void InitBlockFont(TTVCBFont& font) { font = TTVCBFont{}; }

void GetDefaultBlockStyle(TTVCBProjectObjectKind kind, TTVCBPen& pen, TTVCBBrush& brush, TTVCBFont& font)
{
  InitBlockPen(pen);
  InitBlockBrush(brush);
  InitBlockFont(font);
  // A number outside 0..17 keeps the freshly initialised pen, brush and font.
  if (kind < 0 || kind >= BlockKindCount) {
    return;
  }
  const TKindStyle& s = KindStyles[static_cast<std::size_t>(kind)];
  pen.Color = s.PenColor;
  pen.Width = s.PenWidth;
  pen.Pattern = s.Pattern;
  brush.Color = s.BrushColor;
  font.Name = s.FontName;
  font.Color = s.FontColor;
  font.Styles = s.Styles;
}

void ApplyDefaultBlockStyle(TTVCBProjectObjectKind kind, TTVCBProjectObject& block)
{
  GetDefaultBlockStyle(kind, block.Pen, block.Brush, block.Font);
}

TTVCBPen ScaleBlockPen(const TTVCBPen& pen, double factor)
{
  TTVCBPen out = pen;
  // Only the width scales: 1.0 at scale 1.5 gives 1.5, stored as float.
  out.Width = static_cast<float>(pen.Width * factor);
  return out;
}

// A brush has nothing size-dependent, so it comes back unchanged.
TTVCBBrush ScaleBlockBrush(const TTVCBBrush& brush, double) { return brush; }

TTVCBFont ScaleBlockFont(const TTVCBFont& font, double factor)
{
  TTVCBFont out = font;
  // Size 10 at scale 1.25 gives 12, because 12.5 goes to the even 12.
  out.Size = RoundHalfEven(font.Size * factor);
  return out;
}

QPen CreateBlockPen(const TTVCBPen& pen)
{
  static constexpr std::array<Qt::PenStyle, 4> Patterns = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
  QPen out(ColorToQColor(pen.Color));
  out.setWidthF(pen.Width);
  // A pattern outside 0..3 draws solid instead of indexing past the table.
  out.setStyle(Patterns[static_cast<std::size_t>(pen.Pattern >= 0 && pen.Pattern <= 3 ? pen.Pattern : 0)]);
  return out;
}

QBrush CreateBlockBrush(const TTVCBBrush& brush)
{
  QColor c = ColorToQColor(brush.Color);
  // The brush's own alpha replaces the alpha of the converted colour.
  c.setAlpha(brush.Alpha);
  return QBrush(c);
}

QFont CreateSurfaceFont(const TTVCBFont& font)
{
  QFont out;
  if (!font.Name.empty() && font.Name != "default") {
    out.setFamily(QString::fromStdString(font.Name));
  }
  // The point size is the stored size plus 6, at least 1: size 10 draws at 16 points, and size -8
  // draws at 1.
  out.setPointSize(font.Size + 6 > 0 ? font.Size + 6 : 1);
  out.setBold(font.Styles.Has(fsBold));
  out.setItalic(font.Styles.Has(fsItalic));
  out.setUnderline(font.Styles.Has(fsUnderline));
  out.setStrikeOut(font.Styles.Has(fsStrikeOut));
  out.setStyleStrategy(QFont::PreferAntialias);
  return out;
}

// This is the inverse of CreateBlockPen for colour, width and the four patterns; any other Qt
// style becomes 0 (solid).
TTVCBPen PenFromSurfacePen(const QPen& pen)
{
  TTVCBPen out;
  out.Color = QColorToColor(pen.color());
  out.Width = static_cast<float>(pen.widthF());
  switch (pen.style()) {
    case Qt::DashLine: out.Pattern = 1; break;
    case Qt::DotLine: out.Pattern = 2; break;
    case Qt::DashDotLine: out.Pattern = 3; break;
    default: out.Pattern = 0; break;
  }
  return out;
}

// nearbyint follows the current rounding mode, which is half to even by default: 2.5 gives 2 and
// 3.5 gives 4.
std::int32_t RoundHalfEven(double value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

std::int32_t LayoutLength(int index, double scale)
{
  // Indexes 0 and 2 are both 10 and index 1 is 40; any other index gives 0.
  static constexpr std::array<std::int32_t, 3> Lengths = {10, 40, 10};
  if (index < 0 || index > 2) {
    return 0;
  }
  return RoundHalfEven(Lengths[static_cast<std::size_t>(index)] * scale);
}

void WritePenXML(const TTVCBPen& pen, pugi::xml_node element)
{
  element.append_attribute("pen-color") = ColorToText(pen.Color).c_str();
  // The width is written in FormatSingle's text form and the pattern as a decimal integer.
  element.append_attribute("pen-width") = ModelText::FormatSingle(pen.Width).c_str();
  element.append_attribute("pen-pattern") = std::to_string(pen.Pattern).c_str();
}

void WriteBrushXML(const TTVCBBrush& brush, pugi::xml_node element)
{
  element.append_attribute("brush-color") = ColorToText(brush.Color).c_str();
  element.append_attribute("brush-alpha") = std::to_string(brush.Alpha).c_str();
}

void WriteFontXML(const TTVCBFont& font, pugi::xml_node element)
{
  element.append_attribute("font-name") = font.Name.c_str();
  element.append_attribute("font-size") = std::to_string(font.Size).c_str();
  element.append_attribute("font-color") = ColorToText(font.Color).c_str();
  element.append_attribute("font-styles") = FontStylesToText(font.Styles).c_str();
}

// Values hold pointers into pugixml's document strings, so they stay valid only while that
// document lives. An entry stays null when its name is absent.
TBlockAttributes::TBlockAttributes(pugi::xml_node element)
{
  // Files list the attributes in the order they are written; try that position first.
  int expected = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    int found = -1;
    // The expected name is tried first, so a file in written order costs one strcmp per attribute
    // instead of up to 11.
    if (expected < Count && std::strcmp(name, AttributeNames[static_cast<std::size_t>(expected)]) == 0) {
      found = expected;
    } else {
      for (int i = 0; i < Count; ++i) {
        if (std::strcmp(name, AttributeNames[static_cast<std::size_t>(i)]) == 0) {
          found = i;
          break;
        }
      }
    }
    if (found >= 0) {
      // With duplicate attributes, the first value wins.
      if (Values[found] == nullptr) {
        Values[found] = a.value();
      }
      // The next guess follows the name just found, even if it came out of order. Unknown names
      // leave the guess as it was.
      expected = found + 1;
    }
  }
}

void ReadPenXML(TTVCBPen& pen, const TBlockAttributes& attributes)
{
  ReadColor(attributes.Values[TBlockAttributes::PenColor], 0, pen.Color);

  const char* width = attributes.Values[TBlockAttributes::PenWidth];
  double w = 1.0;
  // A missing or unreadable width reads as 1.
  if (width == nullptr || !ModelText::TryParseDouble(width, w)) {
    w = 1.0;
  }
  // The width is clamped to 0..50, so -3 reads as 0 and 80 reads as 50.
  pen.Width = static_cast<float>(w < 0.0 ? 0.0 : (w > 50.0 ? 50.0 : w));

  std::int64_t pattern = 0;
  // A pattern that is unreadable or outside 0..3 reads as 0, solid.
  if (!Int64Of(attributes.Values[TBlockAttributes::PenPattern], pattern) || pattern < 0 || pattern > 3) {
    pattern = 0;
  }
  pen.Pattern = static_cast<std::int32_t>(pattern);
}

void ReadBrushXML(TTVCBBrush& brush, const TBlockAttributes& attributes)
{
  // The brush colour falls back to 0xFFFFFF, while the pen and font colours fall back to 0.
  ReadColor(attributes.Values[TBlockAttributes::BrushColor], 0xFFFFFF, brush.Color);
  std::int64_t alpha = 255;
  // Values outside int32 read as 255. Within it only the low byte is kept, so -1 reads as 255 and
  // 300 as 44.
  if (!Int64Of(attributes.Values[TBlockAttributes::BrushAlpha], alpha) || alpha < INT32_MIN || alpha > INT32_MAX) {
    alpha = 255;
  }
  // The file keeps the low byte of whatever integer it holds: 256 reads as 0.
  brush.Alpha = static_cast<std::uint8_t>(static_cast<std::uint32_t>(alpha) & 0xFFu);
}

void ReadFontXML(TTVCBFont& font, const TBlockAttributes& attributes)
{
  const char* name = attributes.Values[TBlockAttributes::FontName];
  // A missing name becomes empty, which CreateSurfaceFont treats like "default".
  font.Name = name != nullptr ? name : "";
  std::int64_t size = 10;
  // A size that is unreadable or outside 1..1638 reads as 10.
  if (!Int64Of(attributes.Values[TBlockAttributes::FontSize], size) || size < 1 || size > 1638) {
    size = 10;
  }
  font.Size = static_cast<std::int32_t>(size);
  ReadColor(attributes.Values[TBlockAttributes::FontColor], 0, font.Color);
  const char* styles = attributes.Values[TBlockAttributes::FontStyles];
  // FontStylesFromText throws on an unknown name, so a bad font-styles value makes this read
  // throw.
  font.Styles = FontStylesFromText(styles != nullptr ? styles : "");
}

// Each overload builds its own TBlockAttributes, scanning the element's attributes once per call.
void ReadPenXML(TTVCBPen& pen, pugi::xml_node element) { ReadPenXML(pen, TBlockAttributes(element)); }

void ReadBrushXML(TTVCBBrush& brush, pugi::xml_node element) { ReadBrushXML(brush, TBlockAttributes(element)); }

void ReadFontXML(TTVCBFont& font, pugi::xml_node element) { ReadFontXML(font, TBlockAttributes(element)); }

std::string FontStylesToText(TFontStyles styles)
{
  std::string out;
  // Styles are written in fixed order with no brackets or spaces: bold plus italic gives
  // "fsBold,fsItalic", and no styles give an empty text.
  for (std::size_t i = 0; i < FontStyleNames.size(); ++i) {
    if (styles.Has(static_cast<TFontStyle>(i))) {
      if (!out.empty()) {
        out += ',';
      }
      out += FontStyleNames[i];
    }
  }
  return out;
}

TFontStyles FontStylesFromText(const std::string& text)
{
  if (text.empty()) {
    return {};
  }
  std::string body = ModelText::Trim(text);
  // A leading "[" is dropped together with a closing "]". A lone trailing "]" stays and then fails
  // as an unknown name.
  if (!body.empty() && body.front() == '[') {
    body.erase(0, 1);
    if (!body.empty() && body.back() == ']') {
      body.pop_back();
    }
  }
  TFontStyles styles;
  std::size_t start = 0;
  // The loop uses <= so the piece after the last comma is read too. Empty pieces, as in
  // "fsBold,,fsItalic" or a trailing comma, are skipped.
  while (start <= body.size()) {
    std::size_t comma = body.find(',', start);
    if (comma == std::string::npos) {
      comma = body.size();
    }
    const std::string name = ModelText::Trim(std::string_view(body).substr(start, comma - start));
    if (!name.empty()) {
      bool found = false;
      for (std::size_t i = 0; i < FontStyleNames.size(); ++i) {
        // The match ignores case, so "FSBOLD" and "fsbold" both give bold.
        if (ModelText::EqualsIgnoreCase(name, FontStyleNames[i])) {
          styles.Include(static_cast<TFontStyle>(i));
          found = true;
        }
      }
      if (!found) {
        // Any non-empty unknown piece, such as "fsHeavy", ends the parse with an exception.
        throw std::runtime_error("Unknown enumeration value: \"" + name + "\"");
      }
    }
    start = comma + 1;
  }
  return styles;
}
