/*
 * Keeps tokens in a deque of fixed-size blocks addressed by running indices: FHead is the first
 * token not yet popped and FEnd is one past the last appended, so index >> BlockShift picks the
 * block and the low bits the place in it. Append opens a new block at every BlockSize boundary,
 * and PopFront frees each block once the head has passed it, so consuming a long line does not
 * keep every block alive. The stack is a plain vector with a checked Pop, and AlgTokenKindName
 * maps a kind to its enumerator's name.
 */
#include "expr/Tokens.h"

#include <array>
#include <stdexcept>

TTVCBAlgTokenDeque::TTVCBAlgTokenDeque(const TTVCBAlgTokenDeque& other)
{
  // Copies by appending each token, so the copy's first block is sized to its contents like any
  // new line.
  for (const TTVCBAlgToken& t : other)
    Append(t);
}

TTVCBAlgTokenDeque& TTVCBAlgTokenDeque::operator=(const TTVCBAlgTokenDeque& other)
{
  if (this != &other) {
    // Copying into a temporary first leaves *this untouched if a token copy throws.
    TTVCBAlgTokenDeque copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TTVCBAlgTokenDeque::Append(TTVCBAlgToken token)
{
  // BlockSize must be a power of two for this mask to find a block boundary.
  if ((FEnd & (BlockSize - 1)) == 0) {
    // The first block grows as a line needs it, so that the many short expressions of a
    // program keep no more room than they use; the blocks after it are taken whole.
    const bool first = FBlocks.empty() || FEnd == 0;
    FBlocks.push_back(std::make_unique<TBlock>());
    if (!first) FBlocks.back()->reserve(BlockSize);
  }
  FBlocks[FEnd >> BlockShift]->push_back(std::move(token));
  ++FEnd;
}

TTVCBAlgToken TTVCBAlgTokenDeque::Get(std::size_t index) const
{
  // Returns a copy of the token, not a reference, after the bounds check.
  if (index >= Size()) throw std::out_of_range("TTVCBAlgTokenDeque: index out of range");
  return ItemRef(index);
}

TTVCBAlgToken TTVCBAlgTokenDeque::PopFront()
{
  if (IsEmpty()) throw std::out_of_range("TTVCBAlgTokenDeque: empty");
  // The moved-from slot stays in its block until that block is freed or the deque is cleared.
  TTVCBAlgToken t = std::move(At(FHead));
  ++FHead;
  if (FHead == FEnd) {
    // When the last token is popped the whole deque goes through Clear rather than keeping emptied
    // blocks.
    Clear();
  } else if ((FHead & (BlockSize - 1)) == 0) {
    // The block just left is done with: free it for the tokens that come next.
    FBlocks[(FHead >> BlockShift) - 1].reset();
  }
  return t;
}

TTVCBAlgToken TTVCBAlgTokenStack::Pop()
{
  // Popping an empty stack throws std::out_of_range, as PopFront does on an empty deque.
  if (FItems.empty()) throw std::out_of_range("TTVCBAlgTokenStack: empty");
  TTVCBAlgToken t = std::move(FItems.back());
  FItems.pop_back();
  return t;
}

const char* AlgTokenKindName(TTVCBAlgTokenKind kind) noexcept
{
  static constexpr std::array<const char*, AlgTokenKindCount> names = {"atkBracketOpen",
                                                                       "atkBracketClose",
                                                                       "atkAdd",
                                                                       "atkSubstract",
                                                                       "atkPlus",
                                                                       "atkMinus",
                                                                       "atkMultiply",
                                                                       "atkIDivide",
                                                                       "atkRDivide",
                                                                       "atkPower",
                                                                       "atkInteger",
                                                                       "atkReal",
                                                                       "atkBoolean",
                                                                       "atkString",
                                                                       "atkChar",
                                                                       "atkVariable",
                                                                       "atkComma",
                                                                       "atkFunction",
                                                                       "atkShiftLeft",
                                                                       "atkShiftRight",
                                                                       "atkAnd",
                                                                       "atkOr",
                                                                       "atkXor",
                                                                       "atkAssignment",
                                                                       "atkEqual",
                                                                       "atkNotEqual",
                                                                       "atkLess",
                                                                       "atkLessEqual",
                                                                       "atkGreater",
                                                                       "atkGreaterEqual",
                                                                       "atkNot",
                                                                       "atkModulo",
                                                                       "atkArrayOpenElement",
                                                                       "atkArrayCloseElement"};
  // The table is indexed by the kind's numeric value, so its entries must follow the enumerators'
  // order; a value outside 0 to AlgTokenKindCount - 1 gives "atkUnknown".
  const auto i = static_cast<std::int32_t>(kind);
  if (i < 0 || i >= AlgTokenKindCount) return "atkUnknown";
  return names[static_cast<std::size_t>(i)];
}
