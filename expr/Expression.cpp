#include "expr/Expression.h"

#include <cfenv>
#include <cstdio>

#include "expr/BuiltIns.h"
#include "expr/TextHelpers.h"

namespace {

// Module start-up: reals divided by zero must give infinities or NaN, never a trap. x86-64
// Linux starts with every floating-point exception masked and double precision in SSE; we only
// clear stale flags here instead of touching the control word.
struct TExpressionModuleInit {
  TExpressionModuleInit() {
    std::feclearexcept(FE_ALL_EXCEPT);
    SeedAlgRandom();
  }
};
const TExpressionModuleInit ExpressionModuleInit;

std::string ScopeSuffix(bool scoped, std::int64_t hash) {
  if (!scoped) return {};
  char buf[24];
  std::snprintf(buf, sizeof buf, "_%016llx",
                static_cast<unsigned long long>(static_cast<std::uint64_t>(hash)));
  return buf;
}

}  // namespace

TTVCBAlgExpression::TTVCBAlgExpression(TTVCBAlgFunctionEvent onFunction,
                                       TTVCBAlgFunctionArityEvent onFunctionArity)
    : OnFunction(std::move(onFunction)), OnFunctionArity(std::move(onFunctionArity)) {
  RegisterBuiltIns();
}

TVariant TTVCBAlgExpression::GetConstant(std::string_view key) {
  const std::string lower = LowerCaseText(key);
  if (const TVariant* v = Constants.Find(lower)) return *v;
  return Constants.Set(lower, TVariant::Int8(0));
}

TVariant TTVCBAlgExpression::GetVariable(std::string_view key) {
  const std::string lower = LowerCaseText(key);
  if (const TVariant* v = Variables.Find(lower)) return *v;
  return Variables.Set(lower, TVariant::Int8(0));
}

TTVCBAlgFunctionEntry TTVCBAlgExpression::GetFunction(std::string_view name) const {
  if (const TTVCBAlgFunctionEntry* e = Functions.Find(LowerCaseText(name))) return *e;
  return {};
}

void TTVCBAlgExpression::SetConstant(std::string_view name, TVariant value) {
  Constants.Set(name, std::move(value));
}

void TTVCBAlgExpression::SetFunction(std::string_view name, TTVCBAlgFunctionEntry entry) {
  Functions.Set(name, std::move(entry));
}

void TTVCBAlgExpression::SetVariable(std::string_view name, TVariant value) {
  Variables.Set(name, std::move(value));
}

std::string TTVCBAlgExpression::LocalScopeSuffix() const { return ScopeSuffix(ScopedNames, ScopeHash); }

std::string TTVCBAlgExpression::MainScopeSuffix() const {
  return ScopeSuffix(ScopedNames, MainScopeHash);
}

bool TTVCBAlgExpression::FindIn(const TTVCBAlgVariableMap& map, std::string_view name,
                                std::string& key) const {
  const std::string lower = LowerCaseText(name);
  if (ScopedNames) {
    std::string k = lower + LocalScopeSuffix();
    if (map.Contains(k)) {
      key = std::move(k);
      return true;
    }
  }
  if (map.Contains(lower)) {
    key = lower;
    return true;
  }
  if (ScopedNames) {
    std::string k = lower + MainScopeSuffix();
    if (map.Contains(k)) {
      key = std::move(k);
      return true;
    }
  }
  key.clear();
  return false;
}

bool TTVCBAlgExpression::FindConstant(std::string_view name, std::string& key) const {
  return FindIn(Constants, name, key);
}

bool TTVCBAlgExpression::FindVariable(std::string_view name, std::string& key) const {
  return FindIn(Variables, name, key);
}

TTVCBAlgExpression::TResolved TTVCBAlgExpression::Resolve(std::string_view name) const {
  TResolved r;
  const std::string lower = LowerCaseText(name);
  const auto tryKey = [&](std::string key) {
    if (Variables.Contains(key)) {
      r = {true, false, std::move(key)};
      return true;
    }
    if (Constants.Contains(key)) {
      r = {true, true, std::move(key)};
      return true;
    }
    return false;
  };
  if (ScopedNames && tryKey(lower + LocalScopeSuffix())) return r;
  if (tryKey(lower)) return r;
  if (ScopedNames && tryKey(lower + MainScopeSuffix())) return r;
  return r;
}

bool TTVCBAlgExpression::FunctionExists(std::string_view name) const {
  return Functions.Contains(LowerCaseText(name)) || static_cast<bool>(OnFunction);
}

void TTVCBAlgExpression::CallFunction(TVariant& result, std::string_view name,
                                      std::span<const TVariant> args) {
  const std::string lower = LowerCaseText(name);
  if (const TTVCBAlgFunctionEntry* e = Functions.Find(lower); e && e->First) {
    result = e->First(args);
    return;
  }
  if (OnFunction) {
    OnFunction(result, lower, args);
    return;
  }
  ErrorReporter.Report(ekUnknownFunction, 0, std::string());
}

void TTVCBAlgExpression::RegisterBuiltIns() { TTVCBAlgExpressionBuiltIns::Register(*this); }

void TTVCBAlgExpression::Clear() {
  Variables.Clear();
  Constants.Clear();
  Functions.Clear();
  Postfix.Clear();
  ErrorReporter.Clear();
}

TVariant* TTVCBAlgExpression::GetVariableRef(std::string_view key) {
  return Variables.Find(LowerCaseText(key));
}

bool TTVCBAlgExpression::HasError() const {
  if (ErrorReporter.Kind == ekNone || ErrorReporter.Position < 1) return false;
  return ErrorReporter.OnFormat ? !ErrorReporter.GetMessage().empty() : true;
}

void TTVCBAlgExpression::SetExpression(std::string_view text) {
  State = 0;
  ErrorReporter.Clear();
  ErrorReporter.Expression = std::string(text);
  if (!TrimText(text).empty())
    Parse(Tokenize(text));
  else
    Postfix.Clear();  // a blank line must not evaluate the previous line's notation
}

void TTVCBAlgExpression::Fail(TTVCBAlgErrorKind kind, std::int64_t position,
                              const std::string& message) {
  ErrorReporter.Report(kind, position, message);
  throw ETVCBAlgException();
}
