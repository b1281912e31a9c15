/*
 * Builds a newly constructed block for a kind number, with one case for each of the 18 kinds. Only
 * the section receives the root passed in, and only the breakpoint gets a constructor argument
 * (true). A kind value outside the enumeration leaves the switch and yields a plain base block
 * rather than null.
 */
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/ContinueBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OnBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/ProjectObjects.h"
#include "flowchart/model/RaiseBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/SectionBlock.h"
#include "flowchart/model/StartStopBlock.h"
#include "flowchart/model/TryExceptBlock.h"
#include "flowchart/model/TryFinallyBlock.h"
#include "flowchart/model/WhileBlock.h"

std::unique_ptr<TTVCBProjectObject> CreateBlockOfKind(TTVCBProjectObjectKind kind, TTVCBProjectObjectStartStop* root)
{
  // The switch has no default, so a kind added to the enumeration without a case here can be
  // reported by the compiler's switch warnings.
  switch (kind) {
    case pokAssign: return std::make_unique<TTVCBProjectObjectAssign>();
    // The breakpoint constructor gets true; every other kind except the section is built with no
    // arguments.
    case pokBreakpoint: return std::make_unique<TTVCBProjectObjectBreakpoint>(true);
    case pokCall: return std::make_unique<TTVCBProjectObjectCall>();
    case pokComment: return std::make_unique<TTVCBProjectObjectComment>();
    case pokRepeat: return std::make_unique<TTVCBProjectObjectRepeat>();
    case pokWhile: return std::make_unique<TTVCBProjectObjectWhile>();
    case pokFor: return std::make_unique<TTVCBProjectObjectFor>();
    case pokIf: return std::make_unique<TTVCBProjectObjectIf>();
    case pokInput: return std::make_unique<TTVCBProjectObjectInput>();
    case pokOutput: return std::make_unique<TTVCBProjectObjectOutput>();
    case pokRaise: return std::make_unique<TTVCBProjectObjectRaise>();
    case pokTryFinally: return std::make_unique<TTVCBProjectObjectTryFinally>();
    case pokTryExcept: return std::make_unique<TTVCBProjectObjectTryExcept>();
    case pokOn: return std::make_unique<TTVCBProjectObjectOn>();
    case pokContinue: return std::make_unique<TTVCBProjectObjectContinue>();
    case pokBreak: return std::make_unique<TTVCBProjectObjectBreak>();
    case pokStartStop: return std::make_unique<TTVCBProjectObjectStartStop>();
    // The root pointer is handed on as is, so a caller that passes null gets a section with a null
    // root.
    case pokSection: return std::make_unique<TTVCBProjectObjectSection>(root);
  }
  // Reached for values such as -1 or 18 cast to the kind type. The result is a base block whose
  // kind is whatever the base constructor sets, not the number asked for.
  return std::make_unique<TTVCBProjectObject>();
}
