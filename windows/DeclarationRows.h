#pragma once
// The declarations grid is a text view of one declaration list: one row of five cells per
// parameter, variable or constant. These functions turn a list into rows and rows back into a
// list, so the grid itself only shows and edits texts.

#include "expr/MemoryVar.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class TTVCBAlgorithmProject;

// Which list of a function the grid shows; the numbers are the tab order.
enum TDeclarationTab : int { dtParameters = 0, dtVariables = 1, dtConstants = 2 };

enum TDeclarationColumn : int {
  dcName = 0,
  dcType = 1,
  dcArray = 2,
  dcArraySize = 3,
  dcDefault = 4,
};
inline constexpr int DeclarationColumnCount = 5;

// The texts of the two pick lists, in the current language: the five element types (integer,
// real, Boolean, text, character) and the four array shapes (no, one to three dimensions).
struct TDeclarationPickLists {
  QStringList Types;
  QStringList Arrays;
};

using TDeclarationRow = std::array<QString, DeclarationColumnCount>;

// Largest size per dimension for one, two and three dimensions: never more than a million
// elements in all.
inline constexpr std::array<std::int32_t, 3> MaxArraySizes = {1000000, 1000, 100};

// The text of a default value as the grid shows it: integers in decimal, reals in the fixed
// format, "true"/"false", texts and characters quoted with inner quotes doubled.
QString DefaultValueText(std::int32_t typeIndex, const TVariant& value);
// The value a Default Value cell gives for an element type; the type's zero when the cell is
// empty or cannot be read.
TVariant ParseDefaultValue(std::int32_t typeIndex, const QString& text);
// The zero of an element type 0..4.
TVariant ZeroValue(std::int32_t typeIndex);

TDeclarationRow DeclarationToRow(const TTVCBAlgMemoryVar& declaration, const TDeclarationPickLists& lists);
std::vector<TDeclarationRow> DeclarationsToRows(const TTVCBAlgMemoryVarList& list, const TDeclarationPickLists& lists);
// A new declaration from a row. Parameters always get the zero default (their Default Value
// cell is hidden). An array gets at most elementsLeft elements: its size is cut to the largest
// that fits, and with no room for even one element the row is stored as a single value of its
// type.
std::unique_ptr<TTVCBAlgMemoryVar> RowToDeclaration(const TDeclarationRow& row, TDeclarationTab tab,
                                                    const TDeclarationPickLists& lists,
                                                    std::int64_t elementsLeft = MemoryMaxArrayElements);
// Replaces the list's contents by the rows' declarations, in row order. Their arrays hold at
// most elementsLeft elements together, what the rest of the project leaves of its total: arrays
// that did not grow since the list was last stored keep their size, and the others share what
// is left in row order, so an edit never shrinks a row the user did not touch.
void RowsToDeclarations(const std::vector<TDeclarationRow>& rows, TDeclarationTab tab,
                        const TDeclarationPickLists& lists, TTVCBAlgMemoryVarList& target,
                        std::int64_t elementsLeft = MemoryMaxProjectArrayElements);
// The elements of all arrays in a list.
std::int64_t ArrayElementsOf(const TTVCBAlgMemoryVarList& list);

// What an edited cell becomes when the editor closes. The Name cell falls back to the old text
// unless the project accepts the name for the function; the Array Size cell becomes the
// absolute value of its integer (0 when it is none). A size whose absolute value cannot be
// represented keeps the old text. Other cells stay as typed.
QString ValidateDeclarationCell(int column, const QString& oldText, const QString& newText,
                                const TTVCBAlgorithmProject& project, std::int64_t functionIndex);
