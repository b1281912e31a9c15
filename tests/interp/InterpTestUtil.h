/*
 * Helpers shared by the interpreter tests. They provide the list of transcript cases run against
 * fixture projects, a runner that loads a project into a headless editor with a console writing
 * into a string, a helper that appends a declaration to a memory list, and a loop that drives the
 * script's timer until it stops. In TRunner, the editor owns the project and the script, and the
 * script's console points at Console, which writes into Out.
 */
#pragma once

#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AlgorithmProject.h"
#include "tests/support/TestSupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using NodrelTest::DataPath;
using NodrelTest::ReadFileText;

// For example, TRunner builds the path for "sum_input" as DataPath("run/sum_input.ndproj").
inline std::string RunPath(const std::string& name) { return DataPath("run/" + name); }

// One transcript: a fixture project run with the given input; the expected standard output is
// run/<Name>.out.
struct TRunCase {
  // Name of the case, which is also the name of its expected output file.
  const char* Name;
  const char* Project;
  // Text fed to the program's input. sum_input_eof supplies only one number, and each err_ case
  // gets "abc\n".
  const char* Input;
  bool Echo;
  bool Vars;
  long long Steps;  // -1: no limit
  // Expected exit status: 0 for a finished run, 1 for the error cases and for input that runs out
  // early.
  int ExitCode;
};

// Lets gtest print a parameterised case by its name.
inline void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.Name; }

inline const std::vector<TRunCase>& RunCases()
{
  // The function-local static is built once on the first call, and every later call returns the
  // same list.
  static const std::vector<TRunCase> cases = {
      {"sum_input", "sum_input", "5\n3\n4\n", false, false, -1, 0},
      {"sum_input_echo", "sum_input", "5\n3\n4\n", true, false, -1, 0},
      {"sum_input_eof", "sum_input", "5\n", false, false, -1, 1},
      {"nested_loops", "nested_loops", "", false, false, -1, 0},
      {"counting", "counting", "", false, false, -1, 0},
      {"arrays", "arrays", "5\n", false, false, -1, 0},
      {"functions", "functions", "", false, true, -1, 0},
      {"input_in_function", "input_in_function", "3.6\n'it'\n", true, true, -1, 0},
      {"recursion", "recursion", "", false, true, -1, 0},
      // Each activation keeps its own place in the loop; a shared one would never end.
      {"recursion_loop", "recursion_loop", "", false, true, 100000, 0},
      {"breakpoints", "breakpoints", "", false, false, -1, 0},
      {"endless", "endless", "", false, true, 1000, 0},
      {"empty", "empty", "", false, false, -1, 0},
      {"err_call_array", "err_call_array", "abc\n", true, false, -1, 1},
      {"err_call_builtin", "err_call_builtin", "abc\n", true, false, -1, 1},
      {"err_call_count", "err_call_count", "abc\n", true, false, -1, 1},
      {"err_call_twice", "err_call_twice", "abc\n", true, false, -1, 1},
      {"err_call_unknown", "err_call_unknown", "abc\n", true, false, -1, 1},
      {"err_condition", "err_condition", "abc\n", true, false, -1, 1},
      {"err_division", "err_division", "abc\n", true, false, -1, 1},
      {"err_for_incomplete", "err_for_incomplete", "abc\n", true, false, -1, 1},
      {"err_for_types", "err_for_types", "abc\n", true, false, -1, 1},
      {"err_input", "err_input", "abc\n", true, false, -1, 1},
      {"err_input_target", "err_input_target", "abc\n", true, false, -1, 1},
      {"err_output_format", "err_output_format", "abc\n", true, false, -1, 1},
      {"err_procedure_return", "err_procedure_return", "abc\n", true, false, -1, 1},
      {"err_return_convert", "err_return_convert", "abc\n", true, false, -1, 1},
      {"err_return_expression", "err_return_expression", "abc\n", true, false, -1, 1},
      {"err_return_target", "err_return_target", "abc\n", true, false, -1, 1},
      {"err_unknown_name", "err_unknown_name", "abc\n", true, false, -1, 1},
      {"err_while_empty", "err_while_empty", "abc\n", true, false, -1, 1},
  };
  return cases;
}

// A loaded project with its own interpreter, console into a string.
struct TRunner {
  // Members are constructed in declaration order, and Out is declared before Console, so the
  // stream already exists when Console receives it. Reordering those members would hand Console an
  // unconstructed stream.
  explicit TRunner(const std::string& project, bool echo = false) : Console(Out, echo)
  {
    Editor.Project()->LoadFromFile(RunPath(project + ".ndproj"));
    Script().Console = &Console;
  }

  // Both accessors dereference the editor's pointers without checking them.
  TTVCBAlgoScript& Script() { return *Editor.Script(); }
  TTVCBAlgorithmProject& Project() { return *Editor.Project(); }

  TTVCBHeadlessScriptEditor Editor;
  std::ostringstream Out;
  TTVCBStreamConsole Console;
};

// Appends a declaration with its initial value as the current value.
inline TTVCBAlgMemoryVar* AddDeclaration(TTVCBAlgMemoryVarList& list, const std::string& name,
                                         TTVCBAlgMemoryVarKind kind, const TVariant& initial)
{
  auto variable = std::make_unique<TTVCBAlgMemoryVar>(name, kind, initial, initial);
  // For an array kind only the current value becomes an array built from initial; the declared
  // initial value stays scalar.
  if (IsMemoryArrayKind(kind)) {
    variable->SetValue(TTVCBAlgMemoryVar::NewArray(1, 3, initial));
  }
  // The raw pointer is taken before the move, since the list owns the variable afterwards and the
  // pointer stays usable only while the list keeps it.
  TTVCBAlgMemoryVar* raw = variable.get();
  list.Add(std::move(variable));
  return raw;
}

// Ticks until the run is idle, paused or waiting; returns the number of ticks.
inline int TickUntilHalt(TTVCBAlgoScript& script, int limit = 100000)
{
  int ticks = 0;
  // The loop stops when the timer is off, when the script waits for input that only the test can
  // supply, or after limit ticks, so an endless program cannot hang the test.
  while (script.IsTimerActive() && !script.IsWaitingForInput() && ticks < limit) {
    script.DoTimer();
    ++ticks;
  }
  return ticks;
}
