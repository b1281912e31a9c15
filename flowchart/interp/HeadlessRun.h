#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TTVCBAlgoScript;

// How a run driven without a timer ended.
enum class TTVCBRunOutcome {
  roFinished,    // the main program reached its stop terminal
  roError,       // a step failed; the console shows the report
  roInputEnded,  // an input block waited and no line was left
  roStepLimit,   // the step budget was used up; the run was stopped
};

// Runs the interpreter's project from the start as fast as it can: one tick after another with
// no delay, breakpoints passed through, each waiting input block fed by readLine (false when no
// line is left). maxSteps < 0 means no limit. steps receives the number of ticks taken.
TTVCBRunOutcome RunHeadless(TTVCBAlgoScript& script, const std::function<bool(std::string& line)>& readLine,
                            std::int64_t maxSteps, std::int64_t* steps = nullptr);
