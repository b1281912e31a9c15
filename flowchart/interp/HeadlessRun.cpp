/*
 * Runs an interpreter to its end without a timer. Each pass feeds a waiting input, resumes a
 * pause, or calls DoTimer for one counted tick; input and pauses cost no tick.
 */
#include "flowchart/interp/HeadlessRun.h"

#include "flowchart/interp/AlgoScript.h"

TTVCBRunOutcome RunHeadless(TTVCBAlgoScript& script, const std::function<bool(std::string& line)>& readLine,
                            std::int64_t maxSteps, std::int64_t* steps)
{
  std::int64_t taken = 0;
  TTVCBRunOutcome outcome = TTVCBRunOutcome::roFinished;
  script.SetStepMode(false);
  script.Run();
  while (script.IsRunning()) {
    if (script.IsWaitingForInput()) {
      std::string line;
      if (!readLine || !readLine(line)) {
        script.Stop();
        outcome = TTVCBRunOutcome::roInputEnded;
        break;
      }
      script.SubmitInput(line);
      continue;
    }
    if (script.IsPaused()) {
      script.Run();  // a breakpoint: go on
      continue;
    }
    if (maxSteps >= 0 && taken >= maxSteps) {
      script.Stop();
      outcome = TTVCBRunOutcome::roStepLimit;
      break;
    }
    script.DoTimer();
    ++taken;
  }
  // A failed step stops the run through FailStep and sets LastError, so a loop that ends by itself
  // with an error becomes roError; input and step-limit stops keep their own outcome.
  if (outcome == TTVCBRunOutcome::roFinished && !script.LastError().empty()) {
    outcome = TTVCBRunOutcome::roError;
  }
  if (steps != nullptr) {
    *steps = taken;
  }
  return outcome;
}
