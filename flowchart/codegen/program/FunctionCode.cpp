/*
 * Builds the source text of one user-defined function flowchart in the chosen language.
 * GenerateFunctionCode translates the body first, then assembles local declarations, a header from
 * the parameters and return kind, the body or a placeholder comment, the result statement and the
 * closing line into one string. TranslateReturn prepares the return expression against the main
 * program's and the function's declarations before translating it. For Python, PythonGlobals uses
 * AssignedNames to find the main-program variables the function writes. Every written name comes
 * from the project's name table, so the header, declarations and body spell names alike.
 */
#include "flowchart/codegen/program/FunctionCode.h"

#include "flowchart/codegen/program/TranslationScope.h"

#include <exception>
#include <set>

#include "expr/Expression.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Declarations.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Translation.h"
#include "flowchart/codegen/program/BlockCode.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/InputBlock.h"

namespace {

// The declared kind whose type word a return kind takes; mvkArrayPart has the empty word.
TTVCBAlgMemoryVarKind ReturnTypeKind(TTVCBAlgMemoryReturnKind kind)
{
  switch (kind) {
    case mrkInteger: return mvkInteger;
    case mrkReal: return mvkReal;
    case mrkBoolean: return mvkBoolean;
    case mrkString: return mvkString;
    case mrkChar: return mvkChar;
    // Every return kind not listed, mrkNone included, ends here; GenerateFunctionCode uses the
    // resulting type word only when the kind is not mrkNone.
    default: return mvkArrayPart;
  }
}

// Declarations of one list at the indent, joined by line breaks.
std::string DeclarationGroup(const TTVCBAlgMemoryVarList& list, std::int32_t indent, TTVCBProgrammingLanguage language,
                             bool isConst, const TTVCBWrittenNames& names, const TTVCBDeclarationSet& hidden)
{
  std::string text;
  bool first = true;
  for (const TTVCBAlgMemoryVar* variable : list) {
    // A hidden declaration is skipped without a separator, so a hidden first entry leaves no
    // leading break: for [a hidden, b, c] the text is b, a line break, then c.
    if (hidden.count(variable) != 0) continue;
    if (!first) text += LineBreak;
    first = false;
    // The written name is looked up by the lower-cased declared name, so the output spelling
    // follows the project's name table rather than the declaration.
    text += GenerateDeclaration(*variable, indent, language, isConst, false, true,
                                names.Of(LowerCaseText(variable->GetName())));
  }
  return text;
}

std::string TranslateReturn(const TTVCBFunctionFlowchart& flowchart, TTVCBProgrammingLanguage language)
{
  const TTVCBAlgMemoryManager& manager = *flowchart.MemoryManager;
  try {
    TTVCBAlgExpression expression;
    ITVCBAlgorithmEditor* editor = flowchart.Editor;
    TTVCBAlgoScript* script = editor != nullptr ? editor->Script() : nullptr;
    if (script != nullptr) {
      // Calls to user functions and their argument counts are routed to the script; without a
      // script the expression has no such handlers.
      expression.OnFunction = [script](TVariant& value, const std::string& name, std::span<const TVariant> args) {
        script->CheckUserFunction(value, name, args);
      };
      expression.OnFunctionArity = [script](const std::string& name) { return script->UserFunctionArityStrict(name); };
    }
    expression.ScopedNames = true;
    expression.ScopeHash = manager.GetHashCode();
    const TTVCBAlgorithmProject* project = editor != nullptr ? editor->Project() : nullptr;
    // This also requires at least one flowchart, because MainFlowchart and item 0 are used below.
    const bool inProject = project != nullptr && project->Flowcharts != nullptr && project->Flowcharts->Count() > 0;
    // Outside a project the function's own scope stands in as the main scope, so both hashes are
    // equal.
    expression.MainScopeHash =
        inProject ? project->Flowcharts->MainFlowchart()->MemoryManager->GetHashCode() : manager.GetHashCode();
    // The return expression sees what the function's blocks see: its own names first, then the
    // main program's.
    if (inProject) {
      const auto& list = *project->Flowcharts;
      for (std::int64_t i = 0; i < list.Count(); ++i)
        if (i == 0 || list.GetItem(i) == &flowchart) DeclareVariables(*list.GetItem(i), expression);
    }
    DeclareVariables(flowchart, expression);
    // A blank return text is not set on the expression; an empty translation is replaced by a
    // placeholder in GenerateFunctionCode.
    if (!TrimText(manager.ReturnExpression).empty()) expression.SetExpression(manager.ReturnExpression);
    // The result is handed over as a variable of the return kind would hold it.
    const TTVCBTranslationScope scope = project != nullptr ? MakeTranslationScope(*project) : TTVCBTranslationScope();
    // Texts holds one translation per language, indexed by the language's enum value.
    return TranslateExpressionAllLanguages(expression, &scope, CodeKindOf(manager.ReturnKind))
        .Texts[static_cast<std::size_t>(language)];
  } catch (const std::exception&) {
    // Any standard exception during preparation or translation gives the empty text, which the
    // caller turns into the placeholder caption.
    return {};
  }
}

// The names of the variables the function's blocks assign: assignment targets, input targets,
// call results and loop counters.
std::set<std::string> AssignedNames(TTVCBFunctionFlowchart& flowchart)
{
  std::set<std::string> names;
  // The flag is only there because CollectChangedNames takes it; its value is ignored.
  bool callsFunctions = false;  // not needed here
  CollectChangedNames(*flowchart.Root->Body, TTVCBTranslationScope(), names, callsFunctions);
  return names;
}

// "global a, b" for the main program's variables the function assigns and does not hide (Python
// would otherwise make them local); empty when none. Names only read need no statement.
std::string PythonGlobals(TTVCBFunctionFlowchart& flowchart, const TTVCBWrittenNames& names)
{
  const ITVCBAlgorithmEditor* editor = flowchart.Editor;
  const TTVCBAlgorithmProject* project = editor != nullptr ? editor->Project() : nullptr;
  if (project == nullptr || project->Flowcharts == nullptr || project->Flowcharts->Count() == 0) return {};
  const TTVCBFunctionFlowchart* main = project->Flowcharts->MainFlowchart();
  // The main program itself needs no global statement.
  if (main == &flowchart) return {};
  std::set<std::string> own;
  const TTVCBAlgMemoryManager& manager = *flowchart.MemoryManager;
  // A parameter, variable or constant of the function hides the main-program name with the same
  // lower-cased spelling.
  for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables, &manager.Constants})
    for (const TTVCBAlgMemoryVar* variable : *list)
      own.insert(LowerCaseText(variable->GetName()));
  const std::set<std::string> assigned = AssignedNames(flowchart);
  std::string list;
  for (const TTVCBAlgMemoryVar* variable : main->MemoryManager->Variables) {
    const std::string name = LowerCaseText(variable->GetName());
    // Example: main declares X and Y, and the function assigns x and declares its own y; the
    // result is global followed by the written name of x. The names follow main's declaration
    // order.
    if (own.count(name) == 0 && assigned.count(name) != 0) list += (list.empty() ? "" : ", ") + names.Of(name);
  }
  return list.empty() ? std::string() : "global " + list;
}

}  // namespace

bool IsBlankCode(const std::string& text)
{
  // Only bytes above 32 count as visible, so UTF-8 bytes above 127 make a text non-blank, while
  // spaces, CR, LF and other control bytes do not.
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 32) return false;
  return true;
}

std::string GenerateFunctionCode(TTVCBFunctionFlowchart& flowchart, std::int32_t indent,
                                 TTVCBProgrammingLanguage language)
{
  const TTVCBAlgMemoryManager& manager = *flowchart.MemoryManager;
  // step is one indentation unit; ind is the function's own level, and declarations, body and
  // result sit one step deeper.
  const std::string step = GetLangDefinition("@indent", language);
  const std::string ind = RepeatString(step, indent);
  const bool isFunction = manager.ReturnKind != mrkNone;
  const TTVCBAlgorithmProject* project = flowchart.Editor != nullptr ? flowchart.Editor->Project() : nullptr;
  const auto written = project != nullptr ? MakeProjectWrittenNames(*project) : nullptr;
  const TTVCBWrittenNames& names = WrittenNamesOf(written, language);
  const std::string name = names.OfFunction(LowerCaseText(manager.Name));
  const TTVCBDeclarationSet hidden = HiddenDeclarations(manager);

  // 1-2. The body, translated against the project's declarations.
  flowchart.Root->Body->SetEditor(flowchart.Editor);
  std::string body;
  AppendListCode(*flowchart.Root->Body, body, indent, language);
  // A body of nothing but line breaks and spaces counts as no body and gets the placeholder
  // instead.
  const bool bodyBlank = IsBlankCode(body);

  // 3. Local constants and variables one level deeper.
  const std::string constants = DeclarationGroup(manager.Constants, indent + 1, language, true, names, hidden);
  const std::string variables = DeclarationGroup(manager.Variables, indent + 1, language, false, names, hidden);
  std::string decls;
  // FreePascal puts a section word before each group; constants come before variables, separated
  // by one line break.
  if (!IsBlankCode(constants)) decls = (language == tvFreePascal ? std::string("const ") + LineBreak : "") + constants;
  if (!IsBlankCode(variables)) {
    if (!IsBlankCode(decls)) decls += LineBreak;
    decls += (language == tvFreePascal ? std::string("var ") + LineBreak : "") + variables;
  }
  if (language == tvPython) {
    const std::string globals = PythonGlobals(flowchart, names);
    // The global statement comes first, one step in, since Python rejects a global statement after
    // the names are used in the function.
    if (!globals.empty()) decls = ind + step + globals + (IsBlankCode(decls) ? "" : LineBreak + decls);
  }
  const bool hasDecls = !IsBlankCode(decls);

  // 4. The header.
  std::string code = ind;
  std::string params;
  std::unordered_set<std::string> spare;
  for (const TTVCBAlgMemoryVar* parameter : manager.Parameters) {
    const std::string lower = LowerCaseText(parameter->GetName());
    // A hidden parameter takes a name from Spare, which shares the spare set across all parameters
    // of this header.
    const std::string pname = hidden.count(parameter) != 0 ? names.Spare(lower, spare) : names.Of(lower);
    const std::string& type = LangTypeName(language, parameter->GetKind());
    switch (language) {
      // FreePascal gives "a: T; b: U", the C family gives "T a, U b", and the rest give names
      // only.
      case tvFreePascal: params += (params.empty() ? "" : "; ") + pname + ": " + type; break;
      case tvCpp:
      case tvCSharp:
      case tvJava: params += (params.empty() ? "" : ", ") + type + " " + pname; break;
      default: params += (params.empty() ? "" : ", ") + pname; break;
    }
  }
  const std::string returnType = LangTypeName(language, ReturnTypeKind(manager.ReturnKind));
  switch (language) {
    case tvFreePascal:
      code += (isFunction ? "function " : "procedure ") + name;
      if (!params.empty()) code += "(" + params + ")";
      if (isFunction) code += ": " + returnType;
      code += std::string(";") + LineBreak;
      // FreePascal declarations sit between the header and begin.
      if (hasDecls) code += decls + LineBreak;
      code += ind + "begin";
      break;
    case tvCpp:
    case tvCSharp:
    case tvJava:
      // C# and Java functions are static class members; C++ gets a free function.
      if (language != tvCpp) code += "public static ";
      code += (isFunction ? returnType + " " : std::string("void ")) + name + "(" + params + ") {";
      if (hasDecls) code += LineBreak + decls + LineBreak;
      break;
    default:
      // JavaScript takes the function form; every other language reaching here takes Python's def
      // form.
      code += (language == tvJavaScript ? "function " : "def ") + name + "(" + params + ")"
              + (language == tvJavaScript ? " {" : ":");
      if (hasDecls) code += LineBreak + decls + LineBreak;
      break;
  }

  // 5-6. The body, or a comment where there is none.
  code += LineBreak;
  if (bodyBlank) {
    code += ind + step + GetLangDefinition("@//", language) + " " + BlockCaptions[ccNone];
    // A Python body may not be empty, so a procedure also gets pass; a function gets its return
    // line below instead.
    if (language == tvPython && !isFunction) code += LineBreak + ind + step + "pass";
  } else {
    code += body;
  }

  // 7. The result.
  if (isFunction) {
    code += LineBreak + ind + step;
    // A real body is followed by an empty line before the result; after the placeholder there is
    // only one break.
    if (!bodyBlank) code += LineBreak + ind + step;
    code += language == tvFreePascal ? "Result := " : "return ";
    const std::string result = TranslateReturn(flowchart, language);
    // The missing result is written as the empty-block caption inside the language's @{ and @}
    // markers.
    code += result.empty()
                ? GetLangDefinition("@{", language) + BlockCaptions[ccNone] + GetLangDefinition("@}", language)
                : result;
    code += GetLangDefinition("@line-ending", language);
  }

  // 8. The closing line.
  code += LineBreak + ind + GetLangDefinition("@b-end", language) + GetLangDefinition("@b-endp", language);
  return code;
}
