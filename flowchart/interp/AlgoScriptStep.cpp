/*
 * Executes a flowchart one tick at a time from a stack of block frames, where the top frame's
 * block runs next. Each handler either ends its block (CommonEnd pops it and refreshes) or pushes
 * child blocks above it, so the block is visited again once they are gone. Frames hold RunState,
 * Started and EndValue per activation, and root, repeat and call blocks move through RunState
 * values across ticks. A call pushes the callee's root, whose end runs ReturnFromFunction; that
 * pops both stacks and leaves FReturnedValue and FReturnedIndex for the call frame's next phase.
 * An exception in a tick reaches Step, which stops the run through FailStep.
 */
#include "flowchart/interp/AlgoScript.h"

#include "expr/FormatText.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"
#include "ui/console/ConsoleOutput.h"

#include <QTimer>

namespace {

// Separates a message from the evaluator's detail in the reports thrown below.
const char* const kLineBreak = "\r\n";

// The lines of a statement text; CR, LF and CR LF all end a line.
std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is consumed as one break, so "a\r\nb" gives two lines, not three with an empty
      // middle one.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      line.push_back(c);
    }
  }
  // The last line is always added. Text ending in a break yields a trailing empty line and empty
  // text yields one empty line; StepAssign skips both as blank.
  lines.push_back(line);
  return lines;
}

}  // namespace

// Keeps the frame's state and the block's own field equal; the handlers switch on the frame's
// copy.
void TTVCBAlgoScript::SetRunState(TTVCBBlockFrame& frame, std::int32_t state)
{
  frame.RunState = state;
  frame.Block->RunState = state;
}

void TTVCBAlgoScript::PushBlock(TTVCBProjectObject* block)
{
  TTVCBBlockFrame frame;
  frame.Block = block;
  FBlockStack.push_back(std::move(frame));
}

void TTVCBAlgoScript::PushList(const TTVCBProjectObjects& list)
{
  // Last first, so that the list's first block is on top.
  for (std::int64_t i = list.Count() - 1; i >= 0; --i) {
    PushBlock(list.GetItem(i));
  }
}

// The popped block is remembered so that the next tick clears its RunState and Executing mark.
void TTVCBAlgoScript::PopToLast()
{
  FLastBlock = FBlockStack.back().Block;
  FBlockStack.pop_back();
}

// Ends a block that finished: pops it, then repaints around the watch refresh.
void TTVCBAlgoScript::CommonEnd()
{
  PopToLast();
  Repaint();
  RefreshVariables();
  Repaint();
}

// Handlers that call Step for the next block get their own catch, so a failure there is reported
// by the inner call, which then returns normally to the handler.
void TTVCBAlgoScript::Step()
{
  try {
    StepCore();
  } catch (const std::exception& failure) {
    FailStep(FailureMessage(failure));
  }
}

// Reports against the top block when there is one, stops the run and drops any pending input. It
// keeps the message in FLastError, which RunHeadless reads to tell an error from a normal end.
void TTVCBAlgoScript::FailStep(const std::string& message)
{
  ReportError(FBlockStack.empty() ? nullptr : FBlockStack.back().Block, message);
  Stop();
  Repaint();
  RefreshVariables();
  FInputData = {};
  FWaitingForInput = false;
  RefreshVariables();
  Repaint();
  FLastError = message;
}

void TTVCBAlgoScript::StepCore()
{
  // While input is pending, each tick goes to ProcessInput instead of stepping a block.
  if (FWaitingForInput) {
    ProcessInput();
    return;
  }
  if (FBlockStack.empty()) {
    Stop();
    return;
  }
  TTVCBProjectObject* block = FBlockStack.back().Block;
  // The previous block's marks are cleared here, one tick after it finished, so it stays marked
  // for that tick.
  if (FLastBlock != nullptr) {
    FLastBlock->RunState = -1;
    FLastBlock->Executing = false;
  }
  // Following every block on screen is only worth it when a person can watch it.
  if (FStepMode || FTimer->interval() > 10) {
    ScrollIntoView(CurrentIndex(), block);
  }
  // The terminal sets its own Executing flag per phase in StepRoot.
  if (block->Kind == pokStartStop) {
    StepRoot();
    Repaint();
    RefreshVariables();
    return;
  }
  block->Executing = true;
  Repaint();
  switch (block->Kind) {
    case pokAssign: StepAssign(block); break;
    case pokBreakpoint:
      // A disabled breakpoint ends like an empty block.
      if (static_cast<TTVCBProjectObjectBreakpoint*>(block)->Enabled) {
        Pause();
      }
      CommonEnd();
      break;
    case pokOutput: StepOutput(block); break;
    case pokInput: StepInput(block); break;
    case pokIf: StepIf(block); break;
    case pokWhile: StepWhile(block); break;
    case pokFor: StepFor(block); break;
    case pokRepeat: StepRepeat(block); break;
    case pokCall: StepCall(block); break;
    default:
      // Comments and the kinds that only carry data for the code generator do nothing here.
      CommonEnd();
      break;
  }
}

// Phases run -1 to 0 to 2 to 1, then back to -1. At -1 the function is shown. At 0 the body is
// pushed and its first block runs. At 2 the root is on top again because its body is done, so the
// stop terminal is marked. In the last phase the run stops (main program) or returns (function).
void TTVCBAlgoScript::StepRoot()
{
  TTVCBBlockFrame& frame = FBlockStack.back();
  auto* root = static_cast<TTVCBProjectObjectStartStop*>(frame.Block);
  switch (frame.RunState) {
    case -1:
      SetRunState(frame, 0);
      root->Executing = true;
      ShowFunction(CurrentIndex());
      DoFunctionChanged();
      break;
    case 0:
      SetRunState(frame, 2);
      root->Executing = false;
      // The body lies above the root, so the root is on top again only after every body block has
      // been popped.
      PushList(*root->Body);
      // The body's first block runs in this same tick.
      Step();
      break;
    case 2:
      // The run is at the stop terminal now: it carries the mark until the function is left,
      // which clears it again.
      SetRunState(frame, 1);
      root->Executing = true;
      break;
    default:
      SetRunState(frame, -1);
      root->Executing = false;
      // Index 0 is the main program, so its end stops the whole run.
      if (CurrentIndex() == 0) {
        Stop();
      } else {
        ReturnFromFunction();
      }
      break;
  }
}

// The return expression is evaluated while the callee is still on the call stack, so it sees the
// callee's variables. Afterwards both the call stack entry and the root frame are popped, exposing
// the call frame with RunState 0.
void TTVCBAlgoScript::ReturnFromFunction()
{
  const std::int64_t index = FCallStack.Top();
  TTVCBFunctionFlowchart* flowchart = Flowchart(index);
  const TTVCBAlgMemoryManager& manager = *flowchart->MemoryManager;
  TVariant value = TVariant::Null();
  // Without a return kind nothing is evaluated and the result stays Null.
  if (manager.ReturnKind != mrkNone) {
    TTVCBAlgExpression expression;
    DeclareCallStackVariables(expression);
    std::string error;
    value = Evaluate(expression, manager.ReturnExpression, error);
    if (!error.empty()) {
      throw ETVCBAlgException(MsgInvalidCall + kLineBreak + error);
    }
  }
  flowchart->Root->ResultValue = value;
  // The caller takes the value as it was when the function left, once: a return expression
  // with random() or an assignment in it gives one result, not a second one.
  FReturnedValue = value;
  FReturnedIndex = index;
  FCallStack.Pop();
  FBlockStack.pop_back();
  ShowFunction(CurrentIndex());
  DoFunctionChanged();
}

// Each non-blank line is its own expression with fresh declarations, written back before the next
// line. So "a := 1" then "b := a + 1" sees a as 1, and an error leaves earlier lines' assignments
// in place.
void TTVCBAlgoScript::StepAssign(TTVCBProjectObject* block)
{
  const auto* assign = static_cast<TTVCBProjectObjectAssign*>(block);
  for (const std::string& line : SplitLines(assign->Expression)) {
    if (ModelText::IsBlank(line)) {
      continue;
    }
    TTVCBAlgExpression expression;
    DeclareCallStackVariables(expression);
    std::string error;
    Evaluate(expression, line, error);
    if (!error.empty()) {
      throw ETVCBAlgException(error);
    }
    UpdateCallStackVariables(expression);
  }
  CommonEnd();
}

// Each text is evaluated with every function's names declared and the block's own flowchart as
// local scope (0 when it has none). A failing text throws before anything reaches the console.
void TTVCBAlgoScript::StepOutput(TTVCBProjectObject* block)
{
  const auto* output = static_cast<TTVCBProjectObjectOutput*>(block);
  std::vector<TVariant> values;
  values.reserve(output->Expressions.size());
  for (const std::string& text : output->Expressions) {
    TTVCBAlgExpression expression;
    DeclareScope(expression, Flowchart(block->FlowchartIndex) != nullptr ? block->FlowchartIndex : 0, true);
    std::string error;
    values.push_back(Evaluate(expression, text, error));
    if (!error.empty()) {
      throw ETVCBAlgException(error);
    }
  }
  const std::string text = FormatVariants(output->Format, values);
  if (Console != nullptr) {
    Console->Write(QString::fromUtf8(text), false);
  }
  CommonEnd();
}

// With no variables the block is empty. Otherwise input state is set up for the current function's
// scope and the block is popped now; later ticks go to ProcessInput until FWaitingForInput is
// cleared.
void TTVCBAlgoScript::StepInput(TTVCBProjectObject* block)
{
  const auto* input = static_cast<TTVCBProjectObjectInput*>(block);
  if (input->Variables.empty()) {
    CommonEnd();
    return;
  }
  FInputData = {input->Variables, ScopeHashOf(CurrentIndex()), {}, 0};
  FWaitingForInput = true;
  FPaused = false;
  PopToLast();
  ProcessInput();
}

// Only a boolean counts. A condition such as "x + 1" that yields an integer fails instead of
// treating non-zero as true.
bool TTVCBAlgoScript::EvaluateCondition(const std::string& condition)
{
  TTVCBAlgExpression expression;
  DeclareCallStackVariables(expression);
  std::string error;
  const TVariant value = Evaluate(expression, condition, error);
  if (!error.empty()) {
    throw ETVCBAlgException(error);
  }
  if (!value.IsBoolean()) {
    throw ETVCBAlgException(MsgConditionNotBoolean);
  }
  return value.AsBoolean();
}

// The condition is evaluated before the pop, so an error is reported against the If block. The
// chosen branch then takes its place, and the If is not visited again.
void TTVCBAlgoScript::StepIf(TTVCBProjectObject* block)
{
  auto* decision = static_cast<TTVCBProjectObjectIf*>(block);
  const bool holds = EvaluateCondition(decision->Condition);
  PopToLast();
  Repaint();
  PushList(holds ? *decision->TrueBody : *decision->ElseBody);
}

// On true the loop stays below its body and is tested again once the body is popped; on false it
// is popped. Setting FLastBlock lets the next tick clear its marks either way.
void TTVCBAlgoScript::StepWhile(TTVCBProjectObject* block)
{
  auto* loop = static_cast<TTVCBProjectObjectWhile*>(block);
  const bool holds = EvaluateCondition(loop->Condition);
  // The loop stays below its body to be visited again.
  FLastBlock = block;
  Repaint();
  if (holds) {
    PushList(*loop->Body);
    return;
  }
  PopToLast();
  Repaint();
  RefreshVariables();
  Repaint();
}

// ForIsValid evaluates both range texts on every visit. On the first visit the loop initializes
// and tests without advancing; later visits advance. The end pops the frame without PopToLast, and
// FLastBlock was already set to the loop.
void TTVCBAlgoScript::StepFor(TTVCBProjectObject* block)
{
  auto* loop = static_cast<TTVCBProjectObjectFor*>(block);
  if (!ForIsValid(*loop)) {
    throw ETVCBAlgException(MsgForLoopInvalid);
  }
  bool again = false;
  if (!FBlockStack.back().Started) {
    ForInitialize(*loop, FBlockStack.back());
    FBlockStack.back().Started = true;
    // After the start value is assigned, the first test does not advance, so from 1 to 0 gives
    // zero passes.
    again = ForIsValid(*loop) && ForTest(*loop, FBlockStack.back(), false);
  } else {
    again = ForTest(*loop, FBlockStack.back(), true);
  }
  FLastBlock = block;
  Repaint();
  if (again) {
    PushList(*loop->Body);
    return;
  }
  FBlockStack.back().Started = false;
  FBlockStack.pop_back();
}

// At 0 the body is pushed and its first block runs. At 2 the body is done and the until condition
// is tested: true pops the loop, false moves to 1. Any other state goes to 0, and the body is
// pushed again on the tick after that.
void TTVCBAlgoScript::StepRepeat(TTVCBProjectObject* block)
{
  auto* loop = static_cast<TTVCBProjectObjectRepeat*>(block);
  TTVCBBlockFrame& frame = FBlockStack.back();
  switch (frame.RunState) {
    case 0:
      SetRunState(frame, 2);
      PushList(*loop->Body);
      // The body's first block runs in this same tick.
      Step();
      Repaint();
      RefreshVariables();
      break;
    case 2: {
      SetRunState(frame, 1);
      if (EvaluateCondition(loop->UntilCondition)) {
        PopToLast();
        Repaint();
      } else {
        Repaint();
        RefreshVariables();
      }
      break;
    }
    default:
      SetRunState(frame, 0);
      Repaint();
      RefreshVariables();
      break;
  }
}

// At -1 the call text is evaluated and the callee's root pushed. At 0 the function has returned,
// so its value is checked and assigned and the next block runs. Any other state ends the block
// plainly.
void TTVCBAlgoScript::StepCall(TTVCBProjectObject* block)
{
  auto* call = static_cast<TTVCBProjectObjectCall*>(block);
  TTVCBBlockFrame& frame = FBlockStack.back();
  if (frame.RunState == -1) {
    SetRunState(frame, 0);
    // The saved depth lets any failure remove the entry CallUserFunction pushed.
    const std::size_t depth = FCallStack.Size();
    // CallUserFunction only sets these, so they must start cleared for each call.
    FUserCalls = 0;
    FCalledName.clear();
    FBindingFailed = false;
    FDepthExceeded = false;
    std::string error;
    TTVCBAlgExpression expression([this](TVariant& result, const std::string& name,
                                         std::span<const TVariant> args) { CallUserFunction(result, name, args); },
                                  [this](const std::string& name) { return UserFunctionArity(name); });
    DeclareCallStackVariables(expression);
    Evaluate(expression, call->NameAndParams, error);
    // The text must be exactly one call of a user function: a built-in, a second call or an
    // operator around the call would otherwise jump to whatever function the value names.
    const auto endsWithTheCall = [&] {
      if (expression.Postfix.IsEmpty()) {
        return false;
      }
      const TTVCBAlgToken& last = expression.Postfix.ItemRef(expression.Postfix.Size() - 1);
      return last.Kind == atkFunction && last.Value.IsString() && last.Value.AsString() == FCalledName;
    };
    // "f(1) + 1" has one user call, but its last postfix token is the operator, so it is rejected.
    // "f(g(1))" has two user calls and is rejected too.
    const bool single = FUserCalls == 1 && endsWithTheCall();
    if (FBindingFailed || !error.empty() || !single) {
      FCallStack.Truncate(depth);
      if (FDepthExceeded) {
        throw ETVCBAlgException(MsgCallDepthExceeded);
      }
      // A failed binding, or text that evaluated cleanly but was no single call, gets the plain
      // message; evaluator errors carry their detail.
      if (FBindingFailed || error.empty()) {
        throw ETVCBAlgException(MsgInvalidCall);
      }
      throw ETVCBAlgException(MsgInvalidCall + kLineBreak + error);
    }
    // The top entry is the callee CallUserFunction pushed.
    TTVCBFunctionFlowchart* callee = Flowchart(FCallStack.Top());
    callee->Root->ResultValue = TVariant::Null();
    callee->Root->RunState = -1;
    // Variables are reset, while parameters keep their bound values. A function's variables exist
    // once, so a recursive call resets them for lower activations as well.
    for (TTVCBAlgMemoryVar* variable : callee->MemoryManager->Variables) {
      variable->Reset();
    }
    PushBlock(callee->Root.get());
    Repaint();
    RefreshVariables();
    return;
  }
  if (frame.RunState == 0) {
    SetRunState(frame, -1);
    const TTVCBAlgMemoryManager& callee = *Flowchart(FReturnedIndex)->MemoryManager;
    // A function without a return kind that still has a return expression fails at the call. With
    // a return kind and a blank AssignTo the value is dropped.
    if (callee.ReturnKind == mrkNone) {
      if (!ModelText::IsBlank(callee.ReturnExpression)) {
        throw ETVCBAlgException(MsgReturnError);
      }
    } else if (!ModelText::IsBlank(call->AssignTo)) {
      AssignResult(call->AssignTo, FReturnedValue);
    }
    PopToLast();
    Repaint();
    // The block after the call runs in this same tick.
    Step();
    return;
  }
  SetRunState(frame, -1);
  CommonEnd();
}

// Runs after the callee's frame is gone, so the target resolves in the caller's scope; an
// unresolved target is a return error.
void TTVCBAlgoScript::AssignResult(const std::string& target, const TVariant& value)
{
  const std::int64_t caller = CurrentIndex();
  const TTVCBAlgMemoryVar* variable = FindTarget(target, caller);
  if (variable == nullptr) {
    throw ETVCBAlgException(MsgReturnError);
  }
  // The value goes in as it is, under a name of its own, and is converted by the target's kind:
  // no text round trip that an apostrophe could break or that would cut a real's digits.
  const std::string placeholder = ResultPlaceholder();
  TTVCBAlgExpression expression;
  DeclareCallStackVariables(expression);
  expression.SetVariable(placeholder, value);
  std::string error;
  // For target "x" the text reads "x := to", the kind's conversion word, then the placeholder in
  // parentheses; the target's index part is evaluated as written.
  Evaluate(expression, target + " := to" + ConversionWord(variable->GetKind()) + "(" + placeholder + ")", error);
  if (!error.empty()) {
    throw ETVCBAlgException(MsgReturnError + kLineBreak + error);
  }
  UpdateCallStackVariables(expression);
}
