/*
 * Converts one declared datum (name, kind, current and initial value), and lists of them, to and
 * from "data" elements. Kinds are stored as the names in KindNames, and a name's position in that
 * table is the enum value in both directions. Loading checks the name, the kind and, for arrays,
 * the dimension count and high bound, builds the array, reads the initial value from the element
 * text and then calls Reset, so the current value starts at the initial one. Saving checks
 * everything before appending, and a list removes its half-written "-list" element when an item
 * throws.
 */
#include "expr/MemoryVar.h"

#include "expr/FloatFormat.h"
#include "expr/MemoryXml.h"
#include "expr/TextHelpers.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>

namespace {

constexpr std::array<std::string_view, MemoryVarKindCount> KindNames = {
    "mvkInteger",        "mvkReal",        "mvkBoolean",        "mvkString",        "mvkChar",        "mvkArrayPart",
    "mvkArrayOfInteger", "mvkArrayOfReal", "mvkArrayOfBoolean", "mvkArrayOfString", "mvkArrayOfChar",
};

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && LowerCaseText(a) == LowerCaseText(b);
}

// A name made only of blanks and control characters names nothing.
bool IsBlankName(std::string_view name)
{
  // Bytes are compared unsigned, so UTF-8 lead and continuation bytes count as visible; an empty
  // name skips the loop and counts as blank.
  for (char c : name)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

// The first UTF-8 code point of the text (a lone byte when the text is ill-formed there).
std::string FirstCharacter(std::string_view text)
{
  if (text.empty()) return {};
  return TextCopy(text, 1, 1);
}

// (high + 1) ** dimensions, or -1 once it passes the largest array a file may ask for.
std::int64_t ElementCountWithinLimit(std::int64_t dimensions, std::int64_t high)
{
  std::int64_t total = 1;
  for (std::int64_t i = 0; i < dimensions; ++i) {
    // Dividing instead of multiplying tests the next product before it can overflow. Example:
    // dimensions 2 with high 9 gives 10, then 100; zero dimensions give 1.
    if (high + 1 > MemoryMaxArrayElements / total) return -1;
    total *= high + 1;
  }
  return total;
}

TVariant InitialValueFromText(TTVCBAlgMemoryVarKind kind, const std::string& text, const TVariant& current)
{
  switch (kind) {
    case mvkInteger:
    case mvkArrayOfInteger: return TVariant::Int64(TextToInt(TrimText(text)));
    case mvkReal:
    case mvkArrayOfReal: {
      double value = 0.0;
      // A text that TextToFloat refuses, overflow included, reads as 0.
      if (!TextToFloat(text, value)) value = 0.0;
      return TVariant::Double(value);
    }
    case mvkBoolean:
    // Only the exact lower-case text "true" is true.
    case mvkArrayOfBoolean: return TVariant::Boolean(text == "true");
    case mvkString:
    case mvkArrayOfString: return TVariant::String(MemoryUnquoteText(text));
    case mvkChar:
    case mvkArrayOfChar:
      // An empty character stays empty: a NUL byte could never be written back to the file.
      return TVariant::String(FirstCharacter(MemoryUnquoteText(text)));
    // An array part has no text form, so the current value is returned unchanged.
    case mvkArrayPart: break;
  }
  return current;
}

}  // namespace

std::string_view MemoryVarKindName(TTVCBAlgMemoryVarKind kind)
{
  // A kind outside the table gives an empty name.
  if (kind < 0 || kind >= MemoryVarKindCount) return {};
  return KindNames[static_cast<std::size_t>(kind)];
}

std::optional<TTVCBAlgMemoryVarKind> MemoryVarKindFromName(std::string_view name)
{
  // Case is ignored, so "MVKREAL" gives mvkReal; the first match wins.
  for (std::size_t i = 0; i < KindNames.size(); ++i)
    if (SameTextIgnoringCase(KindNames[i], name)) return static_cast<TTVCBAlgMemoryVarKind>(i);
  return std::nullopt;
}

TTVCBAlgMemoryVar::TTVCBAlgMemoryVar(std::string name, TTVCBAlgMemoryVarKind kind, TVariant value,
                                     TVariant initialValue)
    : InitialValue(std::move(initialValue)), FName(std::move(name)), FKind(kind), FValue(std::move(value))
{
}

TVariant TTVCBAlgMemoryVar::NewArray(std::int32_t dimensions, std::int32_t size, const TVariant& fill)
{
  // Negative arguments give Null. When the variant refuses the shape or allocation fails, a
  // one-dimension array of size 2 filled with fill is returned instead, so the caller still gets
  // an array.
  if (dimensions < 0 || size < 0) return TVariant::Null();
  try {
    return TVariant::NewArray(dimensions, size, fill);
  } catch (const EVariantError&) {
  } catch (const std::bad_alloc&) {
  }
  return TVariant::NewArray(1, 2, fill);
}

void TTVCBAlgMemoryVar::FillArray(const TVariant& value)
{
  if (!IsMemoryArrayKind(FKind) || !FValue.IsArray()) return;
  const std::size_t count = FValue.ElementCount();
  for (std::size_t i = 0; i < count; ++i)
    FValue.MutableFlatElement(i) = value;
}

void TTVCBAlgMemoryVar::Reset()
{
  // Arrays keep their shape and have every element set to the initial value; other kinds take the
  // value itself.
  if (IsMemoryArrayKind(FKind))
    FillArray(InitialValue);
  else
    FValue = InitialValue;
}

pugi::xml_node TTVCBAlgMemoryVar::SaveToXML(pugi::xml_node parent) const
{
  // Everything is checked before the element exists, so a refusal leaves the document as it was.
  const std::string text = MemoryValueToText(InitialValue);
  if (!IsXmlStorableText(FName, TXmlTextPlace::xtpAttribute))
    throw std::runtime_error("The name of data \"" + FName + "\" holds a character that cannot be saved.");
  if (!IsXmlStorableText(text, TXmlTextPlace::xtpElementText))
    throw std::runtime_error("The value of data \"" + FName + "\" holds a character that cannot be saved.");
  const bool isArray = IsMemoryArrayKind(FKind);
  // An array kind whose value holds no array, or whose first-dimension high bound is below 0, is
  // refused before anything is appended.
  if (isArray && (!FValue.IsArray() || FValue.Bounds(0).High < 0))
    throw std::runtime_error("Data \"" + FName + "\" holds no array to save.");

  pugi::xml_node data = parent.append_child("data");
  data.append_attribute("name").set_value(FName.c_str());
  data.append_attribute("kind").set_value(std::string(MemoryVarKindName(FKind)).c_str());
  if (isArray) {
    // Only the dimension count and the first dimension's high bound are stored; loading gives
    // every dimension that same bound.
    data.append_attribute("dim").set_value(IntToText(FValue.DimCount()).c_str());
    data.append_attribute("high").set_value(IntToText(FValue.Bounds(0).High).c_str());
  }
  data.text().set(text.c_str());
  return data;
}

void TTVCBAlgMemoryVar::LoadFromXML(const pugi::xml_node& element)
{
  const std::string name = element.attribute("name").value();
  if (IsBlankName(name)) throw std::runtime_error("Invalid data name.");
  FName = name;

  const auto kind = MemoryVarKindFromName(element.attribute("kind").value());
  if (!kind) throw std::runtime_error("Invalid data kind.");
  FKind = *kind;

  if (IsMemoryArrayKind(FKind)) {
    const std::int64_t dimensions = TextToInt(element.attribute("dim").value());
    if (dimensions < 1 || dimensions > TVariant::MaxDimensions) throw std::runtime_error("Invalid array dimension.");
    const std::int64_t high = TextToInt(element.attribute("high").value());
    // These are refused here, before NewArray allocates. For example, dim 3 with high 9 asks for
    // 1000 elements and passes only while that stays within MemoryMaxArrayElements.
    if (high < 0 || ElementCountWithinLimit(dimensions, high) < 0)
      throw std::runtime_error("Invalid array high bound.");
    FValue = TVariant::NewArray(static_cast<int>(dimensions), high + 1);
  }

  // The previous InitialValue is passed as the fallback, which only an array part keeps.
  InitialValue = InitialValueFromText(FKind, XmlTextContent(element), InitialValue);
  Reset();
}

std::int64_t TTVCBAlgMemoryVar::DeclaredElementCount(const pugi::xml_node& element)
{
  const auto kind = MemoryVarKindFromName(element.attribute("kind").value());
  if (!kind || !IsMemoryArrayKind(*kind)) return 0;
  const std::int64_t dimensions = TextToInt(element.attribute("dim").value());
  if (dimensions < 1 || dimensions > TVariant::MaxDimensions) return 0;
  const std::int64_t high = TextToInt(element.attribute("high").value());
  if (high < 0) return 0;
  // Uses the same checks as LoadFromXML, but a shape that LoadFromXML would refuse counts as 0
  // instead of throwing; the -1 for an oversized array becomes 0.
  return std::max<std::int64_t>(ElementCountWithinLimit(dimensions, high), 0);
}

pugi::xml_node TTVCBAlgMemoryVarList::SaveToXML(std::string_view listName, pugi::xml_node parent) const
{
  pugi::xml_node list = parent.append_child((std::string(listName) + "-list").c_str());
  try {
    for (const TTVCBAlgMemoryVar* item : *this)
      item->SaveToXML(list);
  } catch (...) {
    parent.remove_child(list);
    throw;
  }
  return list;
}

void TTVCBAlgMemoryVarList::LoadFromXML(std::string_view listName, const pugi::xml_node& parent)
{
  Clear();
  const pugi::xml_node list = FindChildNode(parent, std::string(listName) + "-list");
  for (pugi::xml_node data = list.child("data"); data; data = data.next_sibling("data")) {
    // The placeholder is added before it loads, so if LoadFromXML throws, the list still owns it,
    // holding whatever was read before the throw.
    auto owned = std::make_unique<TTVCBAlgMemoryVar>("", mvkInteger, TVariant::Int64(0), TVariant::Int64(0));
    TTVCBAlgMemoryVar* item = owned.get();
    Add(std::move(owned));
    if (Last() != item) return;  // the list is full and has freed it
    item->LoadFromXML(data);
  }
}
