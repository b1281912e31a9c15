// The translator's conversions between kinds, as the interpreter converts a value stored in a
// variable, and the text helpers they use.
#include "flowchart/codegen/Translator.h"

#include "flowchart/codegen/Literals.h"

namespace ExprTranslation {

// The text as an operand of a method call or a postfix operator: a name, an element, a call
// or a text wholly in parentheses stays as it is, anything else (an operation, a cast, a sign)
// gets parentheses.
std::string TTranslator::Primary(const TPiece& piece)
{
  const std::string& t = piece.Text;
  if (!t.empty() && t[0] == '(') return FirstClose(t) + 1 == t.size() ? t : "(" + t + ")";
  int depth = 0;
  char quote = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (quote != 0) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '(' || c == '[')
      ++depth;
    else if (c == ')' || c == ']')
      --depth;
    else if (depth == 0 && std::string_view(" ?+-*/!~<>=&|^%").find(c) != std::string_view::npos)
      return "(" + t + ")";
  }
  return t;
}

// Where the parenthesis opening the text closes.
std::size_t TTranslator::FirstClose(const std::string& t)
{
  int depth = 0;
  char quote = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (quote != 0) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '(' || c == '[')
      ++depth;
    else if ((c == ')' || c == ']') && --depth == 0)
      return i;
  }
  return t.size();
}

TPiece TTranslator::ToText(TPiece piece) const
{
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
      static const char* const names[] = {"RealToStr",    "real_to_string",
                                          "RealToString", "NodrelRuntime.realToString",
                                          "realToString", "real_to_string"};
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
    default: break;
  }
  return piece;
}

TPiece TTranslator::ToChar(TPiece piece) const
{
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

TPiece TTranslator::ToInteger(TPiece piece) const
{
  switch (piece.Kind) {
    case ckReal:  // rounded half to even
      switch (FLanguage) {
        case tvFreePascal: return Constant(Make("Round(" + piece.Text + ")", ckInteger), piece.IsConstant);
        case tvCpp: return Constant(Make("(long long)nearbyint(" + piece.Text + ")", ckInteger), piece.IsConstant);
        case tvCSharp: return Make("ToLong(Math.Round(" + piece.Text + ", MidpointRounding.ToEven))", ckInteger);
        case tvJava: return Make("(long)Math.rint(" + piece.Text + ")", ckInteger);
        case tvJavaScript: return Make("roundHalfEven(" + piece.Text + ")", ckInteger);
        case tvPython: return Make("round(" + piece.Text + ")", ckInteger);
      }
      break;
    case ckBoolean:  // True counts as -1
      switch (FLanguage) {
        case tvFreePascal: return Constant(Make("-Ord(" + piece.Text + ")", ckInteger), piece.IsConstant);
        case tvPython: return Make("(-1 if " + piece.Text + " else 0)", ckInteger);
        case tvCpp: return Constant(Make("(" + piece.Text + " ? -1LL : 0LL)", ckInteger), piece.IsConstant);
        default: {
          TPiece integer = Make("(" + piece.Text + " ? -1 : 0)", ckInteger);
          integer.IsNarrow = IsCFamily();  // an int in C# and Java
          return integer;
        }
      }
    case ckChar: return ToInteger(ToText(std::move(piece)));
    case ckText:
      switch (FLanguage) {
        case tvFreePascal: return Make("StrToInt64(" + piece.Text + ")", ckInteger);
        case tvCpp: return Make("stoll(" + piece.Text + ")", ckInteger);
        case tvCSharp: return Make("long.Parse(" + piece.Text + ")", ckInteger);
        case tvJava: return Make("Long.parseLong(" + piece.Text + ")", ckInteger);
        case tvJavaScript: return Make("parseInt(" + piece.Text + ", 10)", ckInteger);
        case tvPython: return Make("int(" + piece.Text + ")", ckInteger);
      }
      break;
    default: break;
  }
  return piece;
}

TPiece TTranslator::ToReal(TPiece piece) const
{
  switch (piece.Kind) {
    case ckInteger:
      switch (FLanguage) {
        case tvFreePascal: return Constant(Make("Double(" + piece.Text + ")", ckReal), piece.IsConstant);
        case tvCpp: return Constant(Make("(double)(" + piece.Text + ")", ckReal), piece.IsConstant);
        case tvCSharp: return Make(Called("Convert.ToDouble", piece.Text), ckReal);
        case tvJava: return Make("(double)(" + piece.Text + ")", ckReal);
        case tvJavaScript: piece.Kind = ckReal; return piece;
        case tvPython: return Make("float(" + piece.Text + ")", ckReal);
      }
      break;
    case ckBoolean: return ToReal(ToInteger(std::move(piece)));
    case ckChar: return ToReal(ToText(std::move(piece)));
    case ckText:
      switch (FLanguage) {
        case tvFreePascal: {
          TPiece real = Make("StrToFloat(" + piece.Text + ")", ckReal);
          real.IsExtended = true;
          return real;
        }
        case tvCpp: return Make("stod(" + piece.Text + ")", ckReal);
        case tvCSharp:
          return Make("double.Parse(" + piece.Text + ", System.Globalization.CultureInfo.InvariantCulture)", ckReal);
        case tvJava: return Make("Double.parseDouble(" + piece.Text + ")", ckReal);
        case tvJavaScript: return Make("parseFloat(" + piece.Text + ")", ckReal);
        case tvPython: return Make("float(" + piece.Text + ")", ckReal);
      }
      break;
    default: break;
  }
  return piece;
}

TPiece TTranslator::ToBoolean(TPiece piece) const
{
  switch (piece.Kind) {
    case ckInteger:
    case ckReal: return Make("(" + piece.Text + (Is(tvFreePascal) ? " <> 0)" : " != 0)"), ckBoolean);
    case ckChar: return ToBoolean(ToText(std::move(piece)));
    case ckText: {
      static const char* const names[] = {"TextToBoolean", "text_to_boolean",
                                          "TextToBoolean", "NodrelRuntime.textToBoolean",
                                          "textToBoolean", "text_to_boolean"};
      return Make(std::string(names[FLanguage]) + "(" + piece.Text + ")", ckBoolean);
    }
    default: return piece;
  }
}

// The value as a variable of the kind stores it. An integer stored in a real needs nothing:
// every language widens it on its own.
TPiece TTranslator::Convert(TPiece piece, TTVCBCodeKind kind) const
{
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
TPiece TTranslator::Arithmetic(TPiece piece) const
{
  return piece.Kind == ckBoolean ? ToInteger(std::move(piece)) : piece;
}

// The cast to the 64-bit integer of the C family.
std::string TTranslator::IntegerCast() const { return Is(tvCpp) ? "(long long)" : "(long)"; }

// C# writes no cast: mcs takes one in any argument but the last of a call that follows "<" and
// "(" for part of a type argument list ("r < (Math.Max((long)c, 1) + 1)" does not compile). Each
// of its conversions is a call that gives the cast's value: Convert's where the conversion is
// exact (an int or a character widened, an integer made a double), the runtime's ToLong where a
// real is cut to an integer (Convert's would round, and refuse NaN, the infinities and values
// beyond the range), Convert's of the masked value where an integer is cut to an int count or a
// character.
std::string TTranslator::WidenedText(const std::string& text) const
{
  return Is(tvCSharp) ? Called("Convert.ToInt64", text) : IntegerCast() + text;
}

std::string TTranslator::Called(std::string_view function, const std::string& text)
{
  const bool wrapped = !text.empty() && text[0] == '(' && FirstClose(text) + 1 == text.size();
  std::string call(function);
  if (wrapped) return call + text;
  return call.append(1, '(').append(text).append(1, ')');
}

// The C family computes with two integer literals in 32 bits; the left one is made 64-bit, so
// that the operation is done as the interpreter does it. FreePascal adds, multiplies and
// combines a character's code with another unsigned operand (a code, a literal such as 200)
// as unsigned.
void TTranslator::Widen(TPiece& left, TPiece& right) const
{
  if (Is(tvFreePascal)) {
    if (left.IsNarrow && (right.IsNarrow || IsNonNegativeIntegerLiteral(right)))
      WidenLiteral(left);
    else if (right.IsNarrow && IsNonNegativeIntegerLiteral(left))
      WidenLiteral(right);
    return;
  }
  if (!left.IsNarrow || !right.IsNarrow) return;
  WidenLiteral(left);
}

void TTranslator::WidenLiteral(TPiece& piece) const
{
  if (!piece.IsNarrow) return;
  if (Is(tvFreePascal)) {
    piece.Text = "Int64(" + piece.Text + ")";
    piece.IsNarrow = false;
    return;
  }
  const bool digit = !piece.Text.empty() && piece.Text.back() >= '0' && piece.Text.back() <= '9';
  piece.Text = digit ? piece.Text + (Is(tvCpp) ? "LL" : "L") : WidenedText(piece.Text);
  piece.IsNarrow = false;
}

// C++: a quoted text becomes a std::string, so that + joins and < compares characters.
void TTranslator::CppString(TPiece& piece)
{
  if (!piece.IsCString) return;
  piece.Text = "string(" + piece.Text + ")";
  piece.IsCString = false;
  piece.IsLiteral = false;
}

}  // namespace ExprTranslation
