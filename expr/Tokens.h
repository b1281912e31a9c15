#pragma once
// Tokens of the expression language and the two token containers: the tokenizer's output /
// the expression's reverse Polish notation (TTVCBAlgTokenDeque) and the parser's operator stack
// (TTVCBAlgTokenStack). The kind numbering is shared with the code generator's tables.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "expr/Variant.h"

enum TTVCBAlgTokenKind : std::int32_t {
  atkBracketOpen = 0,   // (
  atkBracketClose = 1,  // )
  atkAdd = 2,           // binary +
  atkSubstract = 3,     // binary -
  atkPlus = 4,          // unary +
  atkMinus = 5,         // unary -
  atkMultiply = 6,      // *
  atkIDivide = 7,       // div
  atkRDivide = 8,       // /
  atkPower = 9,         // **
  atkInteger = 10,      // integer literal
  atkReal = 11,         // real literal
  atkBoolean = 12,      // true, false
  atkString = 13,       // quoted literal of two or more bytes
  atkChar = 14,         // quoted literal of zero or one byte
  atkVariable = 15,     // name not followed by (
  atkComma = 16,        // ,
  atkFunction = 17,     // name followed by (
  atkShiftLeft = 18,    // shl, <<
  atkShiftRight = 19,   // shr, >>
  atkAnd = 20,
  atkOr = 21,
  atkXor = 22,
  atkAssignment = 23,    // :=
  atkEqual = 24,         // =
  atkNotEqual = 25,      // <>
  atkLess = 26,          // <
  atkLessEqual = 27,     // <=
  atkGreater = 28,       // >
  atkGreaterEqual = 29,  // >=
  atkNot = 30,
  atkModulo = 31,             // mod
  atkArrayOpenElement = 32,   // [
  atkArrayCloseElement = 33,  // ]
};

inline constexpr int AlgTokenKindCount = 34;

// The enumeration name ("atkAdd"); "atkUnknown" outside the range.
const char* AlgTokenKindName(TTVCBAlgTokenKind kind) noexcept;

struct TTVCBAlgToken {
  TTVCBAlgTokenKind Kind = atkBracketOpen;
  // Literals: their value (Int64 decimal integers, Int32 "$"/"%"/"&" literals, Double, Boolean,
  // String). Variables and functions: the lower-case name. Others: Empty; after evaluation the
  // tokens of not/and/or/xor hold the Int8 mark 0 (logical) or 1 (bitwise).
  TVariant Value;
  // 1-based byte offset of the token's first character in the text.
  std::int64_t Position = 0;
  // Function tokens in the parsed notation: the number of arguments written in the call, so
  // that a call with the wrong count is rejected rather than reading foreign stack values.
  // -1 elsewhere (and for function tokens not produced by the parser).
  std::int32_t ArgCount = -1;
};

// An ordered list of tokens with cheap removal at the front. Indices are relative to the
// current front.
class TTVCBAlgTokenDeque {
public:
  void Append(TTVCBAlgToken token) { FItems.push_back(std::move(token)); }
  // A copy of the token at index; throws std::out_of_range outside 0 .. Size()-1.
  TTVCBAlgToken Get(std::size_t index) const;
  // Removes and returns the token at index 0; throws std::out_of_range when empty.
  TTVCBAlgToken PopFront();
  void Clear()
  {
    FItems.clear();
    FHead = 0;
  }
  bool IsEmpty() const { return Size() < 1; }
  std::size_t Size() const { return FItems.size() - FHead; }
  void Reserve(std::size_t n) { FItems.reserve(FHead + n); }
  // Reference to the token at index for rewriting in place; the caller keeps index < Size().
  TTVCBAlgToken& ItemRef(std::size_t index) { return FItems[FHead + index]; }
  const TTVCBAlgToken& ItemRef(std::size_t index) const { return FItems[FHead + index]; }

  using const_iterator = std::vector<TTVCBAlgToken>::const_iterator;
  const_iterator begin() const { return FItems.begin() + static_cast<std::ptrdiff_t>(FHead); }
  const_iterator end() const { return FItems.end(); }

private:
  std::vector<TTVCBAlgToken> FItems;
  std::size_t FHead = 0;
};

class TTVCBAlgTokenStack {
public:
  void Push(TTVCBAlgToken token) { FItems.push_back(std::move(token)); }
  // Removes and returns the top token; throws std::out_of_range when empty.
  TTVCBAlgToken Pop();
  // The top token; only when not empty.
  const TTVCBAlgToken& Top() const { return FItems.back(); }
  TTVCBAlgToken& Top() { return FItems.back(); }
  bool IsEmpty() const { return FItems.empty(); }
  std::size_t Size() const { return FItems.size(); }

private:
  std::vector<TTVCBAlgToken> FItems;
};
