#include "flowchart/codegen/program/ProgramCode.h"

#include <vector>

#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Declarations.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/program/BlockCode.h"
#include "flowchart/codegen/program/FunctionCode.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"

namespace {

constexpr const char* CRLF = "\r\n";


// Renumbers the functions and gives every block its editor, so that blocks translate against
// the declarations of their own function.
void PrepareBlocks(ITVCBAlgorithmEditor& editor)
{
  TTVCBAlgorithmProject* project = editor.Project();
  for (std::int64_t i = 0; i < project->Flowcharts->Count(); ++i) {
    TTVCBFunctionFlowchart* flowchart = project->Flowcharts->GetItem(i);
    flowchart->Root->SetFlowchartIndex(i);
    flowchart->Root->SetEditor(&editor);
  }
}

// FreePascal makes an initialised global variable a typed constant, which cannot count a for
// loop; its scalar globals are therefore declared plainly and given their values as the main
// program begins.
bool InitialisedInBody(const TTVCBAlgMemoryVar& variable, TTVCBProgrammingLanguage language, bool isConst)
{
  return language == tvFreePascal && !isConst && !IsMemoryArrayKind(variable.GetKind());
}

std::string Declarations(const TTVCBAlgMemoryVarList& list, std::int32_t indent, TTVCBProgrammingLanguage language,
                         bool isConst)
{
  std::string text;
  bool first = true;
  for (const TTVCBAlgMemoryVar* variable : list) {
    if (!first) text += CRLF;
    first = false;
    text += GenerateDeclaration(*variable, indent, language, isConst, true,
                                !InitialisedInBody(*variable, language, isConst));
  }
  return text;
}

std::string BodyInitialisations(const TTVCBAlgMemoryVarList& list, TTVCBProgrammingLanguage language)
{
  std::string text;
  for (const TTVCBAlgMemoryVar* variable : list) {
    if (!InitialisedInBody(*variable, language, false)) continue;
    text += RepeatString(GetLangDefinition("@indent", language), 1) + LowerCaseText(variable->GetName()) + " " +
            GetLangDefinition(":=", language) + " " + InitialValueText(*variable, language) +
            GetLangDefinition("@line-ending", language) + CRLF;
  }
  return text;
}

std::string Assemble(ITVCBAlgorithmEditor& editor, TTVCBProgrammingLanguage language)
{
  TTVCBAlgorithmProject& project = *editor.Project();
  const auto& flowcharts = *project.Flowcharts;
  const bool classMembers = language == tvCSharp || language == tvJava;

  std::string name = MakeIdentifier(project.Name);
  if (name.empty()) name = "App";

  std::string functions;
  for (std::int64_t j = 1; j < flowcharts.Count(); ++j) {
    if (j > 1) functions += std::string(CRLF) + CRLF;
    functions += GenerateFunctionCode(*flowcharts.GetItem(j), classMembers ? 1 : 0, language);
  }
  functions = IsBlankCode(functions) ? std::string() : CRLF + functions;

  const TTVCBAlgMemoryManager& main = *flowcharts.MainFlowchart()->MemoryManager;
  const std::int32_t declIndent = language == tvFreePascal || classMembers ? 1 : 0;
  std::string declarations;
  const std::string constants = Declarations(main.Constants, declIndent, language, true);
  const std::string variables = Declarations(main.Variables, declIndent, language, false);
  if (!IsBlankCode(constants))
    declarations += CRLF + (language == tvFreePascal ? std::string("const ") + CRLF : "") + constants;
  if (!IsBlankCode(variables))
    declarations += CRLF + (language == tvFreePascal ? std::string("var ") + CRLF : "") + variables;

  const std::int32_t bodyIndent = language == tvFreePascal || language == tvCpp ? 0 : classMembers ? 1 : -1;
  std::string body;
  flowcharts.MainFlowchart()->Root->Body->GenerateCode(body, bodyIndent, language);
  body = BodyInitialisations(main.Variables, language) + body;

  const std::string& modules = GetLangDefinition("@modules", language);
  std::vector<std::string> args;
  if (classMembers)
    args = {modules, name, declarations, functions, body};
  else
    args = {name, modules, declarations, functions, body};
  return CollapseBlankLines(FillTemplate(GetLangDefinition("@program", language), args));
}

}  // namespace

std::string CollapseBlankLines(const std::string& text)
{
  std::string joined;
  joined.reserve(text.size() + text.size() / 16);
  std::size_t start = 0;
  while (start < text.size()) {
    // A plain scan: find_first_of would search the two breaks anew for every character.
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    joined.append(text, start, end - start);
    joined += CRLF;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  // Each run of three line breaks, taken left to right without overlap, becomes one.
  std::string out;
  out.reserve(joined.size());
  std::size_t from = 0;
  for (std::size_t at = joined.find("\r\n\r\n\r\n"); at != std::string::npos;
       at = joined.find("\r\n\r\n\r\n", from)) {
    out.append(joined, from, at - from);
    out += CRLF;
    from = at + 6;
  }
  out.append(joined, from);
  return out;
}

std::string GenerateProgram(ITVCBAlgorithmEditor& editor, TTVCBProgrammingLanguage language)
{
  PrepareBlocks(editor);
  return Assemble(editor, language);
}

TTVCBProgrammingLanguageArray GenerateSources(ITVCBAlgorithmEditor& editor)
{
  PrepareBlocks(editor);
  const TBlockTextCache cache;
  TTVCBProgrammingLanguageArray sources;
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages)
    sources[static_cast<std::size_t>(language)] = Assemble(editor, language);
  return sources;
}
