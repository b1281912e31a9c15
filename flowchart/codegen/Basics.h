#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "expr/ConvertError.h"
#include "expr/Identifier.h"
#include "flowchart/codegen/Languages.h"

// Small text helpers of the code generator: indentation, language tables, version checks. The
// identifier rule and the conversion error live in expr/, since the model uses them too.

// The line end of all generated code.
inline constexpr const char* LineBreak = "\n";

// The program's own version, compared with the version stored in the settings file.
inline constexpr std::string_view ProgramVersion = "1.2.0";

// text concatenated count times; empty when count <= 0.
std::string RepeatString(std::string_view text, std::int64_t count);

// Entry i is texts[i] for the texts given; the entries beyond them are "<!>".
TTVCBProgrammingLanguageArray MakeLanguageArray(std::initializer_list<std::string_view> texts);

// -1 when the version text is older than ProgramVersion, 0 when equal, 1 when newer. Both are
// compared as unsigned integers after removing every "."; so "1.2.0" equals "120" and "2.0"
// (20) counts as older. A text that is no number after that throws ETVCBConvertError.
int CompareVersion(std::string_view text);
