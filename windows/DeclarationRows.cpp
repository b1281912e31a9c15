/*
 * Converts between a function's declaration lists and the text rows of the declarations grid.
 * DeclarationToRow writes a declaration's name, element type, array shape, size and default value
 * as texts; RowToDeclaration reads them back, parsing values and falling back to a type's zero.
 * RowsToDeclarations rebuilds a whole list while keeping every array within a shared element
 * budget: rows whose array did not grow keep their size, and the rest divide what remains in row
 * order. ValidateDeclarationCell corrects a single cell as it is edited.
 */
#include "windows/DeclarationRows.h"
#include "windows/Utf8Text.h"

#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"
#include "flowchart/model/AlgorithmProject.h"

#include <cmath>
#include <limits>

namespace {

// The element type 0..4 of a declaration kind; an array part (never made here) reads as integer.
std::int32_t ElementType(TTVCBAlgMemoryVarKind kind)
{
  // Array kinds follow the element kinds in the same order, starting at mvkArrayOfInteger.
  if (IsMemoryArrayKind(kind)) return kind - mvkArrayOfInteger;
  if (kind >= mvkInteger && kind <= mvkChar) return kind;
  // Any kind outside integer to character reads as integer.
  return mvkInteger;
}

QString QuoteText(const std::string& text)
{
  QString result = QStringLiteral("'");
  // Each quote inside the text is doubled, so "it's" is shown as 'it''s'.
  result += FromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''"));
  result += QLatin1Char('\'');
  return result;
}

// A text that starts with a quote is read up to its closing quote, a doubled quote standing for
// one; without a closing quote the rest is taken.
std::string UnquoteText(const std::string& text)
{
  // A text that does not start with a quote is taken as it stands.
  if (text.empty() || text.front() != '\'') return text;
  std::string result;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\'') {
      if (i + 1 < text.size() && text[i + 1] == '\'') {
        result += '\'';
        ++i;
        continue;
      }
      // A single quote closes the text; whatever follows it is dropped, so 'it''s' x gives it's.
      break;
    }
    result += text[i];
  }
  return result;
}

// Gives -1 when the text is not an entry of the list.
int PickIndex(const QStringList& list, const QString& text) { return int(list.indexOf(text)); }

}  // namespace

TVariant ZeroValue(std::int32_t typeIndex)
{
  switch (typeIndex) {
    case 1: return TVariant(0.0);
    case 2: return TVariant(false);
    case 3:
    case 4: return TVariant(std::string());
    // Type 0 and any index outside 1 to 4 give an integer zero.
    default: return TVariant(std::int64_t{0});
  }
}

QString DefaultValueText(std::int32_t typeIndex, const TVariant& value)
{
  try {
    switch (typeIndex) {
      case 0: return FromUtf8(IntToText(value.ToInt64()));
      case 1: return FromUtf8(FloatToText(value.ToDouble()));
      case 2: return value.ToBoolean() ? QStringLiteral("true") : QStringLiteral("false");
      default: return QuoteText(value.ToText());
    }
  } catch (const EVariantError&) {
    // A value that cannot be converted to the type shows as an empty cell.
    return {};
  }
}

TVariant ParseDefaultValue(std::int32_t typeIndex, const QString& text)
{
  if (text.isEmpty()) return ZeroValue(typeIndex);
  const std::string cell = Utf8(text);
  switch (typeIndex) {
    case 1: {
      double value = 0.0;
      // Text that is not a real number gives 0.0.
      return TVariant(TextToFloat(cell, value) ? value : 0.0);
    }
    // The text is converted as a variant; text it cannot read as Boolean gives false.
    case 2: try { return TVariant(TVariant(cell).ToBoolean());
      } catch (const EVariantError&) {
        return TVariant(false);
      }
    case 3:
    // Texts and characters lose their quotes, and a doubled inner quote becomes one.
    case 4: return TVariant(UnquoteText(cell));
    default: {
      std::int64_t value = 0;
      // Text that is not an integer gives 0.
      return TVariant(TryTextToInt(cell, value) ? value : std::int64_t{0});
    }
  }
}

TDeclarationRow DeclarationToRow(const TTVCBAlgMemoryVar& declaration, const TDeclarationPickLists& lists)
{
  const TTVCBAlgMemoryVarKind kind = declaration.GetKind();
  const std::int32_t type = ElementType(kind);
  TDeclarationRow row;
  row[dcName] = FromUtf8(declaration.GetName());
  // A type outside the list gives an empty cell, since QStringList::value returns an empty string
  // for an index out of range.
  row[dcType] = lists.Types.value(type);
  // Single values show the first shape entry and size 0; an array overwrites both below.
  row[dcArray] = lists.Arrays.value(0);
  row[dcArraySize] = QStringLiteral("0");
  if (IsMemoryArrayKind(kind)) {
    const TVariant value = declaration.GetValue();
    // The shape entry is the dimension count, held to 1 to 3; the size shown is the first
    // dimension's upper bound plus one.
    row[dcArray] = lists.Arrays.value(std::clamp(value.DimCount(), 1, 3));
    row[dcArraySize] = QString::number(value.Bounds(0).High + 1);
  }
  row[dcDefault] = DefaultValueText(type, declaration.InitialValue);
  return row;
}

std::vector<TDeclarationRow> DeclarationsToRows(const TTVCBAlgMemoryVarList& list, const TDeclarationPickLists& lists)
{
  std::vector<TDeclarationRow> rows;
  rows.reserve(std::size_t(list.Count()));
  for (const TTVCBAlgMemoryVar* declaration : list)
    rows.push_back(DeclarationToRow(*declaration, lists));
  return rows;
}

namespace {

// The shape a row asks for: its dimension count (0 for a single value) and its size per
// dimension, already held to the largest size of that shape.
struct TRowShape {
  int Dimensions = 0;
  std::int64_t Size = 0;
  // Size raised to the dimension count, and 0 for a single value; two dimensions of size 1000 give
  // 1,000,000.
  std::int64_t Elements() const
  {
    std::int64_t total = Dimensions > 0 ? 1 : 0;
    for (int d = 0; d < Dimensions; ++d)
      total *= Size;
    return total;
  }
};

TRowShape RowShape(const TDeclarationRow& row, const TDeclarationPickLists& lists)
{
  TRowShape shape;
  // The shape's position in the pick list is its dimension count; entry 0 or a text not in the
  // list means a single value.
  const int dimensions = PickIndex(lists.Arrays, row[dcArray]);
  if (dimensions < 1 || dimensions > 3) return shape;
  std::int64_t size = 0;
  const bool isInt32 = TryTextToInt(Utf8(row[dcArraySize]), size) && size >= std::numeric_limits<std::int32_t>::min()
                       && size <= std::numeric_limits<std::int32_t>::max();
  // A size that is not an integer or lies outside 32 bits becomes 1.
  if (!isInt32) size = 1;
  shape.Dimensions = dimensions;
  // The size is held to 1 up to the shape's largest size: "500" with three dimensions becomes 100,
  // "0" becomes 1.
  shape.Size = std::clamp<std::int64_t>(size, 1, MaxArraySizes[std::size_t(dimensions - 1)]);
  return shape;
}

// The largest size per dimension whose array holds at most elementsLeft elements; 0 when not
// even one element is left.
std::int64_t SizeWithin(int dimensions, std::int64_t size, std::int64_t elementsLeft)
{
  const auto fits = [&](std::int64_t n) {
    std::int64_t total = 1;
    for (int d = 0; d < dimensions; ++d) {
      // Dividing before multiplying tests the product against elementsLeft without overflowing 64
      // bits.
      if (total > elementsLeft / n) return false;
      total *= n;
    }
    return total <= elementsLeft;
  };
  // The root of what is left, from a double, is at most one off; the loop puts it right.
  const auto root = std::int64_t(std::pow(double(elementsLeft), 1.0 / dimensions)) + 1;
  // Searching downward from one above the root: for two dimensions and 50 elements left, 7.07
  // gives 8, 8 times 8 is too many and 7 times 7 fits, so the size is 7.
  size = std::min(size, root);
  // With nothing left even size 1 fails, so the loop ends at 0.
  while (size > 0 && !fits(size))
    --size;
  return size;
}

}  // namespace

std::unique_ptr<TTVCBAlgMemoryVar> RowToDeclaration(const TDeclarationRow& row, TDeclarationTab tab,
                                                    const TDeclarationPickLists& lists, std::int64_t elementsLeft)
{
  // A cell that matches no entry (a list of another language) counts as the first entry.
  const std::int32_t type = std::max(0, PickIndex(lists.Types, row[dcType]));
  const TVariant fallback = ZeroValue(type);
  // Parameters never read their Default Value cell.
  const TVariant initial = tab == dtParameters ? fallback : ParseDefaultValue(type, row[dcDefault]);
  const TRowShape shape = RowShape(row, lists);
  TVariant value = initial;
  auto kind = static_cast<TTVCBAlgMemoryVarKind>(type);
  if (shape.Dimensions > 0) {
    // A negative budget counts as none left.
    const std::int64_t size = SizeWithin(shape.Dimensions, shape.Size, std::max<std::int64_t>(elementsLeft, 0));
    // With no room for one element the row stays a single value of the element type.
    if (size > 0) {
      value = TTVCBAlgMemoryVar::NewArray(shape.Dimensions, std::int32_t(size), initial);
      kind = static_cast<TTVCBAlgMemoryVarKind>(type + mvkArrayOfInteger);
    }
  }
  // Both the value and the default are stored, the array built from that default.
  return std::make_unique<TTVCBAlgMemoryVar>(Utf8(row[dcName]), kind, value, initial);
}

void RowsToDeclarations(const std::vector<TDeclarationRow>& rows, TDeclarationTab tab,
                        const TDeclarationPickLists& lists, TTVCBAlgMemoryVarList& target, std::int64_t elementsLeft)
{
  // What each name held when the list was last stored; names are unique within a function.
  std::vector<std::pair<std::string, std::int64_t>> stored;
  // The element counts are read from the old list before it is cleared below.
  for (const TTVCBAlgMemoryVar* declaration : target)
    if (IsMemoryArrayKind(declaration->GetKind()))
      stored.emplace_back(declaration->GetName(), std::int64_t(declaration->GetValue().ElementCount()));
  const auto storedElements = [&](const QString& name) {
    const std::string key = Utf8(name);
    for (const auto& [storedName, elements] : stored)
      if (storedName == key) return elements;
    // A name that held no array counts as 0 elements, so its row is never kept.
    return std::int64_t{0};
  };

  std::vector<bool> kept(rows.size(), false);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::int64_t elements = RowShape(rows[i], lists).Elements();
    // First pass: an array that needs no more elements than its name held before keeps its size,
    // and its elements are taken off the budget before any other row is built; for example a
    // 100-element array cut to 50 takes 50.
    if (elements > 0 && elements <= storedElements(rows[i][dcName])) {
      kept[i] = true;
      elementsLeft -= elements;
    }
  }
  target.Clear();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (kept[i]) {
      // Kept rows are built with the default budget, as their elements have already been
      // subtracted.
      target.Add(RowToDeclaration(rows[i], tab, lists));
      continue;
    }
    // Every other row gets what is left at its turn, so an earlier row can leave a later one a
    // smaller array or a single value.
    auto declaration = RowToDeclaration(rows[i], tab, lists, elementsLeft);
    // Subtracts what the array really holds, which may be less than the row asked for.
    if (IsMemoryArrayKind(declaration->GetKind())) elementsLeft -= std::int64_t(declaration->GetValue().ElementCount());
    target.Add(std::move(declaration));
  }
}

std::int64_t ArrayElementsOf(const TTVCBAlgMemoryVarList& list)
{
  std::int64_t total = 0;
  for (const TTVCBAlgMemoryVar* declaration : list)
    if (IsMemoryArrayKind(declaration->GetKind())) total += std::int64_t(declaration->GetValue().ElementCount());
  return total;
}

QString ValidateDeclarationCell(int column, const QString& oldText, const QString& newText,
                                const TTVCBAlgorithmProject& project, std::int64_t functionIndex)
{
  // A name the project rejects for this function falls back to the old name.
  if (column == dcName) return project.IsValidIdentifier(Utf8(newText), functionIndex) ? newText : oldText;
  if (column == dcArraySize) {
    std::int64_t size = 0;
    // Text that is not an integer becomes a size of 0.
    if (!TryTextToInt(Utf8(newText), size)) return QStringLiteral("0");
    // The smallest integer has no positive counterpart.
    if (size == std::numeric_limits<std::int64_t>::min()) return oldText;
    // A negative size is shown as its absolute value, so "-5" becomes "5".
    return QString::number(size < 0 ? -size : size);
  }
  return newText;
}
