#pragma once

#include "flowchart/codegen/program/BlockCode.h"
#include "flowchart/interp/HeadlessRun.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/interp/StreamConsole.h"
#include "flowchart/model/AlgorithmProject.h"

#include <memory>
#include <sstream>
#include <string>

// An editor with an interpreter and a fresh project.
inline std::unique_ptr<TTVCBHeadlessScriptEditor> NewCodeEditor()
{
  auto editor = std::make_unique<TTVCBHeadlessScriptEditor>();
  editor->Project()->Reset();
  return editor;
}

// The interpreter's output of the editor's project, which reads the lines of input; a run that does
// not finish says so in problem.
inline std::string InterpreterOutput(TTVCBHeadlessScriptEditor& editor, std::string& problem,
                                     const std::string& input = {})
{
  std::ostringstream out;
  TTVCBStreamConsole console(out, false);
  editor.Script()->Console = &console;
  std::istringstream lines(input);
  const TTVCBRunOutcome outcome = RunHeadless(
      *editor.Script(), [&lines](std::string& line) { return static_cast<bool>(std::getline(lines, line)); },
      1'000'000);
  editor.Script()->Console = nullptr;
  if (outcome != TTVCBRunOutcome::roFinished) problem = "the interpreter did not finish: " + out.str();
  return out.str();
}

#include "expr/MemoryManager.h"
#include "flowchart/model/FunctionFlowchart.h"

// Declares a parameter, variable or constant with the value as its current and initial value.
inline TTVCBAlgMemoryVar& Declare(TTVCBAlgMemoryVarList& list, const std::string& name, TTVCBAlgMemoryVarKind kind,
                                  const TVariant& value)
{
  auto variable = std::make_unique<TTVCBAlgMemoryVar>(name, kind, value, value);
  TTVCBAlgMemoryVar& ref = *variable;
  list.Add(std::move(variable));
  return ref;
}

// A function after the main program, with its name and result kind.
inline TTVCBFunctionFlowchart& AddFunction(TTVCBAlgorithmProject& project, const std::string& name,
                                           TTVCBAlgMemoryReturnKind returns, const std::string& expression = {})
{
  TTVCBFunctionFlowchart& flowchart = *project.Flowcharts->AddNew();
  flowchart.MemoryManager->Name = name;
  flowchart.MemoryManager->ReturnKind = returns;
  flowchart.MemoryManager->ReturnExpression = expression;
  return flowchart;
}
