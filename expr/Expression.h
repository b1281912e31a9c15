#pragma once
// TTVCBAlgExpression: one evaluation of one line of the expression language. It holds the
// variables, constants and functions the line may use, the line in reverse Polish notation,
// the scope settings that decide how a bare name is found, the callbacks for functions that are
// not built in, and the error reporter. Usual use:
//
//   TTVCBAlgExpression e;                  // built-ins registered
//   e.SetVariable("i", TVariant::Int64(1));
//   e.SetExpression("i := i + 1");         // clears the reporter, tokenizes and parses
//   TVariant v = e.Evaluate();
//   if (e.HasError()) ... e.GetErrorMessage() ...
//
// The language reports instead of throwing: every error is recorded in ErrorReporter with its
// kind and 1-based byte position.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "expr/ErrorReporter.h"
#include "expr/SymbolMaps.h"
#include "expr/Tokens.h"
#include "expr/Variant.h"

// Handler of every function that is not built in: (out result, lower-case name, arguments).
// An exception thrown here ends the evaluation as ekCustom with the exception's text.
using TTVCBAlgFunctionEvent =
    std::function<void(TVariant& result, const std::string& name, std::span<const TVariant> args)>;
// Number of parameters of a function that is not built in; a negative answer means the handler
// knows no function of that name, which the evaluator reports as ekUnknownFunction (0 is a
// function without parameters).
using TTVCBAlgFunctionArityEvent = std::function<int(const std::string& name)>;

class TTVCBAlgExpression {
public:
  // Empty maps, a new reporter, State 0, hashes 0, ScopedNames off; then RegisterBuiltIns().
  explicit TTVCBAlgExpression(TTVCBAlgFunctionEvent onFunction = {}, TTVCBAlgFunctionArityEvent onFunctionArity = {});
  TTVCBAlgExpression(const TTVCBAlgExpression&) = delete;
  TTVCBAlgExpression& operator=(const TTVCBAlgExpression&) = delete;

  // ---- public state (the interpreter sets scopes and fills the maps directly) ----------------
  std::int64_t ScopeHash = 0;      // scope tried first by name lookup
  std::int64_t MainScopeHash = 0;  // scope tried last
  std::uint8_t State = 0;          // 0 new or text set, 1 parsed, 2 evaluated
  TTVCBAlgErrorReporter ErrorReporter;
  TTVCBAlgFunctionEvent OnFunction;
  TTVCBAlgFunctionArityEvent OnFunctionArity;
  bool ScopedNames = false;  // use the scope suffixes in lookups
  TTVCBAlgVariableMap Variables;
  TTVCBAlgVariableMap Constants;
  TTVCBAlgFunctionMap Functions;
  TTVCBAlgTokenDeque Postfix;  // the parsed expression (reverse Polish notation)

  // ---- symbols ---------------------------------------------------------------------------------
  // Value under the lower-cased key; an absent key is inserted with the Int8 0, which is returned.
  TVariant GetConstant(std::string_view key);
  TVariant GetVariable(std::string_view key);
  // Entry under the lower-cased name; an empty entry (no function, arity 0) when absent.
  TTVCBAlgFunctionEntry GetFunction(std::string_view name) const;
  // Insert or replace under the lower-cased name.
  void SetConstant(std::string_view name, TVariant value);
  void SetFunction(std::string_view name, TTVCBAlgFunctionEntry entry);
  void SetVariable(std::string_view name, TVariant value);
  // Scope lookup: name + LocalScopeSuffix(), the name alone, name + MainScopeSuffix() (all lower
  // case); the first key present wins. `key` receives it, or the empty text.
  bool FindConstant(std::string_view name, std::string& key) const;
  bool FindVariable(std::string_view name, std::string& key) const;
  // Where the evaluator finds the name: scope by scope (local, bare, main), at each level a
  // variable before a constant. False when nowhere; `key` receives the key found (or the empty
  // text) and `isConstant` whether it is a constant's.
  bool FindName(std::string_view name, std::string& key, bool& isConstant) const;
  // True when the lower-cased name is a built-in function, or OnFunction is assigned and
  // OnFunctionArity (when assigned) does not answer negative for the name.
  bool FunctionExists(std::string_view name) const;
  // Calls the built-in of that name, else OnFunction; else reports ekUnknownFunction at 0.
  void CallFunction(TVariant& result, std::string_view name, std::span<const TVariant> args);
  // Puts the four built-in constants and the 46 built-in functions into the maps.
  void RegisterBuiltIns();
  // Empties the three maps (the built-ins are not registered again), Postfix and the reporter.
  void Clear();
  // The stored value under the lower-cased key, for writing in place (no scope search);
  // nullptr when absent. Valid until the next insertion into Variables.
  TVariant* GetVariableRef(std::string_view key);

  // ---- errors ----------------------------------------------------------------------------------
  // The reporter's error text is not empty.
  bool HasError() const;
  std::string GetErrorMessage() const { return ErrorReporter.GetMessage(); }

  // ---- text to value ---------------------------------------------------------------------------
  // State 0, reporter cleared and given the text; when the trimmed text is not empty, Tokenize
  // and Parse.
  void SetExpression(std::string_view text);
  // Splits one line into tokens. On an error the result is empty and the error is reported.
  TTVCBAlgTokenDeque Tokenize(std::string_view text);
  // Turns the tokens into Postfix (shunting-yard) and sets State 1. Does nothing but empty
  // Postfix when the reporter already holds an error or the list is empty.
  void Parse(TTVCBAlgTokenDeque tokens);
  // Runs Postfix. The Int8 0 when an error is pending or evaluation fails; the empty string for
  // an empty expression. Marks the tokens of not/and/or/xor 0 (logical) or 1 (bitwise).
  TVariant Evaluate();

  // "_" and the 16 lower-case hex digits of ScopeHash / MainScopeHash when ScopedNames is set,
  // else empty.
  std::string LocalScopeSuffix() const;
  std::string MainScopeSuffix() const;

private:
  // Where a name resolved: the value, whether it is a constant and (when asked for) its key.
  struct TResolved {
    bool Found = false;
    bool IsConstant = false;
    const TVariant* Value = nullptr;
    std::string Key;
  };
  // Scope by scope (local, bare, main), at each level a variable before a constant, so a
  // constant of the running function is not hidden by a main-program variable.
  TResolved Resolve(std::string_view name, bool wantKey) const;
  bool FindIn(const TTVCBAlgVariableMap& map, std::string_view name, std::string& key) const;
  // The three lookup keys of a name (local, bare, main) in one buffer; short names need no
  // allocation.
  struct TScopeKeys {
    char Inline[160];
    std::string Heap;
    char* Data = Inline;
    std::size_t NameLength = 0;
    bool Scoped = false;
    std::string_view Bare() const { return std::string_view(Data, NameLength); }
    std::string_view Local() const;
    std::string_view Main() const;
  };
  void BuildScopeKeys(std::string_view name, TScopeKeys& keys) const;
  // The two suffixes for the hashes they were made from; rebuilt when a hash changes.
  mutable std::int64_t FSuffixLocalHash = 0, FSuffixMainHash = 0;
  mutable bool FSuffixValid = false;
  mutable char FLocalSuffix[17] = {}, FMainSuffix[17] = {};

  [[noreturn]] void Fail(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message = std::string());

  // The state and the steps of one Evaluate run (Evaluator.cpp).
  class TEvaluation;
};

// Shunting-yard precedence of a token (functions 10 ... comparisons 5, assignment 0).
std::uint16_t GetPrecedence(const TTVCBAlgToken& token);
