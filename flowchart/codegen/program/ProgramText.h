#pragma once

#include <string>
#include <vector>

#include "expr/MemoryVar.h"
#include "expr/Variant.h"
#include "flowchart/codegen/Languages.h"

// How the generated programs read and write. Each language's "@modules" text carries a small
// set of helpers so that a program reads and writes exactly what the flowchart does: one console
// line per value read, converted by the variable's kind (a text may be typed in quotes, as the
// interpreter wants it), and output formatted with the flowchart's own format rules
// (%d %s %f %x %e %g, width, "-" and precision; %f with 2 decimals when none is given; a
// Boolean as true/false).

// The call that reads one value of the kind ("ReadInteger" in Pascal, "read_integer()" in C++).
std::string InputReader(TTVCBAlgMemoryVarKind kind, TTVCBProgrammingLanguage language);

// One output value, converted where the language's helper needs it (Booleans in Pascal, whose
// Format does not take them).
std::string OutputItem(const std::string& text, bool isBoolean, TTVCBProgrammingLanguage language);

// The statement that writes the format filled with the items, without indentation.
std::string OutputStatement(const std::string& format, const std::vector<std::string>& items,
                            TTVCBProgrammingLanguage language);

// The format text as the language's literal: "%\n" becomes a line break; quotes, backslashes and
// control characters are escaped for the language.
std::string FormatLiteral(const std::string& format, TTVCBProgrammingLanguage language);
