#include "flowchart/codegen/Translation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"

namespace {

// One translated operand and what the translation knows of it.
struct TPiece {
  std::string Text;
  TTVCBCodeKind Kind = ckUnknown;
  bool IsArray = false;     // a whole array; Kind is its element's
  bool IsPrefixed = false;  // the result of a unary sign or a not, written without parentheses
  bool IsWordNot = false;   // a not spelled as a word ("not x")
  bool IsLiteral = false;   // a text or character literal; Literal holds its value
  bool IsCString = false;   // C++: a quoted text, which is no std::string yet
  std::string Literal;
};

bool IsNumeric(TTVCBCodeKind kind) { return kind == ckInteger || kind == ckReal || kind == ckBoolean; }
bool IsTextual(TTVCBCodeKind kind) { return kind == ckText || kind == ckChar; }

// The kind a value shows, for names the declarations do not type (an array: its first element).
TTVCBCodeKind KindOfValue(const TVariant* value, bool& isArray) {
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

// What a name of the notation stands for, the same in every language. The lookups go through
// the scope suffixes and cost more than the rest of a name's translation, so they are made once
// per expression, not once per language.
struct TName {
  std::string Text;
  bool IsConstant = false;
  bool IsArray = false;
  TTVCBCodeKind Kind = ckUnknown;
};

using TKindMap = std::unordered_map<std::string, TTVCBAlgMemoryVarKind>;

std::vector<TName> ResolveNames(const TTVCBAlgExpression& expression, const TTVCBTranslationScope* scope) {
  std::vector<TName> names;
  std::string key;
  for (const TTVCBAlgToken& token : expression.Postfix) {
    if (token.Kind != atkVariable) continue;
    TName& name = names.emplace_back();
    name.Text = token.Value.IsString() ? token.Value.AsString() : std::string();
    const TVariant* value = nullptr;
    name.IsConstant = expression.FindConstant(name.Text, key);
    if (name.IsConstant) {
      value = expression.Constants.Find(key);
    } else if (expression.FindVariable(name.Text, key)) {
      value = expression.Variables.Find(key);
    } else {
      key.clear();
    }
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

// The built-ins' result kinds; the argument-dependent ones are settled in the call.
TTVCBCodeKind BuiltInKind(const std::string& name) {
  static const std::unordered_map<std::string, TTVCBCodeKind> kinds = {
      {"tointeger", ckInteger}, {"todouble", ckReal},     {"toboolean", ckBoolean}, {"tostring", ckText},
      {"tochar", ckText},       {"aschar", ckChar},       {"ascharcode", ckInteger}, {"asinteger", ckInteger},
      {"asdouble", ckReal},     {"asstring", ckText},     {"slength", ckInteger},   {"alength", ckInteger},
      {"charat", ckText},       {"power", ckReal},        {"sin", ckReal},          {"cos", ckReal},
      {"tan", ckReal},          {"cot", ckReal},          {"arcsin", ckReal},       {"arccos", ckReal},
      {"arctan", ckReal},       {"sinh", ckReal},         {"cosh", ckReal},         {"tanh", ckReal},
      {"degtorad", ckReal},     {"radtodeg", ckReal},     {"sqrt", ckReal},         {"log10", ckReal},
      {"log2", ckReal},         {"ln", ckReal},           {"exp", ckReal},          {"logn", ckReal},
      {"isnan", ckBoolean},     {"isinfinite", ckBoolean}, {"round", ckInteger},    {"ceil", ckInteger},
      {"floor", ckInteger},     {"trunc", ckInteger},     {"random", ckReal},       {"sign", ckInteger},
      {"fileexists", ckBoolean}, {"loadtext", ckText},
  };
  const auto found = kinds.find(name);
  return found != kinds.end() ? found->second : ckUnknown;
}

class TTranslator {
 public:
  TTranslator(TTVCBAlgExpression& expression, const std::vector<TName>& names, const TTVCBTranslationScope* scope,
              TTVCBProgrammingLanguage language)
      : FExpression(expression), FNames(names), FScope(scope), FLanguage(language) {}

  std::string Run(TTVCBCodeKind convertTo, TTVCBCodeKind* kind) {
    FStack.reserve(FExpression.Postfix.Size());
    for (const TTVCBAlgToken& token : FExpression.Postfix) Step(token);
    // A sound expression leaves one text. More are left only by a call given more arguments
    // than its function takes; joining them would write a different, wrong expression.
    if (FStack.size() > 1) return {};
    if (FStack.empty()) return {};
    TPiece result = std::move(FStack.back());
    if (convertTo != ckUnknown && result.Kind != ckUnknown && !result.IsArray) result = Convert(std::move(result), convertTo);
    if (kind != nullptr) *kind = result.IsArray ? ckUnknown : result.Kind;
    // Leading and trailing blanks and control characters go.
    const std::string& text = result.Text;
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
    if (first == 0 && last == text.size()) return std::move(result.Text);
    return text.substr(first, last - first);
  }

 private:
  bool Is(TTVCBProgrammingLanguage language) const { return FLanguage == language; }
  bool IsCFamily() const { return FLanguage == tvCpp || FLanguage == tvCSharp || FLanguage == tvJava; }
  std::string Dict(std::string_view key) const { return LookupLangDefinition(key, FLanguage); }
  // A fixed key of the table, without a copy.
  const std::string& Fixed(std::string_view key) const { return GetLangDefinition(key, FLanguage); }

  TPiece Pop(const TTVCBAlgToken& token, TTVCBAlgErrorKind errorKind) {
    if (FStack.empty()) {
      FExpression.ErrorReporter.Report(errorKind, token.Position, std::string());
      throw ETVCBAlgException();
    }
    TPiece piece = std::move(FStack.back());
    FStack.pop_back();
    return piece;
  }

  static TPiece Make(std::string text, TTVCBCodeKind kind) {
    TPiece piece;
    piece.Text = std::move(text);
    piece.Kind = kind;
    return piece;
  }

  static void Parenthesize(TPiece& piece) {
    piece.Text = "(" + piece.Text + ")";
    piece.IsPrefixed = piece.IsWordNot = false;
  }

  // The text as an operand of a method call or a postfix operator: a name, an element, a call
  // or a text wholly in parentheses stays as it is, anything else (an operation, a cast, a sign)
  // gets parentheses.
  static std::string Primary(const TPiece& piece) {
    const std::string& t = piece.Text;
    if (!t.empty() && t[0] == '(') return FirstClose(t) + 1 == t.size() ? t : "(" + t + ")";
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      if (quote != 0) {
        if (c == '\\') ++i;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') quote = c;
      else if (c == '(' || c == '[') ++depth;
      else if (c == ')' || c == ']') --depth;
      else if (depth == 0 && std::string_view(" ?+-*/!~<>=&|^%").find(c) != std::string_view::npos) return "(" + t + ")";
    }
    return t;
  }

  // Where the parenthesis opening the text closes.
  static std::size_t FirstClose(const std::string& t) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      const char c = t[i];
      if (quote != 0) {
        if (c == '\\') ++i;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') quote = c;
      else if (c == '(' || c == '[') ++depth;
      else if ((c == ')' || c == ']') && --depth == 0) return i;
    }
    return t.size();
  }

  // ---- conversions between kinds, as the interpreter converts a value stored in a variable ----

  TPiece ToText(TPiece piece) const {
    switch (piece.Kind) {
      case ckChar:
        if (piece.IsLiteral) {
          TPiece text = Make(TextLiteral(piece.Literal, false, FLanguage), ckText);
          text.IsLiteral = true;
          text.Literal = piece.Literal;
          text.IsCString = Is(tvCpp);
          return text;
        }
        if (Is(tvCpp)) return Make("string(1, " + piece.Text + ")", ckText);
        if (Is(tvCSharp)) return Make(Primary(piece) + ".ToString()", ckText);
        if (Is(tvJava)) return Make("String.valueOf(" + piece.Text + ")", ckText);
        piece.Kind = ckText;  // the other languages hold a character as a text
        return piece;
      case ckInteger:
        switch (FLanguage) {
          case tvFreePascal: return Make("IntToStr(" + piece.Text + ")", ckText);
          case tvCpp: return Make("to_string(" + piece.Text + ")", ckText);
          case tvCSharp: return Make(Primary(piece) + ".ToString()", ckText);
          case tvJava: return Make("String.valueOf(" + piece.Text + ")", ckText);
          case tvJavaScript: return Make("String(" + piece.Text + ")", ckText);
          case tvPython: return Make("str(" + piece.Text + ")", ckText);
        }
        break;
      case ckReal: {
        static const char* const names[] = {"RealToStr", "real_to_string", "RealToString",
                                            "NodrelRuntime.realToString", "realToString", "real_to_string"};
        return Make(std::string(names[FLanguage]) + "(" + piece.Text + ")", ckText);
      }
      case ckBoolean:
        switch (FLanguage) {
          case tvFreePascal: return Make("BoolToStr(" + piece.Text + ", 'true', 'false')", ckText);
          case tvCpp: return Make("string(" + piece.Text + " ? \"true\" : \"false\")", ckText);
          case tvCSharp:
          case tvJava: return Make("(" + piece.Text + " ? \"true\" : \"false\")", ckText);
          case tvJavaScript: return Make("String(" + piece.Text + ")", ckText);
          case tvPython: return Make("(\"true\" if " + piece.Text + " else \"false\")", ckText);
        }
        break;
      default:
        break;
    }
    return piece;
  }

  TPiece ToChar(TPiece piece) const {
    if (piece.Kind == ckChar) return piece;
    if (piece.Kind != ckText) piece = ToText(std::move(piece));
    switch (FLanguage) {
      case tvFreePascal: return Make("FirstChar(" + piece.Text + ")", ckChar);
      case tvCpp: return Make("first_char(" + piece.Text + ")", ckChar);
      case tvCSharp: return Make("FirstChar(" + piece.Text + ")", ckChar);
      case tvJava: return Make("NodrelRuntime.firstChar(" + piece.Text + ")", ckChar);
      case tvJavaScript: return Make(Primary(piece) + ".charAt(0)", ckChar);
      case tvPython: return Make(Primary(piece) + "[:1]", ckChar);
    }
    return piece;
  }

  TPiece ToInteger(TPiece piece) const {
    switch (piece.Kind) {
      case ckReal:  // rounded half to even
        switch (FLanguage) {
          case tvFreePascal: return Make("Round(" + piece.Text + ")", ckInteger);
          case tvCpp: return Make("(int)nearbyint(" + piece.Text + ")", ckInteger);
          case tvCSharp: return Make("(int)Math.Round(" + piece.Text + ", MidpointRounding.ToEven)", ckInteger);
          case tvJava: return Make("(int)Math.rint(" + piece.Text + ")", ckInteger);
          case tvJavaScript: return Make("roundHalfEven(" + piece.Text + ")", ckInteger);
          case tvPython: return Make("round(" + piece.Text + ")", ckInteger);
        }
        break;
      case ckBoolean:  // True counts as -1
        switch (FLanguage) {
          case tvFreePascal: return Make("-Ord(" + piece.Text + ")", ckInteger);
          case tvPython: return Make("(-1 if " + piece.Text + " else 0)", ckInteger);
          default: return Make("(" + piece.Text + " ? -1 : 0)", ckInteger);
        }
      case ckChar:
        return ToInteger(ToText(std::move(piece)));
      case ckText:
        switch (FLanguage) {
          case tvFreePascal: return Make("StrToInt(" + piece.Text + ")", ckInteger);
          case tvCpp: return Make("stoi(" + piece.Text + ")", ckInteger);
          case tvCSharp: return Make("int.Parse(" + piece.Text + ")", ckInteger);
          case tvJava: return Make("Integer.parseInt(" + piece.Text + ")", ckInteger);
          case tvJavaScript: return Make("parseInt(" + piece.Text + ", 10)", ckInteger);
          case tvPython: return Make("int(" + piece.Text + ")", ckInteger);
        }
        break;
      default:
        break;
    }
    return piece;
  }

  TPiece ToReal(TPiece piece) const {
    switch (piece.Kind) {
      case ckInteger:
        switch (FLanguage) {
          case tvFreePascal: return Make("Double(" + piece.Text + ")", ckReal);
          case tvCpp:
          case tvCSharp:
          case tvJava: return Make("(double)(" + piece.Text + ")", ckReal);
          case tvJavaScript: piece.Kind = ckReal; return piece;
          case tvPython: return Make("float(" + piece.Text + ")", ckReal);
        }
        break;
      case ckBoolean:
        return ToReal(ToInteger(std::move(piece)));
      case ckChar:
        return ToReal(ToText(std::move(piece)));
      case ckText:
        switch (FLanguage) {
          case tvFreePascal: return Make("StrToFloat(" + piece.Text + ")", ckReal);
          case tvCpp: return Make("stod(" + piece.Text + ")", ckReal);
          case tvCSharp:
            return Make("double.Parse(" + piece.Text + ", System.Globalization.CultureInfo.InvariantCulture)", ckReal);
          case tvJava: return Make("Double.parseDouble(" + piece.Text + ")", ckReal);
          case tvJavaScript: return Make("parseFloat(" + piece.Text + ")", ckReal);
          case tvPython: return Make("float(" + piece.Text + ")", ckReal);
        }
        break;
      default:
        break;
    }
    return piece;
  }

  TPiece ToBoolean(TPiece piece) const {
    switch (piece.Kind) {
      case ckInteger:
      case ckReal:
        return Make("(" + piece.Text + (Is(tvFreePascal) ? " <> 0)" : " != 0)"), ckBoolean);
      case ckChar:
        return ToBoolean(ToText(std::move(piece)));
      case ckText: {
        static const char* const names[] = {"TextToBoolean", "text_to_boolean", "TextToBoolean",
                                            "NodrelRuntime.textToBoolean", "textToBoolean", "text_to_boolean"};
        return Make(std::string(names[FLanguage]) + "(" + piece.Text + ")", ckBoolean);
      }
      default:
        return piece;
    }
  }

  // The value as a variable of the kind stores it. An integer stored in a real needs nothing:
  // every language widens it on its own.
  TPiece Convert(TPiece piece, TTVCBCodeKind kind) const {
    if (piece.Kind == kind || piece.Kind == ckUnknown || kind == ckUnknown || piece.IsArray) return piece;
    switch (kind) {
      case ckInteger: return ToInteger(std::move(piece));
      case ckReal:
        if (piece.Kind == ckInteger) {
          piece.Kind = ckReal;
          return piece;
        }
        return ToReal(std::move(piece));
      case ckBoolean: return ToBoolean(std::move(piece));
      case ckText: return ToText(std::move(piece));
      case ckChar: return ToChar(std::move(piece));
      default: return piece;
    }
  }

  // A Boolean taking part in arithmetic counts as -1 or 0.
  TPiece Arithmetic(TPiece piece) const {
    return piece.Kind == ckBoolean ? ToInteger(std::move(piece)) : piece;
  }

  // C++: a quoted text becomes a std::string, so that + joins and < compares characters.
  static void CppString(TPiece& piece) {
    if (!piece.IsCString) return;
    piece.Text = "string(" + piece.Text + ")";
    piece.IsCString = false;
    piece.IsLiteral = false;
  }

  // ---- operators ----

  // Operators are written without parentheses around unary operands, which reads the same in
  // every language but two: Python's word "not" binds more loosely than any operator but
  // and/or ("not a == b" is "not (a == b)"), and "**" binds more tightly than a sign on its
  // left ("-2 ** 2" is "-(2 ** 2)"). Those operands get parentheses.
  TPiece Join(TPiece left, std::string_view op, TPiece right, TTVCBCodeKind kind, bool logicalWord = false,
              bool power = false) const {
    if (!logicalWord && Is(tvPython)) {
      if (left.IsWordNot) Parenthesize(left);
      if (right.IsWordNot) Parenthesize(right);
    }
    if (power && left.IsPrefixed) Parenthesize(left);
    std::string text;
    text.reserve(left.Text.size() + op.size() + right.Text.size() + 4);
    text.append(1, '(').append(left.Text).append(1, ' ').append(op).append(1, ' ').append(right.Text).append(1, ')');
    return Make(std::move(text), kind);
  }

  // The kind of an arithmetic result: real when either operand is.
  static TTVCBCodeKind NumericKind(const TPiece& left, const TPiece& right) {
    if (left.Kind == ckUnknown || right.Kind == ckUnknown) return left.Kind == ckReal || right.Kind == ckReal ? ckReal : ckUnknown;
    return left.Kind == ckReal || right.Kind == ckReal ? ckReal : ckInteger;
  }

  void Add(const TTVCBAlgToken& token) {
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    if (IsTextual(left.Kind) || IsTextual(right.Kind)) {
      // A join of texts: characters join as texts of one character.
      left = ToText(std::move(left));
      right = ToText(std::move(right));
      if (Is(tvCpp) && left.IsCString && right.IsCString) CppString(left);
      FStack.push_back(Join(std::move(left), "+", std::move(right), ckText));
      return;
    }
    Numeric(std::move(left), "+", std::move(right));
  }

  void Numeric(TPiece left, std::string_view op, TPiece right) {
    left = Arithmetic(std::move(left));
    right = Arithmetic(std::move(right));
    const TTVCBCodeKind kind = NumericKind(left, right);
    FStack.push_back(Join(std::move(left), op, std::move(right), kind));
  }

  void Divide(const TTVCBAlgToken& token) {
    TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
    TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
    // The language's "/" always divides as reals; the C family would cut integers.
    const bool cast = IsCFamily() && right.Kind != ckReal && left.Kind != ckReal;
    FStack.push_back(Join(std::move(left), cast ? "/ (double)" : "/", std::move(right), ckReal));
  }

  // div and mod: a template where the language has no operator that truncates toward zero.
  void IntegerOperator(const TTVCBAlgToken& token, const std::string& op) {
    TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
    TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
    if (!op.empty() && op[0] == '&') {
      const std::vector<std::string> args{left.Text, right.Text};
      FStack.push_back(Make(FillTemplate(std::string_view(op).substr(1), args), ckInteger));
      return;
    }
    FStack.push_back(Join(std::move(left), op, std::move(right), ckInteger));
  }

  static bool IsNonNegativeIntegerLiteral(const TPiece& piece) {
    if (piece.Text.empty()) return false;
    for (const char c : piece.Text)
      if (c < '0' || c > '9') return false;
    return true;
  }

  // "**": an integer power of integers stays an integer, truncated toward zero (2 ** -1 is 0).
  void Power(const TTVCBAlgToken& token) {
    TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
    TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
    const TTVCBCodeKind kind = NumericKind(left, right);
    const bool whole = kind == ckInteger;
    const std::string& op = Fixed("**");
    if (Is(tvPython)) {
      // An integer to a negative power would give a float; to a real power Python's "**" gives a
      // complex number where the interpreter gives NaN.
      if (!whole && kind != ckUnknown) {
        FStack.push_back(Make("math.pow(" + left.Text + ", " + right.Text + ")", kind));
        return;
      }
      const bool exact = !whole || IsNonNegativeIntegerLiteral(right);
      TPiece power = Join(std::move(left), op, std::move(right), kind, false, true);
      if (!exact) power.Text = "int" + power.Text;
      FStack.push_back(std::move(power));
      return;
    }
    if (!op.empty()) {
      FStack.push_back(Join(std::move(left), op, std::move(right), kind, false, true));
      return;
    }
    std::string text = Dict("f:power") + "(" + left.Text + ", " + right.Text + ")";
    if (whole) {
      if (Is(tvJavaScript))
        text = IsNonNegativeIntegerLiteral(right) ? text : "Math.trunc(" + text + ")";
      else
        text = "(int)" + text;
    }
    FStack.push_back(Make(std::move(text), kind));
  }

  void Compare(const TTVCBAlgToken& token) {
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    const bool equality = token.Kind == atkEqual || token.Kind == atkNotEqual;
    std::string op;
    switch (token.Kind) {
      case atkEqual: op = Fixed("="); break;
      case atkNotEqual: op = Fixed("<>"); break;
      case atkLess: op = "<"; break;
      case atkLessEqual: op = "<="; break;
      case atkGreater: op = ">"; break;
      default: op = ">="; break;
    }
    if ((IsTextual(left.Kind) || IsTextual(right.Kind)) && !(left.Kind == ckChar && right.Kind == ckChar)) {
      // Texts compare by their characters; a character compares as a text of one.
      left = ToText(std::move(left));
      right = ToText(std::move(right));
      if (Is(tvCpp) && left.IsCString) CppString(left);
      if (Is(tvJava)) {
        if (equality) {
          FStack.push_back(Make((token.Kind == atkNotEqual ? "!" : "") + Primary(left) + ".equals(" + right.Text + ")",
                                ckBoolean));
          FStack.back().IsPrefixed = token.Kind == atkNotEqual;
        } else {
          FStack.push_back(Make("(" + Primary(left) + ".compareTo(" + right.Text + ") " + op + " 0)", ckBoolean));
        }
        return;
      }
      if (Is(tvCSharp) && !equality) {
        FStack.push_back(Make("(string.CompareOrdinal(" + left.Text + ", " + right.Text + ") " + op + " 0)", ckBoolean));
        return;
      }
      FStack.push_back(Join(std::move(left), op, std::move(right), ckBoolean));
      return;
    }
    // Booleans are numbers to the interpreter's comparison: True is -1, below False. Equality of
    // two Booleans needs no conversion.
    const bool bothBoolean = left.Kind == ckBoolean && right.Kind == ckBoolean;
    if (!(equality && bothBoolean)) {
      left = Arithmetic(std::move(left));
      right = Arithmetic(std::move(right));
    }
    FStack.push_back(Join(std::move(left), op, std::move(right), ckBoolean));
  }

  // not/and/or/xor: logical on Booleans, bitwise on integers (a Boolean among integers counts as
  // -1 or 0). Without known kinds the evaluation's mark decides, else what the operands show.
  bool Logical(const TTVCBAlgToken& token, const TPiece& a, const TPiece* b) const {
    if (a.Kind != ckUnknown && (b == nullptr || b->Kind != ckUnknown))
      return a.Kind == ckBoolean && (b == nullptr || b->Kind == ckBoolean);
    if (token.Value.IsInteger()) return token.Value.AsInt64() == 0;
    return a.Kind == ckBoolean || (b != nullptr && b->Kind == ckBoolean);
  }

  void LogicalOperator(const TTVCBAlgToken& token) {
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    const bool logical = Logical(token, left, &right);
    if (!logical) {
      left = Arithmetic(std::move(left));
      right = Arithmetic(std::move(right));
    }
    const TTVCBCodeKind kind = logical ? ckBoolean : (left.Kind == ckUnknown || right.Kind == ckUnknown ? ckUnknown : ckInteger);
    if (token.Kind == atkXor) {
      // C++ and JavaScript have no logical exclusive or; "^" would turn two Booleans into a number.
      if (logical && (Is(tvCpp) || Is(tvJavaScript))) {
        FStack.push_back(Join(std::move(left), Is(tvCpp) ? "!=" : "!==", std::move(right), ckBoolean));
        return;
      }
      FStack.push_back(Join(std::move(left), Fixed("xor"), std::move(right), kind));
      return;
    }
    const char* prefix = logical ? "c:" : "d:";
    FStack.push_back(Join(std::move(left), Fixed(logical ? (token.Kind == atkAnd ? "c:and" : "c:or") : (token.Kind == atkAnd ? "d:and" : "d:or")),
                          std::move(right), kind, logical));
  }

  void Not(const TTVCBAlgToken& token) {
    TPiece operand = Pop(token, ekInvalidSyntax);
    const bool logical = Logical(token, operand, nullptr);
    if (!logical) operand = Arithmetic(std::move(operand));
    const std::string& op = Fixed(logical ? "c:not" : "d:not");
    const bool word = !op.empty() && std::isalpha(static_cast<unsigned char>(op[0]));
    TPiece result = Make(op + " " + operand.Text, logical ? ckBoolean : operand.Kind);
    result.IsPrefixed = true;
    result.IsWordNot = word;
    FStack.push_back(std::move(result));
  }

  void Sign(const TTVCBAlgToken& token) {
    TPiece operand = Arithmetic(Pop(token, ekInvalidSyntax));
    // A sign before a sign would read as ++ or -- in the C family.
    if (!operand.Text.empty() && (operand.Text[0] == '+' || operand.Text[0] == '-'))
      operand.Text = "(" + operand.Text + ")";
    TPiece result = Make((token.Kind == atkPlus ? "+" : "-") + operand.Text, operand.Kind);
    result.IsPrefixed = true;
    FStack.push_back(std::move(result));
  }

  void Assign(const TTVCBAlgToken& token) {
    TPiece right = Pop(token, ekInvalidSyntax);
    TPiece left = Pop(token, ekInvalidSyntax);
    // The target keeps its declared kind: a real stored in an integer is rounded, and so on.
    if (!left.IsArray) right = Convert(std::move(right), left.Kind);
    const std::string& op = Fixed(":=");
    std::string text;
    text.reserve(left.Text.size() + op.size() + right.Text.size() + 2);
    text.append(left.Text).append(1, ' ').append(op).append(1, ' ').append(right.Text);
    FStack.push_back(Make(std::move(text), right.Kind));
  }

  // ---- calls ----

  std::string Named(const std::string& name, const std::vector<TPiece>& args) const {
    const std::string f = Dict("f:" + name);
    if (!f.empty() && f[0] == '&') {
      std::vector<std::string> texts;
      for (const TPiece& arg : args) texts.push_back(arg.Text);
      return FillTemplate(std::string_view(f).substr(1), texts);
    }
    std::string text = f + "(";
    for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i].Text;
    return text + ")";
  }

  // round, ceil, floor and trunc of a real, as an integer.
  TPiece Whole(const std::string& name, TPiece arg) const {
    if (arg.Kind == ckInteger) {
      Parenthesize(arg);  // the integer itself
      return arg;
    }
    arg = Arithmetic(std::move(arg));
    if (name == "round") {
      arg.Kind = ckReal;
      return ToInteger(std::move(arg));
    }
    std::string text = Named(name, {arg});
    if (IsCFamily() && !text.starts_with("(int)")) text = "(int)" + text;
    return Make(std::move(text), ckInteger);
  }

  TPiece BuiltIn(const std::string& name, std::vector<TPiece>& args) {
    TTVCBCodeKind kind = BuiltInKind(name);
    if (args.size() == 1) {
      TPiece& x = args[0];
      if (name == "tointeger") return Convert(std::move(x), ckInteger);
      if (name == "todouble") return x.Kind == ckInteger ? ToReal(std::move(x)) : Convert(std::move(x), ckReal);
      if (name == "toboolean") return Convert(std::move(x), ckBoolean);
      if (name == "tostring") return x.Kind == ckUnknown ? Make(Named(name, args), ckText) : ToText(std::move(x));
      if (name == "asstring") {
        if (x.Kind == ckUnknown) return Make(Named(name, args), ckText);
        x = Arithmetic(std::move(x));
        x.Kind = ckReal;  // written as a real, whatever its kind
        return ToText(std::move(x));
      }
      if (name == "asinteger" && x.Kind != ckUnknown) return ToInteger(ToText(std::move(x)));
      if (name == "asdouble" && x.Kind != ckUnknown) return ToReal(ToText(std::move(x)));
      if (name == "tochar") return CharAt(ToText(std::move(x)), Make("1", ckInteger));
      if (name == "round" || name == "ceil" || name == "floor" || name == "trunc") return Whole(name, std::move(x));
      if (name == "slength") return Length(ToText(std::move(x)));
      if (name == "abs" || name == "sqr") {
        x = Arithmetic(std::move(x));
        kind = x.Kind;
        if (name == "abs" && Is(tvCpp) && kind == ckReal) return Make("fabs(" + x.Text + ")", kind);
        if (name == "sqr" && kind == ckInteger && IsCFamily()) return Make("(int)" + Named(name, args), kind);
        if (name == "sqr" && Is(tvPython)) return Join(std::move(x), "**", Make("2", ckInteger), kind, false, true);
      }
      if (name == "ascharcode") {
        if (x.Kind == ckText) {
          if (Is(tvFreePascal)) return Make("Ord(" + Primary(x) + "[1])", ckInteger);
          if (Is(tvCpp) || Is(tvCSharp)) return Make("(int)" + Primary(x) + "[0]", ckInteger);
          if (Is(tvJava)) return Make("(int)" + Primary(x) + ".charAt(0)", ckInteger);
        }
        if (Is(tvJavaScript)) return Make(Primary(x) + ".charCodeAt(0)", ckInteger);
      }
    } else if (args.size() == 2) {
      if (name == "charat") return CharAt(ToText(std::move(args[0])), Arithmetic(std::move(args[1])));
      if (name == "min" || name == "max") {
        args[0] = Arithmetic(std::move(args[0]));
        args[1] = Arithmetic(std::move(args[1]));
        kind = NumericKind(args[0], args[1]);
        const bool mixed = kind == ckReal && (args[0].Kind != ckReal || args[1].Kind != ckReal);
        if (Is(tvCpp) && kind == ckReal) return Make((name == "min" ? "fmin(" : "fmax(") + args[0].Text + ", " + args[1].Text + ")", kind);
        if (Is(tvPython) && mixed) return Make("float(" + Named(name, args) + ")", kind);
        if (Is(tvFreePascal) && mixed)
          for (TPiece& arg : args) arg = arg.Kind == ckReal ? std::move(arg) : ToReal(std::move(arg));
      }
    }
    return Make(Named(name, args), kind);
  }

  TPiece Length(TPiece text) const {
    switch (FLanguage) {
      case tvCpp:
        CppString(text);
        return Make("(int)" + Primary(text) + ".length()", ckInteger);
      case tvCSharp: return Make(Primary(text) + ".Length", ckInteger);
      case tvJava: return Make(Primary(text) + ".length()", ckInteger);
      case tvJavaScript: return Make(Primary(text) + ".length", ckInteger);
      case tvPython: return Make("len(" + text.Text + ")", ckInteger);
      default: return Make("Length(" + text.Text + ")", ckInteger);
    }
  }

  // The character at a 1-based position, the empty text outside the text.
  TPiece CharAt(TPiece text, TPiece position) const {
    switch (FLanguage) {
      case tvFreePascal: return Make("CharAt(" + text.Text + ", " + position.Text + ")", ckText);
      case tvCpp: return Make("char_at(" + text.Text + ", " + position.Text + ")", ckText);
      case tvCSharp: return Make("CharAt(" + text.Text + ", " + position.Text + ")", ckText);
      case tvJava: return Make("NodrelRuntime.charAt(" + text.Text + ", " + position.Text + ")", ckText);
      case tvJavaScript: {
        const std::string index = position.Text == "1" ? "0" : position.Text + " - 1";
        return Make(Primary(text) + ".charAt(" + index + ")", ckText);
      }
      case tvPython:
        if (position.Text == "1") return Make(Primary(text) + "[:1]", ckText);
        return Make("char_at(" + text.Text + ", " + position.Text + ")", ckText);
    }
    return text;
  }

  void Call(const TTVCBAlgToken& token) {
    const std::string name = token.Value.IsString() ? token.Value.AsString() : std::string();
    int arity = -1;
    const bool builtIn = FExpression.Functions.Find(name) != nullptr;
    if (const TTVCBAlgFunctionEntry* entry = FExpression.Functions.Find(name))
      arity = entry->Second;
    else if (FExpression.OnFunction && FExpression.OnFunctionArity)
      arity = FExpression.OnFunctionArity(name);
    if (arity < 0) throw std::runtime_error(std::string());

    std::vector<TPiece> args(static_cast<std::size_t>(arity));
    for (int i = arity - 1; i >= 0; --i) args[static_cast<std::size_t>(i)] = Pop(token, ekInvalidParametersCount);
    if (builtIn) {
      FStack.push_back(BuiltIn(name, args));
      return;
    }
    // A user function: each argument is stored in its parameter as in a variable of its kind.
    TTVCBCodeKind kind = ckUnknown;
    if (FScope != nullptr) {
      const auto found = FScope->Functions.find(name);
      if (found != FScope->Functions.end()) {
        kind = CodeKindOf(found->second.Result);
        const auto& parameters = found->second.Parameters;
        for (std::size_t i = 0; i < args.size() && i < parameters.size(); ++i)
          if (!IsMemoryArrayKind(parameters[i])) args[i] = Convert(std::move(args[i]), CodeKindOf(parameters[i]));
      }
    }
    FStack.push_back(Make(Named(name, args), kind));
  }

  std::string Literal(const TVariant& value) const {
    if (value.IsFloating()) {
      std::string text = RealLiteral(value.AsDouble(), true, FLanguage);
      // Free Pascal keeps a literal that no double holds exactly (0.1) as an Extended, so that
      // x > 0.1 would compare against a different number than the flowchart's; the program's
      // header makes the other literals doubles.
      if (Is(tvFreePascal) && std::isfinite(value.AsDouble()) &&
          std::strtold(text.c_str(), nullptr) != static_cast<long double>(value.AsDouble()))
        text = "Double(" + text + ")";
      return text;
    }
    if (value.IsBoolean()) return BooleanLiteral(value.AsBoolean(), FLanguage);
    if (value.IsString()) return TextLiteral(value.AsString(), value.AsString().size() == 1, FLanguage);
    if (value.IsInteger()) return IntegerLiteral(value.AsInt64(), FLanguage);
    return value.ToText();
  }

  void Step(const TTVCBAlgToken& token) {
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
        FStack.push_back(std::move(piece));
        return;
      }
      case atkVariable: {
        const TName& name = FNames[FNextName++];
        TPiece piece = Make(name.IsConstant ? Dict("v:" + name.Text) : name.Text, name.Kind);
        piece.IsArray = name.IsArray;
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
      case atkShiftLeft: return IntegerOperator(token, "<<");
      case atkShiftRight: return IntegerOperator(token, ">>");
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
        // An element of an array of the kind is one of that kind.
        TPiece element = Make(array.Text + index.Text + "]", array.Kind);
        FStack.push_back(std::move(element));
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
  const TTVCBTranslationScope* FScope;
  std::size_t FNextName = 0;  // the name the next variable token takes
  TTVCBProgrammingLanguage FLanguage;
  std::vector<TPiece> FStack;
};

}  // namespace

TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryVarKind kind) {
  switch (kind) {
    case mvkInteger: case mvkArrayOfInteger: return ckInteger;
    case mvkReal: case mvkArrayOfReal: return ckReal;
    case mvkBoolean: case mvkArrayOfBoolean: return ckBoolean;
    case mvkString: case mvkArrayOfString: return ckText;
    case mvkChar: case mvkArrayOfChar: return ckChar;
    default: return ckUnknown;
  }
}

TTVCBCodeKind CodeKindOf(TTVCBAlgMemoryReturnKind kind) {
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
                                const TTVCBTranslationScope* scope) {
  const std::vector<TName> names = ResolveNames(expression, scope);
  return TTranslator(expression, names, scope, language).Run(ckUnknown, nullptr);
}

TTVCBTranslation TranslateExpressionAllLanguages(TTVCBAlgExpression& expression, const TTVCBTranslationScope* scope,
                                                 TTVCBCodeKind convertTo) {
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
