#pragma once
// A declared parameter, variable or constant of a function, and the owning list of them.

#include "expr/ObjectList.h"
#include "expr/Variant.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The numbers are the type index shared with the evaluator and the variable watch, and the
// names are stored in the project file.
enum TTVCBAlgMemoryVarKind : std::int32_t {
  mvkInteger = 0,
  mvkReal = 1,
  mvkBoolean = 2,
  mvkString = 3,
  mvkChar = 4,
  mvkArrayPart = 5,
  mvkArrayOfInteger = 6,
  mvkArrayOfReal = 7,
  mvkArrayOfBoolean = 8,
  mvkArrayOfString = 9,
  mvkArrayOfChar = 10,
};

inline constexpr int MemoryVarKindCount = 11;

// The enumeration name of a kind as written in the "kind" attribute ("mvkArrayOfReal");
// the empty text for a number outside the kinds.
std::string_view MemoryVarKindName(TTVCBAlgMemoryVarKind kind);
// The kind whose name equals the text without regard to letter case.
std::optional<TTVCBAlgMemoryVarKind> MemoryVarKindFromName(std::string_view name);

// The five array kinds mvkArrayOfInteger .. mvkArrayOfChar (not mvkArrayPart).
constexpr bool IsMemoryArrayKind(TTVCBAlgMemoryVarKind kind)
{
  return kind >= mvkArrayOfInteger && kind <= mvkArrayOfChar;
}

// The largest array a file may ask for, in elements over all dimensions: what the declarations
// grid can make. Anything larger is refused before a single element is allocated.
inline constexpr std::int64_t MemoryMaxArrayElements = 1'000'000;
// The most array elements a whole project may declare, over all its functions, variables,
// constants and parameters: many arrays each within the limit above would still take gigabytes.
inline constexpr std::int64_t MemoryMaxProjectArrayElements = 10'000'000;

class TTVCBAlgMemoryVar {
public:
  // Stores the four as given; nothing is validated and no array is made.
  TTVCBAlgMemoryVar(std::string name, TTVCBAlgMemoryVarKind kind, TVariant value, TVariant initialValue);

  // The declared initial value; for an array kind the scalar every element starts with, for a
  // constant the constant's value.
  TVariant InitialValue;

  const std::string& GetName() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }
  TTVCBAlgMemoryVarKind GetKind() const { return FKind; }
  void SetKind(TTVCBAlgMemoryVarKind kind) { FKind = kind; }

  // Values are copied in and out; arrays are copy-on-write, so no two holders ever see each
  // other's writes.
  TVariant GetValue() const { return FValue; }
  void SetValue(const TVariant& value) { FValue = value; }

  // An array of `dimensions` dimensions, each 0..size-1, every element `fill`. Null when either
  // count is negative; a one-dimensional 0..1 array, filled, when the array cannot be made.
  static TVariant NewArray(std::int32_t dimensions, std::int32_t size, const TVariant& fill);

  // For an array kind every element of the current value becomes `value`; otherwise nothing.
  void FillArray(const TVariant& value);
  // Back to the initial value; an array keeps its shape and gets it in every element.
  void Reset();

  // Appends a "data" element to `parent` and returns it. Throws std::runtime_error, before
  // anything is appended, when the name or the initial value holds a character an XML document
  // cannot keep, or when an array variable holds no array to take its shape from.
  pugi::xml_node SaveToXML(pugi::xml_node parent) const;
  // Reads a "data" element. Throws std::runtime_error with "Invalid data name.",
  // "Invalid data kind.", "Invalid array dimension." or "Invalid array high bound.".
  void LoadFromXML(const pugi::xml_node& element);
  // The number of elements the "data" element's array would get when read; 0 for a scalar or
  // for an element the reader refuses anyway. Nothing is allocated.
  static std::int64_t DeclaredElementCount(const pugi::xml_node& element);

private:
  std::string FName;
  TTVCBAlgMemoryVarKind FKind;
  TVariant FValue;
};

// An ordered list of declarations that owns them.
class TTVCBAlgMemoryVarList : public TTVObjectList<TTVCBAlgMemoryVar> {
public:
  TTVCBAlgMemoryVarList() : TTVObjectList<TTVCBAlgMemoryVar>(true) {}

  // Appends "<listName>-list" with one "data" element per item, in order, and returns it.
  // A failing item leaves nothing behind in `parent`.
  pugi::xml_node SaveToXML(std::string_view listName, pugi::xml_node parent) const;
  // Replaces the contents with the "data" children of parent's "<listName>-list" element.
  // On a failure the variables read so far, the failing one included, stay in the list.
  void LoadFromXML(std::string_view listName, const pugi::xml_node& parent);
};
