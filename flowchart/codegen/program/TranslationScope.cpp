/*
 * Gathers what code generation needs to know about the project's names: how each language writes
 * them, the declared kind of every name under its scope key, every user function's signature, and
 * which names a list of blocks may change. MakeProjectWrittenNames reads the lower-cased names of
 * all charts and builds one written-name table per language, reusing the previous tables on the
 * same thread when nothing has changed. MakeTranslationScope adds the kinds and signatures on top
 * of those tables. CollectChangedNames walks blocks recursively and uses the scope's function list
 * to detect calls.
 */
#include "flowchart/codegen/program/TranslationScope.h"

#include "expr/Identifier.h"
#include "expr/TextHelpers.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/FunctionFlowchartList.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

// The name a target text writes: "t" for "t[i + 1]".
std::string TargetName(std::string_view target) { return LowerCaseText(TrimText(target.substr(0, target.find('[')))); }

// Whether the text calls one of the user functions: a name followed by "(".
bool CallsFunction(const std::string& text, const TTVCBTranslationScope& scope)
{
  // With no user functions, or no "(" anywhere in the text, no call is possible.
  if (scope.Functions.empty() || text.find('(') == std::string::npos) return false;
  const std::string lower = LowerCaseText(text);
  for (const auto& [name, function] : scope.Functions) {
    // Every occurrence is tried, because an early one may sit inside a longer word: in "fmax(x)",
    // the name "max" does not start a word and is skipped.
    for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
      const bool startsWord =
          at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '_');
      // Spaces between the name and "(" are allowed, so "f (x)" counts as a call.
      std::size_t after = at + name.size();
      while (after < lower.size() && lower[after] == ' ')
        ++after;
      if (startsWord && after < lower.size() && lower[after] == '(') return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<const TTVCBProjectWrittenNames> MakeProjectWrittenNames(const TTVCBAlgorithmProject& project)
{
  std::vector<std::string> names;
  std::vector<std::string> functions;
  if (project.Flowcharts != nullptr) {
    const auto& list = *project.Flowcharts;
    // Chart 0 is the main program; its name is not a function name, but its declarations are
    // collected like the others.
    for (std::int64_t i = 0; i < list.Count(); ++i) {
      const TTVCBAlgMemoryManager& manager = *list.GetItem(i)->MemoryManager;
      if (i > 0) functions.push_back(LowerCaseText(manager.Name));
      for (const TTVCBAlgMemoryVarList* declared : {&manager.Parameters, &manager.Variables, &manager.Constants})
        for (const TTVCBAlgMemoryVar* variable : *declared)
          names.push_back(LowerCaseText(variable->GetName()));
    }
  }
  // An empty identifier falls back to "App", matching the program name the generated code uses.
  std::string program = MakeIdentifier(project.Name);
  if (program.empty()) program = "App";
  struct TLast {
    std::vector<std::string> Names;
    std::vector<std::string> Functions;
    std::string Program;
    std::shared_ptr<const TTVCBProjectWrittenNames> Written;
  };
  // One cache per thread, keyed on all three inputs. An identical project returns the same shared
  // tables, so every language and function generated in one pass shares them instead of
  // rebuilding.
  static thread_local TLast last;
  if (last.Written != nullptr && last.Program == program && last.Names == names && last.Functions == functions)
    return last.Written;
  auto written = std::make_shared<TTVCBProjectWrittenNames>();
  // Each language gets its own table, stored at the index of its enum value.
  for (const TTVCBProgrammingLanguage language : AllProgrammingLanguages)
    (*written)[static_cast<std::size_t>(language)] = MakeWrittenNames(names, program, language, functions);
  last = {std::move(names), std::move(functions), std::move(program), written};
  return written;
}

const TTVCBWrittenNames& WrittenNamesOf(const std::shared_ptr<const TTVCBProjectWrittenNames>& names,
                                        TTVCBProgrammingLanguage language)
{
  // The empty table is static, so the returned reference stays valid after the call.
  static const TTVCBWrittenNames none;
  return names != nullptr ? (*names)[static_cast<std::size_t>(language)] : none;
}

TTVCBTranslationScope MakeTranslationScope(const TTVCBAlgorithmProject& project)
{
  TTVCBTranslationScope scope;
  scope.Names = MakeProjectWrittenNames(project);
  if (project.Flowcharts == nullptr) return scope;
  const auto& list = *project.Flowcharts;
  for (std::int64_t i = 0; i < list.Count(); ++i) {
    const TTVCBAlgMemoryManager& manager = *list.GetItem(i)->MemoryManager;
    // Keys are the lower-cased name plus the chart's scope suffix, so the same name in two charts
    // gets two entries.
    const std::string suffix = GetScopeSuffix(manager);
    // A name declared more than once has the kind of the declaration the interpreter reads: a
    // parameter or variable before a constant, the last listed before the others.
    for (const TTVCBAlgMemoryVarList* names : {&manager.Constants, &manager.Parameters, &manager.Variables})
      for (const TTVCBAlgMemoryVar* variable : *names)
        scope.Kinds[LowerCaseText(variable->GetName()) + suffix] = variable->GetKind();
    // The main program has no signature.
    if (i == 0) continue;
    // The entry is created on first use, under the lower-cased function name.
    TTVCBTranslationScope::TFunction& function = scope.Functions[LowerCaseText(manager.Name)];
    function.Result = manager.ReturnKind;
    for (const TTVCBAlgMemoryVar* parameter : manager.Parameters)
      function.Parameters.push_back(parameter->GetKind());
  }
  return scope;
}

void CollectChangedNames(const TTVCBProjectObjects& list, const TTVCBTranslationScope& scope,
                         std::set<std::string>& names, bool& callsFunctions)
{
  for (const TTVCBProjectObject* block : list) {
    switch (block->Kind) {
      case pokAssign: {
        const std::string& text = static_cast<const TTVCBProjectObjectAssign*>(block)->Expression;
        // The test uses <= so the last line is handled even when it is empty. A CR LF pair yields
        // one empty line between CR and LF, and that line has no ":=". Example: "a := 1\r\nt[i] :=
        // 2" adds "a" and "t".
        std::size_t start = 0;
        while (start <= text.size()) {
          std::size_t end = text.find_first_of("\r\n", start);
          if (end == std::string::npos) end = text.size();
          const std::string_view line(text.data() + start, end - start);
          const std::size_t assign = line.find(":=");
          if (assign != std::string_view::npos) names.insert(TargetName(line.substr(0, assign)));
          start = end + 1;
        }
        // Short-circuiting stops scanning for calls once one has been found.
        callsFunctions = callsFunctions || CallsFunction(text, scope);
        break;
      }
      case pokInput:
        for (const std::string& variable : static_cast<const TTVCBProjectObjectInput*>(block)->Variables)
          names.insert(TargetName(variable));
        break;
      case pokCall: {
        const auto* call = static_cast<const TTVCBProjectObjectCall*>(block);
        if (!TrimText(call->AssignTo).empty()) names.insert(TargetName(call->AssignTo));
        // A call block always runs a user function.
        callsFunctions = true;
        break;
      }
      case pokOutput:
        for (const std::string& text : static_cast<const TTVCBProjectObjectOutput*>(block)->Expressions)
          callsFunctions = callsFunctions || CallsFunction(text, scope);
        break;
      case pokIf: {
        const auto* branch = static_cast<const TTVCBProjectObjectIf*>(block);
        callsFunctions = callsFunctions || CallsFunction(branch->Condition, scope);
        // Both branches count, since either may run.
        CollectChangedNames(*branch->TrueBody, scope, names, callsFunctions);
        CollectChangedNames(*branch->ElseBody, scope, names, callsFunctions);
        break;
      }
      case pokWhile: {
        const auto* loop = static_cast<const TTVCBProjectObjectWhile*>(block);
        callsFunctions = callsFunctions || CallsFunction(loop->Condition, scope);
        CollectChangedNames(*loop->Body, scope, names, callsFunctions);
        break;
      }
      case pokRepeat: {
        const auto* loop = static_cast<const TTVCBProjectObjectRepeat*>(block);
        callsFunctions = callsFunctions || CallsFunction(loop->UntilCondition, scope);
        CollectChangedNames(*loop->Body, scope, names, callsFunctions);
        break;
      }
      case pokFor: {
        const auto* loop = static_cast<const TTVCBProjectObjectFor*>(block);
        // The loop counter is assigned on every pass, so it counts as changed.
        names.insert(TargetName(loop->Iterator));
        callsFunctions = callsFunctions || CallsFunction(loop->RangeFrom, scope) || CallsFunction(loop->RangeTo, scope);
        CollectChangedNames(*loop->Body, scope, names, callsFunctions);
        break;
      }
      default: break;
    }
  }
}
