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

namespace {

constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

std::int64_t WrapAdd(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t WrapSub(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
std::int64_t WrapMul(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
std::int64_t WrapNeg(std::int64_t a) {
  return static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(a));
}
// Truncating division; the one overflowing case (smallest value div -1) wraps to itself.
std::int64_t TruncDiv(std::int64_t a, std::int64_t b) {
  if (b == -1) return WrapNeg(a);
  return a / b;
}
std::int64_t TruncMod(std::int64_t a, std::int64_t b) {
  if (b == -1) return 0;
  return a % b;
}

bool IsLiteral(TTVCBAlgTokenKind k) {
  return k == atkInteger || k == atkReal || k == atkBoolean || k == atkString || k == atkChar;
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
int CompareNumbers(const TVariant& l, const TVariant& r) {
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
bool IntPower(std::int64_t base, std::int64_t exp, std::int64_t& out) {
  if (exp < 0) {
    if (base == 0) return false;
    if (base == 1) out = 1;
    else if (base == -1) out = (exp % 2 == 0) ? 1 : -1;
    else out = 0;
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

}  // namespace

TVariant TTVCBAlgExpression::Evaluate() {
  if (HasError()) return TVariant::Int8(0);
  if (Postfix.IsEmpty()) return TVariant(std::string());

  const std::size_t count = Postfix.Size();
  std::vector<TVariant> stack;
  stack.reserve(16);
  std::vector<TTVCBVariantArrayInfo> arrays;
  std::string targetKey;
  TTargetState targetState = TTargetState::tsNone;
  std::vector<std::int64_t> targetIndices;
  // The assignment's left operand must be the target itself: slot 0, produced by the first
  // token and its own index chain, with no operator, call or extra value applied to it.
  bool targetSlotIntact = true;
  std::int64_t position = Postfix.ItemRef(0).Position;

  const auto kindAt = [&](std::size_t i) { return Postfix.ItemRef(i).Kind; };
  const auto needValues = [&](std::size_t n, TTVCBAlgErrorKind kind) {
    if (stack.size() < n) Fail(kind, position);
  };
  // Any operation that consumes stack slot 0 spoils it as an assignment target.
  const auto consumes = [&](std::size_t popped) {
    if (stack.size() <= popped) targetSlotIntact = false;
  };
  const auto mark = [&](std::size_t i, bool bitwise) {
    Postfix.ItemRef(i).Value = TVariant::Int8(bitwise ? 1 : 0);
  };

  try {
    try {
      // The assignment target, decided before the main loop.
      if (count > 2 && kindAt(count - 1) == atkAssignment && kindAt(0) == atkVariable) {
        const TTVCBAlgToken& first = Postfix.ItemRef(0);
        TResolved target = Resolve(first.Value.AsString(), true);
        if (!target.Found || target.IsConstant) {
          if (target.IsConstant || FunctionExists(first.Value.AsString()))
            Fail(ekInvalidAssignment, first.Position);
          Fail(ekUnknownIdentifier, first.Position);
        }
        targetKey = std::move(target.Key);
        if (kindAt(1) == atkArrayOpenElement) targetState = TTargetState::tsElementPending;
      }

      for (std::size_t i = 0; i < count; ++i) {
        const TTVCBAlgToken& tok = Postfix.ItemRef(i);
        position = tok.Position;
        const bool nextIsOpen = i + 1 < count && kindAt(i + 1) == atkArrayOpenElement;

        if (IsLiteral(tok.Kind)) {
          stack.push_back(tok.Value);
          continue;
        }
        switch (tok.Kind) {
          case atkVariable: {
            const TResolved r = Resolve(tok.Value.AsString(), false);
            if (!r.Found) Fail(ekUnknownIdentifier, position);
            stack.push_back(*r.Value);
            if (nextIsOpen)
              arrays.push_back({stack.back(), {}, stack.size() - 1, i == 0 && !targetKey.empty()});
            break;
          }
          case atkPlus:
          case atkMinus: {
            needValues(1, ekInvalidSyntax);
            consumes(1);
            TVariant& top = stack.back();
            if (!top.IsNumeric()) Fail(ekInvalidOperation, position);
            if (tok.Kind == atkMinus) {
              if (top.IsFloating()) top = TVariant::Double(-top.AsDouble());
              else top = TVariant::Int64(WrapNeg(top.AsInt64()));
            }
            break;
          }
          case atkNot: {
            needValues(1, ekInvalidSyntax);
            consumes(1);
            TVariant& top = stack.back();
            if (top.IsBoolean()) {
              top = TVariant(!top.AsBoolean());
              mark(i, false);
            } else if (top.IsIntegral()) {
              top = TVariant::Int64(~top.AsInt64());
              mark(i, true);
            } else {
              Fail(ekInvalidOperation, position);
            }
            break;
          }
          case atkFunction: {
            // Token names are lower case already; one lookup serves the check, the arity and
            // the call.
            const std::string& name = tok.Value.AsString();
            const TTVCBAlgFunctionEntry* entry = Functions.Find(name);
            if (!entry && !OnFunction) Fail(ekUnknownFunction, position);
            std::int64_t arity = 0;
            if (entry)
              arity = entry->Second;
            else if (OnFunctionArity) {
              try {
                arity = OnFunctionArity(name);
              } catch (const ETVCBAlgException& e) {
                Fail(ekCustom, position, e.what());
              }
            }
            // A negative arity is the handler's "no such function": a renamed or mistyped
            // name, which no number of arguments would make right.
            if (arity < 0) Fail(ekUnknownFunction, position);
            // The parser counted the arguments written; a different count never takes values
            // from outside the call's brackets.
            if (tok.ArgCount >= 0 && tok.ArgCount != arity) Fail(ekInvalidParametersCount, position);
            needValues(static_cast<std::size_t>(arity), ekInvalidParametersCount);
            const auto n = static_cast<std::size_t>(arity);
            consumes(n);
            if (n == 0 && stack.empty()) targetSlotIntact = false;
            const std::span<const TVariant> args(stack.data() + stack.size() - n, n);
            TVariant result;
            if (entry && entry->First) {
              result = entry->First(args);
            } else {
              // A handler may throw the language's own exception without reporting anything
              // itself; it still ends the evaluation as a custom error with its text.
              try {
                CallFunction(result, name, args);
              } catch (const ETVCBAlgException& e) {
                Fail(ekCustom, position, e.what());
              }
            }
            stack.resize(stack.size() - n);
            stack.push_back(std::move(result));
            break;
          }
          case atkArrayOpenElement:
            if (arrays.empty()) Fail(ekInvalidArrayOperation, position);
            break;
          case atkArrayCloseElement: {
            if (arrays.empty() || stack.empty()) Fail(ekInvalidArrayOperation, position);
            TTVCBVariantArrayInfo& access = arrays.back();
            if (stack.size() - 1 <= access.Slot) Fail(ekInvalidArrayOperation, position);
            const TVariant index = std::move(stack.back());
            stack.pop_back();
            if (!index.IsIntegral()) Fail(ekInvalidArrayOperation, position);
            const std::int64_t ix = index.AsInt64();
            // An index outside 32 bits addresses no element; it is not cut to 32 bits.
            if (ix < std::numeric_limits<std::int32_t>::min() ||
                ix > std::numeric_limits<std::int32_t>::max())
              Fail(ekArrayElementDoesNotExist, position);
            access.Indices.push_back(ix);
            if (nextIsOpen) break;

            if (access.IsTarget && targetState == TTargetState::tsElementPending) {
              targetIndices = access.Indices;
              targetState = TTargetState::tsElementKnown;
            }
            const TVariant* element = access.Array.ElementAt(access.Indices);
            const std::size_t slot = access.Slot;
            if (element) {
              TVariant value = *element;
              arrays.pop_back();  // drop the access's share of the array before the slot's
              stack[slot] = std::move(value);
            } else {
              // Fallback: "(i < n) and (a[i] > 0)" with i = n is False, not an error.
              const TVariant p = stack.size() >= 2 ? stack[stack.size() - 2] : TVariant();
              bool rescued = false;
              if (!p.IsNull() && i + 1 < count && p.IsBoolean()) {
                for (std::size_t k = i + 1; k < count; ++k) {
                  const TTVCBAlgTokenKind kk = kindAt(k);
                  if (kk != atkAnd && kk != atkOr && kk != atkXor) continue;
                  if ((kk == atkAnd && !p.AsBoolean()) || (kk == atkOr && p.AsBoolean())) {
                    arrays.pop_back();
                    stack[slot] = TVariant(kk == atkOr);
                    rescued = true;
                  }
                  break;
                }
              }
              if (!rescued) Fail(ekArrayElementDoesNotExist, position);
            }
            if (stack[slot].IsEmpty()) Fail(ekArrayElementDoesNotExist, position);
            break;
          }
          case atkAssignment: {
            needValues(2, ekInvalidSyntax);
            if (targetKey.empty()) Fail(ekInvalidAssignment, position);
            // Exactly the target and its value: "i + 1 := 2" or "x 5 := 1" store nothing.
            if (stack.size() != 2 || !targetSlotIntact) Fail(ekInvalidAssignment, position);
            const TVariant& r = stack[1];
            TVariant* stored = GetVariableRef(targetKey);
            if (!stored) Fail(ekInvalidAssignment, position);
            TVariant current;
            if (targetState == TTargetState::tsElementKnown) {
              const TVariant* e = stored->ElementAt(targetIndices);
              if (!e) Fail(ekInvalidAssignment, position);
              current = *e;
            } else if (targetState == TTargetState::tsElementPending) {
              Fail(ekInvalidAssignment, position);
            } else {
              current = *stored;
            }
            const bool compatible = (current.IsBoolean() && r.IsBoolean()) ||
                                    (current.IsString() && r.IsString()) ||
                                    (current.IsNumeric() && r.IsNumeric());
            if (!compatible) Fail(ekAssignedValuesTypesNotCompatible, position);
            if (targetState == TTargetState::tsElementKnown) {
              // Release the stack's copy of the target value first, so a sole owner writes in
              // place instead of copying the whole array.
              stack[0] = TVariant();
              TVariant* e = stored->MutableElementAt(targetIndices);
              if (!e) Fail(ekInvalidAssignment, position);
              *e = r;
            } else {
              stack[0] = TVariant();
              *stored = r;
            }
            TVariant value = std::move(stack[1]);
            stack.clear();
            stack.push_back(std::move(value));
            break;
          }
          default: {  // binary operators
            needValues(2, ekInvalidSyntax);
            consumes(2);
            TVariant r = std::move(stack.back());
            stack.pop_back();
            TVariant& l = stack.back();  // replaced by the result
            switch (tok.Kind) {
              case atkAdd:
                if (l.IsNumeric() && r.IsNumeric()) {
                  if (l.IsFloating() || r.IsFloating()) l = TVariant::Double(l.AsDouble() + r.AsDouble());
                  else l = TVariant::Int64(WrapAdd(l.AsInt64(), r.AsInt64()));
                } else if (l.IsString() && r.IsString()) {
                  l.AppendText(r.AsString());
                } else {
                  Fail(ekInvalidConversion, position);
                }
                break;
              case atkSubstract:
              case atkMultiply:
                if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion, position);
                if (l.IsFloating() || r.IsFloating()) {
                  const double a = l.AsDouble(), b = r.AsDouble();
                  l = TVariant::Double(tok.Kind == atkSubstract ? a - b : a * b);
                } else {
                  const std::int64_t a = l.AsInt64(), b = r.AsInt64();
                  l = TVariant::Int64(tok.Kind == atkSubstract ? WrapSub(a, b) : WrapMul(a, b));
                }
                break;
              case atkRDivide:
                if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion, position);
                l = TVariant::Double(l.AsDouble() / r.AsDouble());
                break;
              case atkIDivide:
              case atkModulo: {
                if (!l.IsIntegral() || !r.IsIntegral()) Fail(ekInvalidConversion, position);
                const std::int64_t a = l.AsInt64(), b = r.AsInt64();
                if (b == 0) Fail(ekIntegerDivisionByZero, position);
                l = TVariant::Int64(tok.Kind == atkIDivide ? TruncDiv(a, b) : TruncMod(a, b));
                break;
              }
              case atkPower:
                if (!l.IsNumeric() || !r.IsNumeric()) Fail(ekInvalidConversion, position);
                if (l.IsFloating() || r.IsFloating()) {
                  l = TVariant::Double(std::pow(l.AsDouble(), r.AsDouble()));
                } else {
                  const std::int64_t e = r.AsInt64();
                  if (e < std::numeric_limits<std::int32_t>::min() ||
                      e > std::numeric_limits<std::int32_t>::max())
                    Fail(ekInvalidValue, position);
                  std::int64_t out = 0;
                  if (!IntPower(l.AsInt64(), e, out)) Fail(ekInvalidValue, position);
                  l = TVariant::Int64(out);
                }
                break;
              case atkShiftLeft:
              case atkShiftRight: {
                if (!l.IsIntegral() || !r.IsIntegral()) Fail(ekInvalidConversion, position);
                const std::int64_t a = l.AsInt64(), b = r.AsInt64();
                if (a < 0 || b < 0) Fail(ekInvalidValue, position);
                const unsigned s = static_cast<unsigned>(b % 64);
                const auto ua = static_cast<std::uint64_t>(a);
                l = TVariant::Int64(static_cast<std::int64_t>(tok.Kind == atkShiftLeft ? ua << s : ua >> s));
                break;
              }
              case atkAnd:
              case atkOr:
              case atkXor:
                if (l.IsBoolean() && r.IsBoolean()) {
                  const bool a = l.AsBoolean(), b = r.AsBoolean();
                  l = TVariant(tok.Kind == atkAnd ? (a && b) : tok.Kind == atkOr ? (a || b) : (a != b));
                  mark(i, false);
                } else if (l.IsIntegral() && r.IsIntegral()) {
                  const std::int64_t a = l.AsInt64(), b = r.AsInt64();
                  l = TVariant::Int64(tok.Kind == atkAnd ? (a & b) : tok.Kind == atkOr ? (a | b) : (a ^ b));
                  mark(i, true);
                } else {
                  Fail(ekInvalidConversion, position);
                }
                break;
              case atkEqual:
              case atkNotEqual:
              case atkLess:
              case atkLessEqual:
              case atkGreater:
              case atkGreaterEqual: {
                int c = 0;
                if (l.IsNumeric() && r.IsNumeric()) {
                  c = CompareNumbers(l, r);
                } else if (l.IsString() && r.IsString()) {
                  const int m = l.AsString().compare(r.AsString());  // bytes, unsigned
                  c = m < 0 ? -1 : m > 0 ? 1 : 0;
                } else {
                  // Text against number, arrays, unassigned values: no order is defined.
                  Fail(ekInvalidOperation, position);
                }
                bool res = false;
                switch (tok.Kind) {
                  case atkEqual: res = c == 0; break;
                  case atkNotEqual: res = c != 0; break;
                  case atkLess: res = c == -1; break;
                  case atkLessEqual: res = c == -1 || c == 0; break;
                  case atkGreater: res = c == 1; break;
                  default: res = c == 1 || c == 0; break;
                }
                l = TVariant(res);
                break;
              }
              default:
                // Brackets and commas never reach the notation; anything else is malformed.
                Fail(ekInvalidSyntax, position);
            }
            break;
          }
        }
      }

      if (stack.empty()) stack.push_back(TVariant::Int8(0));
      if (stack.size() > 1) Fail(ekInvalidSyntax, Postfix.ItemRef(count - 1).Position);
      State = 2;
      return std::move(stack.back());
    } catch (const EVariantError& e) {
      switch (e.Kind()) {
        case TVariantErrorKind::vekRange: Fail(ekInvalidValue, position);
        case TVariantErrorKind::vekInvalidOp: Fail(ekInvalidOperation, position);
        default: Fail(ekCustom, position, e.what());
      }
    } catch (const ETVCBAlgException&) {
      throw;
    } catch (const std::bad_alloc&) {
      // The library's own text ("std::bad_alloc") means nothing to the user.
      Fail(ekCustom, position, AlgOutOfMemoryMessage);
    } catch (const std::exception& e) {
      Fail(ekCustom, position, e.what());
    } catch (...) {
      Fail(ekCustom, position, "Unknown failure");
    }
  } catch (const ETVCBAlgException&) {
  }
  return TVariant::Int8(0);
}
