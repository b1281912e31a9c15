/*
 * Implements the interpreter's run control. A timer drives Step through DoTimer; Run starts or
 * resumes, Pause and Stop halt, and Reset puts the main program's root alone on the block stack.
 * The block stack and the call stack are the state all parts share, and CurrentIndex reads the
 * call stack so a resumed run keeps its own scope while another function is shown. Stop and Reset
 * unwind the block stack, clearing marks only on blocks still in the project. Console lines reach
 * ProcessInput through SubmitInput, which assigns them one target at a time.
 */
#include "flowchart/interp/AlgoScript.h"

#include "expr/AlgTables.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/ModelText.h"
#include "ui/console/ConsoleOutput.h"

#include <QTimer>

#include <new>
#include <unordered_set>

TTVCBAlgoScript::TTVCBAlgoScript(ITVCBAlgorithmEditor* editor) : Editor(editor), FTimer(std::make_unique<QTimer>())
{
  // The step time the user picks is the one the run keeps, 1 ms included.
  FTimer->setTimerType(Qt::PreciseTimer);
  // Only a starting value: Run sets the interval each time from FStepMode and FInterval.
  FTimer->setInterval(1000);
  // The timer is the connection's context object, so the lambda cannot outlive it; the destructor
  // stops the timer first.
  QObject::connect(FTimer.get(), &QTimer::timeout, FTimer.get(), [this] { DoTimer(); });
}

TTVCBAlgoScript::~TTVCBAlgoScript() { FTimer->stop(); }

// ---- state --------------------------------------------------------------------------------------

bool TTVCBAlgoScript::IsTimerActive() const { return FTimer->isActive(); }

std::int32_t TTVCBAlgoScript::TimerInterval() const { return FTimer->interval(); }

// A paused run, or one waiting for console input, counts as running although the timer is stopped.
bool TTVCBAlgoScript::IsRunning() const { return FTimer->isActive() || FPaused || FWaitingForInput; }

TTVCBAlgorithmProject* TTVCBAlgoScript::Project() const { return Editor != nullptr ? Editor->Project() : nullptr; }

std::int64_t TTVCBAlgoScript::FlowchartCount() const
{
  const TTVCBAlgorithmProject* project = Project();
  return project != nullptr && project->Flowcharts != nullptr ? project->Flowcharts->Count() : 0;
}

TTVCBFunctionFlowchart* TTVCBAlgoScript::Flowchart(std::int64_t index) const
{
  const TTVCBAlgorithmProject* project = Project();
  if (project == nullptr || project->Flowcharts == nullptr) {
    return nullptr;
  }
  return project->Flowcharts->GetItem(index);
}

std::int64_t TTVCBAlgoScript::ShownIndex() const
{
  const TTVCBAlgorithmProject* project = Project();
  if (project == nullptr || project->Flowcharts == nullptr) {
    return 0;
  }
  const std::int64_t index = project->Flowcharts->ActiveIndex;
  // An active index out of range falls back to the main program at 0.
  return index >= 0 && index < project->Flowcharts->Count() ? index : 0;
}

std::int64_t TTVCBAlgoScript::CurrentIndex() const
{
  // The function being executed, not the one on screen: while a run is paused the user may look
  // at another function, and the run must not take that one's names when it resumes.
  if (!FCallStack.Empty() && Flowchart(FCallStack.Top()) != nullptr) {
    return FCallStack.Top();
  }
  return ShownIndex();
}

// ---- editor and console --------------------------------------------------------------------------

void TTVCBAlgoScript::Repaint()
{
  if (Editor != nullptr) {
    Editor->Invalidate();
  }
}

void TTVCBAlgoScript::RefreshVariables()
{
  if (Editor != nullptr) {
    Editor->RefreshVariables();
  }
}

void TTVCBAlgoScript::ShowFunction(std::int64_t index)
{
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    project->Flowcharts->SetActiveIndex(index);
  }
}

void TTVCBAlgoScript::ScrollIntoView(std::int64_t functionIndex, TTVCBProjectObject* block)
{
  if (OnScrollIntoView) {
    OnScrollIntoView(functionIndex, block);
  }
}

void TTVCBAlgoScript::DoFunctionChanged()
{
  if (OnFunctionChanged) {
    OnFunctionChanged();
  }
}

void TTVCBAlgoScript::ReportError(TTVCBProjectObject* /*block*/, const std::string& message)
{
  if (Console == nullptr || message.empty()) {
    return;
  }
  // An empty line first sets the report apart from earlier output.
  Console->WriteLn(QString(), false);
  Console->WriteLn(QString::fromUtf8(MsgErrorHeading + ": \r\n\r\n" + message), false);
}

std::int64_t TTVCBAlgoScript::ProjectArrayElements() const
{
  std::int64_t total = 0;
  for (std::int64_t i = 0; i < FlowchartCount(); ++i) {
    total += Flowchart(i)->MemoryManager->ArrayElementCount();
  }
  return total;
}

std::string TTVCBAlgoScript::FailureMessage(const std::exception& failure)
{
  // The library's text for lack of memory ("std::bad_alloc") means nothing to the user.
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
    return AlgOutOfMemoryMessage;
  }
  return failure.what();
}

// ---- run control ---------------------------------------------------------------------------------

void TTVCBAlgoScript::Run()
{
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    std::int64_t index = 0;
    for (TTVCBFunctionFlowchart* flowchart : *project->Flowcharts) {
      // Each root is renumbered by its position and bound to the editor even when the run only
      // resumes or the timer is already going.
      flowchart->Root->SetFlowchartIndex(index++);
      flowchart->Root->SetEditor(Editor);
    }
  }
  // A second Run while the timer ticks changes nothing else, not even the interval.
  if (FTimer->isActive()) {
    return;
  }
  // A paused run resumes where it stopped; only a fresh run is checked and reset.
  if (!FPaused) {
    // Arrays made in the declarations grid are each within their own limit, but together they
    // may still be more than a run can hold; the run does not start then.
    if (ProjectArrayElements() > MemoryMaxProjectArrayElements) {
      Stop();
      ReportError(nullptr, MsgTooManyArrayElements);
      FLastError = MsgTooManyArrayElements;
      return;
    }
    Reset();
  }
  FPaused = false;
  // In step mode the tick comes after 1 ms and DoTimer pauses after that one step.
  FTimer->setInterval(FStepMode ? 1 : FInterval);
  FTimer->start();
  RefreshVariables();
}

void TTVCBAlgoScript::Pause()
{
  FTimer->stop();
  FPaused = true;
  if (Editor != nullptr) {
    Editor->Changed();
  }
}

void TTVCBAlgoScript::DoTimer()
{
  FPaused = false;
  Step();
  // Pauses only when the step left the timer running, so a step that stopped the timer is not
  // turned into a pause.
  if (FStepMode && FTimer->isActive()) {
    Pause();
  }
}

void TTVCBAlgoScript::Reset()
{
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    for (TTVCBFunctionFlowchart* flowchart : *project->Flowcharts) {
      // Every function's variables are reset, not only the main program's.
      flowchart->MemoryManager->ResetValues();
    }
  }
  FPaused = false;
  UnwindBlockStack();
  FCallStack.Clear();
  if (TTVCBFunctionFlowchart* main = Flowchart(0); main != nullptr) {
    // The main root starts unmarked and becomes the only frame, with call stack [0].
    main->Root->RunState = -1;
    main->Root->Executing = false;
    PushBlock(main->Root.get());
    FCallStack.Push(0);
  }
  // Results, last block, pending input and the last error of the previous run are all dropped.
  FReturnedIndex = 0;
  FReturnedValue = TVariant();
  FLastBlock = nullptr;
  FWaitingForInput = false;
  FInputData = {};
  FLastError.clear();
}

void TTVCBAlgoScript::Stop()
{
  FTimer->stop();
  FPaused = false;
  FWaitingForInput = false;
  UnwindBlockStack();
  // The last block may belong to a chart replaced since, so it is looked up among live blocks
  // before its mark is cleared.
  if (FLastBlock != nullptr && IsLiveBlock(FLastBlock)) {
    ResetBlockMark(FLastBlock);
  }
  // Nothing may point into the project once the run is over: the next open, delete or undo
  // frees blocks.
  FLastBlock = nullptr;
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    for (TTVCBFunctionFlowchart* flowchart : *project->Flowcharts) {
      // Every root loses its run mark and any function result it held.
      flowchart->Root->RunState = -1;
      flowchart->Root->ResultValue = TVariant();
    }
  }
  // The view returns to the main program and the listeners are told.
  ShowFunction(0);
  DoFunctionChanged();
  if (Editor != nullptr) {
    Editor->Changed();
  }
  Repaint();
}

void TTVCBAlgoScript::ResetBlockMark(TTVCBProjectObject* block)
{
  block->RunState = -1;
  block->Executing = false;
  // A counting loop also clears run state of its own.
  if (block->Kind == pokFor) {
    static_cast<TTVCBProjectObjectFor*>(block)->ResetRun();
  }
}

bool TTVCBAlgoScript::IsLiveBlock(TTVCBProjectObject* block)
{
  // Only for unwinding: the stack may still name blocks of a chart that was replaced meanwhile,
  // and those must not be touched.
  bool found = false;
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    for (TTVCBFunctionFlowchart* flowchart : *project->Flowcharts) {
      // ForEach walks the whole tree; once found is true it stays true, and the outer loop stops
      // after that root.
      flowchart->Root->ForEach([&](TTVCBProjectObject* item) { found = found || item == block; });
      if (found) {
        break;
      }
    }
  }
  return found;
}

void TTVCBAlgoScript::UnwindBlockStack()
{
  if (FBlockStack.empty()) {
    return;
  }
  // The live set is built once, so the unwind walks the project one time instead of once per
  // frame.
  std::unordered_set<TTVCBProjectObject*> live;
  if (TTVCBAlgorithmProject* project = Project(); project != nullptr && project->Flowcharts) {
    for (TTVCBFunctionFlowchart* flowchart : *project->Flowcharts) {
      flowchart->Root->ForEach([&](TTVCBProjectObject* item) { live.insert(item); });
    }
  }
  // Frames are popped from the top; a block no longer in the project is dropped without being
  // touched.
  while (!FBlockStack.empty()) {
    TTVCBProjectObject* block = FBlockStack.back().Block;
    if (live.count(block) != 0) {
      ResetBlockMark(block);
    }
    FBlockStack.pop_back();
  }
}

// ---- console input -------------------------------------------------------------------------------

bool TTVCBAlgoScript::SubmitInput(const std::string& text)
{
  // A line sent while no input block waits is refused and changes nothing.
  if (!IsRunning() || !FWaitingForInput) {
    return false;
  }
  FInputData.Text = text;
  ProcessInput();
  return true;
}

void TTVCBAlgoScript::ProcessInput()
{
  // An empty line is ignored, and the block keeps waiting for the same target.
  if (FInputData.Text.empty()) {
    return;
  }
  try {
    TTVCBAlgExpression expression;
    DeclareCallStackVariables(expression);
    // The scope recorded when the input block ran, not the one shown now.
    expression.ScopeHash = FInputData.ScopeHash;

    std::int64_t scopeIndex = -1;
    for (std::int64_t i = 0; i < FlowchartCount(); ++i) {
      // The scope hash is mapped back to a function index; with no match it stays -1 and the line
      // fails as invalid input.
      if (ScopeHashOf(i) == FInputData.ScopeHash) {
        scopeIndex = i;
        break;
      }
    }
    // Targets are filled in order, e.g. with Names {a, b} the first accepted line goes to a and
    // the next to b.
    const std::string& target = FInputData.Names[static_cast<std::size_t>(FInputData.Position)];
    const TTVCBAlgMemoryVar* variable = scopeIndex >= 0 ? FindTarget(target, scopeIndex) : nullptr;

    std::string error;
    if (variable != nullptr) {
      const std::string statement =
          target + " := to" + ConversionWord(variable->GetKind()) + "(" + FInputData.Text + ")";
      Evaluate(expression, statement, error);
    }
    if (Console != nullptr) {
      // The line is echoed before the check, so a rejected line still shows in the console.
      Console->WriteLn(QString::fromUtf8(FInputData.Text), true);
    }
    if (variable == nullptr || !error.empty()) {
      // An unknown target or a failed assignment is thrown, so the catch below reports it and ends
      // the run.
      throw ETVCBAlgException(MsgInvalidInput);
    }
    // The evaluated values are written back to the functions on the call stack.
    UpdateCallStackVariables(expression);
    RefreshVariables();
    Repaint();

    ++FInputData.Position;
    // With targets left, the next line is awaited in the same scope; otherwise input is complete
    // and the block stops showing as executing.
    if (FInputData.Position < static_cast<std::int64_t>(FInputData.Names.size())) {
      FInputData.Text.clear();
    } else {
      FWaitingForInput = false;
      FInputData = {};
      if (FLastBlock != nullptr) {
        FLastBlock->Executing = false;
      }
      Repaint();
    }
  } catch (const std::exception& failure) {
    // The top block is unmarked before Stop unwinds the stack.
    if (!FBlockStack.empty()) {
      FBlockStack.back().Block->Executing = false;
    }
    const std::string message = FailureMessage(failure);
    ReportError(FBlockStack.empty() ? nullptr : FBlockStack.back().Block, message);
    Stop();
    Repaint();
    FInputData = {};
    FWaitingForInput = false;
    // Stored last, so LastError keeps this message until the next Reset.
    FLastError = message;
  }
}
