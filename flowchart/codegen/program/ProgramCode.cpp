#include "flowchart/codegen/program/ProgramCode.h"

#include <cctype>
#include <cstring>

#include <vector>

#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Declarations.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/RuntimeHelpers.h"
#include "flowchart/codegen/program/BlockCode.h"
#include "flowchart/codegen/program/FunctionCode.h"
#include "flowchart/codegen/program/TranslationScope.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/FunctionFlowchart.h"

namespace {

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
                         bool isConst, const TTVCBWrittenNames& names, const TTVCBDeclarationSet& hidden)
{
  std::string text;
  bool first = true;
  for (const TTVCBAlgMemoryVar* variable : list) {
    if (hidden.count(variable) != 0) continue;
    if (!first) text += LineBreak;
    first = false;
    text += GenerateDeclaration(*variable, indent, language, isConst, true,
                                !InitialisedInBody(*variable, language, isConst),
                                names.Of(LowerCaseText(variable->GetName())));
  }
  return text;
}

std::string BodyInitialisations(const TTVCBAlgMemoryVarList& list, TTVCBProgrammingLanguage language,
                                const TTVCBWrittenNames& names, const TTVCBDeclarationSet& hidden)
{
  std::string text;
  for (const TTVCBAlgMemoryVar* variable : list) {
    if (!InitialisedInBody(*variable, language, false) || hidden.count(variable) != 0) continue;
    text += RepeatString(GetLangDefinition("@indent", language), 1) + names.Of(LowerCaseText(variable->GetName())) + " "
            + GetLangDefinition(":=", language) + " " + InitialValueText(*variable, language)
            + GetLangDefinition("@line-ending", language) + LineBreak;
  }
  return text;
}

// Whether the text calls the name: the name as a whole identifier followed by "(" or, in
// FreePascal, which calls a function without parameters by its name alone, anywhere.
bool Calls(const std::string& text, const std::string& name)
{
  const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || (!isName(text[at - 1]) && text[at - 1] != '.')) && (end == text.size() || !isName(text[end])))
      return true;
  }
  return false;
}

// FreePascal and C++ know a function only below its definition: a function calling one defined
// further down needs that one declared first ("forward;" headers, prototypes). Empty when no
// function calls ahead, so ordinary programs stay as they are.
std::string ForwardDeclarations(const TTVCBFunctionFlowchartList& flowcharts, const std::vector<std::string>& codes,
                                TTVCBProgrammingLanguage language, const TTVCBWrittenNames& names)
{
  if (language != tvFreePascal && language != tvCpp) return {};
  std::string text;
  for (std::size_t k = 1; k < codes.size(); ++k) {
    const std::string name =
        names.OfFunction(LowerCaseText(flowcharts.GetItem(static_cast<std::int64_t>(k) + 1)->MemoryManager->Name));
    bool ahead = false;
    for (std::size_t j = 0; j < k && !ahead; ++j) {
      // The caller's body only: its own header names it, not the callee.
      const std::size_t body = codes[j].find(LineBreak);
      ahead = body != std::string::npos && Calls(codes[j].substr(body), name);
    }
    if (!ahead) continue;
    const std::string header = codes[k].substr(0, codes[k].find(LineBreak));
    if (language == tvFreePascal) {
      text += header + " forward;" + LineBreak;
    } else {
      // "long f(long a) {" becomes "long f(long a);".
      const std::size_t brace = header.rfind('{');
      text += std::string(TrimText(header.substr(0, brace))) + ";" + LineBreak;
    }
  }
  return text.empty() ? text : text + LineBreak;
}

// Working texts of the assembly, kept by the caller: the six languages' programs are about the
// same size, so one set of buffers serves them all instead of new memory for every language.
struct TAssemblyBuffers {
  std::string Body;
  std::string Program;
};

std::string Assemble(ITVCBAlgorithmEditor& editor, TTVCBProgrammingLanguage language, TAssemblyBuffers& buffers)
{
  std::string& body = buffers.Body;
  TTVCBAlgorithmProject& project = *editor.Project();
  const auto& flowcharts = *project.Flowcharts;
  const bool classMembers = language == tvCSharp || language == tvJava;

  const auto written = MakeProjectWrittenNames(project);
  const TTVCBWrittenNames& names = WrittenNamesOf(written, language);
  const std::string& name = names.ProgramName;

  std::vector<std::string> codes;
  for (std::int64_t j = 1; j < flowcharts.Count(); ++j)
    codes.push_back(GenerateFunctionCode(*flowcharts.GetItem(j), classMembers ? 1 : 0, language));
  std::string functions = ForwardDeclarations(flowcharts, codes, language, names);
  for (std::size_t j = 0; j < codes.size(); ++j) {
    if (j > 0) functions += std::string(LineBreak) + LineBreak;
    functions += codes[j];
  }
  functions = IsBlankCode(functions) ? std::string() : LineBreak + functions;

  const TTVCBAlgMemoryManager& main = *flowcharts.MainFlowchart()->MemoryManager;
  const std::int32_t declIndent = language == tvFreePascal || classMembers ? 1 : 0;
  std::string declarations;
  const TTVCBDeclarationSet hidden = HiddenDeclarations(main);
  const std::string constants = Declarations(main.Constants, declIndent, language, true, names, hidden);
  const std::string variables = Declarations(main.Variables, declIndent, language, false, names, hidden);
  if (!IsBlankCode(constants))
    declarations += LineBreak + (language == tvFreePascal ? std::string("const ") + LineBreak : "") + constants;
  if (!IsBlankCode(variables))
    declarations += LineBreak + (language == tvFreePascal ? std::string("var ") + LineBreak : "") + variables;

  const std::int32_t bodyIndent = language == tvFreePascal || language == tvCpp ? 0 : classMembers ? 1 : -1;
  body = BodyInitialisations(main.Variables, language, names, hidden);
  AppendListCode(*flowcharts.MainFlowchart()->Root->Body, body, bodyIndent, language);

  // The helpers follow from what the declarations, functions and body call.
  const std::string modules = RuntimeModules({declarations, functions, body}, language);
  std::vector<std::string> args;
  args.reserve(5);
  if (classMembers) {
    args.push_back(modules);
    args.push_back(name);
  } else {
    args.push_back(name);
    args.push_back(modules);
  }
  args.push_back(declarations);
  args.push_back(functions);
  // The body goes in and comes back out without a copy: a deep chart's body is megabytes long.
  args.push_back(std::move(body));
  buffers.Program.clear();
  AppendTemplate(buffers.Program, GetLangDefinition("@program", language), args);
  body = std::move(args.back());
  // A program whose modules part is empty (Java without imports) starts at its first line.
  std::string program = CollapseBlankLines(buffers.Program);
  const std::size_t first = program.find_first_not_of(LineBreak);
  if (first != 0) program.erase(0, first == std::string::npos ? program.size() : first);
  return program;
}

}  // namespace

std::string CollapseBlankLines(const std::string& text)
{
  // In one pass: each line is written with a line break after it, and a run of n line breaks (the one
  // ending a line and those of the empty lines after it) is written as n div 3 + n mod 3 breaks,
  // which is what replacing every three of them by one, left to right, leaves.
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t pending = 0;
  const auto flush = [&out, &pending] {
    for (std::size_t n = pending / 3 + pending % 3; n > 0; --n)
      out += LineBreak;
    pending = 0;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    // The line feed first, then a carriage return before it: two fast searches instead of a
    // test of every character (deep code has lines thousands of characters long).
    const char* from = text.data() + start;
    const std::size_t rest = text.size() - start;
    const void* lf = std::memchr(from, '\n', rest);
    const std::size_t lfAt = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : rest;
    const void* cr = std::memchr(from, '\r', lfAt);
    std::size_t end = start + (cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : lfAt);
    if (end > start) {
      flush();
      out.append(text, start, end - start);
    }
    ++pending;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  flush();
  return out;
}

std::string GenerateProgram(ITVCBAlgorithmEditor& editor, TTVCBProgrammingLanguage language)
{
  PrepareBlocks(editor);
  const TBlockTextCache cache;
  TAssemblyBuffers buffers;
  return Assemble(editor, language, buffers);
}

TTVCBProgrammingLanguageArray GenerateSources(ITVCBAlgorithmEditor& editor)
{
  PrepareBlocks(editor);
  const TBlockTextCache cache;
  TTVCBProgrammingLanguageArray sources;
  TAssemblyBuffers buffers;
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages)
    sources[static_cast<std::size_t>(language)] = Assemble(editor, language, buffers);
  return sources;
}
