// The counting loop at run time: start, test, advance. The block holds only its texts; where the
// loop stands (started, end value) belongs to its entry on the block stack, so the same loop
// running in two activations of a recursive function keeps two places.

#include "flowchart/interp/AlgoScript.h"

#include "expr/AlgTables.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/ModelText.h"

#include <cstring>

namespace {

// -1, 0, 1 as the loop compares its candidate with the end value; throws when the two have no
// order (a text against a number).
int CompareValues(const TVariant& left, const TVariant& right)
{
  if (left.IsNumeric() && right.IsNumeric()) {
    if (!left.IsFloating() && !right.IsFloating()) {
      const std::int64_t a = left.AsInt64();
      const std::int64_t b = right.AsInt64();
      return a < b ? -1 : (a > b ? 1 : 0);
    }
    const double a = left.AsDouble();
    const double b = right.AsDouble();
    if (a != a || b != b) {
      throw ETVCBAlgException(MsgForLoopInvalid);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (left.IsString() && right.IsString()) {
    const int c = left.AsString().compare(right.AsString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  throw ETVCBAlgException(MsgForLoopInvalid);
}

}  // namespace

TVariant TTVCBAlgoScript::ForEvaluateText(const TTVCBProjectObjectFor& loop, const std::string& text)
{
  // No user-function handlers: a loop's texts may call built-in functions only.
  TTVCBAlgExpression expression;
  const std::int64_t scope = Flowchart(loop.FlowchartIndex) != nullptr ? loop.FlowchartIndex : 0;
  DeclareScope(expression, scope, true);
  std::string error;
  TVariant value = Evaluate(expression, text, error);
  if (!error.empty()) {
    throw ETVCBAlgException(error);
  }
  UpdateCallStackVariables(expression);
  return value;
}

bool TTVCBAlgoScript::ForIsValid(const TTVCBProjectObjectFor& loop)
{
  if (ModelText::IsBlank(loop.Iterator) || ModelText::IsBlank(loop.RangeFrom) || ModelText::IsBlank(loop.RangeTo)) {
    return false;
  }
  const TVariant from = ForEvaluateText(loop, loop.RangeFrom);
  const TVariant to = ForEvaluateText(loop, loop.RangeTo);
  return from.Kind() == to.Kind();
}

void TTVCBAlgoScript::ForInitialize(const TTVCBProjectObjectFor& loop, TTVCBBlockFrame& frame)
{
  frame.Started = false;
  // The end is taken once, before the variable moves: changing what it depends on inside the
  // body does not change the number of passes.
  frame.EndValue = ForEvaluateText(loop, loop.RangeTo);
  ForEvaluateText(loop, loop.Iterator + ":=" + loop.RangeFrom);
}

bool TTVCBAlgoScript::ForTest(const TTVCBProjectObjectFor& loop, TTVCBBlockFrame& frame, bool advance)
{
  bool holds = false;
  const TVariant current = ForEvaluateText(loop, loop.Iterator);
  if (advance && current.IsInteger() && frame.EndValue.IsInteger()) {
    // Between integers the next value exists exactly when the end is not reached yet; computing
    // it at the end would wrap past the largest (or smallest) integer and never stop.
    const int order = CompareValues(current, frame.EndValue);
    holds = loop.IsDownTo ? order > 0 : order < 0;
  } else {
    const TVariant candidate = advance ? ForEvaluateText(loop, loop.Iterator + loop.StepText()) : current;
    const int order = CompareValues(candidate, frame.EndValue);
    holds = loop.IsDownTo ? order >= 0 : order <= 0;
  }
  if (holds && advance) {
    ForEvaluateText(loop, loop.Iterator + ":=" + loop.Iterator + loop.StepText());
  }
  return holds;
}
