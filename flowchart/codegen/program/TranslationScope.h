#pragma once

#include <set>
#include <string>

#include "flowchart/codegen/Translation.h"

class TTVCBAlgorithmProject;
class TTVCBProjectObjects;

// The declared kinds of every name of the project, under the scope keys the interpreter gives
// them, and the signature of every user function: what the translation types expressions by.
TTVCBTranslationScope MakeTranslationScope(const TTVCBAlgorithmProject& project);

// How each language's program writes the project's names: its program name (the project name made
// an identifier, "App" when that is empty) and every name of its charts (functions, parameters,
// variables and constants).
// The last project's names are kept: each language's program and each of its functions asks for
// them.
std::shared_ptr<const TTVCBProjectWrittenNames> MakeProjectWrittenNames(const TTVCBAlgorithmProject& project);

// The written names of one language, or none (names as they are) without a project.
const TTVCBWrittenNames& WrittenNamesOf(const std::shared_ptr<const TTVCBProjectWrittenNames>& names,
                                        TTVCBProgrammingLanguage language);

// The lower-case names a list of blocks may change when it runs: targets of assignments, inputs
// and call results (an element's array), and loop counters. `callsFunctions` is set when the
// list calls a user function, which may change the main program's variables as well.
void CollectChangedNames(const TTVCBProjectObjects& list, const TTVCBTranslationScope& scope,
                         std::set<std::string>& names, bool& callsFunctions);
