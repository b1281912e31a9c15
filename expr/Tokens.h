#pragma once
// Tokens of the expression language and the two token containers: the tokenizer's output /
// the expression's reverse Polish notation (TTVCBAlgTokenDeque) and the parser's operator stack
// (TTVCBAlgTokenStack). The kind numbering is shared with the code generator's tables.

#include <cstddef>
#include <cstdint>
#include <memory>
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
// current front. The tokens are kept in blocks of a fixed size rather than in one array: a long
// line's list never moves as it grows, the parser's removals at the front free whole blocks,
// and no block is large enough for the allocator to map it afresh from the system for every
// line, as one array of a 10 MB line's 700,000 tokens was (and again at every doubling).
class TTVCBAlgTokenDeque {
public:
  TTVCBAlgTokenDeque() = default;
  TTVCBAlgTokenDeque(const TTVCBAlgTokenDeque& other);
  TTVCBAlgTokenDeque& operator=(const TTVCBAlgTokenDeque& other);
  TTVCBAlgTokenDeque(TTVCBAlgTokenDeque&&) noexcept = default;
  TTVCBAlgTokenDeque& operator=(TTVCBAlgTokenDeque&&) noexcept = default;

  void Append(TTVCBAlgToken token);
  // A copy of the token at index; throws std::out_of_range outside 0 .. Size()-1.
  TTVCBAlgToken Get(std::size_t index) const;
  // Removes and returns the token at index 0; throws std::out_of_range when empty.
  TTVCBAlgToken PopFront();
  void Clear()
  {
    FBlocks.clear();
    FHead = 0;
    FEnd = 0;
  }
  bool IsEmpty() const { return Size() < 1; }
  std::size_t Size() const { return FEnd - FHead; }
  // Reference to the token at index for rewriting in place; the caller keeps index < Size().
  TTVCBAlgToken& ItemRef(std::size_t index) { return At(FHead + index); }
  const TTVCBAlgToken& ItemRef(std::size_t index) const { return At(FHead + index); }

  class const_iterator {
  public:
    const_iterator(const TTVCBAlgTokenDeque& list, std::size_t at) : FList(&list), FAt(at) {}
    const TTVCBAlgToken& operator*() const { return FList->At(FAt); }
    const TTVCBAlgToken* operator->() const { return &FList->At(FAt); }
    const_iterator& operator++()
    {
      ++FAt;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return FAt == other.FAt; }
    bool operator!=(const const_iterator& other) const { return FAt != other.FAt; }

  private:
    const TTVCBAlgTokenDeque* FList;
    std::size_t FAt;
  };
  const_iterator begin() const { return const_iterator(*this, FHead); }
  const_iterator end() const { return const_iterator(*this, FEnd); }

private:
  // 1024 tokens of 56 bytes: well under the size the allocator maps from the system.
  static constexpr std::size_t BlockShift = 10;
  static constexpr std::size_t BlockSize = std::size_t{1} << BlockShift;
  using TBlock = std::vector<TTVCBAlgToken>;

  // Absolute positions count from the first block, which may have been freed already.
  TTVCBAlgToken& At(std::size_t at) { return (*FBlocks[at >> BlockShift])[at & (BlockSize - 1)]; }
  const TTVCBAlgToken& At(std::size_t at) const { return (*FBlocks[at >> BlockShift])[at & (BlockSize - 1)]; }

  std::vector<std::unique_ptr<TBlock>> FBlocks;
  std::size_t FHead = 0;
  std::size_t FEnd = 0;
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
