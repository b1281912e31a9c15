#include "flowchart/codegen/Translation.h"

#include <cctype>
#include <exception>
#include <stdexcept>
#include <vector>

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"

namespace {

// One translated operand and whether it evidently holds a Boolean.
struct TPiece {
  std::string Text;
  bool IsBoolean = false;
  bool IsPrefixed = false;  // the result of a unary sign or a not, written without parentheses
  bool IsWordNot = false;   // a not spelled as a word ("not x")
  bool IsText = false;      // evidently a text of other than one character
};

// A Boolean, or an array of them (judged by its first element).
bool HoldsBoolean(const TVariant* value) {
  if (value && value->IsArray() && value->ElementCount() > 0) value = &value->FlatElement(0);
  return value && value->IsBoolean();
}

// What a name of the notation stands for, the same in every language. The lookups go through
// the scope suffixes and cost more than the rest of a name's translation, so they are made once
// per expression, not once per language.
struct TName {
  std::string Text;
  bool IsConstant = false;
  bool IsBoolean = false;  // its current value is a Boolean
  bool IsText = false;     // its current value is a text of other than one character
};

// The names of the notation's variable tokens, in notation order.
std::vector<TName> ResolveNames(const TTVCBAlgExpression& expression) {
  std::vector<TName> names;
  std::string key;
  for (const TTVCBAlgToken& token : expression.Postfix) {
    if (token.Kind != atkVariable) continue;
    TName& name = names.emplace_back();
    name.Text = token.Value.IsString() ? token.Value.AsString() : std::string();
    // One lookup settles the name's text and what its current value shows.
    const TVariant* value = nullptr;
    name.IsConstant = expression.FindConstant(name.Text, key);
    if (name.IsConstant)
      value = expression.Constants.Find(key);
    else if (expression.FindVariable(name.Text, key))
      value = expression.Variables.Find(key);
    name.IsBoolean = HoldsBoolean(value);
    name.IsText = value != nullptr && value->IsString() && value->AsString().size() != 1;
  }
  return names;
}

class TTranslator {
 public:
  TTranslator(TTVCBAlgExpression& expression, const std::vector<TName>& names, TTVCBProgrammingLanguage language)
      : FExpression(expression), FNames(names), FLanguage(language) {}

  std::string Run() {
    FStack.reserve(FExpression.Postfix.Size());
    for (const TTVCBAlgToken& token : FExpression.Postfix) Step(token);
    // A sound expression leaves one text. More are left only by a call given more arguments
    // than its function takes; joining them would write a different, wrong expression.
    if (FStack.size() > 1) return {};
    std::string text;
    while (!FStack.empty()) {
      text += FStack.back().Text;
      FStack.pop_back();
    }
    // Leading and trailing blanks and control characters go.
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    return text.substr(first, last - first);
  }

 private:
  std::string Dict(std::string_view key) const { return LookupLangDefinition(key, FLanguage); }

  TPiece Pop(const TTVCBAlgToken& token, TTVCBAlgErrorKind kind) {
    if (FStack.empty()) {
      FExpression.ErrorReporter.Report(kind, token.Position, std::string());
      throw ETVCBAlgException();
    }
    TPiece piece = std::move(FStack.back());
    FStack.pop_back();
    return piece;
  }

  static void Parenthesize(TPiece& piece) {
    piece.Text = "(" + piece.Text + ")";
    piece.IsPrefixed = piece.IsWordNot = false;
  }

  // Operators are written without parentheses around unary operands, which reads the same in
  // every language but two: Python's word "not" binds more loosely than any operator but
  // and/or ("not a == b" is "not (a == b)"), and "**" binds more tightly than a sign on its
  // left ("-2 ** 2" is "-(2 ** 2)"). Those operands get parentheses.
  void Binary(const TTVCBAlgToken& token, std::string_view op, bool isBoolean, bool logicalWord = false) {
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    if (!logicalWord) {
      if (left.IsWordNot && FLanguage == tvPython) Parenthesize(left);
      if (right.IsWordNot && FLanguage == tvPython) Parenthesize(right);
    }
    if (token.Kind == atkPower && left.IsPrefixed) Parenthesize(left);
    FStack.push_back({"(" + left.Text + " " + std::string(op) + " " + right.Text + ")", isBoolean});
  }

  // An operator whose dictionary text is a template ("&" and two %s) where the language has no
  // operator with the flowchart's meaning (a quotient truncated toward zero).
  void BinaryOrTemplate(const TTVCBAlgToken& token, const std::string& op) {
    if (op.empty() || op[0] != '&') return Binary(token, op, false);
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    const std::vector<std::string> args{left.Text, right.Text};
    FStack.push_back({FillTemplate(std::string_view(op).substr(1), args), false});
  }

  // The mark the evaluation left in a not/and/or/xor token; without one, what the operands show.
  static bool IsLogical(const TTVCBAlgToken& token, bool operandsLookBoolean) {
    const TVariant& mark = token.Value;
    if (mark.IsInteger()) return mark.AsInt64() == 0;
    return operandsLookBoolean;
  }

  static bool ReturnsBoolean(const std::string& name) {
    return name == "isnan" || name == "isinfinite" || name == "fileexists" || name == "toboolean";
  }

  std::string Literal(const TVariant& value) const {
    if (value.IsFloating()) return RealLiteral(value.AsDouble(), true, FLanguage);
    if (value.IsBoolean()) return BooleanLiteral(value.AsBoolean(), FLanguage);
    if (value.IsString()) return TextLiteral(value.AsString(), value.AsString().size() == 1, FLanguage);
    if (value.IsInteger()) return IntegerLiteral(value.AsInt64(), FLanguage);
    return value.ToText();
  }

  void Call(const TTVCBAlgToken& token) {
    const std::string name = token.Value.IsString() ? token.Value.AsString() : std::string();
    std::string f = Dict("f:" + name);
    int arity = -1;
    if (const TTVCBAlgFunctionEntry* entry = FExpression.Functions.Find(name))
      arity = entry->Second;
    else if (FExpression.OnFunction && FExpression.OnFunctionArity)
      arity = FExpression.OnFunctionArity(name);
    if (arity < 0) throw std::runtime_error(std::string());

    std::vector<std::string> args(static_cast<std::size_t>(arity));
    for (int i = arity - 1; i >= 0; --i) args[static_cast<std::size_t>(i)] = Pop(token, ekInvalidParametersCount).Text;
    std::string text;
    if (!f.empty() && f[0] == '&') {
      text = FillTemplate(std::string_view(f).substr(1), args);
    } else {
      text = f + "(";
      for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
      text += ")";
    }
    FStack.push_back({std::move(text), ReturnsBoolean(name)});
  }

  void Step(const TTVCBAlgToken& token) {
    switch (token.Kind) {
      case atkInteger:
      case atkReal:
      case atkBoolean:
      case atkString:
      case atkChar:
        FStack.push_back({Literal(token.Value), token.Value.IsBoolean()});
        FStack.back().IsText = token.Value.IsString() && token.Value.AsString().size() != 1;
        return;
      case atkVariable: {
        const TName& name = FNames[FNextName++];
        FStack.push_back({name.IsConstant ? Dict("v:" + name.Text) : name.Text, name.IsBoolean});
        FStack.back().IsText = name.IsText;
        return;
      }
      case atkAdd: {
        const bool text = FStack.size() >= 2 && (FStack.back().IsText || FStack[FStack.size() - 2].IsText);
        // In C++ a literal on the left is a character or a character pointer, which "+" would
        // add as numbers; starting from an empty string makes it a text join.
        if (text && FLanguage == tvCpp) {
          TPiece& left = FStack[FStack.size() - 2];
          if (!left.Text.empty() && (left.Text[0] == '"' || left.Text[0] == '\'')) left.Text = "string() + " + left.Text;
        }
        Binary(token, "+", false);
        FStack.back().IsText = text;
        return;
      }
      case atkSubstract: return Binary(token, "-", false);
      case atkMultiply: return Binary(token, "*", false);
      case atkRDivide:
        // The language's "/" always divides as reals; the C family would cut integers.
        if (FLanguage == tvCpp || FLanguage == tvCSharp || FLanguage == tvJava) return Binary(token, "/ (double)", false);
        return Binary(token, "/", false);
      case atkShiftLeft: return Binary(token, "<<", false);
      case atkShiftRight: return Binary(token, ">>", false);
      case atkLess: return Binary(token, "<", true);
      case atkLessEqual: return Binary(token, "<=", true);
      case atkGreater: return Binary(token, ">", true);
      case atkGreaterEqual: return Binary(token, ">=", true);
      case atkEqual:
      case atkNotEqual:
        // Java's == compares text objects, not their characters.
        if (FLanguage == tvJava && FStack.size() >= 2 && (FStack.back().IsText || FStack[FStack.size() - 2].IsText)) {
          TPiece right = Pop(token, ekInvalidSyntax);
          TPiece left = Pop(token, ekInvalidSyntax);
          FStack.push_back({std::string(token.Kind == atkNotEqual ? "!" : "") + "String.valueOf(" + left.Text +
                                ").equals(String.valueOf(" + right.Text + "))",
                            true});
          return;
        }
        return Binary(token, Dict(token.Kind == atkEqual ? "=" : "<>"), true);
      case atkIDivide: return BinaryOrTemplate(token, Dict("div"));
      case atkModulo: return BinaryOrTemplate(token, Dict("mod"));
      case atkAnd:
      case atkOr:
      case atkXor: {
        const bool looksBoolean = FStack.size() >= 2 && (FStack.back().IsBoolean || FStack[FStack.size() - 2].IsBoolean);
        const bool logical = IsLogical(token, looksBoolean);
        // C++ and JavaScript have no logical exclusive or; "^" would turn two Booleans into a number.
        if (token.Kind == atkXor && logical && (FLanguage == tvCpp || FLanguage == tvJavaScript))
          return Binary(token, FLanguage == tvCpp ? "!=" : "!==", true);
        if (token.Kind == atkXor) return Binary(token, Dict("xor"), logical);
        const char* prefix = logical ? "c:" : "d:";
        return Binary(token, Dict(std::string(prefix) + (token.Kind == atkAnd ? "and" : "or")), logical, logical);
      }
      case atkPower: {
        const std::string op = Dict("**");
        if (!op.empty()) return Binary(token, op, false);
        TPiece right = Pop(token, ekInvalidSyntax);
        TPiece left = Pop(token, ekInvalidSyntax);
        FStack.push_back({Dict("f:power") + "(" + left.Text + ", " + right.Text + ")", false});
        return;
      }
      case atkPlus:
      case atkMinus: {
        TPiece operand = Pop(token, ekInvalidSyntax);
        // A sign before a sign would read as ++ or -- in the C family.
        if (!operand.Text.empty() && (operand.Text[0] == '+' || operand.Text[0] == '-'))
          operand.Text = "(" + operand.Text + ")";
        FStack.push_back({(token.Kind == atkPlus ? "+" : "-") + operand.Text, false, true});
        return;
      }
      case atkNot: {
        TPiece operand = Pop(token, ekInvalidSyntax);
        const bool logical = IsLogical(token, operand.IsBoolean);
        const std::string op = Dict(logical ? "c:not" : "d:not");
        const bool word = !op.empty() && std::isalpha(static_cast<unsigned char>(op[0]));
        FStack.push_back({op + " " + operand.Text, logical, true, word});
        return;
      }
      case atkAssignment: {
        TPiece right = Pop(token, ekInvalidSyntax);
        TPiece left = Pop(token, ekInvalidSyntax);
        FStack.push_back({left.Text + " " + Dict(":=") + " " + right.Text, right.IsBoolean});
        return;
      }
      case atkArrayOpenElement: {
        TPiece array = Pop(token, ekInvalidSyntax);
        array.Text += "[";
        FStack.push_back(std::move(array));
        return;
      }
      case atkArrayCloseElement: {
        TPiece index = Pop(token, ekInvalidSyntax);
        TPiece array = Pop(token, ekInvalidSyntax);
        // An element of an array of Booleans is one too; the current values tell.
        FStack.push_back({array.Text + index.Text + "]", array.IsBoolean});
        return;
      }
      case atkFunction:
        return Call(token);
      default:
        return;  // brackets and commas do not reach the notation
    }
  }

  TTVCBAlgExpression& FExpression;
  const std::vector<TName>& FNames;
  std::size_t FNextName = 0;  // the name the next variable token takes
  TTVCBProgrammingLanguage FLanguage;
  std::vector<TPiece> FStack;
};

}  // namespace

std::string TranslateExpression(TTVCBAlgExpression& expression, TTVCBProgrammingLanguage language) {
  return TTranslator(expression, ResolveNames(expression), language).Run();
}

TTVCBProgrammingLanguageArray TranslateExpressionAllLanguages(TTVCBAlgExpression& expression) {
  const std::vector<TName> names = ResolveNames(expression);
  TTVCBProgrammingLanguageArray texts;
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages) {
    try {
      texts[static_cast<std::size_t>(language)] = TTranslator(expression, names, language).Run();
    } catch (const std::exception&) {
      // this language's text stays empty
    }
  }
  return texts;
}
