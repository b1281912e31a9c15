#include "flowchart/codegen/program/BlockCode.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expr/Expression.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Declarations.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"
#include "flowchart/codegen/Translation.h"
#include "flowchart/codegen/program/ProgramText.h"
#include "flowchart/codegen/program/TranslationScope.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

// One translated text and the kind of its value.
struct TTranslated {
  std::string Text;
  TTVCBCodeKind Kind = ckUnknown;
};

// The declarations of one function's scope, made as the interpreter makes them, in an expression
// that then reads the function's texts one after another; and the declared kinds of the whole
// project, by which the translation types each text.
struct TScope {
  std::unique_ptr<TTVCBAlgExpression> Expression;  // nullptr when the declarations failed
  TTVCBTranslationScope Types;
};

TScope DeclareScope(const TTVCBProjectObject& block)
{
  TScope scope;
  scope.Expression = std::make_unique<TTVCBAlgExpression>();
  TTVCBAlgExpression& expression = *scope.Expression;
  try {
    TTVCBAlgorithmProject* project = BlockProject(block);
    TTVCBAlgoScript* script = block.Editor != nullptr ? block.Editor->Script() : nullptr;
    if (project != nullptr) scope.Types = MakeTranslationScope(*project);
    if (script != nullptr) {
      expression.OnFunction = [script](TVariant& value, const std::string& name, std::span<const TVariant> args) {
        script->CheckUserFunction(value, name, args);
      };
      expression.OnFunctionArity = [script](const std::string& name) { return script->UserFunctionArityStrict(name); };
      script->DeclareAllVariables(expression, block.FlowchartIndex);
    } else if (project != nullptr && project->Flowcharts != nullptr) {
      // Without an interpreter the declarations still go in, so that names resolve; calls of
      // user functions cannot be checked.
      const auto& list = *project->Flowcharts;
      const std::int64_t count = list.Count();
      const std::int64_t local = block.FlowchartIndex >= 1 && block.FlowchartIndex < count ? block.FlowchartIndex : 0;
      expression.ScopedNames = true;
      expression.ScopeHash = list.GetItem(local)->MemoryManager->GetHashCode();
      expression.MainScopeHash = list.GetItem(0)->MemoryManager->GetHashCode();
      for (std::int64_t i = 0; i < count; ++i)
        DeclareVariables(*list.GetItem(i), expression);
    }
  } catch (const std::exception&) {
    scope.Expression.reset();
  }
  return scope;
}

// Tokenizes and parses the text in the scope. The expression, ready to translate, or nullptr
// when the text fails on the way. Nothing is evaluated: the translation types the text from the
// declarations, not from the values the names start with.
TTVCBAlgExpression* Prepare(TScope& scope, const std::string& text)
{
  if (scope.Expression == nullptr) return nullptr;
  TTVCBAlgExpression& expression = *scope.Expression;
  try {
    expression.SetExpression(text);
  } catch (const std::exception&) {
    return nullptr;
  }
  return &expression;
}

// A text of a block as a pass over the project prepared it: its code in every language, its
// value converted to the kind asked for (ckUnknown: as it is).
struct TCachedText {
  std::string Source;
  TTVCBCodeKind ConvertTo = ckUnknown;
  TTVCBTranslation Translation;
};

// While a TBlockTextCache lives, each function's declarations are made once, and each text is
// prepared once and translated into every language at that moment: the preparation is most of
// the work, and nothing it depends on changes between the languages.
struct TTextCache {
  std::map<std::pair<const ITVCBAlgorithmEditor*, std::int64_t>, TScope> Scopes;
  std::unordered_map<const TTVCBProjectObject*, std::vector<TCachedText>> Blocks;  // a block's few texts
  std::map<std::tuple<int, std::int64_t, std::string>, int> LoopEnds;  // loops whose end is held, by counter
  // What is worked out once per block for all six languages: whether a loop's end may change,
  // whether a call may change its target's index.
  std::unordered_map<const TTVCBProjectObject*, bool> Verdicts;
};
std::unique_ptr<TTextCache> ActiveCache;

// The declarations of the block's function: the pass's own while a cache lives (made at the
// first block of the function), else made anew into `own`.
TScope& BlockScope(const TTVCBProjectObject& block, TScope& own)
{
  if (ActiveCache == nullptr) {
    own = DeclareScope(block);
    return own;
  }
  auto [scope, added] = ActiveCache->Scopes.try_emplace({block.Editor, block.FlowchartIndex});
  if (added) scope->second = DeclareScope(block);
  return scope->second;
}

// What `find` answers for the block in its function's scope, worked out once per pass.
template <typename F>
bool Verdict(const TTVCBProjectObject& block, F find)
{
  if (ActiveCache != nullptr) {
    const auto known = ActiveCache->Verdicts.find(&block);
    if (known != ActiveCache->Verdicts.end()) return known->second;
  }
  TScope own;
  const bool result = find(BlockScope(block, own));
  if (ActiveCache != nullptr) ActiveCache->Verdicts.emplace(&block, result);
  return result;
}

TTVCBTranslation TranslateInScope(TScope& scope, const std::string& text, TTVCBCodeKind convertTo)
{
  if (TTVCBAlgExpression* expression = Prepare(scope, text))
    return TranslateExpressionAllLanguages(*expression, &scope.Types, convertTo);
  return {};
}

const TCachedText& CachedText(const TTVCBProjectObject& block, const std::string& text, TTVCBCodeKind convertTo)
{
  std::vector<TCachedText>& texts = ActiveCache->Blocks[&block];
  const auto found = std::find_if(texts.begin(), texts.end(),
                                  [&](const TCachedText& t) { return t.Source == text && t.ConvertTo == convertTo; });
  if (found != texts.end()) return *found;

  TScope own;
  TScope& scope = BlockScope(block, own);
  TCachedText& entry = texts.emplace_back();
  entry.Source = text;
  entry.ConvertTo = convertTo;
  entry.Translation = TranslateInScope(scope, text, convertTo);
  return entry;
}

// Prepares and translates one text of a block (see TranslateBlockExpression).
TTranslated TranslateTyped(const TTVCBProjectObject& block, const std::string& text, TTVCBProgrammingLanguage language,
                           TTVCBCodeKind convertTo = ckUnknown)
{
  TTranslated result;
  if (TrimText(text).empty()) return result;
  const auto pick = [&](const TTVCBTranslation& translation) {
    result.Text = translation.Texts[static_cast<std::size_t>(language)];
    result.Kind = translation.Kind;
  };
  if (ActiveCache != nullptr) {
    pick(CachedText(block, text, convertTo).Translation);
    return result;
  }
  TScope scope = DeclareScope(block);
  pick(TranslateInScope(scope, text, convertTo));
  return result;
}

std::string D(const char* key, TTVCBProgrammingLanguage language) { return GetLangDefinition(key, language); }

std::string Ind(int level, TTVCBProgrammingLanguage language)
{
  return RepeatString(GetLangDefinition("@indent", language), level);
}

// "@{" + caption + "@}": the placeholder comment where a block has nothing to write.
std::string Placeholder(TTVCBBlockCaptionConst caption, TTVCBProgrammingLanguage language)
{
  return D("@{", language) + BlockCaptions[caption] + D("@}", language);
}

bool IsBlank(const std::string& text) { return TrimText(text).empty(); }

// Whether code[start..] holds nothing but blanks. Stops at the first other character, which in
// a body is at the start of its first line: no rescan of the deep text below.
bool IsBlankFrom(const std::string& code, std::size_t start)
{
  for (std::size_t i = start; i < code.size(); ++i)
    if (static_cast<unsigned char>(code[i]) > 32) return false;
  return true;
}

// Whether a line from start on holds more than blanks and Python comments.
bool HasPythonStatementFrom(const std::string& code, std::size_t start)
{
  bool lineStart = true;
  for (std::size_t i = start; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\r' || c == '\n') {
      lineStart = true;
    } else if (lineStart && static_cast<unsigned char>(c) > 32) {
      if (c != '#') return true;
      lineStart = false;  // the rest of the line is comment
    }
  }
  return false;
}

// Lines as a string list takes a text: CR LF, CR or LF end a line; a final break adds no line.
std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += ch;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Appends the code of a list one level below the block; Python gets "pass" where a body would
// be empty, since it has no empty compound statement. Answers whether what it appended is blank.
bool AppendBody(const TTVCBProjectObjects& list, std::string& code, int indent, TTVCBProgrammingLanguage language,
                bool pythonPass)
{
  const std::size_t start = code.size();
  AppendListCode(list, code, indent, language);
  if (!IsBlankFrom(code, start)) {
    // Comments and breakpoints alone are no statement: Python would find the body empty.
    if (pythonPass && language == tvPython && !HasPythonStatementFrom(code, start))
      code += LineBreak + Ind(indent + 1, language) + "pass";
    return false;
  }
  if (pythonPass && language == tvPython) {
    code.resize(start);
    code += Ind(indent + 1, language) + "pass";
    return false;
  }
  return true;
}

// The lower-case name of the user function a call text names (the text before its "(").
std::string CalleeName(const std::string& call)
{
  return LowerCaseText(TrimText(std::string_view(call).substr(0, call.find('('))));
}

// Whether the function declares the lower-case name (a parameter, variable or constant).
bool Declares(const TTVCBAlgMemoryManager& manager, const std::string& name)
{
  for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables, &manager.Constants})
    for (const TTVCBAlgMemoryVar* variable : *list)
      if (LowerCaseText(variable->GetName()) == name) return true;
  return false;
}

void WriteAssign(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& assign = static_cast<const TTVCBProjectObjectAssign&>(block);
  const std::string ind = Ind(indent, language);
  const std::vector<std::string> lines = SplitLines(assign.Expression);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The translation converts the value to the target's kind, as the interpreter stores it.
    std::string t = TranslateTyped(block, lines[i], language).Text;
    t = IsBlank(t) ? Placeholder(ccNoneOrError, language) : t + D("@line-ending", language);
    code += ind + t;
    if (i + 1 < lines.size()) code += LineBreak;
  }
  if (code.empty()) code = ind + Placeholder(ccNoneOrError, language);
}

// The text with each name in it (outside quotes) as the program writes it.
std::string WithWrittenNames(const std::string& text, const TTVCBWrittenNames& names)
{
  if (names.Changed.empty()) return text;
  const auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t end = text.find('\'', i + 1);
      const std::size_t next = end == std::string::npos ? text.size() : end + 1;
      out.append(text, i, next - i);
      i = next;
    } else if (isNameChar(c) && std::isdigit(static_cast<unsigned char>(c)) == 0) {
      std::size_t end = i;
      while (end < text.size() && isNameChar(text[end]))
        ++end;
      out += names.Of(text.substr(i, end - i));
      i = end;
    } else if (isNameChar(c)) {
      std::size_t end = i;
      while (end < text.size() && isNameChar(text[end]))
        ++end;
      out.append(text, i, end - i);
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// The lower-case names an expression text reads (words not followed by "(").
std::set<std::string> NamesRead(const std::string& text)
{
  std::set<std::string> names;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\'') {  // a text literal
      const std::size_t end = text.find('\'', i + 1);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (std::isalpha(c) || c == '_') {
      std::size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
        ++end;
      std::size_t next = end;
      while (next < text.size() && text[next] == ' ')
        ++next;
      if (next >= text.size() || text[next] != '(') names.insert(LowerCaseText(text.substr(i, end - i)));
      i = end;
    } else {
      ++i;
    }
  }
  return names;
}

// Whether the called function may change a name the index of the call's target reads. The
// interpreter finds the element after the call returns; the C family finds it first.
bool FindCallMovesTarget(const TTVCBProjectObjectCall& call, const TTVCBTranslationScope& scope)
{
  const std::size_t open = call.AssignTo.find('[');
  const TTVCBAlgorithmProject* project = BlockProject(call);
  if (open == std::string::npos || project == nullptr || project->Flowcharts == nullptr) return false;
  const auto& flowcharts = *project->Flowcharts;
  // The caller's own names are out of the callee's reach.
  std::set<std::string> read = NamesRead(call.AssignTo.substr(open));
  if (call.FlowchartIndex > 0 && call.FlowchartIndex < flowcharts.Count())
    std::erase_if(read, [&](const std::string& name) {
      return Declares(*flowcharts.GetItem(call.FlowchartIndex)->MemoryManager, name);
    });
  if (read.empty()) return false;
  const std::string callee = CalleeName(call.NameAndParams);
  for (std::int64_t i = 1; i < flowcharts.Count(); ++i) {
    const TTVCBFunctionFlowchart& function = *flowcharts.GetItem(i);
    if (LowerCaseText(function.MemoryManager->Name) != callee) continue;
    std::set<std::string> changed;
    bool callsFunctions = false;
    CollectChangedNames(*function.Root->Body, scope, changed, callsFunctions);
    if (callsFunctions) return true;
    for (const std::string& name : read)
      if (changed.count(name) != 0 && !Declares(*function.MemoryManager, name)) return true;
    return false;
  }
  return false;
}

// A name for a call's result held before it is stored, past every name of the chart and the
// language's own.
std::string CallResultName(const std::string& callee, const TTVCBWrittenNames& names, TTVCBProgrammingLanguage language)
{
  for (int n = 1;; ++n) {
    const std::string name = callee + "_result" + (n > 1 ? std::to_string(n) : std::string());
    if (names.Taken.count(name) == 0 && !IsReservedName(name, language)) return name;
  }
}

void WriteCall(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& call = static_cast<const TTVCBProjectObjectCall&>(block);
  const std::string ind = Ind(indent, language);
  code = ind;
  // The interpreter hands a result to the target through the conversion function of the
  // target's kind, and a procedure's target receives nothing; the code does the same.
  TScope own;
  const TScope& scope = BlockScope(block, own);
  const auto callee = scope.Types.Functions.find(CalleeName(call.NameAndParams));
  const bool keepsResult =
      !IsBlank(call.AssignTo) && (callee == scope.Types.Functions.end() || callee->second.Result != mrkNone);
  TTVCBCodeKind targetKind = ckUnknown;
  std::string target;
  if (keepsResult) {
    // The target is translated as an input block's: the interpreter takes any element, whose
    // index is an expression of the chart. A text that does not translate is written as it
    // stands, each name as the program writes it.
    target = TranslateTyped(block, call.AssignTo, language).Text;
    if (target.empty())
      target = WithWrittenNames(LowerCaseText(TrimText(call.AssignTo)), WrittenNamesOf(scope.Types.Names, language));
    targetKind = CodeKindOf(TargetKind(BlockProject(block), block.FlowchartIndex, call.AssignTo));
  }
  std::string value;
  if (IsBlank(call.NameAndParams)) {
    value = Placeholder(ccNone, language);
  } else {
    const std::string t = TranslateTyped(block, call.NameAndParams, language, targetKind).Text;
    value = t.empty() ? Placeholder(ccNoneOrError, language) : t;
  }
  const bool cFamily = language >= tvCpp && language <= tvJavaScript;
  if (keepsResult && cFamily && Verdict(block, [&](TScope& s) { return FindCallMovesTarget(call, s.Types); })) {
    // The result first, in a block of its own, then the element the interpreter stores it in.
    const std::string held =
        CallResultName(CalleeName(call.NameAndParams), WrittenNamesOf(scope.Types.Names, language), language);
    code += std::string("{ ") + (language == tvCpp ? "auto " : "var ") + held + " = " + value + "; " + target + " "
            + D(":=", language) + " " + held + "; }";
    return;
  }
  if (keepsResult) code += target + " " + D(":=", language) + " ";
  code += value;
  if (IsBlank(code)) code = ind + Placeholder(ccNone, language);
  code += D("@line-ending", language);
}

void WriteBreakpoint(const TTVCBProjectObject&, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  code = Ind(indent, language) + D("@//", language) + " (" + BlockKindNames[pokBreakpoint] + ")";
}

void WriteComment(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& comment = static_cast<const TTVCBProjectObjectComment&>(block);
  const std::string ind = Ind(indent, language);
  code = ind + D("@{", language) + LineBreak;
  // The comment text keeps CR LF between its lines; every piece between them is a line, empty
  // ones too.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = comment.Text.find("\r\n", start);
    const std::string line = comment.Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    code += ind + CommentText(line, language) + LineBreak;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  code += ind + D("@}", language);
}

void WriteInput(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& input = static_cast<const TTVCBProjectObjectInput&>(block);
  const std::string ind = Ind(indent, language);
  const TTVCBAlgorithmProject* project = BlockProject(block);
  std::vector<std::string> lines;
  for (const std::string& variable : input.Variables) {
    const std::string item = TranslateBlockExpression(block, variable, language);
    if (item.empty()) {
      lines.push_back(ind + Placeholder(ccNone, language));
      continue;
    }
    // One line per value, converted by the target's kind, as the interpreter reads them.
    const TTVCBAlgMemoryVarKind kind = TargetKind(project, block.FlowchartIndex, variable);
    lines.push_back(ind + item + " " + D(":=", language) + " " + InputReader(kind, language)
                    + D("@line-ending", language));
  }
  // An input block without targets reads nothing when it runs.
  if (lines.empty()) lines.push_back(ind + Placeholder(ccNone, language));
  for (std::size_t i = 0; i < lines.size(); ++i)
    code += (i ? LineBreak : "") + lines[i];
}

void WriteOutput(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& output = static_cast<const TTVCBProjectObjectOutput&>(block);
  std::vector<std::string> items;
  for (const std::string& expression : output.Expressions) {
    const TTranslated t = TranslateTyped(block, expression, language);
    items.push_back(t.Text.empty() ? Placeholder(ccNone, language) : OutputItem(t.Text, t.Kind == ckBoolean, language));
  }
  code = Ind(indent, language) + OutputStatement(output.Format, items, language);
}

void WriteIf(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& ifBlock = static_cast<const TTVCBProjectObjectIf&>(block);
  const std::string ind = Ind(indent, language);
  std::string condition = TranslateTyped(block, ifBlock.Condition, language, ckBoolean).Text;
  if (condition.empty()) condition = Placeholder(ccNone, language);
  const bool hasTrue = ifBlock.TrueBody->Count() > 0;
  const bool hasElse = ifBlock.ElseBody->Count() > 0;
  const std::string begin = " " + D("@b-begin", language) + LineBreak;
  const auto head = [&](const std::string& c) {
    code += ind + FillTemplate(D("@b-if", language), std::vector<std::string>{c}) + begin;
  };
  // A blank body stays as it is, without the line break that ends a body.
  const auto body = [&](const TTVCBProjectObjects& list) {
    if (!AppendBody(list, code, indent, language, true)) code += LineBreak;
  };
  if (!hasTrue && !hasElse) {
    code += ind + Placeholder(ccNone, language);
    return;
  }
  if (hasTrue) {
    head(condition);
    body(*ifBlock.TrueBody);
    code += ind + D("@b-end", language);
    if (hasElse) {
      code += (language == tvPython ? "" : " ") + D("@b-else", language) + begin;
      body(*ifBlock.ElseBody);
      code += ind + D("@b-end", language);
    }
    code += D("@b-endp", language);
    return;
  }
  head(D("c:not", language) + "(" + condition + ")");
  body(*ifBlock.ElseBody);
  code += ind + D("@b-end", language) + D("@b-endp", language);
}

void WriteWhile(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& loop = static_cast<const TTVCBProjectObjectWhile&>(block);
  const std::string ind = Ind(indent, language);
  std::string condition = TranslateTyped(block, loop.Condition, language, ckBoolean).Text;
  if (condition.empty()) condition = Placeholder(ccNone, language);
  code += ind + FillTemplate(D("@b-while", language), std::vector<std::string>{condition}) + " "
          + D("@b-begin", language) + LineBreak;
  // A blank body leaves nothing behind.
  const std::size_t start = code.size();
  if (AppendBody(*loop.Body, code, indent, language, true))
    code.resize(start);
  else
    code += LineBreak;
  code += ind + D("@b-end", language) + D("@b-endp", language);
}

void WriteRepeat(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& loop = static_cast<const TTVCBProjectObjectRepeat&>(block);
  const bool cFamily = language >= tvCpp && language <= tvJavaScript;
  std::string condition = TranslateTyped(block, loop.UntilCondition, language, ckBoolean).Text;
  if (condition.empty()) condition = Placeholder(ccNone, language);
  code += Ind(indent, language) + D("@b-repeat", language);
  if (cFamily) code += " " + D("@b-begin", language);
  code += LineBreak;
  const std::size_t start = code.size();
  if (AppendBody(*loop.Body, code, indent, language, false))
    code.resize(start);
  else
    code += LineBreak;
  code += Ind(language == tvPython ? indent + 1 : indent, language);
  if (cFamily) code += D("@b-end", language) + " ";
  code += FillTemplate(D("@b-until", language), std::vector<std::string>{condition}) + D("@line-ending", language);
}

// Whether the loop may change what its end reads: its body, or the loop itself when the end reads
// its counter. The interpreter takes the end once, as Pascal and Python do; the C family tests it
// again on every pass.
bool FindEndMayChange(const TTVCBProjectObjectFor& loop, const TTVCBTranslationScope& scope)
{
  const std::set<std::string> read = NamesRead(loop.RangeTo);
  if (read.empty()) return false;
  if (read.count(LowerCaseText(TrimText(loop.Iterator))) != 0) return true;
  std::set<std::string> changed;
  bool callsFunctions = false;
  CollectChangedNames(*loop.Body, scope, changed, callsFunctions);
  if (callsFunctions) return true;
  for (const std::string& name : read)
    if (changed.count(name) != 0) return true;
  return false;
}

// The same, worked out once per pass over the project (the six languages ask alike).
bool EndMayChange(const TTVCBProjectObjectFor& loop)
{
  return Verdict(loop, [&](TScope& scope) { return FindEndMayChange(loop, scope.Types); });
}

// The name of a variable holding a loop's end: the counter's name and "_end", numbered from the
// second such loop over the same counter in a function, so that no two collide, and past any name
// of the chart.
std::string LoopEndName(const TTVCBProjectObject& block, const std::string& iterator, TTVCBProgrammingLanguage language)
{
  TScope own;
  const TTVCBWrittenNames& names = WrittenNamesOf(BlockScope(block, own).Types.Names, language);
  int* counted = ActiveCache != nullptr
                     ? &ActiveCache->LoopEnds[{static_cast<int>(language), block.FlowchartIndex, iterator}]
                     : nullptr;
  int n = counted != nullptr ? *counted + 1 : 1;
  std::string name;
  for (;; ++n) {
    name = iterator + "_end" + (n > 1 ? std::to_string(n) : std::string());
    if (names.Taken.count(LowerCaseText(name)) == 0) break;
  }
  if (counted != nullptr) *counted = n;
  return name;
}

// The statement that ends the program with the interpreter's message, on the error output.
std::string StopStatement(const std::string& message, TTVCBProgrammingLanguage language)
{
  const std::string text = TextLiteral(message, false, language);
  switch (language) {
    case tvFreePascal: return "begin WriteLn(StdErr, " + text + "); Halt(1); end;";
    case tvCpp: return "{ std::cerr << " + text + " << std::endl; std::exit(1); }";
    case tvCSharp: return "{ Console.Error.WriteLine(" + text + "); Environment.Exit(1); }";
    case tvJava: return "{ System.out.flush(); System.err.println(" + text + "); System.exit(1); }";
    case tvJavaScript: return "{ console.error(" + text + "); process.exit(1); }";
    case tvPython: return "raise SystemExit(" + text + ")";
  }
  return {};
}

void WriteFor(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& loop = static_cast<const TTVCBProjectObjectFor&>(block);
  const std::string ind = Ind(indent, language);
  const std::string none = Placeholder(ccNone, language);
  const auto translate = [&](const std::string& text, TTVCBCodeKind kind) {
    std::string t = TranslateTyped(block, text, language, kind).Text;
    return t.empty() ? none : t;
  };
  // The interpreter counts only between a start and an end of one kind; a whole start with a
  // real end (or the other way round) stops the run when the loop is reached.
  const TTVCBCodeKind fromKind = TranslateTyped(block, loop.RangeFrom, language).Kind;
  const TTVCBCodeKind toKind = TranslateTyped(block, loop.RangeTo, language).Kind;
  const auto isNumber = [](TTVCBCodeKind kind) { return kind == ckInteger || kind == ckReal; };
  if (isNumber(fromKind) && isNumber(toKind) && fromKind != toKind) {
    code += ind + StopStatement(MsgForLoopInvalid, language);
    return;
  }
  // The start is stored into the counter as into any variable of its kind.
  const TTVCBCodeKind counterKind = CodeKindOf(TargetKind(BlockProject(block), block.FlowchartIndex, loop.Iterator));
  const std::string it = translate(loop.Iterator, ckUnknown);
  const std::string from = translate(loop.RangeFrom, counterKind);
  std::string to = translate(loop.RangeTo, ckUnknown);
  // A real end: the whole counter runs up to its floor (down to its ceiling), which Pascal's
  // and Python's loops need as an integer.
  if (toKind == ckReal && to != none && (language == tvFreePascal || language == tvPython)) {
    const bool down = loop.IsDownTo;
    to = language == tvFreePascal ? std::string(down ? "Ceil64(" : "Floor64(") + to + ")"
                                  : std::string(down ? "math.ceil(" : "math.floor(") + to + ")";
  }
  if (language != tvFreePascal && language != tvPython && to != none && EndMayChange(loop)) {
    const std::string name = LoopEndName(block, it, language);
    const bool real = TranslateTyped(block, loop.RangeTo, language).Kind == ckReal;
    code += ind
            + (language == tvJavaScript ? "var "
               : real                   ? "double "
                                        : LangTypeName(language, mvkInteger) + " ")
            + name + " = " + to + D("@line-ending", language) + LineBreak;
    to = name;
  }
  std::vector<std::string> args;
  const bool down = loop.IsDownTo;
  switch (language) {
    case tvFreePascal: args = {it, from, down ? "downto" : "to", to}; break;
    case tvPython: args = {it, from, to + (down ? "-1" : "+1"), down ? "-1" : "1"}; break;
    default: args = {it, from, it, down ? ">=" : "<=", to, it, down ? "--" : "++"}; break;
  }
  code += ind + FillTemplate(D("@b-for", language), args) + " " + D("@b-begin", language) + LineBreak;
  if (loop.Body->Count() == 0 && language != tvPython)
    code += ind + none;
  else
    AppendBody(*loop.Body, code, indent, language, true);  // Python gets "pass" in an empty loop
  code += LineBreak + ind + D("@b-end", language) + D("@b-endp", language);
}

// The writers of blocks without bodies build their short text on their own; it is then added
// to the growing code.
template <void (*Write)(const TTVCBProjectObject&, std::string&, int, TTVCBProgrammingLanguage)>
void Leaf(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  std::string text;
  Write(block, text, indent, language);
  code += text;
}

}  // namespace

TBlockTextCache::TBlockTextCache()
{
  if (ActiveCache == nullptr) {
    ActiveCache = std::make_unique<TTextCache>();
    FOwner = true;
  }
}

TBlockTextCache::~TBlockTextCache()
{
  if (FOwner) {
    ActiveCache.reset();
  }
}

TTVCBAlgorithmProject* BlockProject(const TTVCBProjectObject& block)
{
  return block.Editor != nullptr ? block.Editor->Project() : nullptr;
}

std::string TranslateBlockExpression(const TTVCBProjectObject& block, const std::string& text,
                                     TTVCBProgrammingLanguage language)
{
  return TranslateTyped(block, text, language).Text;
}

TTVCBAlgMemoryVarKind TargetKind(const TTVCBAlgorithmProject* project, std::int64_t functionIndex,
                                 const std::string& target)
{
  if (project == nullptr || project->Flowcharts == nullptr || project->Flowcharts->Count() == 0) return mvkString;
  const std::string base(TrimText(std::string_view(target).substr(0, target.find('['))));
  const std::int64_t count = project->Flowcharts->Count();
  for (const std::int64_t index : {functionIndex, std::int64_t{0}}) {
    if (index < 0 || index >= count) continue;
    if (const TTVCBAlgMemoryVar* variable = FindAssignable(*project->Flowcharts->GetItem(index)->MemoryManager, base))
      return variable->GetKind();
  }
  return mvkString;
}

void AppendBlockCode(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  // Every kind is named and there is no default, so a new kind is a compiler warning here.
  switch (block.Kind) {
    case pokAssign: Leaf<WriteAssign>(block, code, indent, language); return;
    case pokBreakpoint: Leaf<WriteBreakpoint>(block, code, indent, language); return;
    case pokCall: Leaf<WriteCall>(block, code, indent, language); return;
    case pokComment: Leaf<WriteComment>(block, code, indent, language); return;
    case pokRepeat: WriteRepeat(block, code, indent, language); return;
    case pokWhile: WriteWhile(block, code, indent, language); return;
    case pokFor: WriteFor(block, code, indent, language); return;
    case pokIf: WriteIf(block, code, indent, language); return;
    case pokInput: Leaf<WriteInput>(block, code, indent, language); return;
    case pokOutput: Leaf<WriteOutput>(block, code, indent, language); return;
    case pokRaise:
    case pokTryFinally:
    case pokTryExcept:
    case pokOn:
    case pokContinue:
    case pokBreak:
    case pokStartStop:
    case pokSection: return;
  }
}

void AppendListCode(const TTVCBProjectObjects& list, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  // A block without code still keeps its line.
  const std::int64_t count = list.Count();
  for (std::int64_t i = 0; i < count; ++i) {
    AppendBlockCode(*list.GetItem(i), code, indent + 1, language);
    if (i + 1 < count) code += LineBreak;
  }
}
