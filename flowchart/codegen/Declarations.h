#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "expr/MemoryManager.h"
#include "expr/MemoryVar.h"
#include "flowchart/codegen/Languages.h"

// One declared constant or variable as one line of source code: indentation, name, type, array
// bounds, the optional initial value and the statement ending; no line break before or after.
// Used for a function's locals (isStatic false) and for the main program's globals, which C#
// and Java keep as class fields (isStatic true). Names are written in lower case, as the
// translated expressions write them, or as `writtenName` when it is given (a name the language
// cannot use, changed).
//
// Array variables are declared with the shape of their current value and initialised with
// every element equal to the initial value, nested once per dimension. Throws
// std::invalid_argument when an array variable holds no array to take the shape from.
std::string GenerateDeclaration(const TTVCBAlgMemoryVar& variable, std::int32_t indent,
                                TTVCBProgrammingLanguage language, bool isConst, bool isStatic, bool withValue,
                                const std::string& writtenName = {});

// The type word of a kind in a language (array kinds give their element's word; JavaScript has
// none). Function headers use the same words.
const std::string& LangTypeName(TTVCBProgrammingLanguage language, TTVCBAlgMemoryVarKind kind);

// The initial value of a scalar variable as the language writes it (the value part of its
// declaration); empty for array kinds.
std::string InitialValueText(const TTVCBAlgMemoryVar& variable, TTVCBProgrammingLanguage language);

// The declarations of one function (or of the main program) that its code never reads, because
// another of the same name, without regard to case, takes their place, as in the interpreter: of
// the parameters and variables of one name the last listed (parameters before variables), which
// also hides every constant of that name; of constants alone the last listed. The program
// declares only the one read, with its kind and initial value; a hidden parameter keeps its place
// in the header under a spare name. Empty when all names differ.
using TTVCBDeclarationSet = std::unordered_set<const TTVCBAlgMemoryVar*>;
TTVCBDeclarationSet HiddenDeclarations(const TTVCBAlgMemoryManager& manager);
