// Tokenizer of the expression language: one line of text to a list of tokens.

#include <algorithm>
#include <cmath>

#include "expr/Expression.h"
#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"
#include "expr/WrappingArithmetic.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

int DigitIn(char c, unsigned base)
{
  int d = 99;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d < static_cast<int>(base) ? d : -1;
}

// Tokens after which "+" and "-" are binary.
bool EndsOperand(TTVCBAlgTokenKind k)
{
  switch (k) {
    case atkBracketClose:
    case atkArrayCloseElement:
    case atkInteger:
    case atkReal:
    case atkBoolean:
    case atkString:
    case atkChar:
    case atkVariable:
    case atkFunction: return true;
    default: return false;
  }
}

struct TKeyword {
  const char* Name;
  TTVCBAlgTokenKind Kind;
};

constexpr TKeyword kKeywords[] = {
    {"div", atkIDivide}, {"not", atkNot},       {"and", atkAnd},        {"or", atkOr},
    {"xor", atkXor},     {"shl", atkShiftLeft}, {"shr", atkShiftRight}, {"mod", atkModulo},
};


// A scanner's failure, which Tokenize reports.
struct TScanError {
  TTVCBAlgErrorKind Kind;
  std::int64_t Position;
};

// One run over a line: the read position, the assignments seen and the kind of the token before.
// Each scanner reads one token that starts at the read position and moves past it. Local to this
// file, so that the compiler folds the scanners into the loop and keeps the position in a register.
class TTokenScanner {
public:
  explicit TTokenScanner(std::string_view text) : FText(text), FSize(text.size()) {}

  // Appends the tokens of the whole text; a scanner that fails throws TScanError.
  void ScanAll(TTVCBAlgTokenDeque& list)
  {
    while (SkipBlanks()) {
      TTVCBAlgToken tok;
      tok.Position = static_cast<std::int64_t>(FPos) + 1;
      const char c = FText[FPos];
      switch (c) {
        case '(': ScanSingleCharacter(tok, atkBracketOpen); break;
        case ')': ScanSingleCharacter(tok, atkBracketClose); break;
        case ',': ScanSingleCharacter(tok, atkComma); break;
        case '=': ScanSingleCharacter(tok, atkEqual); break;
        case '/': ScanSingleCharacter(tok, atkRDivide); break;
        case '[': ScanSingleCharacter(tok, atkArrayOpenElement); break;
        case ']': ScanSingleCharacter(tok, atkArrayCloseElement); break;
        case '*':
        case '<':
        case '>': ScanOneOrTwoCharacterOperator(tok); break;
        case '+':
        case '-': ScanSign(tok); break;
        case ':': ScanAssignment(tok); break;
        case '\'': ScanQuotedText(tok); break;
        case '$':
        case '%':
        case '&': ScanBasedInteger(tok); break;
        default:
          if (IsDigit(c))
            ScanDecimalNumber(tok);
          else if (IsLetter(c))
            ScanWord(tok);
          else
            Fail(ekUnknownIdentifier, tok.Position);  // starts no token
      }
      FLast = tok.Kind;
      FHaveLast = true;
      list.Append(std::move(tok));
    }
  }

private:
  const std::string_view FText;
  const std::size_t FSize;
  std::size_t FPos = 0;  // 0-based; positions reported are FPos + 1
  int FAssignments = 0;
  bool FHaveLast = false;
  TTVCBAlgTokenKind FLast = atkBracketOpen;

  char At(std::size_t k) const { return k < FSize ? FText[k] : '\0'; }

  [[noreturn]] static void Fail(TTVCBAlgErrorKind kind, std::int64_t position) { throw TScanError{kind, position}; }

  // Skips blanks; false at the end of the text.
  bool SkipBlanks()
  {
    while (FPos < FSize && IsWhiteSpaceChar(FText[FPos]))
      ++FPos;
    return FPos < FSize;
  }

  void ScanSingleCharacter(TTVCBAlgToken& tok, TTVCBAlgTokenKind kind)
  {
    tok.Kind = kind;
    ++FPos;
  }

  // "*", "**", "<", "<<", "<=", "<>", ">", ">=", ">>".
  void ScanOneOrTwoCharacterOperator(TTVCBAlgToken& tok)
  {
    const char next = At(FPos + 1);
    std::size_t length = 1;
    switch (FText[FPos]) {
      case '*':
        if (next == '*')
          tok.Kind = atkPower, length = 2;
        else
          tok.Kind = atkMultiply;
        break;
      case '<':
        if (next == '<')
          tok.Kind = atkShiftLeft, length = 2;
        else if (next == '=')
          tok.Kind = atkLessEqual, length = 2;
        else if (next == '>')
          tok.Kind = atkNotEqual, length = 2;
        else
          tok.Kind = atkLess;
        break;
      default:  // '>'
        if (next == '=')
          tok.Kind = atkGreaterEqual, length = 2;
        else if (next == '>')
          tok.Kind = atkShiftRight, length = 2;
        else
          tok.Kind = atkGreater;
    }
    FPos += length;
  }

  // "+" or "-": binary after an operand; otherwise a run of signs (blanks between them allowed)
  // folds into one unary token.
  void ScanSign(TTVCBAlgToken& tok)
  {
    if (FHaveLast && EndsOperand(FLast)) {
      tok.Kind = FText[FPos] == '+' ? atkAdd : atkSubstract;
      ++FPos;
      return;
    }
    bool minus = false;
    while (FPos < FSize && (FText[FPos] == '+' || FText[FPos] == '-')) {
      if (FText[FPos] == '-') minus = !minus;
      ++FPos;
      std::size_t j = FPos;
      while (j < FSize && IsWhiteSpaceChar(FText[j]))
        ++j;
      if (j < FSize && (FText[j] == '+' || FText[j] == '-'))
        FPos = j;
      else
        break;
    }
    tok.Kind = minus ? atkMinus : atkPlus;
  }

  // ":=", at most once in a line.
  void ScanAssignment(TTVCBAlgToken& tok)
  {
    if (At(FPos + 1) != '=') Fail(ekInvalidSyntax, tok.Position);
    if (++FAssignments > 1) Fail(ekMaxOneAssignmentAllowedOnly, tok.Position);
    tok.Kind = atkAssignment;
    FPos += 2;
  }

  // A quoted literal: a text of two or more bytes, else a character. An open literal runs to the
  // end of the line.
  void ScanQuotedText(TTVCBAlgToken& tok)
  {
    const std::size_t start = FPos + 1;
    std::size_t end = FText.find('\'', start);
    if (end == std::string_view::npos) end = FSize;
    std::string content(FText.substr(start, end - start));
    tok.Kind = content.size() >= 2 ? atkString : atkChar;
    tok.Value = TVariant(std::move(content));
    FPos = end < FSize ? end + 1 : FSize;
  }

  // "$" hexadecimal, "%" binary or "&" octal digits: a 32-bit integer.
  void ScanBasedInteger(TTVCBAlgToken& tok)
  {
    const char c = FText[FPos];
    const unsigned base = c == '$' ? 16 : c == '%' ? 2 : 8;
    if (DigitIn(At(FPos + 1), base) < 0) Fail(ekInvalidNumber, tok.Position);
    std::size_t j = FPos + 1;
    std::uint64_t acc = 0;  // wraps: only the low 32 bits are kept anyway
    int significant = 0;
    for (int d; (d = DigitIn(At(j), base)) >= 0; ++j) {
      if (significant > 0 || d != 0) ++significant;
      acc = acc * base + static_cast<unsigned>(d);
    }
    // A hexadecimal value beyond 64 bits yields no token rather than a silently cut one.
    if (base == 16 && significant > 16) Fail(ekInvalidNumber, tok.Position);
    tok.Kind = atkInteger;
    tok.Value = TVariant::Int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(acc)));
    FPos = j;
  }

  // Digits with an optional fraction and exponent: an integer when the value is a whole number
  // written without a point, else a real.
  void ScanDecimalNumber(TTVCBAlgToken& tok)
  {
    std::size_t j = FPos;
    while (IsDigit(At(j)))
      ++j;
    bool hasPoint = false;
    if (At(j) == '.') {
      hasPoint = true;
      ++j;
      if (At(j) == '.') Fail(ekInvalidNumber, static_cast<std::int64_t>(j) + 1);
      while (IsDigit(At(j)))
        ++j;
    }
    if (At(j) == 'e' || At(j) == 'E') {
      ++j;
      if (At(j) == '+' || At(j) == '-') ++j;
      while (IsDigit(At(j)))
        ++j;
    }
    const std::string_view literal = FText.substr(FPos, j - FPos);
    double d = 0;
    if (!TextToFloat(literal, d)) Fail(ekInvalidSyntax, static_cast<std::int64_t>(j) + 1);
    std::int64_t exact = 0;
    if (!hasPoint && literal.find_first_of("eE") == std::string_view::npos && TryTextToInt(literal, exact)) {
      // Plain digits are read exactly, not through a double.
      tok.Kind = atkInteger;
      tok.Value = TVariant::Int64(exact);
    } else if (!hasPoint && std::isfinite(d) && d >= -TwoPow63 && d < TwoPow63 && std::trunc(d) == d) {
      tok.Kind = atkInteger;  // 1e3 is the integer 1000
      tok.Value = TVariant::Int64(static_cast<std::int64_t>(d));
    } else {
      tok.Kind = atkReal;
      tok.Value = TVariant::Double(d);
    }
    FPos = j;
  }

  // A word: an operator keyword, true or false, or a lower-cased name, which is a function when
  // "(" follows it.
  void ScanWord(TTVCBAlgToken& tok)
  {
    std::size_t j = FPos;
    while (j < FSize && (IsLetter(FText[j]) || IsDigit(FText[j])))
      ++j;
    std::string name = LowerCaseText(FText.substr(FPos, j - FPos));
    FPos = j;
    for (const TKeyword& k : kKeywords)
      if (name == k.Name) {
        tok.Kind = k.Kind;
        return;
      }
    if (name == "true" || name == "false") {
      tok.Kind = atkBoolean;
      tok.Value = TVariant(name == "true");
      return;
    }
    SkipBlanks();
    tok.Kind = At(FPos) == '(' ? atkFunction : atkVariable;
    tok.Value = TVariant(std::move(name));
  }
};

}  // namespace

TTVCBAlgTokenDeque TTVCBAlgExpression::Tokenize(std::string_view text)
{
  TTVCBAlgTokenDeque list;
  if (TrimText(text).empty()) return list;
  TTokenScanner scanner(text);
  try {
    try {
      scanner.ScanAll(list);
    } catch (const TScanError& e) {
      Fail(e.Kind, e.Position);
    }
  } catch (const ETVCBAlgException&) {
    list.Clear();
  }
  return list;
}
