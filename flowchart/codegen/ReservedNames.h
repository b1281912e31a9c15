#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "flowchart/codegen/Languages.h"

// The names a generated program cannot give one of the chart's own, and the names it gives them
// instead.
//
// A chart may name a variable, constant, array, parameter or function anything made of letters,
// digits and "_"; the program writes it in lower case. In each language some of those names are
// taken: the language's reserved words and type names, everything the program itself declares or
// calls (its runtime helpers, whether the program carries them or not; the functions, types,
// units, modules, namespaces and objects its code is written with; "result" of a Pascal function,
// "args" of the C# and Java main method), and in C++ every name the headers it may include
// declare at global scope or define as macros, and the macros of g++'s GNU mode; in Python every
// name that begins and ends with two underscores. A few more are taken for a function only (in
// Java the methods of java.lang.Object) or for the program's own name only (in FreePascal, C#
// and Java, which name the program, its namespace or its class so, every name the program's code
// may write, which that name would hide; in Java the restricted identifiers that cannot name a
// class). Such a name is written with "_1", "_2", ...
// appended, the first that is neither taken nor another name of the chart; every other name is
// written as it is.
//
// A variable, constant or parameter named like a function is written apart from it, as the
// interpreter keeps them apart: the function keeps its name.

// Whether the name, as the program writes it, is taken in the language (FreePascal without
// regard to case, the others exactly as spelled).
bool IsReservedName(std::string_view name, TTVCBProgrammingLanguage language);
// The same for the name of a function, and for the name of the program.
bool IsReservedFunctionName(std::string_view name, TTVCBProgrammingLanguage language);
bool IsReservedProgramName(std::string_view name, TTVCBProgrammingLanguage language);

// The names of one program in one language.
struct TTVCBWrittenNames {
  // The name of the program (FreePascal), of its namespace (C#) or of its class (Java), changed
  // like a chart name when it is taken; the other languages name the program in a comment only,
  // and write it as it is.
  std::string ProgramName;
  // The chart names of variables, constants and parameters (in lower case) that are written
  // otherwise, and how.
  std::unordered_map<std::string, std::string> Changed;
  // The same for the names of functions.
  std::unordered_map<std::string, std::string> ChangedFunctions;
  // Every name the program writes for the chart and the program, in lower case: a name the
  // generator makes up for itself must be none of them.
  std::unordered_set<std::string> Taken;
  // The language the program is written in.
  TTVCBProgrammingLanguage Language = tvFreePascal;

  // How the program writes the chart name given in lower case.
  const std::string& Of(const std::string& name) const
  {
    if (Changed.empty()) return name;
    const auto found = Changed.find(name);
    return found != Changed.end() ? found->second : name;
  }
  // How the program writes the function named so in lower case.
  const std::string& OfFunction(const std::string& name) const;
  // A name for a declaration the program writes but never reads (a parameter that a variable of
  // its name hides): the name numbered past every name of the program and past `alsoTaken`, to
  // which it is added.
  std::string Spare(const std::string& name, std::unordered_set<std::string>& alsoTaken) const;
};

// The written names of one project's program in each language.
using TTVCBProjectWrittenNames = std::array<TTVCBWrittenNames, ProgrammingLanguageCount>;

// The written names of a program whose names of variables, constants and parameters are
// `chartNames`, whose function names are `functionNames` (both in lower case, in the order of the
// project; a name may occur more than once) and whose program name is `programName`. The names are
// compared with one another and with the program name without regard to case.
TTVCBWrittenNames MakeWrittenNames(const std::vector<std::string>& chartNames, const std::string& programName,
                                   TTVCBProgrammingLanguage language,
                                   const std::vector<std::string>& functionNames = {});

// Every name taken in the language, for tests and tools: each entry as spelled, in no order.
std::vector<std::string> ReservedNames(TTVCBProgrammingLanguage language);
