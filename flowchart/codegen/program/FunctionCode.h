#pragma once

#include <cstdint>
#include <string>

#include "flowchart/codegen/Languages.h"

class TTVCBFunctionFlowchart;

// One user-defined function (a flowchart other than the main program) as source code: header
// with parameters and result type, local constants and variables, the body from the blocks and,
// for a function with a result, the return statement; its first line at the indent level, no
// line break after its closing line. The blocks get the flowchart's editor first, so that their
// texts translate against the project's declarations. Python functions also name, in a global
// statement, the main program's variables they assign and do not hide, since Python would
// otherwise make an assignment to one of them local. Failures of the blocks' writers pass to the caller.
// Blank: nothing but line breaks and white space.
bool IsBlankCode(const std::string& text);

std::string GenerateFunctionCode(TTVCBFunctionFlowchart& flowchart, std::int32_t indent,
                                 TTVCBProgrammingLanguage language);
