// The translator's operators and calls.
#include "flowchart/codegen/Translator.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "flowchart/codegen/Literals.h"

namespace {

// The built-ins' result kinds; the argument-dependent ones are settled in the call.
TTVCBCodeKind BuiltInKind(const std::string& name)
{
  static const std::unordered_map<std::string, TTVCBCodeKind> kinds = {
      {"tointeger", ckInteger},  {"todouble", ckReal},      {"toboolean", ckBoolean},
      {"tostring", ckText},      {"tochar", ckText},        {"aschar", ckChar},
      {"ascharcode", ckInteger}, {"asinteger", ckInteger},  {"asdouble", ckReal},
      {"asstring", ckText},      {"slength", ckInteger},    {"alength", ckInteger},
      {"charat", ckText},        {"power", ckReal},         {"sin", ckReal},
      {"cos", ckReal},           {"tan", ckReal},           {"cot", ckReal},
      {"arcsin", ckReal},        {"arccos", ckReal},        {"arctan", ckReal},
      {"sinh", ckReal},          {"cosh", ckReal},          {"tanh", ckReal},
      {"degtorad", ckReal},      {"radtodeg", ckReal},      {"sqrt", ckReal},
      {"log10", ckReal},         {"log2", ckReal},          {"ln", ckReal},
      {"exp", ckReal},           {"logn", ckReal},          {"isnan", ckBoolean},
      {"isinfinite", ckBoolean}, {"round", ckInteger},      {"ceil", ckInteger},
      {"floor", ckInteger},      {"trunc", ckInteger},      {"random", ckReal},
      {"sign", ckInteger},       {"fileexists", ckBoolean}, {"loadtext", ckText},
  };
  const auto found = kinds.find(name);
  return found != kinds.end() ? found->second : ckUnknown;
}

// The built-ins that take texts or values of any kind; the others take numbers.
bool IsTextualBuiltIn(const std::string& name)
{
  static const std::unordered_set<std::string> names = {
      "tointeger", "todouble", "toboolean", "tostring", "tochar", "aschar",     "ascharcode", "asinteger",
      "asdouble",  "asstring", "slength",   "alength",  "charat", "fileexists", "loadtext"};
  return names.contains(name);
}

// The real built-ins whose FreePascal function gives an Extended; sqrt, abs, sqr, min and max
// keep their argument's type. degtorad and radtodeg are written out as a product of doubles:
// FreePascal's own multiply by an Extended 180/pi and so give another double than the interpreter.
// cot is one over the double tan, as the interpreter computes it; FreePascal's own divides in
// Extended.
bool IsExtendedInPascal(const std::string& name)
{
  static const std::unordered_set<std::string> names = {"power",  "sin",    "cos",  "tan",  "arcsin",
                                                        "arccos", "arctan", "sinh", "cosh", "tanh",
                                                        "log10",  "log2",   "ln",   "exp",  "random"};
  return names.contains(name);
}

// The built-ins FreePascal works out while compiling when their arguments are constants: its
// intrinsics and the inline functions of its Math unit.
bool IsFoldedInPascal(const std::string& name)
{
  static const std::unordered_set<std::string> names = {"abs", "sqr",    "sqrt", "exp", "ln",  "sin",
                                                        "cos", "arctan", "min",  "max", "sign"};
  return names.contains(name);
}

// The built-ins that C++ computes with the C library. g++ works them out itself when their
// arguments are constants, correctly rounded, where the C library may end one digit apart.
bool IsLibraryCallInCpp(const std::string& name)
{
  static const std::unordered_set<std::string> names = {"sin",    "cos",  "tan",  "cot",  "arcsin", "arccos",
                                                        "arctan", "sinh", "cosh", "tanh", "ln",     "log10",
                                                        "log2",   "logn", "exp",  "power"};
  return names.contains(name);
}

// The built-ins whose C++ form g++ works out while compiling, exactly as the program would:
// their result of constants is still a constant.
bool IsExactlyFoldedInCpp(const std::string& name)
{
  static const std::unordered_set<std::string> names = {"abs",      "sqr",      "sqrt",      "min",     "max",
                                                        "round",    "ceil",     "floor",     "trunc",   "sign",
                                                        "degtorad", "radtodeg", "tointeger", "todouble"};
  return names.contains(name);
}

// A name, an element such as a[i][j], or an unsigned number: written twice, it is read twice
// and nothing else happens.
bool IsPlainOperand(const std::string& text)
{
  if (text.empty() || text[0] == '[') return false;
  int depth = 0;
  for (const char c : text) {
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (--depth < 0) return false;
    } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') {
      return false;
    }
  }
  return depth == 0;
}

}  // namespace

namespace ExprTranslation {

// Operators are written without parentheses around unary operands, which reads the same in
// every language but two: Python's word "not" binds more loosely than any operator but
// and/or ("not a == b" is "not (a == b)"), and "**" binds more tightly than a sign on its
// left ("-2 ** 2" is "-(2 ** 2)"). Those operands get parentheses.
TPiece TTranslator::Join(TPiece left, std::string_view op, TPiece right, TTVCBCodeKind kind, bool logicalWord,
                         bool power) const
{
  if (!logicalWord && Is(tvPython)) {
    if (left.IsWordNot) Parenthesize(left);
    if (right.IsWordNot) Parenthesize(right);
  }
  if (power && left.IsPrefixed) Parenthesize(left);
  std::string text;
  text.reserve(left.Text.size() + op.size() + right.Text.size() + 4);
  text.append(1, '(').append(left.Text).append(1, ' ').append(op).append(1, ' ').append(right.Text).append(1, ')');
  TPiece result = Make(std::move(text), kind);
  result.IsConstant = left.IsConstant && right.IsConstant;
  return result;
}

// The kind of an arithmetic result: real when either operand is.
TTVCBCodeKind TTranslator::NumericKind(const TPiece& left, const TPiece& right)
{
  if (left.Kind == ckUnknown || right.Kind == ckUnknown)
    return left.Kind == ckReal || right.Kind == ckReal ? ckReal : ckUnknown;
  return left.Kind == ckReal || right.Kind == ckReal ? ckReal : ckInteger;
}

void TTranslator::Add(const TTVCBAlgToken& token)
{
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

void TTranslator::Numeric(TPiece left, std::string_view op, TPiece right)
{
  left = Arithmetic(std::move(left));
  right = Arithmetic(std::move(right));
  Widen(left, right);
  const TTVCBCodeKind kind = NumericKind(left, right);
  FStack.push_back(Join(std::move(left), op, std::move(right), kind));
}

void TTranslator::Divide(const TTVCBAlgToken& token)
{
  TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
  TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
  // The language's "/" always divides as reals; the C family would cut integers. C# makes the
  // divisor a double without a cast (see WidenedText): a literal as a real literal, of at most
  // 15 digits, which hold its value exactly.
  const bool cast = IsCFamily() && right.Kind != ckReal && left.Kind != ckReal;
  if (cast && Is(tvCSharp)) {
    right.Text = IsNonNegativeIntegerLiteral(right) && right.Text.size() <= 15 ? right.Text + ".0"
                                                                               : Called("Convert.ToDouble", right.Text);
    right.Kind = ckReal;
  }
  FStack.push_back(Join(std::move(left), cast && !Is(tvCSharp) ? "/ (double)" : "/", std::move(right), ckReal));
}

// div and mod: a template where the language has no operator that truncates toward zero.
void TTranslator::IntegerOperator(const TTVCBAlgToken& token, const std::string& op)
{
  TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
  TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
  Widen(left, right);
  // The lowest integer divided by the literal -1 overflows: C# throws in both operators and
  // FreePascal's mod stops, where the interpreter wraps. x div -1 is x times -1, which wraps, and
  // x mod -1 is x mod 1, which is 0. Other divisors that are not literals keep the operator (the
  // README lists the difference).
  if (right.Text == "-1" && (Is(tvCSharp) || Is(tvFreePascal))) {
    if (token.Kind == atkModulo) {
      right.Text = "1";
    } else if (Is(tvCSharp)) {
      FStack.push_back(Join(std::move(left), "*", std::move(right), ckInteger));
      return;
    }
  }
  if (!op.empty() && op[0] == '&') {
    const std::vector<std::string> args{left.Text, right.Text};
    FStack.push_back(Make(FillTemplate(std::string_view(op).substr(1), args), ckInteger));
    return;
  }
  FStack.push_back(Join(std::move(left), op, std::move(right), ckInteger));
}

// shl and shr as the interpreter shifts: a 64-bit integer, the count taken modulo 64 (both are
// never negative there). C# and Java shift a long so on their own; the others have a helper.
void TTranslator::Shift(const TTVCBAlgToken& token)
{
  TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
  TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
  const bool toLeft = token.Kind == atkShiftLeft;
  if (Is(tvCSharp) || Is(tvJava)) {
    WidenLiteral(left);
    // C# takes an int count, of which it shifts a long by the low six bits: those of the count.
    if (Is(tvCSharp) && !right.IsNarrow) right.Text = "Convert.ToInt32(" + Primary(right) + " & 63)";
    FStack.push_back(Join(std::move(left), toLeft ? "<<" : ">>", std::move(right), ckInteger));
    return;
  }
  static const char* const names[][2] = {{"ShiftLeft", "ShiftRight"}, {"shift_left", "shift_right"}, {"", ""}, {"", ""},
                                         {"shiftLeft", "shiftRight"}, {"shift_left", "shift_right"}};
  FStack.push_back(
      Make(std::string(names[FLanguage][toLeft ? 0 : 1]) + "(" + left.Text + ", " + right.Text + ")", ckInteger));
}

std::string TTranslator::IntegerPower(const std::string& base, const std::string& exponent) const
{
  static const char* const names[] = {
      "IntegerPower", "integer_power", "IntegerPower", "NodrelRuntime.integerPower", "", ""};
  return std::string(names[FLanguage]) + "(" + base + ", " + exponent + ")";
}

bool TTranslator::IsNonNegativeIntegerLiteral(const TPiece& piece)
{
  if (piece.Text.empty()) return false;
  for (const char c : piece.Text)
    if (c < '0' || c > '9') return false;
  return true;
}

// "**": an integer power of integers stays an integer, truncated toward zero (2 ** -1 is 0).
void TTranslator::Power(const TTVCBAlgToken& token)
{
  TPiece right = Arithmetic(Pop(token, ekInvalidSyntax));
  TPiece left = Arithmetic(Pop(token, ekInvalidSyntax));
  const TTVCBCodeKind kind = NumericKind(left, right);
  const bool whole = kind == ckInteger;
  // A real power is exact only up to 2^53, and FreePascal's stops beyond 64 bits: the typed
  // languages multiply as the interpreter does, wrapping at 64 bits.
  if (whole && !Is(tvJavaScript) && !Is(tvPython)) {
    FStack.push_back(Make(IntegerPower(left.Text, right.Text), kind));
    return;
  }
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
    FStack.back().IsExtended = Is(tvFreePascal) && kind == ckReal;
    return;
  }
  if (Is(tvCpp) && left.IsConstant && right.IsConstant) {
    left = AtRunTime(std::move(left));
    right = AtRunTime(std::move(right));
  }
  std::string text = Dict("f:power") + "(" + left.Text + ", " + right.Text + ")";
  if (whole && !IsNonNegativeIntegerLiteral(right)) text = "Math.trunc(" + text + ")";
  FStack.push_back(Make(std::move(text), kind));
}

void TTranslator::Compare(const TTVCBAlgToken& token)
{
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
        FStack.push_back(
            Make((token.Kind == atkNotEqual ? "!" : "") + Primary(left) + ".equals(" + right.Text + ")", ckBoolean));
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
  // mcs may read "<" and "(" as the start of a type argument list, so that "n < (Math.Max((n <<
  // s.Length), 1) + 1)" does not compile: a unary plus, which changes no number, comes between.
  if (Is(tvCSharp) && token.Kind == atkLess && right.Text.starts_with('(')) right.Text.insert(0, 1, '+');
  FStack.push_back(Join(std::move(left), op, std::move(right), ckBoolean));
}

// not/and/or/xor: logical on Booleans, bitwise on integers (a Boolean among integers counts as
// -1 or 0). Without known kinds the evaluation's mark decides, else what the operands show.
bool TTranslator::Logical(const TTVCBAlgToken& token, const TPiece& a, const TPiece* b) const
{
  if (a.Kind != ckUnknown && (b == nullptr || b->Kind != ckUnknown))
    return a.Kind == ckBoolean && (b == nullptr || b->Kind == ckBoolean);
  if (token.Value.IsInteger()) return token.Value.AsInt64() == 0;
  return a.Kind == ckBoolean || (b != nullptr && b->Kind == ckBoolean);
}

void TTranslator::LogicalOperator(const TTVCBAlgToken& token)
{
  TPiece right = Pop(token, ekInvalidSyntax);
  TPiece left = Pop(token, ekInvalidSyntax);
  const bool logical = Logical(token, left, &right);
  if (!logical) {
    left = Arithmetic(std::move(left));
    right = Arithmetic(std::move(right));
    Widen(left, right);
    // JavaScript's bitwise operators take 32 bits; a helper takes the integers' whole width.
    if (Is(tvJavaScript)) {
      const char* helper = token.Kind == atkAnd ? "bitAnd(" : token.Kind == atkOr ? "bitOr(" : "bitXor(";
      FStack.push_back(Make(helper + left.Text + ", " + right.Text + ")", ckInteger));
      return;
    }
  }
  const TTVCBCodeKind kind =
      logical ? ckBoolean : (left.Kind == ckUnknown || right.Kind == ckUnknown ? ckUnknown : ckInteger);
  if (token.Kind == atkXor) {
    // C++ and JavaScript have no logical exclusive or; "^" would turn two Booleans into a number.
    if (logical && (Is(tvCpp) || Is(tvJavaScript))) {
      FStack.push_back(Join(std::move(left), Is(tvCpp) ? "!=" : "!==", std::move(right), ckBoolean));
      return;
    }
    FStack.push_back(Join(std::move(left), Fixed("xor"), std::move(right), kind));
    return;
  }
  FStack.push_back(
      Join(std::move(left),
           Fixed(logical ? (token.Kind == atkAnd ? "c:and" : "c:or") : (token.Kind == atkAnd ? "d:and" : "d:or")),
           std::move(right), kind, logical));
}

void TTranslator::Not(const TTVCBAlgToken& token)
{
  TPiece operand = Pop(token, ekInvalidSyntax);
  const bool logical = Logical(token, operand, nullptr);
  if (!logical) operand = Arithmetic(std::move(operand));
  // The complement of the largest 32-bit integer is the smallest, whose sign and abs leave 32
  // bits: the C family complements a 64-bit integer.
  if (!logical) WidenLiteral(operand);
  if (!logical && Is(tvJavaScript)) {
    // "~" would cut the integer to 32 bits; not x is -x - 1 in two's complement.
    FStack.push_back(Make("(-" + Primary(operand) + " - 1)", ckInteger));
    return;
  }
  const std::string& op = Fixed(logical ? "c:not" : "d:not");
  const bool word = !op.empty() && std::isalpha(static_cast<unsigned char>(op[0]));
  TPiece result = Make(op + " " + operand.Text, logical ? ckBoolean : operand.Kind);
  result.IsPrefixed = true;
  result.IsWordNot = word;
  result.IsConstant = operand.IsConstant;
  FStack.push_back(std::move(result));
}

void TTranslator::Sign(const TTVCBAlgToken& token)
{
  TPiece operand = Arithmetic(Pop(token, ekInvalidSyntax));
  // A sign before a sign would read as ++ or -- in the C family.
  if (!operand.Text.empty() && (operand.Text[0] == '+' || operand.Text[0] == '-'))
    operand.Text = "(" + operand.Text + ")";
  TPiece result = Make((token.Kind == atkPlus ? "+" : "-") + operand.Text, operand.Kind);
  result.IsPrefixed = true;
  result.IsConstant = operand.IsConstant;
  // Still a 32-bit integer in the C family; FreePascal widens a byte under a sign.
  result.IsNarrow = operand.IsNarrow && IsCFamily();
  FStack.push_back(std::move(result));
}

void TTranslator::Assign(const TTVCBAlgToken& token)
{
  TPiece right = Pop(token, ekInvalidSyntax, true);
  TPiece left = Pop(token, ekInvalidSyntax);
  // A real variable rounds an Extended to a double on its own.
  if (left.Kind != ckReal) AsDouble(right);
  // The target keeps its declared kind: a real stored in an integer is rounded, and so on.
  if (!left.IsArray) right = Convert(std::move(right), left.Kind);
  const std::string& op = Fixed(":=");
  std::string text;
  text.reserve(left.Text.size() + op.size() + right.Text.size() + 2);
  text.append(left.Text).append(1, ' ').append(op).append(1, ' ').append(right.Text);
  FStack.push_back(Make(std::move(text), right.Kind));
}

std::string TTranslator::Named(const std::string& name, const std::vector<TPiece>& args) const
{
  const std::string f = Dict("f:" + name);
  if (!f.empty() && f[0] == '&') {
    std::vector<std::string> texts;
    for (const TPiece& arg : args)
      texts.push_back(arg.Text);
    return FillTemplate(std::string_view(f).substr(1), texts);
  }
  std::string text = f + "(";
  for (std::size_t i = 0; i < args.size(); ++i)
    text += (i ? ", " : "") + args[i].Text;
  return text + ")";
}

// round, ceil, floor and trunc of a real, as an integer.
TPiece TTranslator::Whole(const std::string& name, TPiece arg) const
{
  if (arg.Kind == ckInteger) {
    Parenthesize(arg);  // the integer itself
    return arg;
  }
  arg = Arithmetic(std::move(arg));
  if (name == "round") {
    arg.Kind = ckReal;
    return ToInteger(std::move(arg));
  }
  const bool constant = arg.IsConstant && name == "trunc";  // FreePascal's ceil64 and floor64 are no intrinsics
  std::string text = Named(name, {arg});
  if (Is(tvCSharp) && !text.starts_with("ToLong("))
    text = Called("ToLong", text);
  else if (IsCFamily() && !Is(tvCSharp) && !text.starts_with(IntegerCast()))
    text = IntegerCast() + text;
  TPiece whole = Make(std::move(text), ckInteger);
  whole.IsConstant = constant;
  return whole;
}

// A real times itself, as the interpreter squares it: pow(x, 2) and its kin round some squares
// the other way. An argument that is more than a name goes to a helper, so that it is computed
// once (sqr(random() * 10) is a square).
TPiece TTranslator::Square(TPiece arg) const
{
  if (IsPlainOperand(arg.Text)) return Make("(" + arg.Text + " * " + arg.Text + ")", ckReal);
  static const char* const names[] = {"sqr", "sqr", "Sqr", "NodrelRuntime.sqr", "sqr", "sqr"};
  const std::string& t = arg.Text;
  const bool wrapped = !t.empty() && t[0] == '(' && FirstClose(t) + 1 == t.size();
  return Make(std::string(names[FLanguage]) + "(" + (wrapped ? t.substr(1, t.size() - 2) : t) + ")", ckReal);
}

TPiece TTranslator::BuiltIn(const std::string& name, std::vector<TPiece>& args)
{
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
      if (Is(tvFreePascal) && kind == ckReal) x = AtRunTime(std::move(x));
      if (name == "abs" && Is(tvCpp) && kind == ckReal) return Make("fabs(" + x.Text + ")", kind);
      // The C library's abs takes an int.
      if (name == "abs" && Is(tvCpp) && kind == ckInteger) return Make("llabs(" + x.Text + ")", kind);
      if (name == "sqr" && kind == ckInteger && IsCFamily()) return Make(IntegerPower(x.Text, "2"), kind);
      // FreePascal's own sqr of a double is the product of doubles.
      if (name == "sqr" && kind == ckReal && !Is(tvFreePascal)) return Square(std::move(x));
      if (name == "sqr" && Is(tvPython)) return Join(std::move(x), "**", Make("2", ckInteger), kind, false, true);
    }
    if (name == "sqrt" && Is(tvFreePascal) && (x.Kind == ckInteger || x.Kind == ckReal)) x = AtRunTime(std::move(x));
    if (name == "aschar") return AsChar(std::move(x));
    if (name == "ascharcode") {
      // The code of a text of exactly one byte, 0 of any other text or of a number.
      if (IsNumeric(x.Kind)) return Make("0", ckInteger);
      const bool oneCharacter =
          x.IsLiteral ? x.Literal.size() == 1 : x.Kind == ckChar && !Is(tvJavaScript) && !Is(tvPython);
      if (!oneCharacter) {
        static const char* const names[] = {"CharCode", "char_code", "CharCode", "NodrelRuntime.charCode",
                                            "charCode", "char_code"};
        return Make(std::string(names[FLanguage]) + "(" + ToText(std::move(x)).Text + ")", ckInteger);
      }
      if (x.Kind == ckText) {
        if (Is(tvFreePascal)) {
          TPiece code = Make("Ord(" + Primary(x) + "[1])", ckInteger);
          code.IsNarrow = true;  // a byte
          return code;
        }
        if (Is(tvCpp) || Is(tvCSharp)) return Make(WidenedText(Primary(x) + "[0]"), ckInteger);
        if (Is(tvJava)) return Make(IntegerCast() + Primary(x) + ".charAt(0)", ckInteger);
      }
      if (Is(tvJavaScript)) return Make(Primary(x) + ".charCodeAt(0)", ckInteger);
      // C++'s char is signed: a code from 128 on would come out below 0.
      if (Is(tvCpp) && !x.IsLiteral) return Make("(long long)(unsigned char)" + Primary(x), ckInteger);
    }
  } else if (args.size() == 2) {
    if (name == "charat") return CharAt(ToText(std::move(args[0])), Arithmetic(std::move(args[1])));
    // ln(y) / ln(x) in doubles, as the interpreter computes it; one over ln(x) times ln(y), and
    // FreePascal's own logn in Extended, end one digit apart now and then.
    if (name == "logn") {
      std::vector<TPiece> logs;
      for (TPiece& arg : args) {
        TPiece log = Make(Named("ln", {std::move(arg)}), ckReal);
        log.IsExtended = Is(tvFreePascal);
        AsDouble(log);
        logs.push_back(std::move(log));
      }
      return Join(std::move(logs[1]), "/", std::move(logs[0]), ckReal);
    }
    if (name == "min" || name == "max") {
      args[0] = Arithmetic(std::move(args[0]));
      args[1] = Arithmetic(std::move(args[1]));
      kind = NumericKind(args[0], args[1]);
      // std::min and std::max take two operands of one type: a literal joins the long longs.
      if (Is(tvCpp))
        for (TPiece& arg : args)
          WidenLiteral(arg);
      const bool mixed = kind == ckReal && (args[0].Kind != ckReal || args[1].Kind != ckReal);
      if (Is(tvCpp) && kind == ckReal)
        return Make((name == "min" ? "fmin(" : "fmax(") + args[0].Text + ", " + args[1].Text + ")", kind);
      if (Is(tvPython) && mixed) return Make("float(" + Named(name, args) + ")", kind);
      if (Is(tvFreePascal) && mixed)
        for (TPiece& arg : args)
          arg = arg.Kind == ckReal ? std::move(arg) : ToReal(std::move(arg));
    }
  }
  // A Boolean argument of a numeric built-in counts as -1 or 0, as in arithmetic.
  for (TPiece& arg : args)
    if (arg.Kind == ckBoolean && !IsTextualBuiltIn(name)) arg = ToInteger(std::move(arg));
  TPiece result = Make(Named(name, args), kind);
  result.IsNarrow = IsNarrowCall(name, args);
  result.IsExtended = Is(tvFreePascal) && kind == ckReal && IsExtendedInPascal(name);
  result.IsConstant = Is(tvFreePascal) && !args.empty() && IsFoldedInPascal(name)
                      && std::all_of(args.begin(), args.end(), [](const TPiece& arg) { return arg.IsConstant; });
  return result;
}

// C# and Java: the built-ins whose result the language types as a 32-bit integer, which a shift
// or a product with another such integer would cut to 32 bits. abs, min and max keep their
// operands' type; a length and C#'s Math.Sign are always an int. FreePascal: a character's code,
// a byte, which not would complement in 8 bits.
bool TTranslator::IsNarrowCall(const std::string& name, const std::vector<TPiece>& args) const
{
  if (Is(tvFreePascal)) return name == "ascharcode";  // Ord of a character is a byte
  if (!Is(tvCSharp) && !Is(tvJava)) return false;
  if (name == "slength" || name == "alength" || (name == "sign" && Is(tvCSharp))) return true;
  if (name == "abs") return args.size() == 1 && args[0].IsNarrow;
  if (name == "min" || name == "max") return args.size() == 2 && args[0].IsNarrow && args[1].IsNarrow;
  return false;
}

// The character of the low 8 bits of an integer or a Boolean (-1, so 255), as the interpreter
// makes it; of a real, a character or a text the empty text. The languages whose characters are
// wider than a byte would keep more bits.
TPiece TTranslator::AsChar(TPiece x) const
{
  if (x.Kind == ckReal || IsTextual(x.Kind)) {
    TPiece empty = Make(TextLiteral("", false, FLanguage), ckText);
    empty.IsLiteral = true;
    empty.IsCString = Is(tvCpp);
    return empty;
  }
  x = Arithmetic(std::move(x));
  // C++'s cast to char keeps the low byte on its own, and so does FreePascal's Chr of a value it
  // does not work out while compiling.
  const bool inRange = Is(tvCpp) || (Is(tvFreePascal) && !x.IsConstant)
                       || (IsNonNegativeIntegerLiteral(x) && x.Text.size() <= 3 && std::stoi(x.Text) <= 255);
  if (!inRange) x.Text = Primary(x) + (Is(tvFreePascal) ? " and 255" : " & 255");
  return Make(Named("aschar", {x}), ckChar);
}

TPiece TTranslator::Length(TPiece text) const
{
  switch (FLanguage) {
    case tvCpp: CppString(text); return Make("(long long)" + Primary(text) + ".length()", ckInteger);
    case tvCSharp:
    case tvJava: {
      TPiece length = Make(Primary(text) + (Is(tvCSharp) ? ".Length" : ".length()"), ckInteger);
      length.IsNarrow = true;  // an int
      return length;
    }
    case tvJavaScript: return Make(Primary(text) + ".length", ckInteger);
    case tvPython: return Make("len(" + text.Text + ")", ckInteger);
    default: return Make("Length(" + text.Text + ")", ckInteger);
  }
}

// The character at a 1-based position, the empty text outside the text.
TPiece TTranslator::CharAt(TPiece text, TPiece position) const
{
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

void TTranslator::Call(const TTVCBAlgToken& token)
{
  const std::string name = token.Value.IsString() ? token.Value.AsString() : std::string();
  int arity = -1;
  const bool builtIn = FExpression.Functions.Find(name) != nullptr;
  if (const TTVCBAlgFunctionEntry* entry = FExpression.Functions.Find(name))
    arity = entry->Second;
  else if (FExpression.OnFunction && FExpression.OnFunctionArity)
    arity = FExpression.OnFunctionArity(name);
  if (arity < 0) throw std::runtime_error(std::string());

  std::vector<TPiece> args(static_cast<std::size_t>(arity));
  for (int i = arity - 1; i >= 0; --i)
    args[static_cast<std::size_t>(i)] = Pop(token, ekInvalidParametersCount);
  if (builtIn) {
    if (!Is(tvCpp)) {
      FStack.push_back(BuiltIn(name, args));
      return;
    }
    const bool constant =
        !args.empty() && std::all_of(args.begin(), args.end(), [](const TPiece& arg) { return arg.IsConstant; });
    // The C library's function of constants as the program computes it when it runs.
    if (constant && IsLibraryCallInCpp(name))
      for (TPiece& arg : args)
        arg = AtRunTime(std::move(arg));
    TPiece result = BuiltIn(name, args);
    result.IsConstant = constant && IsExactlyFoldedInCpp(name);
    FStack.push_back(std::move(result));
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
  FStack.push_back(Make(Named(WrittenFunction(name), args), kind));
}

}  // namespace ExprTranslation
