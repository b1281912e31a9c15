// Parser of the expression language: tokens to reverse Polish notation (shunting-yard).

#include <vector>

#include "expr/Expression.h"

// A higher number binds tighter. Unary-style atkPlus, atkMinus, atkPower and atkNot (9) come
// before multiplicative operators (8), then additive ones (7), then comparisons (5). For example,
// in a+b*c the * stays on the stack above + and is output first.
std::uint16_t GetPrecedence(const TTVCBAlgToken& token)
{
  switch (token.Kind) {
    case atkFunction: return 10;
    case atkPlus:
    case atkMinus:
    case atkPower:
    case atkNot: return 9;
    case atkMultiply:
    case atkIDivide:
    case atkRDivide:
    case atkShiftLeft:
    case atkShiftRight:
    case atkAnd:
    case atkModulo: return 8;
    case atkAdd:
    case atkSubstract:
    case atkOr:
    case atkXor: return 7;
    case atkArrayOpenElement:
    case atkArrayCloseElement: return 6;
    case atkEqual:
    case atkNotEqual:
    case atkLess:
    case atkLessEqual:
    case atkGreater:
    case atkGreaterEqual: return 5;
    default: return 0;
  }
}

namespace {

// Operands, brackets, commas and functions count as non-operators, so the popping loop in Parse
// stops at them; a bracket thus acts as a barrier, and a pending function waits for its bracket to
// close.
bool IsOperator(TTVCBAlgTokenKind k)
{
  switch (k) {
    case atkBracketOpen:
    case atkBracketClose:
    case atkArrayOpenElement:
    case atkArrayCloseElement:
    case atkInteger:
    case atkReal:
    case atkBoolean:
    case atkString:
    case atkChar:
    case atkVariable:
    case atkComma:
    case atkFunction: return false;
    default: return true;
  }
}

// These four pop only operators of strictly higher precedence, so a^b^c becomes a b c ^ ^ and
// groups from the right.
bool IsRightAssociative(TTVCBAlgTokenKind k) { return k == atkPlus || k == atkMinus || k == atkPower || k == atkNot; }

// One open bracket while parsing: a call's arguments are counted so the evaluator can reject a
// call with the wrong number of them.
struct TBracketFrame {
  bool IsCall = false;
  bool IsIndex = false;
  std::int32_t Commas = 0;
  bool Empty = true;  // nothing yet since the bracket or the last comma
};

}  // namespace

void TTVCBAlgExpression::Parse(TTVCBAlgTokenDeque tokens)
{
  // The output is emptied first, so an early return or a failed parse never leaves a previous
  // result behind.
  Postfix.Clear();
  if (HasError() || tokens.IsEmpty()) return;

  TTVCBAlgTokenStack ops;
  std::vector<TBracketFrame> frames;
  // This is the position of the final token, at least 1, and is used for errors found once no
  // token is left.
  std::int64_t lastPosition = 1;
  for (const TTVCBAlgToken& t : tokens)
    lastPosition = t.Position;
  if (lastPosition < 1) lastPosition = 1;

  // An error is reported at the token after the one being handled; without one, at the last
  // token of the text.
  const auto failHere = [&](TTVCBAlgErrorKind kind) {
    // The handled token has already been popped, so the position given is that of the next queued
    // token.
    Fail(kind, tokens.IsEmpty() ? lastPosition : tokens.ItemRef(0).Position);
  };
  const auto markContent = [&]() {
    if (!frames.empty()) frames.back().Empty = false;
  };

  try {
    bool afterFunction = false;
    while (!tokens.IsEmpty()) {
      TTVCBAlgToken t = tokens.PopFront();
      // Only a round bracket directly after a function token opens a call; every other token
      // clears afterFunction.
      const bool callBracket = afterFunction && t.Kind == atkBracketOpen;
      afterFunction = t.Kind == atkFunction;
      switch (t.Kind) {
        case atkInteger:
        case atkReal:
        case atkBoolean:
        case atkString:
        case atkChar:
        case atkVariable:
          markContent();
          Postfix.Append(std::move(t));
          break;
        case atkFunction:
          markContent();
          ops.Push(std::move(t));
          break;
        case atkArrayOpenElement:
          markContent();
          // The "[" goes both to the output and to the stack, so the evaluator sees where an index
          // begins while operators inside it still wait behind the bracket.
          frames.push_back({false, true, 0, true});
          Postfix.Append(t);
          ops.Push(std::move(t));
          break;
        case atkArrayCloseElement:
          while (!ops.IsEmpty() && ops.Top().Kind != atkArrayOpenElement) {
            if (ops.Top().Kind == atkBracketOpen) failHere(ekBracketMismatch);  // "(" ... "]"
            Postfix.Append(ops.Pop());
          }
          if (ops.IsEmpty()) failHere(ekBracketMismatch);
          // The "[" is dropped from the stack, and the "]" follows the index's operators in the
          // output.
          ops.Pop();
          frames.pop_back();
          Postfix.Append(std::move(t));
          break;
        case atkComma:
          while (!ops.IsEmpty() && ops.Top().Kind != atkBracketOpen) {
            if (ops.Top().Kind == atkArrayOpenElement) failHere(ekInvalidSyntax);  // "," in an index
            Postfix.Append(ops.Pop());
          }
          // An empty stack here means the comma stands outside any round bracket.
          if (ops.IsEmpty()) failHere(ekInvalidSyntax);
          // An empty argument ("f(1,)", "f(,1)") would let the call take a foreign value.
          if (frames.back().IsCall && frames.back().Empty) failHere(ekInvalidSyntax);
          // The comma count gives the argument count later; Empty is reset so the next argument
          // must have content.
          ++frames.back().Commas;
          frames.back().Empty = true;
          break;
        case atkBracketOpen:
          markContent();
          frames.push_back({callBracket, false, 0, true});
          ops.Push(std::move(t));
          break;
        case atkBracketClose: {
          while (!ops.IsEmpty() && ops.Top().Kind != atkBracketOpen) {
            if (ops.Top().Kind == atkArrayOpenElement) failHere(ekBracketMismatch);  // "[" ... ")"
            Postfix.Append(ops.Pop());
          }
          if (ops.IsEmpty()) failHere(ekBracketMismatch);
          ops.Pop();
          const TBracketFrame frame = frames.back();
          frames.pop_back();
          // This catches a trailing empty argument: in f(1,) the comma passed its check, but the
          // bracket closes with Empty set and one comma counted.
          if (frame.IsCall && frame.Empty && frame.Commas > 0) failHere(ekInvalidSyntax);
          bool first = true;
          while (!ops.IsEmpty() && ops.Top().Kind == atkFunction) {
            TTVCBAlgToken f = ops.Pop();
            // For f(a,b) one comma plus content gives ArgCount 2, and f() stays Empty with no
            // comma, giving 0. Only the function popped first gets the count.
            if (first && frame.IsCall) f.ArgCount = frame.Empty ? 0 : frame.Commas + 1;
            first = false;
            Postfix.Append(std::move(f));
          }
          break;
        }
        default: {  // an operator
          markContent();
          const bool right = IsRightAssociative(t.Kind);
          const std::uint16_t p = GetPrecedence(t);
          while (!ops.IsEmpty() && IsOperator(ops.Top().Kind)) {
            const std::uint16_t q = GetPrecedence(ops.Top());
            // A left-associative operator pops equal or higher precedence, so a-b+c becomes a b -
            // c +; a right-associative one pops only higher precedence.
            if ((!right && p <= q) || (right && p < q))
              Postfix.Append(ops.Pop());
            else
              break;
          }
          ops.Push(std::move(t));
          break;
        }
      }
    }
    // Any bracket still open at the end, round or square, is a mismatch.
    while (!ops.IsEmpty()) {
      const TTVCBAlgTokenKind k = ops.Top().Kind;
      // An open bracket of either kind still on the stack means its closing bracket never came;
      // operators left behind go to the output in stack order.
      if (k == atkBracketOpen || k == atkBracketClose || k == atkArrayOpenElement)
        Fail(ekBracketMismatch, lastPosition);
      Postfix.Append(ops.Pop());
    }
  } catch (const ETVCBAlgException&) {
    // A failure leaves the output empty, so no partial postfix can be evaluated.
    Postfix.Clear();
  }
  State = 1;
}
