/*
 * Keeps the expression's symbol tables and finds names across scopes, function calls and line
 * setup. When ScopedNames is set, each lookup lower-cases the name and tries up to three keys:
 * name plus the local suffix, the bare name, then name plus the main suffix. BuildScopeKeys writes
 * all three keys into one buffer. It caches the two hex suffixes in mutable fields, so the const
 * lookups FindIn, FindName and Resolve can refresh them when ScopeHash or MainScopeHash changes.
 * Calls go first to a registered built-in with a callable, then to OnFunction. Fail records an
 * error before throwing.
 */
#include "expr/Expression.h"

#include <cfenv>
#include <cstring>
#include <exception>
#include <utility>

#include "expr/BuiltIns.h"
#include "expr/TextHelpers.h"

namespace {

// Module start-up: reals divided by zero must give infinities or NaN, never a trap. x86-64
// Linux starts with every floating-point exception masked and double precision in SSE; we only
// clear stale flags here instead of touching the control word.
struct TExpressionModuleInit {
  TExpressionModuleInit()
  {
    std::feclearexcept(FE_ALL_EXCEPT);
    SeedAlgRandom();
  }
};
// A namespace-scope object, so its constructor runs during static initialization of this
// translation unit, before main.
const TExpressionModuleInit ExpressionModuleInit;

// "_" and 16 lower-case hex digits of the hash.
void WriteScopeSuffix(char (&buf)[17], std::int64_t hash)
{
  static constexpr char kHex[] = "0123456789abcdef";
  const auto h = static_cast<std::uint64_t>(hash);
  // The buffer gets exactly 17 chars and no terminator. Nibbles are written most significant
  // first, so hash 0x1F gives "_000000000000001f". A negative hash is read as unsigned, so -1
  // gives sixteen 'f'.
  buf[0] = '_';
  for (int k = 0; k < 16; ++k)
    buf[1 + k] = kHex[(h >> (60 - 4 * k)) & 0xF];
}

void AppendScopeSuffix(std::string& out, std::int64_t hash)
{
  char buf[17];
  WriteScopeSuffix(buf, hash);
  // sizeof buf is the full suffix length, since no NUL is stored.
  out.append(buf, sizeof buf);
}

std::string ScopeSuffix(bool scoped, std::int64_t hash)
{
  std::string s;
  if (scoped) AppendScopeSuffix(s, hash);
  return s;
}

}  // namespace

TTVCBAlgExpression::TTVCBAlgExpression(TTVCBAlgFunctionEvent onFunction, TTVCBAlgFunctionArityEvent onFunctionArity)
    : OnFunction(std::move(onFunction)), OnFunctionArity(std::move(onFunctionArity))
{
  RegisterBuiltIns();
}

TVariant TTVCBAlgExpression::GetConstant(std::string_view key)
{
  const std::string lower = LowerCaseText(key);
  if (const TVariant* v = std::as_const(Constants).Find(lower)) return *v;  // no private copy
  // Only reached on a miss, which inserts the Int8 0 and returns it; the const Find above never
  // inserts.
  return Constants.Set(lower, TVariant::Int8(0));
}

TVariant TTVCBAlgExpression::GetVariable(std::string_view key)
{
  const std::string lower = LowerCaseText(key);
  if (const TVariant* v = std::as_const(Variables).Find(lower)) return *v;
  return Variables.Set(lower, TVariant::Int8(0));
}

TTVCBAlgFunctionEntry TTVCBAlgExpression::GetFunction(std::string_view name) const
{
  if (const TTVCBAlgFunctionEntry* e = Functions.Find(LowerCaseText(name))) return *e;
  return {};
}

void TTVCBAlgExpression::SetConstant(std::string_view name, TVariant value) { Constants.Set(name, std::move(value)); }

void TTVCBAlgExpression::SetFunction(std::string_view name, TTVCBAlgFunctionEntry entry)
{
  Functions.Set(name, std::move(entry));
}

void TTVCBAlgExpression::SetVariable(std::string_view name, TVariant value) { Variables.Set(name, std::move(value)); }

std::string TTVCBAlgExpression::LocalScopeSuffix() const { return ScopeSuffix(ScopedNames, ScopeHash); }

std::string TTVCBAlgExpression::MainScopeSuffix() const { return ScopeSuffix(ScopedNames, MainScopeHash); }

std::string_view TTVCBAlgExpression::TScopeKeys::Local() const
{
  return Scoped ? std::string_view(Data + NameLength, NameLength + 17) : Bare();
}

std::string_view TTVCBAlgExpression::TScopeKeys::Main() const
{
  return Scoped ? std::string_view(Data + 2 * NameLength + 17, NameLength + 17) : Bare();
}

void TTVCBAlgExpression::BuildScopeKeys(std::string_view name, TScopeKeys& keys) const
{
  // The buffer layout is the bare name [0,n), then the local key [n,2n+17), then the main key
  // [2n+17,3n+34). For n=3 that gives 43 bytes. Inline covers names up to 42 chars (3*42+34 =
  // 160); longer names switch Data to Heap.
  const std::size_t need = 3 * name.size() + 34;
  if (need > sizeof keys.Inline) {
    keys.Heap.resize(need);
    keys.Data = keys.Heap.data();
  }
  char* p = keys.Data;
  // Only ASCII letters are folded; other bytes, including UTF-8, are copied unchanged.
  for (char c : name)
    *p++ = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  keys.NameLength = name.size();
  keys.Scoped = ScopedNames;
  // Unscoped, only the bare key is written, and Local() and Main() both return it.
  if (!ScopedNames) return;
  // The suffixes are rebuilt only on first use or after either hash changes.
  if (!FSuffixValid || FSuffixLocalHash != ScopeHash || FSuffixMainHash != MainScopeHash) {
    WriteScopeSuffix(FLocalSuffix, ScopeHash);
    WriteScopeSuffix(FMainSuffix, MainScopeHash);
    FSuffixLocalHash = ScopeHash;
    FSuffixMainHash = MainScopeHash;
    FSuffixValid = true;
  }
  const std::size_t n = keys.NameLength;
  // Copies the already lower-cased bare name from the start of the buffer.
  std::memcpy(p, keys.Data, n);
  std::memcpy(p + n, FLocalSuffix, 17);
  p += n + 17;
  std::memcpy(p, keys.Data, n);
  std::memcpy(p + n, FMainSuffix, 17);
}

bool TTVCBAlgExpression::FindIn(const TTVCBAlgVariableMap& map, std::string_view name, std::string& key) const
{
  TScopeKeys keys;
  BuildScopeKeys(name, keys);
  // When unscoped, all three views are the same bare key, so the map is simply probed three times.
  for (const std::string_view k : {keys.Local(), keys.Bare(), keys.Main()}) {
    if (map.Contains(k)) {
      key.assign(k);
      return true;
    }
  }
  key.clear();
  return false;
}

bool TTVCBAlgExpression::FindConstant(std::string_view name, std::string& key) const
{
  return FindIn(Constants, name, key);
}

bool TTVCBAlgExpression::FindVariable(std::string_view name, std::string& key) const
{
  return FindIn(Variables, name, key);
}

bool TTVCBAlgExpression::FindName(std::string_view name, std::string& key, bool& isConstant) const
{
  // As Resolve, into the caller's key, whose buffer a caller asking name after name reuses.
  TScopeKeys keys;
  BuildScopeKeys(name, keys);
  for (const std::string_view k : {keys.Local(), keys.Bare(), keys.Main()}) {
    // At each scope level a variable wins over a constant of the same key. A local constant still
    // beats a bare variable, because levels are tried in order.
    const bool variable = Variables.Contains(k);
    if (variable || Constants.Contains(k)) {
      key.assign(k);
      isConstant = !variable;
      return true;
    }
  }
  key.clear();
  isConstant = false;
  return false;
}

TTVCBAlgExpression::TResolved TTVCBAlgExpression::Resolve(std::string_view name, bool wantKey) const
{
  TResolved r;
  TScopeKeys keys;
  BuildScopeKeys(name, keys);
  const TTVCBAlgVariableMap& vars = Variables;
  const TTVCBAlgVariableMap& consts = Constants;
  for (const std::string_view k : {keys.Local(), keys.Bare(), keys.Main()}) {
    if (const TVariant* v = vars.Find(k)) {
      r.Value = v;
    } else if (const TVariant* c = consts.Find(k)) {
      r.Value = c;
      r.IsConstant = true;
    } else {
      continue;
    }
    r.Found = true;
    // The key is copied only on request, so plain value lookups do not allocate.
    if (wantKey) r.Key.assign(k);
    return r;
  }
  return r;
}

bool TTVCBAlgExpression::FunctionExists(std::string_view name) const
{
  const std::string lower = LowerCaseText(name);
  if (Functions.Contains(lower)) return true;
  if (!OnFunction) return false;
  // With OnFunction set but no arity handler, every name counts as existing.
  if (!OnFunctionArity) return true;
  // A handler may refuse an unknown name by throwing instead of answering negative.
  try {
    return OnFunctionArity(lower) >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

void TTVCBAlgExpression::CallFunction(TVariant& result, std::string_view name, std::span<const TVariant> args)
{
  const std::string lower = LowerCaseText(name);
  // An entry without a callable falls through to OnFunction rather than being called.
  if (const TTVCBAlgFunctionEntry* e = Functions.Find(lower); e && e->First) {
    result = e->First(args);
    return;
  }
  if (OnFunction) {
    OnFunction(result, lower, args);
    return;
  }
  // Position 0 fails HasError's Position ≥ 1 test, so this report alone leaves HasError false.
  ErrorReporter.Report(ekUnknownFunction, 0, std::string());
}

void TTVCBAlgExpression::RegisterBuiltIns() { TTVCBAlgExpressionBuiltIns::Register(*this); }

void TTVCBAlgExpression::Clear()
{
  Variables.Clear();
  Constants.Clear();
  Functions.Clear();
  Postfix.Clear();
  ErrorReporter.Clear();
}

// Exact key only; no scope suffixes are tried, unlike Resolve.
TVariant* TTVCBAlgExpression::GetVariableRef(std::string_view key) { return Variables.Find(LowerCaseText(key)); }

bool TTVCBAlgExpression::HasError() const
{
  if (ErrorReporter.Kind == ekNone || ErrorReporter.Position < 1) return false;
  // With a formatter, an error counts only if it yields text. Without one, a kind and a position
  // of at least 1 are enough.
  return ErrorReporter.OnFormat ? !ErrorReporter.GetMessage().empty() : true;
}

void TTVCBAlgExpression::SetExpression(std::string_view text)
{
  State = 0;
  ErrorReporter.Clear();
  ErrorReporter.Expression = std::string(text);
  // Whitespace-only text skips the tokenizer altogether.
  if (!TrimText(text).empty())
    Parse(Tokenize(text));
  else
    Postfix.Clear();  // a blank line must not evaluate the previous line's notation
}

void TTVCBAlgExpression::Fail(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message)
{
  ErrorReporter.Report(kind, position, message);
  // The reporter is filled before the throw, so the error survives the unwinding.
  throw ETVCBAlgException();
}
