// Tokenizer of the expression language: one line of text to a list of tokens.

#include <algorithm>
#include <cmath>

#include "expr/Expression.h"
#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

int DigitIn(char c, unsigned base) {
  int d = 99;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < static_cast<int>(base) ? d : -1;
}

// Tokens after which "+" and "-" are binary.
bool EndsOperand(TTVCBAlgTokenKind k) {
  switch (k) {
    case atkBracketClose:
    case atkArrayCloseElement:
    case atkInteger:
    case atkReal:
    case atkBoolean:
    case atkString:
    case atkChar:
    case atkVariable:
    case atkFunction:
      return true;
    default:
      return false;
  }
}

struct TKeyword {
  const char* Name;
  TTVCBAlgTokenKind Kind;
};

constexpr TKeyword kKeywords[] = {
    {"div", atkIDivide}, {"not", atkNot}, {"and", atkAnd},       {"or", atkOr},
    {"xor", atkXor},     {"shl", atkShiftLeft}, {"shr", atkShiftRight}, {"mod", atkModulo},
};

constexpr double TwoPow63 = 9223372036854775808.0;

}  // namespace

TTVCBAlgTokenDeque TTVCBAlgExpression::Tokenize(std::string_view text) {
  TTVCBAlgTokenDeque list;
  if (TrimText(text).empty()) return list;
  // Room for a typical line at once; longer texts grow as usual rather than reserving for the
  // worst case.
  list.Reserve(std::min<std::size_t>(text.size() / 2 + 4, 256));

  const std::size_t n = text.size();
  std::size_t i = 0;  // 0-based; positions reported are i + 1
  int assignments = 0;
  bool haveLast = false;
  TTVCBAlgTokenKind last = atkBracketOpen;
  const auto at = [&](std::size_t k) -> char { return k < n ? text[k] : '\0'; };

  try {
    while (i < n) {
      while (i < n && IsWhiteSpaceChar(text[i])) ++i;
      if (i >= n) break;

      TTVCBAlgToken tok;
      tok.Position = static_cast<std::int64_t>(i) + 1;
      const char c = text[i];
      switch (c) {
        case '(': tok.Kind = atkBracketOpen; ++i; break;
        case ')': tok.Kind = atkBracketClose; ++i; break;
        case ',': tok.Kind = atkComma; ++i; break;
        case '=': tok.Kind = atkEqual; ++i; break;
        case '/': tok.Kind = atkRDivide; ++i; break;
        case '[': tok.Kind = atkArrayOpenElement; ++i; break;
        case ']': tok.Kind = atkArrayCloseElement; ++i; break;
        case '*':
          if (at(i + 1) == '*') tok.Kind = atkPower, i += 2;
          else tok.Kind = atkMultiply, ++i;
          break;
        case '+':
        case '-':
          if (haveLast && EndsOperand(last)) {
            tok.Kind = c == '+' ? atkAdd : atkSubstract;
            ++i;
          } else {
            // Unary: a run of signs (blanks between them allowed) folds into one token.
            bool minus = false;
            while (i < n && (text[i] == '+' || text[i] == '-')) {
              if (text[i] == '-') minus = !minus;
              ++i;
              std::size_t j = i;
              while (j < n && IsWhiteSpaceChar(text[j])) ++j;
              if (j < n && (text[j] == '+' || text[j] == '-')) i = j;
              else break;
            }
            tok.Kind = minus ? atkMinus : atkPlus;
          }
          break;
        case ':':
          if (at(i + 1) != '=') Fail(ekInvalidSyntax, tok.Position);
          if (++assignments > 1) Fail(ekMaxOneAssignmentAllowedOnly, tok.Position);
          tok.Kind = atkAssignment;
          i += 2;
          break;
        case '<':
          if (at(i + 1) == '<') tok.Kind = atkShiftLeft, i += 2;
          else if (at(i + 1) == '=') tok.Kind = atkLessEqual, i += 2;
          else if (at(i + 1) == '>') tok.Kind = atkNotEqual, i += 2;
          else tok.Kind = atkLess, ++i;
          break;
        case '>':
          if (at(i + 1) == '=') tok.Kind = atkGreaterEqual, i += 2;
          else if (at(i + 1) == '>') tok.Kind = atkShiftRight, i += 2;
          else tok.Kind = atkGreater, ++i;
          break;
        case '\'': {
          const std::size_t start = i + 1;
          std::size_t end = text.find('\'', start);
          if (end == std::string_view::npos) end = n;  // an open literal runs to the end
          std::string content(text.substr(start, end - start));
          tok.Kind = content.size() >= 2 ? atkString : atkChar;
          tok.Value = TVariant(std::move(content));
          i = end < n ? end + 1 : n;
          break;
        }
        case '$':
        case '%':
        case '&': {
          const unsigned base = c == '$' ? 16 : c == '%' ? 2 : 8;
          if (DigitIn(at(i + 1), base) < 0) Fail(ekInvalidNumber, tok.Position);
          std::size_t j = i + 1;
          std::uint64_t acc = 0;  // wraps: only the low 32 bits are kept anyway
          int significant = 0;
          for (int d; (d = DigitIn(at(j), base)) >= 0; ++j) {
            if (significant > 0 || d != 0) ++significant;
            acc = acc * base + static_cast<unsigned>(d);
          }
          // A hexadecimal value beyond 64 bits yields no token rather than a silently cut one.
          if (base == 16 && significant > 16) Fail(ekInvalidNumber, tok.Position);
          tok.Kind = atkInteger;
          tok.Value = TVariant::Int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(acc)));
          i = j;
          break;
        }
        default:
          if (IsDigit(c)) {
            std::size_t j = i;
            while (IsDigit(at(j))) ++j;
            bool hasPoint = false;
            if (at(j) == '.') {
              hasPoint = true;
              ++j;
              if (at(j) == '.') Fail(ekInvalidNumber, static_cast<std::int64_t>(j) + 1);
              while (IsDigit(at(j))) ++j;
            }
            if (at(j) == 'e' || at(j) == 'E') {
              ++j;
              if (at(j) == '+' || at(j) == '-') ++j;
              while (IsDigit(at(j))) ++j;
            }
            const std::string_view literal = text.substr(i, j - i);
            double d = 0;
            if (!TextToFloat(literal, d)) Fail(ekInvalidSyntax, static_cast<std::int64_t>(j) + 1);
            std::int64_t exact = 0;
            if (!hasPoint && literal.find_first_of("eE") == std::string_view::npos &&
                TryTextToInt(literal, exact)) {
              // Plain digits are read exactly, not through a double.
              tok.Kind = atkInteger;
              tok.Value = TVariant::Int64(exact);
            } else if (!hasPoint && std::isfinite(d) && d >= -TwoPow63 && d < TwoPow63 &&
                       std::trunc(d) == d) {
              tok.Kind = atkInteger;  // 1e3 is the integer 1000
              tok.Value = TVariant::Int64(static_cast<std::int64_t>(d));
            } else {
              tok.Kind = atkReal;
              tok.Value = TVariant::Double(d);
            }
            i = j;
          } else if (IsLetter(c)) {
            std::size_t j = i;
            while (j < n && (IsLetter(text[j]) || IsDigit(text[j]))) ++j;
            std::string name = LowerCaseText(text.substr(i, j - i));
            i = j;
            bool keyword = false;
            for (const TKeyword& k : kKeywords)
              if (name == k.Name) {
                tok.Kind = k.Kind;
                keyword = true;
                break;
              }
            if (!keyword) {
              if (name == "true" || name == "false") {
                tok.Kind = atkBoolean;
                tok.Value = TVariant(name == "true");
              } else {
                while (i < n && IsWhiteSpaceChar(text[i])) ++i;
                tok.Kind = at(i) == '(' ? atkFunction : atkVariable;
                tok.Value = TVariant(std::move(name));
              }
            }
          } else {
            Fail(ekUnknownIdentifier, tok.Position);
          }
      }
      last = tok.Kind;
      haveLast = true;
      list.Append(std::move(tok));
    }
  } catch (const ETVCBAlgException&) {
    list.Clear();
  }
  return list;
}
