#pragma once

#include "expr/Expression.h"
#include "flowchart/interp/CallStack.h"
#include "flowchart/model/ProjectObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class ITVCBAlgorithmEditor;
class QTimer;
class TTVCBAlgMemoryVar;
class TTVCBAlgorithmProject;
class TTVCBConsoleOutput;
class TTVCBFunctionFlowchart;
class TTVCBProjectObjectFor;
class TTVCBProjectObjects;

// The input an input block waits for: one target text per value, the scope of the function that
// runs the block, the line submitted last and the index of the next target.
struct TTVCBAlgoScriptData {
  std::vector<std::string> Names;
  std::int64_t ScopeHash = 0;
  std::string Text;
  std::int64_t Position = 0;
};

// One entry of the block stack. The progress of a block that takes several visits lives here,
// with its activation, and not in the block: a function that calls itself runs the same call
// block and root twice at once, each with its own progress. The block's own RunState and
// Executing only mirror the progress for painting.
struct TTVCBBlockFrame {
  TTVCBProjectObject* Block = nullptr;
  std::int32_t RunState = -1;
  // Counting loop: started and not yet left, and the end value taken when it started.
  bool Started = false;
  TVariant EndValue;
};

// Raised by the handlers the interpreter gives an expression object. It is not an
// ETVCBAlgException on purpose: the evaluator takes that class for its own internal signal and
// would drop the failure without a report; any other exception becomes an error of the line.
class ETVCBAlgCallError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The interpreter: runs the project of its editor block by block, one step per timer tick.
// Everything runs on the GUI thread. Without an event loop (tools, benchmarks) DoTimer and Step
// may be called directly; the timer then only records the running state.
class TTVCBAlgoScript {
public:
  // Calls nested deeper than this end the run: endless recursion is reported instead of eating
  // memory until the program dies.
  static constexpr std::size_t MaxCallDepth = 10000;

  explicit TTVCBAlgoScript(ITVCBAlgorithmEditor* editor);
  ~TTVCBAlgoScript();

  TTVCBAlgoScript(const TTVCBAlgoScript&) = delete;
  TTVCBAlgoScript& operator=(const TTVCBAlgoScript&) = delete;

  ITVCBAlgorithmEditor* Editor;
  // Receives program output, input echoes and error reports; output is dropped while unset.
  TTVCBConsoleOutput* Console = nullptr;
  // Asked to show a function and scroll a block into view (slow and single-step runs only).
  std::function<void(std::int64_t functionIndex, TTVCBProjectObject* block)> OnScrollIntoView;
  // The interpreter showed another function, or stopped.
  std::function<void()> OnFunctionChanged;

  // ---- run control ----------------------------------------------------------------------------
  // Starts a run from the main program's start terminal, or resumes a paused one.
  void Run();
  void Pause();
  // Ends the run. Afterwards the interpreter holds no reference to any block.
  void Stop();
  // Every variable back to its initial value and the main program's root on an empty stack.
  void Reset();
  // Single-step mode: pause after every step; takes effect at the next Run.
  void SetStepMode(bool on) { FStepMode = on; }
  bool GetStepMode() const { return FStepMode; }
  // Step time outside single-step mode, in ms; a running timer keeps its interval until Run.
  void SetInterval(std::int32_t milliseconds) { FInterval = milliseconds; }
  std::int32_t GetInterval() const { return FInterval; }
  // The timer tick: one step, then a pause in single-step mode.
  void DoTimer();
  // Executes the block on top of the stack; never throws.
  void Step();
  // Hands a line typed in the console to a waiting input block; false (and nothing changes)
  // when no input is pending.
  bool SubmitInput(const std::string& text);

  bool IsRunning() const;
  bool IsPausedOrWaiting() const { return FPaused || FWaitingForInput; }
  bool IsTimerActive() const;
  std::int32_t TimerInterval() const;
  bool IsPaused() const { return FPaused; }
  bool IsWaitingForInput() const { return FWaitingForInput; }

  const std::vector<TTVCBBlockFrame>& BlockStack() const { return FBlockStack; }
  const std::vector<std::int64_t>& CallStack() const { return FCallStack.Items(); }
  std::int64_t ReturnedIndex() const { return FReturnedIndex; }
  TTVCBProjectObject* LastBlock() const { return FLastBlock; }
  const TTVCBAlgoScriptData& InputData() const { return FInputData; }
  // The message of the error that ended the last run; empty when it ended without one.
  const std::string& LastError() const { return FLastError; }

  // Writes the error heading, a blank line and the message as one program-output message.
  void ReportError(TTVCBProjectObject* block, const std::string& message);

  // ---- the bridge to the expression language -------------------------------------------------
  // Error handlers, scoped names, the running function as local scope and the main program as
  // main scope; the declarations of every function on the call stack.
  void DeclareCallStackVariables(TTVCBAlgExpression& expression) const;
  // The same with the declarations of every function; the local scope is the function of that
  // index when it is 1 or more and exists, else the shown function.
  void DeclareAllVariables(TTVCBAlgExpression& expression, std::int64_t functionIndex) const;
  void UpdateCallStackVariables(TTVCBAlgExpression& expression) const;
  // Back into one function; an index out of range means the main program.
  void UpdateFlowchartVariables(TTVCBAlgExpression& expression, std::int64_t functionIndex) const;

  static void IgnoreError(TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message);
  // "[position] text" with the message of the kind, or the own message of a custom error.
  static void FormatError(std::string& text, TTVCBAlgErrorKind kind, std::int64_t position, const std::string& message);

  // The handlers of a call block's expression: the call pushes the callee and binds its
  // parameters; the value is the callee's index.
  void CallUserFunction(TVariant& result, const std::string& name, std::span<const TVariant> args);
  // The callee's number of parameters; -1 when no function after the main program has the name.
  int UserFunctionArity(const std::string& name) const;
  // The handlers used when block texts are translated: they check calls without running them.
  void CheckUserFunction(TVariant& result, const std::string& name, std::span<const TVariant> args) const;
  int UserFunctionArityStrict(const std::string& name) const;

private:
  TTVCBAlgorithmProject* Project() const;
  TTVCBFunctionFlowchart* Flowchart(std::int64_t index) const;
  std::int64_t FlowchartCount() const;
  std::int64_t ShownIndex() const;
  // The function being executed: the top of the call stack, else the shown one.
  std::int64_t CurrentIndex() const;
  std::int64_t ScopeHashOf(std::int64_t index) const;
  void InstallHandlers(TTVCBAlgExpression& expression) const;
  void DeclareScope(TTVCBAlgExpression& expression, std::int64_t localIndex, bool allFunctions) const;
  // Evaluates one text; the error text is empty when it succeeded.
  static TVariant Evaluate(TTVCBAlgExpression& expression, const std::string& text, std::string& error);

  void Repaint();
  void RefreshVariables();
  void ShowFunction(std::int64_t index);
  void ScrollIntoView(std::int64_t functionIndex, TTVCBProjectObject* block);
  void DoFunctionChanged();
  void SetRunState(TTVCBBlockFrame& frame, std::int32_t state);
  void PushList(const TTVCBProjectObjects& list);
  void PushBlock(TTVCBProjectObject* block);
  // Pops the top frame and keeps its block as the last block.
  void PopToLast();
  void CommonEnd();
  void UnwindBlockStack();
  void ResetBlockMark(TTVCBProjectObject* block);
  bool IsLiveBlock(TTVCBProjectObject* block);
  void FailStep(const std::string& message);
  // The text a failure shows the user: its own, or the localised one for lack of memory.
  static std::string FailureMessage(const std::exception& failure);
  // The elements of every array the project's functions hold now.
  std::int64_t ProjectArrayElements() const;

  void StepCore();
  void StepRoot();
  void StepAssign(TTVCBProjectObject* block);
  void StepOutput(TTVCBProjectObject* block);
  void StepInput(TTVCBProjectObject* block);
  void StepIf(TTVCBProjectObject* block);
  void StepWhile(TTVCBProjectObject* block);
  void StepFor(TTVCBProjectObject* block);
  void StepRepeat(TTVCBProjectObject* block);
  void StepCall(TTVCBProjectObject* block);
  void ReturnFromFunction();
  void AssignResult(const std::string& target, const TVariant& value);
  bool EvaluateCondition(const std::string& condition);
  void ProcessInput();

  // Counting loop at run time.
  TVariant ForEvaluateText(const TTVCBProjectObjectFor& loop, const std::string& text);
  bool ForIsValid(const TTVCBProjectObjectFor& loop);
  void ForInitialize(const TTVCBProjectObjectFor& loop, TTVCBBlockFrame& frame);
  bool ForTest(const TTVCBProjectObjectFor& loop, TTVCBBlockFrame& frame, bool advance);

  // A name for a value handed into a statement that no declared name can hide.
  std::string ResultPlaceholder() const;
  // The variable a target text (a name, or an element such as t[2]) writes: in the function of
  // the scope first, then in the main program; nullptr when neither declares it.
  TTVCBAlgMemoryVar* FindTarget(const std::string& target, std::int64_t scopeIndex) const;

  bool FStepMode = true;
  std::unique_ptr<QTimer> FTimer;
  bool FPaused = false;
  std::vector<TTVCBBlockFrame> FBlockStack;
  TTVCBCallStack FCallStack;
  std::int64_t FReturnedIndex = 0;
  // The result of the function that returned last, taken when it left its stop terminal.
  TVariant FReturnedValue;
  std::int32_t FInterval = 1000;
  TTVCBProjectObject* FLastBlock = nullptr;
  bool FWaitingForInput = false;
  TTVCBAlgoScriptData FInputData;
  std::string FLastError;

  // Bookkeeping of the call block's expression while it is evaluated.
  int FUserCalls = 0;
  std::string FCalledName;
  bool FBindingFailed = false;
  bool FDepthExceeded = false;
};
