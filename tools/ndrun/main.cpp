// ndrun FILE [--echo] [--vars] [--steps N]
//
// Runs a project as fast as it can, with standard input and output as its console: each input
// block takes the next line of standard input as if it were typed into the console, and what
// the console receives (program output and the interpreter's messages) goes to standard output,
// CR LF written as LF.
//
//   --echo     also write the lines the input blocks took
//   --vars     at the end, one line per parameter and variable of every function:
//              NAME.VAR = VALUE, VALUE as the variable watch writes it
//   --steps N  stop the run after N steps
//
// Exit status: 0 the program ended (or the step budget ran out), 1 it stopped on an error or
// waited for input after standard input had ended, 2 the file could not be read or the
// arguments were wrong.

#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AlgorithmProject.h"

#include <QCoreApplication>

#include <cstring>
#include <iostream>
#include <string>

namespace {

int Usage(const char* message)
{
  std::cerr << "ndrun: " << message << "\n"
            << "usage: ndrun FILE [--echo] [--vars] [--steps N]\n";
  return 2;
}

void PrintVariables(const TTVCBAlgorithmProject& project)
{
  for (const TTVCBFunctionFlowchart* flowchart : *project.Flowcharts) {
    const TTVCBAlgMemoryManager& manager = *flowchart->MemoryManager;
    for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables}) {
      for (const TTVCBAlgMemoryVar* variable : *list) {
        std::cout << manager.Name << "." << variable->GetName() << " = " << WatchValueText(*variable) << "\n";
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv)
{
  // The interpreter's timer needs an application object; no event loop ever runs.
  QCoreApplication application(argc, argv);

  std::string file;
  bool echo = false;
  bool vars = false;
  std::int64_t maxSteps = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--echo") {
      echo = true;
    } else if (argument == "--vars") {
      vars = true;
    } else if (argument == "--steps") {
      if (i + 1 >= argc) {
        return Usage("--steps needs a number");
      }
      const std::string count = argv[++i];
      std::size_t used = 0;
      try {
        maxSteps = std::stoll(count, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != count.size() || count.empty() || maxSteps < 0) {
        return Usage("--steps needs a number of 0 or more");
      }
    } else if (!argument.empty() && argument[0] == '-') {
      return Usage(("unknown option " + argument).c_str());
    } else if (file.empty()) {
      file = argument;
    } else {
      return Usage("only one project file can be run");
    }
  }
  if (file.empty()) {
    return Usage("no project file given");
  }

  TTVCBHeadlessScriptEditor editor;
  try {
    editor.Project()->LoadFromFile(file);
  } catch (const std::exception& failure) {
    std::cerr << "ndrun: cannot read " << file << ": " << failure.what() << "\n";
    return 2;
  }

  TTVCBStreamConsole console(std::cout, echo);
  TTVCBAlgoScript& script = *editor.Script();
  script.Console = &console;

  const auto readLine = [](std::string& line) {
    if (!std::getline(std::cin, line)) {
      return false;
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return true;
  };
  const TTVCBRunOutcome outcome = RunHeadless(script, readLine, maxSteps);
  std::cout.flush();
  if (outcome == TTVCBRunOutcome::roInputEnded) {
    std::cerr << "ndrun: standard input ended while the program waits for input\n";
  }
  if (vars) {
    console.EndLine();
    PrintVariables(*editor.Project());
  }
  std::cout.flush();
  return outcome == TTVCBRunOutcome::roError || outcome == TTVCBRunOutcome::roInputEnded ? 1 : 0;
}
