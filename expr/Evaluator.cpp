// Evaluator of the expression language: runs the reverse Polish notation over a value stack.
//
// Integer arithmetic is exact 64-bit two's complement with wrap-around, done in unsigned
// arithmetic so no operand combination is undefined behaviour in C++.

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "expr/AlgTables.h"
#include "expr/Expression.h"
#include "expr/WrappingArithmetic.h"

namespace {

// Truncating division; the one overflowing case (smallest value div -1) wraps to itself.
std::int64_t TruncDiv(std::int64_t a, std::int64_t b)
{
  if (b == -1) return WrapNeg(a);
  return a / b;
}
std::int64_t TruncMod(std::int64_t a, std::int64_t b)
{
  if (b == -1) return 0;
  return a % b;
}

// One array access in progress: the array, the indices so far and the stack slot holding it.
struct TTVCBVariantArrayInfo {
  TVariant Array;
  std::vector<std::int64_t> Indices;
  std::size_t Slot = 0;
  bool IsTarget = false;  // begun by the assignment target's own name
};

enum class TTargetState { tsNone, tsElementPending, tsElementKnown };

// Numeric comparison of two numeric values: exact for integers, by double otherwise.
// Result: -1, 0, 1, or 2 when unordered (NaN).
int CompareNumbers(const TVariant& l, const TVariant& r)
{
  if (!l.IsFloating() && !r.IsFloating()) {
    const std::int64_t a = l.AsInt64(), b = r.AsInt64();
    return a < b ? -1 : a > b ? 1 : 0;
  }
  const double a = l.AsDouble(), b = r.AsDouble();
  if (std::isnan(a) || std::isnan(b)) return 2;
  return a < b ? -1 : a > b ? 1 : 0;
}

// Exact integer power with wrap-around; a negative exponent gives the truncated real power.
// Returns false for 0 to a negative power (an infinity, which no integer can hold).
bool IntPower(std::int64_t base, std::int64_t exp, std::int64_t& out)
{
  if (exp < 0) {
    if (base == 0) return false;
    if (base == 1)
      out = 1;
    else if (base == -1)
      out = (exp % 2 == 0) ? 1 : -1;
    else
      out = 0;
    return true;
  }
  std::uint64_t result = 1, b = static_cast<std::uint64_t>(base);
  auto e = static_cast<std::uint64_t>(exp);
  while (e) {
    if (e & 1u) result *= b;
    b *= b;
    e >>= 1;
  }
  out = static_cast<std::int64_t>(result);
  return true;
}

// Text, numbers and truth values each take only their own kind; any number takes any number.
bool IsAssignable(const TVariant& current, const TVariant& value)
{
  return (current.IsBoolean() && value.IsBoolean()) || (current.IsString() && value.IsString())
         || (current.IsNumeric() && value.IsNumeric());
}

}  // namespace

// One run over the notation: the value stack, the array accesses in progress and the assignment
// target. Every kind of token is one step; a step that fails reports at the token's position.
class TTVCBAlgExpression::TEvaluation {
public:
  explicit TEvaluation(TTVCBAlgExpression& expression)
      : Position(expression.Postfix.ItemRef(0).Position), FExpression(expression), FPostfix(expression.Postfix),
        FCount(FPostfix.Size())
  {
    FStack.reserve(16);
  }

  // The position of the token being run; errors that surface as exceptions are reported there.
  std::int64_t Position;

  // Runs every token and returns the one value left.
  TVariant Run()
  {
    ResolveAssignmentTarget();
    for (std::size_t i = 0; i < FCount; ++i) {
      TTVCBAlgToken& tok = FPostfix.ItemRef(i);
      Position = tok.Position;
      switch (tok.Kind) {
        case atkInteger:
        case atkReal:
        case atkBoolean:
        case atkString:
        case atkChar: PushLiteral(tok); break;
        case atkVariable: PushVariable(tok, i); break;
        case atkPlus:
        case atkMinus: ApplySign(tok.Kind); break;
        case atkNot: ApplyNot(tok); break;
        case atkFunction: CallFunction(tok); break;
        case atkArrayOpenElement: OpenIndex(); break;
        case atkArrayCloseElement: CloseIndex(i); break;
        case atkAssignment: Assign(); break;
        default: ApplyBinaryOperator(tok); break;
      }
    }
    return TakeResult();
  }

private:
  TTVCBAlgExpression& FExpression;
  TTVCBAlgTokenDeque& FPostfix;
  const std::size_t FCount;
  std::vector<TVariant> FStack;
  std::vector<TTVCBVariantArrayInfo> FArrays;
  std::string FTargetKey;
  TTargetState FTargetState = TTargetState::tsNone;
  std::vector<std::int64_t> FTargetIndices;
  // The assignment's left operand must be the target itself: slot 0, produced by the first
  // token and its own index chain, with no operator, call or extra value applied to it.
  bool FTargetSlotIntact = true;

  [[noreturn]] void Fail(TTVCBAlgErrorKind kind, const std::string& message = std::string())
  {
    FExpression.Fail(kind, Position, message);
  }

  TTVCBAlgTokenKind KindAt(std::size_t i) const { return FPostfix.ItemRef(i).Kind; }
  bool NextIsOpenIndex(std::size_t i) const { return i + 1 < FCount && KindAt(i + 1) == atkArrayOpenElement; }

  void NeedValues(std::size_t n, TTVCBAlgErrorKind kind)
  {
    if (FStack.size() < n) Fail(kind);
  }
  // Any operation that consumes stack slot 0 spoils it as an assignment target.
  void NoteConsumed(std::size_t popped)
  {
    if (FStack.size() <= popped) FTargetSlotIntact = false;
  }
  // not/and/or/xor tokens remember whether they worked on truth values or on bits.
  static void MarkBitwise(TTVCBAlgToken& tok, bool bitwise) { tok.Value = TVariant::Int8(bitwise ? 1 : 0); }

  // "name := ..." and "name[...] := ...": the target is decided before the first step.
  void ResolveAssignmentTarget()
  {
    if (FCount <= 2 || KindAt(FCount - 1) != atkAssignment || KindAt(0) != atkVariable) return;
    const std::string& name = FPostfix.ItemRef(0).Value.AsString();
    TResolved target = FExpression.Resolve(name, true);
    if (!target.Found || target.IsConstant) {
      if (target.IsConstant || FExpression.FunctionExists(name)) Fail(ekInvalidAssignment);
      Fail(ekUnknownIdentifier);
    }
    FTargetKey = std::move(target.Key);
    if (KindAt(1) == atkArrayOpenElement) FTargetState = TTargetState::tsElementPending;
  }

  void PushLiteral(const TTVCBAlgToken& tok) { FStack.push_back(tok.Value); }

  // The variable's or constant's value; before "[" it also begins an array access.
  void PushVariable(const TTVCBAlgToken& tok, std::size_t i)
  {
    const TResolved r = FExpression.Resolve(tok.Value.AsString(), false);
    if (!r.Found) Fail(ekUnknownIdentifier);
    FStack.push_back(*r.Value);
    if (NextIsOpenIndex(i)) FArrays.push_back({FStack.back(), {}, FStack.size() - 1, i == 0 && !FTargetKey.empty()});
  }

  // Unary plus and minus.
  void ApplySign(TTVCBAlgTokenKind kind)
  {
    NeedValues(1, ekInvalidSyntax);
    NoteConsumed(1);
    TVariant& top = FStack.back();
    if (!top.IsNumeric()) Fail(ekInvalidOperation);
    if (kind == atkMinus) {
      if (top.IsFloating())
        top = TVariant::Double(-top.AsDouble());
      else
        top = TVariant::Int64(WrapNeg(top.AsInt64()));
    }
  }

  // Logical not of a truth value, bitwise not of an integer.
  void ApplyNot(TTVCBAlgToken& tok)
  {
    NeedValues(1, ekInvalidSyntax);
    NoteConsumed(1);
    TVariant& top = FStack.back();
    if (top.IsBoolean()) {
      top = TVariant(!top.AsBoolean());
      MarkBitwise(tok, false);
    } else if (top.IsIntegral()) {
      top = TVariant::Int64(~top.AsInt64());
      MarkBitwise(tok, true);
    } else {
      Fail(ekInvalidOperation);
    }
  }

  // A built-in or a handler's function: its arguments on the stack are replaced by its result.
  void CallFunction(const TTVCBAlgToken& tok)
  {
    // Token names are lower case already; one lookup serves the check, the arity and the call.
    const std::string& name = tok.Value.AsString();
    const TTVCBAlgFunctionEntry* entry = FExpression.Functions.Find(name);
    if (!entry && !FExpression.OnFunction) Fail(ekUnknownFunction);
    const std::int64_t arity = FunctionArity(name, entry);
    // A negative arity is the handler's "no such function": a renamed or mistyped name, which
    // no number of arguments would make right.
    if (arity < 0) Fail(ekUnknownFunction);
    // The parser counted the arguments written; a different count never takes values from
    // outside the call's brackets.
    if (tok.ArgCount >= 0 && tok.ArgCount != arity) Fail(ekInvalidParametersCount);
    const auto n = static_cast<std::size_t>(arity);
    NeedValues(n, ekInvalidParametersCount);
    NoteConsumed(n);
    if (n == 0 && FStack.empty()) FTargetSlotIntact = false;
    const std::span<const TVariant> args(FStack.data() + FStack.size() - n, n);
    TVariant result = CallWithArguments(name, entry, args);
    FStack.resize(FStack.size() - n);
    FStack.push_back(std::move(result));
  }

  std::int64_t FunctionArity(const std::string& name, const TTVCBAlgFunctionEntry* entry)
  {
    if (entry) return entry->Second;
    if (!FExpression.OnFunctionArity) return 0;
    try {
      return FExpression.OnFunctionArity(name);
    } catch (const ETVCBAlgException& e) {
      Fail(ekCustom, e.what());
    }
  }

  TVariant CallWithArguments(const std::string& name, const TTVCBAlgFunctionEntry* entry,
                             std::span<const TVariant> args)
  {
    if (entry && entry->First) return entry->First(args);
    // A handler may throw the language's own exception without reporting anything itself; it
    // still ends the evaluation as a custom error with its text.
    TVariant result;
    try {
      FExpression.CallFunction(result, name, args);
    } catch (const ETVCBAlgException& e) {
      Fail(ekCustom, e.what());
    }
    return result;
  }

  // "[" only checks that an array access is in progress; the index follows as a value.
  void OpenIndex()
  {
    if (FArrays.empty()) Fail(ekInvalidArrayOperation);
  }

  // "]": the index on top of the stack joins the access; at the end of the index chain the
  // element takes the array's place.
  void CloseIndex(std::size_t i)
  {
    if (FArrays.empty() || FStack.empty()) Fail(ekInvalidArrayOperation);
    TTVCBVariantArrayInfo& access = FArrays.back();
    if (FStack.size() - 1 <= access.Slot) Fail(ekInvalidArrayOperation);
    const TVariant index = std::move(FStack.back());
    FStack.pop_back();
    if (!index.IsIntegral()) Fail(ekInvalidArrayOperation);
    const std::int64_t ix = index.AsInt64();
    // An index outside 32 bits addresses no element; it is not cut to 32 bits.
    if (ix < std::numeric_limits<std::int32_t>::min() || ix > std::numeric_limits<std::int32_t>::max())
      Fail(ekArrayElementDoesNotExist);
    access.Indices.push_back(ix);
    if (!NextIsOpenIndex(i)) ReadElement(i);
  }

  void ReadElement(std::size_t i)
  {
    TTVCBVariantArrayInfo& access = FArrays.back();
    if (access.IsTarget && FTargetState == TTargetState::tsElementPending) {
      FTargetIndices = access.Indices;
      FTargetState = TTargetState::tsElementKnown;
    }
    const TVariant* element = access.Array.ElementAt(access.Indices);
    const std::size_t slot = access.Slot;
    if (element) {
      TVariant value = *element;
      FArrays.pop_back();  // drop the access's share of the array before the slot's
      FStack[slot] = std::move(value);
    } else if (!RescueMissingElement(i, slot)) {
      Fail(ekArrayElementDoesNotExist);
    }
    if (FStack[slot].IsEmpty()) Fail(ekArrayElementDoesNotExist);
  }

  // Fallback: "(i < n) and (a[i] > 0)" with i = n is False, not an error. True when a later
  // and/or already decides the result from the truth value below the access.
  bool RescueMissingElement(std::size_t i, std::size_t slot)
  {
    const TVariant p = FStack.size() >= 2 ? FStack[FStack.size() - 2] : TVariant();
    if (p.IsNull() || i + 1 >= FCount || !p.IsBoolean()) return false;
    for (std::size_t k = i + 1; k < FCount; ++k) {
      const TTVCBAlgTokenKind kind = KindAt(k);
      if (kind != atkAnd && kind != atkOr && kind != atkXor) continue;
      if ((kind == atkAnd && !p.AsBoolean()) || (kind == atkOr && p.AsBoolean())) {
        FArrays.pop_back();
        FStack[slot] = TVariant(kind == atkOr);
        return true;
      }
      return false;
    }
    return false;
  }

  // ":=": stores the value into the target variable or element; the value is the result.
  void Assign()
  {
    NeedValues(2, ekInvalidSyntax);
    if (FTargetKey.empty()) Fail(ekInvalidAssignment);
    // Exactly the target and its value: "i + 1 := 2" or "x 5 := 1" store nothing.
    if (FStack.size() != 2 || !FTargetSlotIntact) Fail(ekInvalidAssignment);
    const TVariant& value = FStack[1];
    TVariant* stored = FExpression.GetVariableRef(FTargetKey);
    if (!stored) Fail(ekInvalidAssignment);
    const TVariant* current = stored;
    if (FTargetState == TTargetState::tsElementKnown) {
      current = stored->ElementAt(FTargetIndices);
      if (!current) Fail(ekInvalidAssignment);
    } else if (FTargetState == TTargetState::tsElementPending) {
      Fail(ekInvalidAssignment);
    }
    if (!IsAssignable(*current, value)) Fail(ekAssignedValuesTypesNotCompatible);
    // Release the stack's copy of the target value first, so a sole owner writes in place
    // instead of copying the whole array.
    FStack[0] = TVariant();
    if (FTargetState == TTargetState::tsElementKnown) {
      TVariant* element = stored->MutableElementAt(FTargetIndices);
      if (!element) Fail(ekInvalidAssignment);
      *element = value;
    } else {
      *stored = value;
    }
    TVariant result = std::move(FStack[1]);
    FStack.clear();
    FStack.push_back(std::move(result));
  }

  // The right operand is taken off the stack; the left one is replaced by the result.
  void ApplyBinaryOperator(TTVCBAlgToken& tok)
  {
    NeedValues(2, ekInvalidSyntax);
    NoteConsumed(2);
    TVariant r = std::move(FStack.back());
    FStack.pop_back();
    TVariant& l = FStack.back();
    switch (tok.Kind) {
      case atkAdd: Add(l, r); break;
      case atkSubstract:
      case atkMultiply: SubtractOrMultiply(l, r, tok.Kind); break;
      case atkRDivide: DivideReal(l, r); break;
      case atkIDivide:
      case atkModulo: DivideInteger(l, r, tok.Kind); break;
      case atkPower: Raise(l, r); break;
      case atkShiftLeft:
      case atkShiftRight: Shift(l, r, tok.Kind); break;
      case atkAnd:
      case atkOr:
      case atkXor: ApplyLogical(l, r, tok); break;
      case atkEqual:
      case atkNotEqual:
      case atkLess:
      case atkLessEqual:
      case atkGreater:
      case atkGreaterEqual: Compare(l, r, tok.Kind); break;
      default:
        // Brackets and commas never reach the notation; anything else is malformed.
        Fail(ekInvalidSyntax);
    }
  }

  // Numbers add, texts join.
  void Add(TVariant& l, const TVariant& r)
  {
    if (l.IsNumeric() && r.IsNumeric()) {
      if (l.IsFloating() || r.IsFloating())
        l = TVariant::Double(l.AsDouble() + r.AsDouble());
      else
        l = TVariant::Int64(WrapAdd(l.AsInt64(), r.AsInt64()));
    } else if (l.IsString() && r.IsString()) {
      l.AppendText(r.AsString());
    } else {
      Fail(ekInvalidConversion);
    }
  }

  void SubtractOrMultiply(TVariant& l, const TVariant& r, TTVCBAlgTokenKind kind)
  {
    if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion);
    if (l.IsFloating() || r.IsFloating()) {
      const double a = l.AsDouble(), b = r.AsDouble();
      l = TVariant::Double(kind == atkSubstract ? a - b : a * b);
    } else {
      const std::int64_t a = l.AsInt64(), b = r.AsInt64();
      l = TVariant::Int64(kind == atkSubstract ? WrapSub(a, b) : WrapMul(a, b));
    }
  }

  // "/" always divides as reals.
  void DivideReal(TVariant& l, const TVariant& r)
  {
    if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion);
    l = TVariant::Double(l.AsDouble() / r.AsDouble());
  }

  // div and mod.
  void DivideInteger(TVariant& l, const TVariant& r, TTVCBAlgTokenKind kind)
  {
    if (!l.IsIntegral() || !r.IsIntegral()) Fail(ekInvalidConversion);
    const std::int64_t a = l.AsInt64(), b = r.AsInt64();
    if (b == 0) Fail(ekIntegerDivisionByZero);
    l = TVariant::Int64(kind == atkIDivide ? TruncDiv(a, b) : TruncMod(a, b));
  }

  // "**": exact for integers, whose exponent must fit 32 bits.
  void Raise(TVariant& l, const TVariant& r)
  {
    if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion);
    if (l.IsFloating() || r.IsFloating()) {
      l = TVariant::Double(std::pow(l.AsDouble(), r.AsDouble()));
      return;
    }
    const std::int64_t e = r.AsInt64();
    if (e < std::numeric_limits<std::int32_t>::min() || e > std::numeric_limits<std::int32_t>::max())
      Fail(ekInvalidValue);
    std::int64_t out = 0;
    if (!IntPower(l.AsInt64(), e, out)) Fail(ekInvalidValue);
    l = TVariant::Int64(out);
  }

  // shl and shr of non-negative integers; the count is taken modulo 64.
  void Shift(TVariant& l, const TVariant& r, TTVCBAlgTokenKind kind)
  {
    if (!l.IsIntegral() || !r.IsIntegral()) Fail(ekInvalidConversion);
    const std::int64_t a = l.AsInt64(), b = r.AsInt64();
    if (a < 0 || b < 0) Fail(ekInvalidValue);
    const unsigned s = static_cast<unsigned>(b % 64);
    const auto ua = static_cast<std::uint64_t>(a);
    l = TVariant::Int64(static_cast<std::int64_t>(kind == atkShiftLeft ? ua << s : ua >> s));
  }

  // and, or, xor: logical on two truth values, bitwise on integers.
  void ApplyLogical(TVariant& l, const TVariant& r, TTVCBAlgToken& tok)
  {
    const TTVCBAlgTokenKind kind = tok.Kind;
    if (l.IsBoolean() && r.IsBoolean()) {
      const bool a = l.AsBoolean(), b = r.AsBoolean();
      l = TVariant(kind == atkAnd ? (a && b) : kind == atkOr ? (a || b) : (a != b));
      MarkBitwise(tok, false);
    } else if (l.IsIntegral() && r.IsIntegral()) {
      const std::int64_t a = l.AsInt64(), b = r.AsInt64();
      l = TVariant::Int64(kind == atkAnd ? (a & b) : kind == atkOr ? (a | b) : (a ^ b));
      MarkBitwise(tok, true);
    } else {
      Fail(ekInvalidConversion);
    }
  }

  // The six comparisons: numbers by value, texts by their bytes.
  void Compare(TVariant& l, const TVariant& r, TTVCBAlgTokenKind kind)
  {
    int c = 0;
    if (l.IsNumeric() && r.IsNumeric()) {
      c = CompareNumbers(l, r);
    } else if (l.IsString() && r.IsString()) {
      const int m = l.AsString().compare(r.AsString());  // bytes, unsigned
      c = m < 0 ? -1 : m > 0 ? 1 : 0;
    } else {
      // Text against number, arrays, unassigned values: no order is defined.
      Fail(ekInvalidOperation);
    }
    bool result = false;
    switch (kind) {
      case atkEqual: result = c == 0; break;
      case atkNotEqual: result = c != 0; break;
      case atkLess: result = c == -1; break;
      case atkLessEqual: result = c == -1 || c == 0; break;
      case atkGreater: result = c == 1; break;
      default: result = c == 1 || c == 0; break;
    }
    l = TVariant(result);
  }

  // The one value left after the last step; an empty stack gives the Int8 0.
  TVariant TakeResult()
  {
    if (FStack.empty()) FStack.push_back(TVariant::Int8(0));
    if (FStack.size() > 1) Fail(ekInvalidSyntax);
    return std::move(FStack.back());
  }
};

TVariant TTVCBAlgExpression::Evaluate()
{
  if (HasError()) return TVariant::Int8(0);
  if (Postfix.IsEmpty()) return TVariant(std::string());

  TEvaluation run(*this);
  try {
    try {
      TVariant result = run.Run();
      State = 2;
      return result;
    } catch (const EVariantError& e) {
      switch (e.Kind()) {
        case TVariantErrorKind::vekRange: Fail(ekInvalidValue, run.Position);
        case TVariantErrorKind::vekInvalidOp: Fail(ekInvalidOperation, run.Position);
        default: Fail(ekCustom, run.Position, e.what());
      }
    } catch (const ETVCBAlgException&) {
      throw;
    } catch (const std::bad_alloc&) {
      // The library's own text ("std::bad_alloc") means nothing to the user.
      Fail(ekCustom, run.Position, AlgOutOfMemoryMessage);
    } catch (const std::exception& e) {
      Fail(ekCustom, run.Position, e.what());
    } catch (...) {
      Fail(ekCustom, run.Position, "Unknown failure");
    }
  } catch (const ETVCBAlgException&) {
  }
  return TVariant::Int8(0);
}
