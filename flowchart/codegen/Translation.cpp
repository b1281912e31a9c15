#include "flowchart/codegen/Translation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"
#include "flowchart/codegen/Translator.h"

using namespace ExprTranslation;

namespace {

// The kind a value shows, for names the declarations do not type (an array: its first element).
TTVCBCodeKind KindOfValue(const TVariant* value, bool& isArray)
{
  isArray = false;
  if (value == nullptr) return ckUnknown;
  if (value->IsArray()) {
    isArray = true;
    if (value->ElementCount() == 0) return ckUnknown;
    value = &value->FlatElement(0);
  }
  if (value->IsBoolean()) return ckBoolean;
  if (value->IsFloating()) return ckReal;
  if (value->IsInteger()) return ckInteger;
  if (value->IsString()) return value->AsString().size() == 1 ? ckChar : ckText;
  return ckUnknown;
}

using TKindMap = std::unordered_map<std::string, TTVCBAlgMemoryVarKind>;

std::vector<TName> ResolveNames(const TTVCBAlgExpression& expression, const TTVCBTranslationScope* scope)
{
  std::vector<TName> names;
  std::string key;
  for (const TTVCBAlgToken& token : expression.Postfix) {
    if (token.Kind != atkVariable) continue;
    TName& name = names.emplace_back();
    name.Text = token.Value.IsString() ? token.Value.AsString() : std::string();
    // Found as the evaluator finds it: a name the chart declares in the function's own scope
    // hides a constant of the flowchart, which hides the main program's names. The flowchart's
    // constants alone are declared without a scope.
    const TVariant* value = nullptr;
    if (expression.FindName(name.Text, key, name.IsConstant))
      value = name.IsConstant ? expression.Constants.Find(key) : expression.Variables.Find(key);
    name.IsBuiltIn = name.IsConstant && key == name.Text && HasLangDefinition("v:" + name.Text);
    const auto declared = scope != nullptr && !key.empty() ? scope->Kinds.find(key) : TKindMap::const_iterator();
    if (scope != nullptr && !key.empty() && declared != scope->Kinds.end()) {
      name.Kind = CodeKindOf(declared->second);
      name.IsArray = IsMemoryArrayKind(declared->second);
    } else {
      name.Kind = KindOfValue(value, name.IsArray);
    }
  }
  return names;
}

}  // namespace

namespace ExprTranslation {

std::string TTranslator::Run(TTVCBCodeKind convertTo, TTVCBCodeKind* kind)
{
  FStack.reserve(FExpression.Postfix.Size());
  for (const TTVCBAlgToken& token : FExpression.Postfix)
    Step(token);
  // A sound expression leaves one text. More are left only by a call given more arguments
  // than its function takes; joining them would write a different, wrong expression.
  if (FStack.size() > 1) return {};
  if (FStack.empty()) return {};
  TPiece result = std::move(FStack.back());
  // Storing or printing an Extended rounds it to a double on its own; a conversion to another
  // kind needs the double first.
  if (convertTo != ckReal && convertTo != ckUnknown) AsDouble(result);
  if (convertTo != ckUnknown && result.Kind != ckUnknown && !result.IsArray)
    result = Convert(std::move(result), convertTo);
  if (kind != nullptr) *kind = result.IsArray ? ckUnknown : result.Kind;
  // Leading and trailing blanks and control characters go.
  const std::string& text = result.Text;
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32)
    ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
    --last;
  if (first == 0 && last == text.size()) return std::move(result.Text);
  return text.substr(first, last - first);
}

TPiece TTranslator::Pop(const TTVCBAlgToken& token, TTVCBAlgErrorKind errorKind, bool keepExtended)
{
  if (FStack.empty()) {
    FExpression.ErrorReporter.Report(errorKind, token.Position, std::string());
    throw ETVCBAlgException();
  }
  TPiece piece = std::move(FStack.back());
  FStack.pop_back();
  if (!keepExtended) AsDouble(piece);
  return piece;
}

// FreePascal keeps an Extended until the end of the expression; the interpreter rounds every
// step to a double.
void TTranslator::AsDouble(TPiece& piece)
{
  if (!piece.IsExtended) return;
  const std::string& t = piece.Text;
  const bool wrapped = !t.empty() && t[0] == '(' && FirstClose(t) + 1 == t.size();
  piece.Text = "Double(" + (wrapped ? t.substr(1, t.size() - 2) : t) + ")";
  piece.IsExtended = piece.IsPrefixed = piece.IsWordNot = false;
}

// FreePascal works out sqrt, sqr and abs of a constant while compiling, in Extended, and so
// everything built on them: sqrt(2.0) * sqrt(2.0) would be 2 less a trace instead of the double
// 2.0000000000000004. g++ works out the C library's functions of a constant, correctly rounded:
// sinh(-6.39) would end one digit from the library's. A constant passed through DoubleValue is a
// double the program reads when it runs. A literal's own Double(...) goes: the parameter makes it
// a double.
TPiece TTranslator::AtRunTime(TPiece piece)
{
  if (!piece.IsConstant) return piece;
  std::string t = piece.Text;
  const std::string_view cast = "Double";
  const std::size_t sign = t.starts_with('-') ? 1 : 0;
  const std::size_t paren = sign + cast.size();
  if (t.compare(sign, cast.size(), cast) == 0 && paren < t.size() && t[paren] == '('
      && FirstClose(t.substr(paren)) + paren + 1 == t.size())
    t = t.substr(0, sign) + t.substr(paren + 1, t.size() - paren - 2);
  else if (!t.empty() && t[0] == '(' && FirstClose(t) + 1 == t.size())
    t = t.substr(1, t.size() - 2);
  piece.Text = "DoubleValue(" + t + ")";
  piece.IsConstant = piece.IsExtended = piece.IsPrefixed = piece.IsWordNot = false;
  if (piece.Kind != ckUnknown) piece.Kind = ckReal;
  return piece;
}

std::string TTranslator::Literal(const TVariant& value) const
{
  if (value.IsFloating()) {
    std::string text = RealLiteral(value.AsDouble(), true, FLanguage);
    // Free Pascal keeps a literal that no double holds exactly (0.1) as an Extended, so that
    // x > 0.1 would compare against a different number than the flowchart's; the program's
    // header makes the other literals doubles.
    if (Is(tvFreePascal) && std::isfinite(value.AsDouble())
        && std::strtold(text.c_str(), nullptr) != static_cast<long double>(value.AsDouble()))
      text = "Double(" + text + ")";
    return text;
  }
  if (value.IsBoolean()) return BooleanLiteral(value.AsBoolean(), FLanguage);
  if (value.IsString()) return TextLiteral(value.AsString(), value.AsString().size() == 1, FLanguage);
  if (value.IsInteger()) return IntegerLiteral(value.AsInt64(), FLanguage);
  return value.ToText();
}

void TTranslator::Step(const TTVCBAlgToken& token)
{
  switch (token.Kind) {
    case atkInteger:
    case atkReal:
    case atkBoolean:
    case atkString:
    case atkChar: {
      bool isArray = false;
      TPiece piece = Make(Literal(token.Value), KindOfValue(&token.Value, isArray));
      if (token.Value.IsString()) {
        piece.IsLiteral = true;
        piece.Literal = token.Value.AsString();
        piece.IsCString = Is(tvCpp) && piece.Kind == ckText;
      }
      piece.IsNarrow = IsCFamily() && token.Value.IsInteger() && token.Value.AsInt64() >= INT32_MIN
                       && token.Value.AsInt64() <= INT32_MAX;
      piece.IsConstant = true;
      FStack.push_back(std::move(piece));
      return;
    }
    case atkVariable: {
      const TName& name = FNames[FNextName++];
      // A built-in constant is the language's own; a declared one is written as the chart's names are.
      TPiece piece = Make(name.IsBuiltIn ? Dict("v:" + name.Text) : Written(name.Text), name.Kind);
      piece.IsArray = name.IsArray;
      piece.IsExtended = Is(tvFreePascal) && name.IsBuiltIn && name.Text == "pi";
      // Declared constants are typed constants in FreePascal, which it reads when the program runs;
      // g++ reads a const variable's value while compiling.
      piece.IsConstant = name.IsConstant && (Is(tvCpp) || name.IsBuiltIn);
      FStack.push_back(std::move(piece));
      return;
    }
    case atkAdd: return Add(token);
    case atkSubstract: {
      TPiece right = Pop(token, ekInvalidSyntax);
      TPiece left = Pop(token, ekInvalidSyntax);
      return Numeric(std::move(left), "-", std::move(right));
    }
    case atkMultiply: {
      TPiece right = Pop(token, ekInvalidSyntax);
      TPiece left = Pop(token, ekInvalidSyntax);
      return Numeric(std::move(left), "*", std::move(right));
    }
    case atkRDivide: return Divide(token);
    case atkShiftLeft:
    case atkShiftRight: return Shift(token);
    case atkLess:
    case atkLessEqual:
    case atkGreater:
    case atkGreaterEqual:
    case atkEqual:
    case atkNotEqual: return Compare(token);
    case atkIDivide: return IntegerOperator(token, Fixed("div"));
    case atkModulo: return IntegerOperator(token, Fixed("mod"));
    case atkAnd:
    case atkOr:
    case atkXor: return LogicalOperator(token);
    case atkPower: return Power(token);
    case atkPlus:
    case atkMinus: return Sign(token);
    case atkNot: return Not(token);
    case atkAssignment: return Assign(token);
    case atkArrayOpenElement: {
      TPiece array = Pop(token, ekInvalidSyntax);
      array.Text += "[";
      FStack.push_back(std::move(array));
      return;
    }
    case atkArrayCloseElement: {
      TPiece index = Arithmetic(Pop(token, ekInvalidSyntax));
      TPiece array = Pop(token, ekInvalidSyntax);
      // Java indexes arrays by int only; the integers are long.
      if (Is(tvJava) && !index.IsNarrow) index.Text = "(int)" + Primary(index);
      // An element of an array of the kind is one of that kind.
      TPiece element = Make(array.Text + index.Text + "]", array.Kind);
      FStack.push_back(std::move(element));
      return;
    }
    case atkFunction: return Call(token);
    default: return;  // brackets and commas do not reach the notation
  }
}

}  // namespace ExprTranslation

TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryVarKind kind)
{
  switch (kind) {
    case mvkInteger:
    case mvkArrayOfInteger: return ckInteger;
    case mvkReal:
    case mvkArrayOfReal: return ckReal;
    case mvkBoolean:
    case mvkArrayOfBoolean: return ckBoolean;
    case mvkString:
    case mvkArrayOfString: return ckText;
    case mvkChar:
    case mvkArrayOfChar: return ckChar;
    default: return ckUnknown;
  }
}

TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryReturnKind kind)
{
  switch (kind) {
    case mrkInteger: return ckInteger;
    case mrkReal: return ckReal;
    case mrkBoolean: return ckBoolean;
    case mrkString: return ckText;
    case mrkChar: return ckChar;
    default: return ckUnknown;
  }
}

std::string TranslateExpression(TTVCBAlgExpression& expression, TTVCBProgrammingLanguage language,
                                const TTVCBTranslationScope* scope)
{
  const std::vector<TName> names = ResolveNames(expression, scope);
  return TTranslator(expression, names, scope, language).Run(ckUnknown, nullptr);
}

TTVCBTranslation TranslateExpressionAllLanguages(TTVCBAlgExpression& expression, const TTVCBTranslationScope* scope,
                                                 TTVCBCodeKind convertTo)
{
  const std::vector<TName> names = ResolveNames(expression, scope);
  TTVCBTranslation translation;
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages) {
    try {
      TTVCBCodeKind kind = ckUnknown;
      translation.Texts[static_cast<std::size_t>(language)] =
          TTranslator(expression, names, scope, language).Run(convertTo, &kind);
      translation.Kind = kind;
    } catch (const std::exception&) {
      // this language's text stays empty
    }
  }
  return translation;
}
