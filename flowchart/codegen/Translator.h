#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Translation.h"

// The translator behind TranslateExpression, shared by the files that write its parts: the walk
// over the notation (Translation.cpp), the conversions between kinds (TranslationConversions.cpp),
// and the operators and calls (TranslationOperators.cpp). Nothing outside them includes it.
namespace ExprTranslation {

// One translated operand and what the translation knows of it.
struct TPiece {
  std::string Text;
  TTVCBCodeKind Kind = ckUnknown;
  bool IsArray = false;     // a whole array; Kind is its element's
  bool IsPrefixed = false;  // the result of a unary sign or a not, written without parentheses
  bool IsWordNot = false;   // a not spelled as a word ("not x")
  bool IsLiteral = false;   // a text or character literal; Literal holds its value
  bool IsCString = false;   // C++: a quoted text, which is no std::string yet
  bool IsNarrow = false;    // C family: an integer the language types as 32 bits (a literal, a length);
                            // FreePascal: a character's code, which it types as a byte
  bool IsExtended = false;  // FreePascal: a real it computes as an 80-bit Extended (sin, power, pi)
  bool IsConstant = false;  // FreePascal and C++: a value the compiler works out itself (a literal, pi, an
                            // operation or a built-in of such), which FreePascal's sqrt, sqr and abs do
                            // in Extended and g++'s real functions correctly rounded
  std::string Literal;
};

inline bool IsNumeric(TTVCBCodeKind kind) { return kind == ckInteger || kind == ckReal || kind == ckBoolean; }
inline bool IsTextual(TTVCBCodeKind kind) { return kind == ckText || kind == ckChar; }

// What a name of the notation stands for, the same in every language. The lookups go through
// the scope suffixes and cost more than the rest of a name's translation, so they are made once
// per expression, not once per language.
struct TName {
  std::string Text;
  bool IsConstant = false;
  bool IsBuiltIn = false;  // one of the flowchart's own constants (pi, nan, ...), hidden by no name of the chart
  bool IsArray = false;
  TTVCBCodeKind Kind = ckUnknown;
};

// One expression in one language: each token of the notation pushes or pops translated operands.
class TTranslator {
public:
  TTranslator(TTVCBAlgExpression& expression, const std::vector<TName>& names, const TTVCBTranslationScope* scope,
              TTVCBProgrammingLanguage language)
      : FExpression(expression), FNames(names), FScope(scope), FLanguage(language)
  {
  }

  std::string Run(TTVCBCodeKind convertTo, TTVCBCodeKind* kind);

private:
  bool Is(TTVCBProgrammingLanguage language) const { return FLanguage == language; }
  bool IsCFamily() const { return FLanguage == tvCpp || FLanguage == tvCSharp || FLanguage == tvJava; }
  std::string Dict(std::string_view key) const { return LookupLangDefinition(key, FLanguage); }
  // A name of the chart as the program writes it.
  const std::string& Written(const std::string& name) const
  {
    return FScope != nullptr && FScope->Names != nullptr
               ? (*FScope->Names)[static_cast<std::size_t>(FLanguage)].Of(name)
               : name;
  }
  // A user function of the chart as the program writes it.
  const std::string& WrittenFunction(const std::string& name) const
  {
    return FScope != nullptr && FScope->Names != nullptr
               ? (*FScope->Names)[static_cast<std::size_t>(FLanguage)].OfFunction(name)
               : name;
  }
  // A fixed key of the table, without a copy.
  const std::string& Fixed(std::string_view key) const { return GetLangDefinition(key, FLanguage); }

  static TPiece Make(std::string text, TTVCBCodeKind kind)
  {
    TPiece piece;
    piece.Text = std::move(text);
    piece.Kind = kind;
    return piece;
  }

  // FreePascal and C++: a conversion of a constant the compiler still works out itself (Round,
  // Double, Ord; nearbyint, a cast).
  static TPiece Constant(TPiece piece, bool constant)
  {
    piece.IsConstant = constant;
    return piece;
  }

  static void Parenthesize(TPiece& piece)
  {
    piece.Text = "(" + piece.Text + ")";
    piece.IsPrefixed = piece.IsWordNot = false;
  }

  // The walk. An operand is popped as a double, unless the caller keeps an Extended.
  TPiece Pop(const TTVCBAlgToken& token, TTVCBAlgErrorKind errorKind, bool keepExtended = false);
  static void AsDouble(TPiece& piece);
  static TPiece AtRunTime(TPiece piece);
  std::string Literal(const TVariant& value) const;
  void Step(const TTVCBAlgToken& token);

  // Conversions and text helpers.
  static std::string Primary(const TPiece& piece);
  static std::size_t FirstClose(const std::string& t);
  TPiece ToText(TPiece piece) const;
  TPiece ToChar(TPiece piece) const;
  TPiece ToInteger(TPiece piece) const;
  TPiece ToReal(TPiece piece) const;
  TPiece ToBoolean(TPiece piece) const;
  TPiece Convert(TPiece piece, TTVCBCodeKind kind) const;
  TPiece Arithmetic(TPiece piece) const;
  static void CppString(TPiece& piece);
  std::string IntegerCast() const;
  // An int or a character as the C family's 64-bit integer: a cast, in C# a call.
  std::string WidenedText(const std::string& text) const;
  // The call of the function with the text as its one argument, without parentheses around it.
  static std::string Called(std::string_view function, const std::string& text);
  // The call of the runtime's exact integer power (the typed languages).
  std::string IntegerPower(const std::string& base, const std::string& exponent) const;
  void Widen(TPiece& left, TPiece& right) const;
  void WidenLiteral(TPiece& piece) const;

  // Operators.
  TPiece Join(TPiece left, std::string_view op, TPiece right, TTVCBCodeKind kind, bool logicalWord = false,
              bool power = false) const;
  static TTVCBCodeKind NumericKind(const TPiece& left, const TPiece& right);
  void Add(const TTVCBAlgToken& token);
  void Numeric(TPiece left, std::string_view op, TPiece right);
  void Divide(const TTVCBAlgToken& token);
  void IntegerOperator(const TTVCBAlgToken& token, const std::string& op);
  void Shift(const TTVCBAlgToken& token);
  static bool IsNonNegativeIntegerLiteral(const TPiece& piece);
  void Power(const TTVCBAlgToken& token);
  void Compare(const TTVCBAlgToken& token);
  bool Logical(const TTVCBAlgToken& token, const TPiece& a, const TPiece* b) const;
  void LogicalOperator(const TTVCBAlgToken& token);
  void Not(const TTVCBAlgToken& token);
  void Sign(const TTVCBAlgToken& token);
  void Assign(const TTVCBAlgToken& token);

  // Calls.
  std::string Named(const std::string& name, const std::vector<TPiece>& args) const;
  TPiece Whole(const std::string& name, TPiece arg) const;
  TPiece Square(TPiece arg) const;
  TPiece BuiltIn(const std::string& name, std::vector<TPiece>& args);
  bool IsNarrowCall(const std::string& name, const std::vector<TPiece>& args) const;
  TPiece AsChar(TPiece x) const;
  TPiece Length(TPiece text) const;
  TPiece CharAt(TPiece text, TPiece position) const;
  void Call(const TTVCBAlgToken& token);

  TTVCBAlgExpression& FExpression;
  const std::vector<TName>& FNames;
  const TTVCBTranslationScope* FScope;
  std::size_t FNextName = 0;  // the name the next variable token takes
  TTVCBProgrammingLanguage FLanguage;
  std::vector<TPiece> FStack;
};

}  // namespace ExprTranslation
