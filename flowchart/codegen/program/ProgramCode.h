#pragma once

#include <string>

#include "flowchart/codegen/Languages.h"

class ITVCBAlgorithmEditor;
class TTVCBAlgorithmProject;

// Whole programs: the project's main program and every function assembled into the language's
// program template ("@program" with "@modules"), as the code preview shows them.
//
// The program name is the project name made an identifier ("App" when that is empty); functions
// (index 1 on) are joined by an empty line; the main program's constants and variables become
// globals (class members in C# and Java; under "const "/"var " heads in Pascal); the main body
// goes into the program's main part. Runs of line breaks left by absent parts are collapsed once
// (three become one), so one empty line separates the parts. The result's lines each end in LineBreak.
//
// The editor must own the project; its blocks are given the editor and their function's index
// first.
std::string GenerateProgram(ITVCBAlgorithmEditor& editor, TTVCBProgrammingLanguage language);

// All six languages, in language order.
TTVCBProgrammingLanguageArray GenerateSources(ITVCBAlgorithmEditor& editor);

// Every line of the text (lines end at CR LF, LF or CR) followed by LineBreak, then each run of
// three line breaks replaced by one, in one pass from left to right.
std::string CollapseBlankLines(const std::string& text);
