#pragma once

#include "flowchart/codegen/program/BlockCode.h"
#include "flowchart/interp/HeadlessScriptEditor.h"
#include "flowchart/model/AlgorithmProject.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// A fixture of tests/data: from NODREL_TEST_DATA when set, else beside the tests folder.
inline std::string ProgramDataPath(const std::string& name)
{
  if (const char* dir = std::getenv("NODREL_TEST_DATA"); dir != nullptr && *dir != '\0')
    return std::string(dir) + "/" + name;
  return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / name).string();
}

// An editor with an interpreter and a fresh project, the block writers registered.
inline std::unique_ptr<TTVCBHeadlessScriptEditor> NewCodeEditor()
{
  RegisterBlockCodeWriters();
  auto editor = std::make_unique<TTVCBHeadlessScriptEditor>();
  editor->Project()->Reset();
  return editor;
}
