/*
 * Connects the interpreter to the expression evaluator: it declares flowchart variables into an
 * expression, writes changed values back after evaluation, and lets expression text call user
 * functions. A caller prepares an expression with DeclareCallStackVariables or
 * DeclareAllVariables, runs it through Evaluate, then writes back with UpdateCallStackVariables or
 * UpdateFlowchartVariables. CallUserFunction does not run the callee. It pushes the callee's index
 * onto FCallStack, binds the arguments, and leaves FUserCalls, FCalledName, FBindingFailed and
 * FDepthExceeded for StepCall to check. FindTarget and ResultPlaceholder let AssignResult store a
 * returned value.
 */
#include "flowchart/interp/AlgoScript.h"

#include "expr/AlgTables.h"
#include "expr/TextHelpers.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/AlgorithmProject.h"

#include <vector>

// The memory manager's hash identifies a scope; when Flowchart returns null for the index the
// result is 0.
std::int64_t TTVCBAlgoScript::ScopeHashOf(std::int64_t index) const
{
  const TTVCBFunctionFlowchart* flowchart = Flowchart(index);
  return flowchart != nullptr ? flowchart->MemoryManager->GetHashCode() : 0;
}

// Does nothing, so an evaluator error surfaces only as the formatted text that Evaluate reads back
// through GetErrorMessage.
void TTVCBAlgoScript::IgnoreError(TTVCBAlgErrorKind, std::int64_t, const std::string&) {}

void TTVCBAlgoScript::FormatError(std::string& text, TTVCBAlgErrorKind kind, std::int64_t position,
                                  const std::string& message)
{
  // Empty text means success, which callers test with error.empty().
  if (kind == ekNone) {
    text.clear();
    return;
  }
  // Custom kinds and any kind outside the table use the passed message. For example, kind 3 at
  // position 12 gives "[12] " followed by AlgErrorMessages[3].
  const std::string& body =
      kind == ekCustom || kind < 0 || kind >= AlgErrorKindCount ? message : AlgErrorMessages[kind];
  text = "[" + IntToText(position) + "] " + body;
}

void TTVCBAlgoScript::InstallHandlers(TTVCBAlgExpression& expression) const
{
  expression.ErrorReporter.OnError = &TTVCBAlgoScript::IgnoreError;
  expression.ErrorReporter.OnFormat = &TTVCBAlgoScript::FormatError;
  expression.ScopedNames = true;
}

// Sets the local scope hash from localIndex and the main scope hash from flowchart 0. It then
// declares either every flowchart's names (allFunctions) or only those of functions on the call
// stack.
void TTVCBAlgoScript::DeclareScope(TTVCBAlgExpression& expression, std::int64_t localIndex, bool allFunctions) const
{
  InstallHandlers(expression);
  expression.ScopeHash = ScopeHashOf(localIndex);
  expression.MainScopeHash = ScopeHashOf(0);
  const std::int64_t count = FlowchartCount();
  // One table size for all the names, instead of growing it while they go in.
  std::size_t names = expression.Variables.Size();
  // The count covers every flowchart even when only call-stack functions are declared, so the
  // reservation can exceed what is used.
  for (std::int64_t i = 0; i < count; ++i) {
    const TTVCBAlgMemoryManager& manager = *Flowchart(i)->MemoryManager;
    names += static_cast<std::size_t>(manager.Parameters.Count() + manager.Variables.Count());
  }
  expression.Variables.Reserve(names);
  if (allFunctions) {
    for (std::int64_t i = 0; i < count; ++i) {
      DeclareVariables(*Flowchart(i), expression);
    }
    return;
  }
  // A function on the stack several times has one set of values, so declaring it once gives
  // the same entries as declaring it at every level of a deep recursion.
  for (const std::int64_t index : FCallStack.Distinct()) {
    // Stack indexes at or beyond the flowchart count are skipped rather than dereferenced.
    if (index < count) {
      DeclareVariables(*Flowchart(index), expression);
    }
  }
}

void TTVCBAlgoScript::DeclareCallStackVariables(TTVCBAlgExpression& expression) const
{
  DeclareScope(expression, CurrentIndex(), false);
}

void TTVCBAlgoScript::DeclareAllVariables(TTVCBAlgExpression& expression, std::int64_t functionIndex) const
{
  // Index 0 or an out-of-range index takes ShownIndex() as the local scope. For example,
  // functionIndex 2 with three flowcharts uses 2, while 0 or 5 uses ShownIndex().
  const bool own = functionIndex >= 1 && functionIndex < FlowchartCount();
  DeclareScope(expression, own ? functionIndex : ShownIndex(), true);
}

// Walks the same distinct list that DeclareCallStackVariables declared, so every assignment made
// in the expression reaches its variable.
void TTVCBAlgoScript::UpdateCallStackVariables(TTVCBAlgExpression& expression) const
{
  const std::int64_t count = FlowchartCount();
  for (const std::int64_t index : FCallStack.Distinct()) {
    if (index < count) {
      UpdateVariables(*Flowchart(index), expression);
    }
  }
}

void TTVCBAlgoScript::UpdateFlowchartVariables(TTVCBAlgExpression& expression, std::int64_t functionIndex) const
{
  // An out-of-range index falls back to the main program; for example, -1 or FlowchartCount()
  // updates flowchart 0.
  const std::int64_t index = functionIndex >= 0 && functionIndex < FlowchartCount() ? functionIndex : 0;
  if (const TTVCBFunctionFlowchart* flowchart = Flowchart(index); flowchart != nullptr) {
    UpdateVariables(*flowchart, expression);
  }
}

// The value is returned even when error is set, so callers test error before using it.
TVariant TTVCBAlgoScript::Evaluate(TTVCBAlgExpression& expression, const std::string& text, std::string& error)
{
  expression.SetExpression(text);
  TVariant value = expression.Evaluate();
  error = expression.GetErrorMessage();
  return value;
}

namespace {

// The first function after the main program with that name (the main program is never
// callable); -1 when there is none.
std::int64_t FindUserFunction(const TTVCBAlgorithmProject* project, const std::string& name)
{
  // A missing project or flowchart list means no user function is found.
  if (project == nullptr || project->Flowcharts == nullptr) {
    return -1;
  }
  // Names compare case-insensitively; the loop starting at 1 is what keeps the main program out.
  const std::string lower = LowerCaseText(name);
  for (std::int64_t i = 1; i < project->Flowcharts->Count(); ++i) {
    if (LowerCaseText(project->Flowcharts->GetItem(i)->MemoryManager->Name) == lower) {
      return i;
    }
  }
  return -1;
}

}  // namespace

// The evaluator's hook for a user function call. The result is the callee's index, and the
// flowchart itself runs later from the block stack. For an unknown name the result is 0 and
// nothing is pushed or counted, so StepCall's single-call check fails.
void TTVCBAlgoScript::CallUserFunction(TVariant& result, const std::string& name, std::span<const TVariant> args)
{
  result = TVariant::Int64(0);
  const std::int64_t index = FindUserFunction(Project(), name);
  if (index < 0) {
    return;
  }
  TTVCBAlgMemoryManager& callee = *Flowchart(index)->MemoryManager;
  // Setting FBindingFailed makes StepCall report a plain invalid call instead of the evaluator's
  // text.
  if (callee.Parameters.Count() != static_cast<std::int64_t>(args.size())) {
    FBindingFailed = true;
    throw ETVCBAlgCallError(MsgInvalidCall);
  }
  // The main program is the bottom entry and no call of its own.
  if (FCallStack.Size() > MaxCallDepth) {
    FDepthExceeded = true;
    throw ETVCBAlgCallError(MsgCallDepthExceeded);
  }
  // These let StepCall confirm that the text made exactly one call, and that it was to the
  // function it ends with.
  ++FUserCalls;
  FCalledName = LowerCaseText(name);
  FCallStack.Push(index);
  // The index is pushed before binding, so a failed binding leaves it on the stack; StepCall
  // truncates back to its saved depth.
  result = TVariant::Int64(index);
  std::size_t i = 0;
  // Parameters bind by position in declaration order; the count check above guarantees args has
  // one per parameter.
  for (TTVCBAlgMemoryVar* parameter : callee.Parameters) {
    const TVariant& argument = args[i++];
    try {
      // Array parameters are rejected through the same EVariantError path as a failed conversion.
      if (IsMemoryArrayKind(parameter->GetKind()) || parameter->GetKind() == mvkArrayPart) {
        throw EVariantError(TVariantErrorKind::vekTypeCast, "array parameter");
      }
      parameter->SetValue(ConvertToKind(argument, parameter->GetKind()));
    } catch (const EVariantError&) {
      FBindingFailed = true;
      throw ETVCBAlgCallError(MsgInvalidCall);
    }
  }
}

int TTVCBAlgoScript::UserFunctionArity(const std::string& name) const
{
  const std::int64_t index = FindUserFunction(Project(), name);
  // Negative for a name that is no user function, so the call reports an unknown function and
  // not a wrong number of arguments.
  return index < 0 ? -1 : static_cast<int>(Flowchart(index)->MemoryManager->Parameters.Count());
}

// Only checks the call; nothing is pushed. The result stays false when the name is unknown or the
// argument count differs, and the call throws.
void TTVCBAlgoScript::CheckUserFunction(TVariant& result, const std::string& name, std::span<const TVariant> args) const
{
  result = TVariant::Boolean(false);
  const std::int64_t index = FindUserFunction(Project(), name);
  if (index < 0 || Flowchart(index)->MemoryManager->Parameters.Count() != static_cast<std::int64_t>(args.size())) {
    throw ETVCBAlgCallError(MsgInvalidCall);
  }
  result = TVariant::Boolean(true);
}

// Unlike UserFunctionArity, an unknown name throws instead of returning -1.
int TTVCBAlgoScript::UserFunctionArityStrict(const std::string& name) const
{
  const std::int64_t index = FindUserFunction(Project(), name);
  if (index < 0) {
    throw ETVCBAlgCallError(MsgInvalidCall);
  }
  return static_cast<int>(Flowchart(index)->MemoryManager->Parameters.Count());
}

// Appends underscores until no parameter, variable or constant of any flowchart matches
// case-insensitively. For example, a variable named nodrel_result makes the result nodrel_result_,
// and every flowchart is rescanned after each append.
std::string TTVCBAlgoScript::ResultPlaceholder() const
{
  // Declared names come first in every lookup, so the name must differ from all of them.
  std::string name = "nodrel_result";
  bool clash = true;
  while (clash) {
    clash = false;
    // The flowchart loop stops at the first flowchart with a clash; the name is then lengthened
    // and the scan restarts.
    for (std::int64_t i = 0; i < FlowchartCount() && !clash; ++i) {
      const TTVCBAlgMemoryManager& manager = *Flowchart(i)->MemoryManager;
      for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables, &manager.Constants}) {
        for (const TTVCBAlgMemoryVar* variable : *list) {
          if (LowerCaseText(variable->GetName()) == name) {
            clash = true;
          }
        }
      }
    }
    if (clash) {
      name += "_";
    }
  }
  return name;
}

TTVCBAlgMemoryVar* TTVCBAlgoScript::FindTarget(const std::string& target, std::int64_t scopeIndex) const
{
  // The base is the trimmed text before the first '['. For example, " a[i+1] " gives "a", and text
  // without '[' is taken whole.
  const std::string base(TrimText(target.substr(0, target.find('['))));
  if (base.empty()) {
    return nullptr;
  }
  // As the evaluator resolves a name: the running function's own declarations, then the main
  // program's.
  for (const std::int64_t index : {scopeIndex, std::int64_t{0}}) {
    if (const TTVCBFunctionFlowchart* flowchart = Flowchart(index); flowchart != nullptr) {
      if (TTVCBAlgMemoryVar* variable = FindAssignable(*flowchart->MemoryManager, base)) {
        return variable;
      }
    }
  }
  return nullptr;
}
