/*
 * Turns one memory variable into one declaration line of a target language, and finds the
 * declarations of a function that a later one of the same name replaces. Two per-language tables,
 * indexed by language and then by kind, give the type words and the opening of an array
 * initialiser. GenerateDeclaration first writes the language-specific head: modifiers, name, type
 * and array bounds. When asked, it then adds an initial value: a scalar literal from ScalarValue
 * or, for an array, a nested initialiser from AppendInitialiser with that same literal at every
 * element. Indentation and statement endings come from the dictionary.
 */
#include "flowchart/codegen/Declarations.h"

#include <stdexcept>
#include <unordered_map>

#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"

namespace {

// Columns: the kinds 0..10. The array part (5) has no word and the array kinds (6..10) repeat
// their element types.
using TKindRow = std::array<std::string, MemoryVarKindCount>;

// The five element words are written once and placed twice, so the column of an array kind (6..10)
// always holds the same word as its element kind, six columns earlier.
TKindRow KindRow(const char* i, const char* r, const char* b, const char* s, const char* c)
{
  return {i, r, b, s, c, "", i, r, b, s, c};
}

const std::array<TKindRow, ProgrammingLanguageCount>& TypeNames()
{
  // Built on the first call and kept for the program's life; rows follow the language numbers
  // 0..5. JavaScript declarations carry no type, so its row is empty.
  static const std::array<TKindRow, ProgrammingLanguageCount> table = {
      KindRow("Int64", "double", "boolean", "string", "char"),   // FreePascal
      KindRow("long long", "double", "bool", "string", "char"),  // C++
      KindRow("long", "double", "bool", "string", "char"),       // C#
      KindRow("long", "double", "boolean", "String", "char"),    // Java
      KindRow("", "", "", "", ""),                               // JavaScript
      KindRow("int", "double", "bool", "str", "chr"),            // Python
  };
  return table;
}

// The text opening an array initialiser; C#'s %s receives "[]" once per dimension.
const std::array<TKindRow, ProgrammingLanguageCount>& ArrayOpen()
{
  // Only the C# openings contain "%s"; the other openings pass through FillTemplate unchanged,
  // because they have no placeholder.
  static const std::array<TKindRow, ProgrammingLanguageCount> table = {
      KindRow("(", "(", "(", "(", "("),
      KindRow("{", "{", "{", "{", "{"),
      KindRow("new long %s {", "new double %s {", "new bool %s {", "new string %s {", "new char %s {"),
      KindRow("{", "{", "{", "{", "{"),
      KindRow("[", "[", "[", "[", "["),
      KindRow("[", "[", "[", "[", "["),
  };
  return table;
}

// Indexed by language; each entry closes the bracket that the same language's ArrayOpen entry
// opens.
const char* const ArrayClose[ProgrammingLanguageCount] = {")", "}", "}", "}", "]", "]"};

// A scalar kind and its array kind give the same literal, taken from InitialValue; this is how an
// array gets the value of its elements. Any other kind, such as the array part 5, gives an empty
// text.
std::string ScalarValue(const TTVCBAlgMemoryVar& variable, TTVCBProgrammingLanguage language)
{
  const TVariant& value = variable.InitialValue;
  switch (variable.GetKind()) {
    case mvkInteger:
    case mvkArrayOfInteger: return IntegerLiteral(value.ToInt64(), language);
    case mvkReal:
    case mvkArrayOfReal: return RealLiteral(value.ToDouble(), false, language);
    case mvkBoolean:
    case mvkArrayOfBoolean: return BooleanLiteral(value.ToBoolean(), language);
    case mvkString:
    case mvkArrayOfString: return TextLiteral(value.ToText(), false, language);
    case mvkChar:
    case mvkArrayOfChar:
      // A character holding nothing (the default) is the character 0 where a character is no
      // text; the programs print it as nothing.
      if (value.ToText().empty() && language != tvJavaScript && language != tvPython)
        return language == tvFreePascal ? "#0" : "'\\0'";
      // With asChar true, the text is quoted with the language's character quote, "q_chr", rather
      // than its string quote.
      return TextLiteral(value.ToText(), true, language);
    default: return {};
  }
}

// The initialiser of the dimensions dim..last of `shape`, every element `element`.
void AppendInitialiser(std::string& out, const TVariant& shape, int dim, const std::string& element,
                       const std::string& open, const char* close)
{
  // Example: a 2×3 shape at dim 0 gives remaining 2, so the C# opening "new long %s {" becomes
  // "new long [][] {"; one level down it becomes "new long [] {".
  const int remaining = shape.DimCount() - dim;
  std::vector<std::string> brackets{RepeatString("[]", remaining)};
  out += FillTemplate(open, brackets);
  const TVariantBound bound = shape.Bounds(dim);
  // The bounds are inclusive: Low 0 and High 2 write three entries. If High is below Low, only the
  // opening and the closing text are written.
  for (std::int64_t i = bound.Low; i <= bound.High; ++i) {
    if (i > bound.Low) out += ", ";
    // The last dimension writes the element itself, and each earlier dimension nests one
    // initialiser per index. Example: a 2×2 integer array in C++ with element "0" gives "{{0, 0},
    // {0, 0}}".
    if (remaining == 1)
      out += element;
    else
      AppendInitialiser(out, shape, dim + 1, element, open, close);
  }
  out += close;
}

}  // namespace

std::string InitialValueText(const TTVCBAlgMemoryVar& variable, TTVCBProgrammingLanguage language)
{
  // An array's value is written as a whole initialiser by GenerateDeclaration, so here it has no
  // scalar text.
  return IsMemoryArrayKind(variable.GetKind()) ? std::string() : ScalarValue(variable, language);
}

const std::string& LangTypeName(TTVCBProgrammingLanguage language, TTVCBAlgMemoryVarKind kind)
{
  // at() throws std::out_of_range for a language or kind outside the tables, instead of reading
  // past them.
  return TypeNames().at(static_cast<std::size_t>(language)).at(static_cast<std::size_t>(kind));
}

std::string GenerateDeclaration(const TTVCBAlgMemoryVar& variable, std::int32_t indent,
                                TTVCBProgrammingLanguage language, bool isConst, bool isStatic, bool withValue,
                                const std::string& writtenName)
{
  const TTVCBAlgMemoryVarKind kind = variable.GetKind();
  const bool isArray = IsMemoryArrayKind(kind);
  // An empty writtenName means the lower-cased variable name is used.
  const std::string name = writtenName.empty() ? LowerCaseText(variable.GetName()) : writtenName;
  const std::string& type = LangTypeName(language, kind);
  // The shape comes from the current value (GetValue), while the element literal comes from
  // InitialValue.
  const TVariant shape = isArray ? variable.GetValue() : TVariant();
  // This check runs before any text is built, so a failure leaves no partial declaration.
  if (isArray && (!shape.IsArray() || shape.DimCount() < 1))
    throw std::invalid_argument("The array \"" + variable.GetName() + "\" holds no array value.");
  const int dims = shape.DimCount();

  // indent counts units of the language's "@indent": indent 2 gives eight spaces in Python and two
  // tabs in C#.
  std::string text = RepeatString(GetLangDefinition("@indent", language), indent);
  switch (language) {
    case tvFreePascal:
      text += name + ": ";
      if (isArray) {
        text += "array[";
        for (int d = 0; d < dims; ++d)
          text += (d ? ", 0.." : "0..") + IntToText(shape.Bounds(d).High);
        text += "] of ";
      }
      text += type;
      break;
    case tvCpp:
      if (isConst) text += "const ";
      text += type + " " + name;
      for (int d = 0; d < dims; ++d)
        text += "[" + IntToText(shape.Bounds(d).High + 1) + "]";
      break;
    case tvCSharp:
    case tvJava:
      if (isStatic) text += "static ";
      // C# has no constant arrays, and "readonly" is for fields only: a local constant array
      // is declared as a plain local.
      if (isConst && language == tvJava) text += "final ";
      // For a C# constant, a static field becomes readonly and a local scalar becomes const; a
      // local array gets no modifier.
      if (isConst && language == tvCSharp) text += isStatic ? "readonly " : (isArray ? "" : "const ");
      // One "[]" per dimension follows the type, as in "static long[][] a".
      text += type + RepeatString("[]", dims) + " " + name;
      break;
    case tvJavaScript: text += (isConst ? "const " : "var ") + name; break;
    case tvPython:
      text += name;
      // The annotation goes between the name and " = ", as in "x: Final = 5".
      if (isConst) text += ": Final";
      break;
  }

  // When withValue is false, the line still gets its statement ending but no initialiser.
  if (withValue) {
    text += " = ";
    const std::string element = ScalarValue(variable, language);
    if (isArray)
      AppendInitialiser(text, shape, 0, element, ArrayOpen()[language][kind], ArrayClose[language]);
    else
      text += element;
  }
  // The ending is ";" in every language except Python, whose ending is empty.
  return text + GetLangDefinition("@line-ending", language);
}

TTVCBDeclarationSet HiddenDeclarations(const TTVCBAlgMemoryManager& manager)
{
  TTVCBDeclarationSet hidden;
  const std::int64_t count = manager.Parameters.Count() + manager.Variables.Count() + manager.Constants.Count();
  // With fewer than two declarations, no name can repeat.
  if (count < 2) return hidden;
  struct TRead {
    const TTVCBAlgMemoryVar* Declaration;
    bool IsConstant;
  };
  // Maps each lower-cased name to the declaration that the code reads, and records whether that
  // declaration is a constant.
  std::unordered_map<std::string, TRead> read;
  read.reserve(
      static_cast<std::size_t>(manager.Parameters.Count() + manager.Variables.Count() + manager.Constants.Count()));
  // The order parameters, variables, constants decides which declaration wins; reordering these
  // lists changes the result.
  for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables, &manager.Constants}) {
    const bool isConstant = list == &manager.Constants;
    for (const TTVCBAlgMemoryVar* declaration : *list) {
      // try_emplace stores only the first declaration of a name; on a repeat, it returns the
      // stored entry and leaves it unchanged.
      const auto [found, added] =
          read.try_emplace(LowerCaseText(declaration->GetName()), TRead{declaration, isConstant});
      if (added) continue;
      // Constants come last: one named like a parameter or variable is hidden by it.
      if (isConstant && !found->second.IsConstant) {
        hidden.insert(declaration);
        continue;
      }
      // Otherwise the earlier declaration loses its place. Example: parameter "X", then variable
      // "x", then constant "x": the parameter is hidden by the variable, then the constant is
      // hidden. With two constants "c" and "C", the first one is hidden.
      hidden.insert(found->second.Declaration);
      found->second = {declaration, isConstant};
    }
  }
  return hidden;
}
