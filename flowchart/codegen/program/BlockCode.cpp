#include "flowchart/codegen/program/BlockCode.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expr/Expression.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Basics.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/Literals.h"
#include "flowchart/codegen/Translation.h"
#include "flowchart/codegen/program/ProgramText.h"
#include "flowchart/interp/AlgoScript.h"
#include "flowchart/interp/ScopeBridge.h"
#include "flowchart/model/AlgorithmProject.h"
#include "flowchart/model/FunctionFlowchart.h"
#include "flowchart/model/AssignBlock.h"
#include "flowchart/model/BreakpointBlock.h"
#include "flowchart/model/CallBlock.h"
#include "flowchart/model/CommentBlock.h"
#include "flowchart/model/EditorLink.h"
#include "flowchart/model/ForBlock.h"
#include "flowchart/model/IfBlock.h"
#include "flowchart/model/InputBlock.h"
#include "flowchart/model/OutputBlock.h"
#include "flowchart/model/RepeatBlock.h"
#include "flowchart/model/WhileBlock.h"

namespace {

constexpr const char* CRLF = LineBreak;

// One translated text with the value its evaluation gave (used to pick output conversions).
struct TTranslated {
  std::string Text;
  TVariant Value;
};

// The declarations of one function's scope, made as the interpreter makes them, in an expression
// that then evaluates the function's texts one after another. Each text starts again from the
// declared values, as in a fresh expression: what one text assigns must not change how the next
// one reads.
struct TScope {
  std::unique_ptr<TTVCBAlgExpression> Expression;  // nullptr when the declarations failed
  TTVCBAlgVariableMap Variables;                   // as declared (copy-on-write, so cheap to restore)
  TTVCBAlgVariableMap Constants;
};

TScope DeclareScope(const TTVCBProjectObject& block)
{
  TScope scope;
  scope.Expression = std::make_unique<TTVCBAlgExpression>();
  TTVCBAlgExpression& expression = *scope.Expression;
  try {
    TTVCBAlgorithmProject* project = BlockProject(block);
    TTVCBAlgoScript* script = block.Editor != nullptr ? block.Editor->Script() : nullptr;
    if (script != nullptr) {
      expression.OnFunction = [script](TVariant& value, const std::string& name,
                                       std::span<const TVariant> args) {
        script->CheckUserFunction(value, name, args);
      };
      expression.OnFunctionArity = [script](const std::string& name) {
        return script->UserFunctionArityStrict(name);
      };
      script->DeclareAllVariables(expression, block.FlowchartIndex);
    } else if (project != nullptr && project->Flowcharts != nullptr) {
      // Without an interpreter the declarations still go in, so names resolve and the operator
      // forms are settled by the values' types; calls of user functions cannot be checked.
      const auto& list = *project->Flowcharts;
      const std::int64_t count = list.Count();
      const std::int64_t local = block.FlowchartIndex >= 1 && block.FlowchartIndex < count ? block.FlowchartIndex : 0;
      expression.ScopedNames = true;
      expression.ScopeHash = list.GetItem(local)->MemoryManager->GetHashCode();
      expression.MainScopeHash = list.GetItem(0)->MemoryManager->GetHashCode();
      for (std::int64_t i = 0; i < count; ++i) DeclareVariables(*list.GetItem(i), expression);
    }
  } catch (const std::exception&) {
    scope.Expression.reset();
    return scope;
  }
  scope.Variables = expression.Variables;
  scope.Constants = expression.Constants;
  return scope;
}

// Evaluates the text in the scope, which settles the operator forms for its translation. The
// expression, ready to translate, or nullptr when the text fails on the way; value is set only
// on success.
TTVCBAlgExpression* Evaluate(TScope& scope, const std::string& text, TVariant& value)
{
  if (scope.Expression == nullptr) return nullptr;
  TTVCBAlgExpression& expression = *scope.Expression;
  expression.Variables = scope.Variables;
  expression.Constants = scope.Constants;
  try {
    expression.SetExpression(text);
    value = expression.Evaluate();
  } catch (const std::exception&) {
    return nullptr;
  }
  return &expression;
}

std::string Translate(TTVCBAlgExpression& expression, TTVCBProgrammingLanguage language)
{
  try {
    return TranslateExpression(expression, language);
  } catch (const std::exception&) {
    return {};
  }
}

// A text of a block as a pass over the project prepared it: its value and its code in every
// language.
struct TCachedText {
  std::string Source;
  TVariant Value;
  TTVCBProgrammingLanguageArray Texts;
};

// While a TBlockTextCache lives, each function's declarations are made once, and each text is
// evaluated once and translated into every language at that moment: the preparation is most of
// the work, and nothing it depends on changes between the languages.
struct TTextCache {
  std::map<std::pair<const ITVCBAlgorithmEditor*, std::int64_t>, TScope> Scopes;
  std::unordered_map<const TTVCBProjectObject*, std::vector<TCachedText>> Blocks;  // a block's few texts
};
std::unique_ptr<TTextCache> ActiveCache;

const TCachedText& CachedText(const TTVCBProjectObject& block, const std::string& text)
{
  std::vector<TCachedText>& texts = ActiveCache->Blocks[&block];
  const auto found = std::find_if(texts.begin(), texts.end(), [&](const TCachedText& t) { return t.Source == text; });
  if (found != texts.end()) return *found;

  auto [scope, added] = ActiveCache->Scopes.try_emplace({block.Editor, block.FlowchartIndex});
  if (added) scope->second = DeclareScope(block);
  TCachedText& entry = texts.emplace_back();
  entry.Source = text;
  if (TTVCBAlgExpression* expression = Evaluate(scope->second, text, entry.Value))
    entry.Texts = TranslateExpressionAllLanguages(*expression);
  return entry;
}

// Prepares, evaluates and translates one text of a block (see TranslateBlockExpression).
TTranslated TranslateWithValue(const TTVCBProjectObject& block, const std::string& text,
                               TTVCBProgrammingLanguage language)
{
  TTranslated result;
  if (TrimText(text).empty()) return result;
  if (ActiveCache != nullptr) {
    const TCachedText& cached = CachedText(block, text);
    result.Text = cached.Texts[static_cast<std::size_t>(language)];
    result.Value = cached.Value;
    return result;
  }
  TScope scope = DeclareScope(block);
  if (TTVCBAlgExpression* expression = Evaluate(scope, text, result.Value))
    result.Text = Translate(*expression, language);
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
  list.AppendCode(code, indent, language);
  if (!IsBlankFrom(code, start)) {
    // Comments and breakpoints alone are no statement: Python would find the body empty.
    if (pythonPass && language == tvPython && !HasPythonStatementFrom(code, start))
      code += CRLF + Ind(indent + 1, language) + "pass";
    return false;
  }
  if (pythonPass && language == tvPython) {
    code.resize(start);
    code += Ind(indent + 1, language) + "pass";
    return false;
  }
  return true;
}

// The user function a call text names (the text before its "("), or nullptr.
const TTVCBAlgMemoryManager* Callee(const TTVCBProjectObject& block, const std::string& call)
{
  const TTVCBAlgorithmProject* project = BlockProject(block);
  if (project == nullptr || project->Flowcharts == nullptr) return nullptr;
  const std::string name = LowerCaseText(TrimText(std::string_view(call).substr(0, call.find('('))));
  for (std::int64_t i = 1; i < project->Flowcharts->Count(); ++i) {
    const TTVCBAlgMemoryManager* manager = project->Flowcharts->GetItem(i)->MemoryManager.get();
    if (LowerCaseText(manager->Name) == name) return manager;
  }
  return nullptr;
}

// The result kind a variable of the kind holds (array kinds: their element's).
TTVCBAlgMemoryReturnKind ReturnKindOf(TTVCBAlgMemoryVarKind kind)
{
  switch (kind) {
    case mvkInteger: case mvkArrayOfInteger: return mrkInteger;
    case mvkReal: case mvkArrayOfReal: return mrkReal;
    case mvkBoolean: case mvkArrayOfBoolean: return mrkBoolean;
    case mvkChar: case mvkArrayOfChar: return mrkChar;
    default: return mrkString;
  }
}

TTVCBAlgMemoryVarKind ReturnVarKind(TTVCBAlgMemoryReturnKind kind)
{
  switch (kind) {
    case mrkInteger: return mvkInteger;
    case mrkReal: return mvkReal;
    case mrkBoolean: return mvkBoolean;
    case mrkChar: return mvkChar;
    default: return mvkString;
  }
}

// A statement of an assign block. The interpreter stores a real assigned to an integer variable
// rounded (half to even), as tointeger does; the typed languages would refuse or cut it, so the
// value goes through the conversion function.
std::string ConvertedAssignment(const TTVCBProjectObject& block, const std::string& line,
                                TTVCBProgrammingLanguage language)
{
  const TTranslated t = TranslateWithValue(block, line, language);
  const std::size_t assign = line.find(":=");
  if (t.Text.empty() || assign == std::string::npos || !t.Value.IsFloating()) return t.Text;
  const TTVCBAlgMemoryVarKind kind = TargetKind(BlockProject(block), block.FlowchartIndex, line.substr(0, assign));
  if (kind != mvkInteger && kind != mvkArrayOfInteger) return t.Text;
  const std::string op = " " + D(":=", language) + " ";
  const std::size_t at = t.Text.find(op);
  if (at == std::string::npos) return t.Text;
  return t.Text.substr(0, at + op.size()) + LookupLangDefinition("f:tointeger", language) + "(" +
         t.Text.substr(at + op.size()) + ")";
}

void WriteAssign(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& assign = static_cast<const TTVCBProjectObjectAssign&>(block);
  const std::string ind = Ind(indent, language);
  const std::vector<std::string> lines = SplitLines(assign.Expression);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string t = ConvertedAssignment(block, lines[i], language);
    t = IsBlank(t) ? Placeholder(ccNoneOrError, language) : t + D("@line-ending", language);
    code += ind + t;
    if (i + 1 < lines.size()) code += CRLF;
  }
  if (code.empty()) code = ind + Placeholder(ccNoneOrError, language);
}

void WriteCall(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& call = static_cast<const TTVCBProjectObjectCall&>(block);
  const std::string ind = Ind(indent, language);
  code = ind;
  // The interpreter hands a result to the target through the conversion function of the
  // target's kind, and a procedure's target receives nothing; the code does the same.
  const TTVCBAlgMemoryManager* callee = Callee(block, call.NameAndParams);
  const bool keepsResult = !IsBlank(call.AssignTo) && (callee == nullptr || callee->ReturnKind != mrkNone);
  std::string conversion;
  if (keepsResult) {
    // The target is written as every identifier of the generated code: in lower case.
    code += LowerCaseText(TrimText(call.AssignTo)) + " " + D(":=", language) + " ";
    const TTVCBAlgMemoryReturnKind targetKind =
        ReturnKindOf(TargetKind(BlockProject(block), block.FlowchartIndex, call.AssignTo));
    if (callee != nullptr && callee->ReturnKind != targetKind)
      conversion = LookupLangDefinition(std::string("f:to") + ConversionWord(ReturnVarKind(targetKind)), language);
  }
  if (IsBlank(call.NameAndParams)) {
    code += Placeholder(ccNone, language);
  } else {
    const std::string t = TranslateBlockExpression(block, call.NameAndParams, language);
    code += t.empty() ? Placeholder(ccNoneOrError, language) : conversion.empty() ? t : conversion + "(" + t + ")";
  }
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
  code = ind + D("@{", language) + CRLF;
  // The comment text keeps CR LF between its lines; every piece between them is a line, empty
  // ones too.
  std::size_t start = 0;
  while (true) {
    const std::size_t end = comment.Text.find("\r\n", start);
    const std::string line = comment.Text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    code += ind + CommentText(line, language) + CRLF;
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
    lines.push_back(ind + item + " " + D(":=", language) + " " + InputReader(kind, language) +
                    D("@line-ending", language));
  }
  // An input block without targets reads nothing when it runs.
  if (lines.empty()) lines.push_back(ind + Placeholder(ccNone, language));
  for (std::size_t i = 0; i < lines.size(); ++i) code += (i ? CRLF : "") + lines[i];
}

void WriteOutput(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& output = static_cast<const TTVCBProjectObjectOutput&>(block);
  std::vector<std::string> items;
  for (const std::string& expression : output.Expressions) {
    const TTranslated t = TranslateWithValue(block, expression, language);
    items.push_back(t.Text.empty() ? Placeholder(ccNone, language) : OutputItem(t.Text, t.Value, language));
  }
  code = Ind(indent, language) + OutputStatement(output.Format, items, language);
}

void WriteIf(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& ifBlock = static_cast<const TTVCBProjectObjectIf&>(block);
  const std::string ind = Ind(indent, language);
  std::string condition = TranslateBlockExpression(block, ifBlock.Condition, language);
  if (condition.empty()) condition = Placeholder(ccNone, language);
  const bool hasTrue = ifBlock.TrueBody->Count() > 0;
  const bool hasElse = ifBlock.ElseBody->Count() > 0;
  const std::string begin = " " + D("@b-begin", language) + CRLF;
  const auto head = [&](const std::string& c) {
    code += ind + FillTemplate(D("@b-if", language), std::vector<std::string>{c}) + begin;
  };
  // A blank body stays as it is, without the line break that ends a body.
  const auto body = [&](const TTVCBProjectObjects& list) {
    if (!AppendBody(list, code, indent, language, true)) code += CRLF;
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
  std::string condition = TranslateBlockExpression(block, loop.Condition, language);
  if (condition.empty()) condition = Placeholder(ccNone, language);
  code += ind + FillTemplate(D("@b-while", language), std::vector<std::string>{condition}) + " " +
          D("@b-begin", language) + CRLF;
  // A blank body leaves nothing behind.
  const std::size_t start = code.size();
  if (AppendBody(*loop.Body, code, indent, language, true))
    code.resize(start);
  else
    code += CRLF;
  code += ind + D("@b-end", language) + D("@b-endp", language);
}

void WriteRepeat(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& loop = static_cast<const TTVCBProjectObjectRepeat&>(block);
  const bool cFamily = language >= tvCpp && language <= tvJavaScript;
  std::string condition = TranslateBlockExpression(block, loop.UntilCondition, language);
  if (condition.empty()) condition = Placeholder(ccNone, language);
  code += Ind(indent, language) + D("@b-repeat", language);
  if (cFamily) code += " " + D("@b-begin", language);
  code += CRLF;
  const std::size_t start = code.size();
  if (AppendBody(*loop.Body, code, indent, language, false))
    code.resize(start);
  else
    code += CRLF;
  code += Ind(language == tvPython ? indent + 1 : indent, language);
  if (cFamily) code += D("@b-end", language) + " ";
  code += FillTemplate(D("@b-until", language), std::vector<std::string>{condition}) + D("@line-ending", language);
}

void WriteFor(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language)
{
  const auto& loop = static_cast<const TTVCBProjectObjectFor&>(block);
  const std::string ind = Ind(indent, language);
  const std::string none = Placeholder(ccNone, language);
  const auto translate = [&](const std::string& text) {
    std::string t = TranslateBlockExpression(block, text, language);
    return t.empty() ? none : t;
  };
  const std::string it = translate(loop.Iterator);
  const std::string from = translate(loop.RangeFrom);
  const std::string to = translate(loop.RangeTo);
  std::vector<std::string> args;
  const bool down = loop.IsDownTo;
  switch (language) {
    case tvFreePascal:
      args = {it, from, down ? "downto" : "to", to};
      break;
    case tvPython:
      args = {it, from, to + (down ? "-1" : "+1"), down ? "-1" : "1"};
      break;
    default:
      args = {it, from, it, down ? ">=" : "<=", to, it, down ? "--" : "++"};
      break;
  }
  code += ind + FillTemplate(D("@b-for", language), args) + " " + D("@b-begin", language) + CRLF;
  if (loop.Body->Count() == 0 && language != tvPython)
    code += ind + none;
  else
    AppendBody(*loop.Body, code, indent, language, true);  // Python gets "pass" in an empty loop
  code += CRLF + ind + D("@b-end", language) + D("@b-endp", language);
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
  return TranslateWithValue(block, text, language).Text;
}

TTVCBAlgMemoryVarKind TargetKind(const TTVCBAlgorithmProject* project, std::int64_t functionIndex,
                                 const std::string& target)
{
  if (project == nullptr || project->Flowcharts == nullptr || project->Flowcharts->Count() == 0)
    return mvkString;
  const std::string base(TrimText(std::string_view(target).substr(0, target.find('['))));
  const std::int64_t count = project->Flowcharts->Count();
  for (const std::int64_t index : {functionIndex, std::int64_t{0}}) {
    if (index < 0 || index >= count) continue;
    if (const TTVCBAlgMemoryVar* variable = FindAssignable(*project->Flowcharts->GetItem(index)->MemoryManager, base))
      return variable->GetKind();
  }
  return mvkString;
}

void RegisterBlockCodeWriters()
{
  RegisterBlockCodeWriter(pokAssign, Leaf<WriteAssign>);
  RegisterBlockCodeWriter(pokBreakpoint, Leaf<WriteBreakpoint>);
  RegisterBlockCodeWriter(pokCall, Leaf<WriteCall>);
  RegisterBlockCodeWriter(pokComment, Leaf<WriteComment>);
  RegisterBlockCodeWriter(pokRepeat, WriteRepeat);
  RegisterBlockCodeWriter(pokWhile, WriteWhile);
  RegisterBlockCodeWriter(pokFor, WriteFor);
  RegisterBlockCodeWriter(pokIf, WriteIf);
  RegisterBlockCodeWriter(pokInput, Leaf<WriteInput>);
  RegisterBlockCodeWriter(pokOutput, Leaf<WriteOutput>);
}
