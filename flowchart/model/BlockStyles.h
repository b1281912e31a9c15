#pragma once

#include "flowchart/model/BlockKinds.h"
#include "ui/theme/Colors.h"

#include <QBrush>
#include <QFont>
#include <QPen>

#include <pugixml.hpp>

#include <cstdint>
#include <string>

class TTVCBProjectObject;

// Outline of a block: colour, width in unscaled pixels (0..50) and line pattern (0 solid,
// 1..3 the painter's dash, dot and dash-dot lines).
struct TTVCBPen {
  TColor Color = 0;
  float Width = 1.0f;
  std::int32_t Pattern = 0;
  bool operator==(const TTVCBPen&) const = default;
};

// Fill of a block.
struct TTVCBBrush {
  TColor Color = 0xFFFFFF;
  std::uint8_t Alpha = 255;
  bool operator==(const TTVCBBrush&) const = default;
};

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles, one bit per member of TFontStyle.
struct TFontStyles {
  std::uint8_t Bits = 0;
  constexpr TFontStyles() = default;
  constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
  {
    for (TFontStyle s : styles) {
      Bits = static_cast<std::uint8_t>(Bits | (1u << s));
    }
  }
  constexpr bool Has(TFontStyle s) const { return (Bits >> s) & 1u; }
  constexpr void Include(TFontStyle s) { Bits = static_cast<std::uint8_t>(Bits | (1u << s)); }
  bool operator==(const TFontStyles&) const = default;
};

// Font of a block; "default" stands for the user interface's own font family.
struct TTVCBFont {
  std::string Name = "default";
  std::int32_t Size = 10;
  TColor Color = 0;
  TFontStyles Styles;
  bool operator==(const TTVCBFont&) const = default;
};

void InitBlockPen(TTVCBPen& pen);
void InitBlockBrush(TTVCBBrush& brush);
void InitBlockFont(TTVCBFont& font);

void GetDefaultBlockStyle(TTVCBProjectObjectKind kind, TTVCBPen& pen, TTVCBBrush& brush, TTVCBFont& font);
void ApplyDefaultBlockStyle(TTVCBProjectObjectKind kind, TTVCBProjectObject& block);

TTVCBPen ScaleBlockPen(const TTVCBPen& pen, double factor);
TTVCBBrush ScaleBlockBrush(const TTVCBBrush& brush, double factor);
TTVCBFont ScaleBlockFont(const TTVCBFont& font, double factor);

// Painter objects made from the styles. The font's point size is Size + 6 at every scale.
QPen CreateBlockPen(const TTVCBPen& pen);
QBrush CreateBlockBrush(const TTVCBBrush& brush);
QFont CreateSurfaceFont(const TTVCBFont& font);
TTVCBPen PenFromSurfacePen(const QPen& pen);

// Rounds half to even, as every length of the chart does.
std::int32_t RoundHalfEven(double value);

// Layout lengths: 0 the margin around a text (10), 1 the gap between blocks (40), 2 the space
// between a breakpoint's circle and its caption (10), each times the scale.
std::int32_t LayoutLength(int index, double scale);

// The style attributes of a block element, in the order the file writes them.
void WritePenXML(const TTVCBPen& pen, pugi::xml_node element);
void WriteBrushXML(const TTVCBBrush& brush, pugi::xml_node element);
void WriteFontXML(const TTVCBFont& font, pugi::xml_node element);
void ReadPenXML(TTVCBPen& pen, pugi::xml_node element);
void ReadBrushXML(TTVCBBrush& brush, pugi::xml_node element);
// Throws std::runtime_error for an unknown font style name.
void ReadFontXML(TTVCBFont& font, pugi::xml_node element);

// The common attributes of a block element, gathered in one pass over its attributes (a
// project holds thousands of blocks; looking each name up on its own costs a scan per name).
struct TBlockAttributes {
  enum : int {
    LockDeleting,
    LockModifing,
    PenColor,
    PenWidth,
    PenPattern,
    BrushColor,
    BrushAlpha,
    FontName,
    FontSize,
    FontColor,
    FontStyles,
    Count
  };
  // nullptr for an attribute the element does not have.
  const char* Values[Count] = {};
  explicit TBlockAttributes(pugi::xml_node element);
};
void ReadPenXML(TTVCBPen& pen, const TBlockAttributes& attributes);
void ReadBrushXML(TTVCBBrush& brush, const TBlockAttributes& attributes);
void ReadFontXML(TTVCBFont& font, const TBlockAttributes& attributes);

std::string FontStylesToText(TFontStyles styles);
TFontStyles FontStylesFromText(const std::string& text);
