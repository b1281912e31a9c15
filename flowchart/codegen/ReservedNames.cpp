#include "flowchart/codegen/ReservedNames.h"

#include <array>
#include <cctype>
#include <regex>
#include <unordered_set>

#include "expr/Identifier.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/Dictionary.h"
#include "flowchart/codegen/RuntimeHelpers.h"

namespace {

// Per language, blank-separated: its reserved words; the names its programs are written with
// beyond the dictionary and the runtime helpers, which are read from their tables below; and the
// names of its library a learner's program may not take away from the code that uses them (the
// builtins of Python and the globals of JavaScript, which the helpers look up when they run), of
// which only those that the program's code names are taken. Words that are keywords only in some
// places and may name a variable or a method everywhere else (C#'s "add", Python's "match") are
// left out.
struct TLanguageNames {
  std::string_view Reserved;
  std::string_view Written;
  std::string_view Library;
  // Names only a function of the program cannot take (Java: the methods of java.lang.Object,
  // which a static method of the program's class may not hide), and names only the program
  // itself cannot take (Java: the restricted identifiers that cannot name a class).
  std::string_view Functions = {};
  std::string_view Program = {};
};

// FreePascal: every keyword of its objfpc mode, the mode the programs are written in, and the
// directives that may follow a variable's declaration.
constexpr TLanguageNames PascalNames = {
    R"(absolute and array as asm begin bitpacked case class const constref constructor cppclass destructor
dispinterface div do downto else end except exports false file finalization finally for function generic goto if
implementation in inherited initialization inline interface is label library mod nil not object of on
operator or otherwise out packed procedure program property raise record reintroduce repeat resourcestring
self set shl shr specialize string then threadvar to true try type unit until uses var while with xor
external public export cvar weakexternal)",
    // Units, the type words of the declarations, and what the statements and conversions call;
    // "result" is the value of every function.
    R"(system objpas sysutils classes math result Int64 Double Boolean Char Round Ord Chr Length Halt WriteLn
Write StdErr IntToStr StrToInt64 BoolToStr Ceil64 Floor64 Randomize LineEnding forward)",
    ""};

constexpr TLanguageNames CppNames = {
    R"(alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t
class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto
if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
public register reinterpret_cast requires return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq)",
    "main std", ""};

constexpr TLanguageNames CSharpNames = {
    R"(abstract as base bool break byte case catch char checked class const continue decimal default delegate
do double else enum event explicit extern false finally fixed float for foreach goto if implicit in int
interface internal is lock long namespace new null object operator out override params private protected
public readonly ref return sbyte sealed short sizeof stackalloc static string struct switch this throw
true try typeof uint ulong unchecked unsafe ushort using virtual void volatile while await __arglist __makeref
__reftype __refvalue)",
    // "args" is the parameter of Main, which its body would otherwise read for a field; the helpers'
    // class is NodrelRuntime.
    R"(args Main Program System Console Math Double Convert File Encoding Environment Random MidpointRounding
CultureInfo NumberStyles Error WriteLine Exit NodrelRuntime)",
    ""};

constexpr TLanguageNames JavaNames = {
    R"(abstract assert boolean break byte case catch char class const continue default do double else enum
extends final finally float for goto if implements import instanceof int interface long native new package
private protected public return short static strictfp super switch synchronized this throw throws
transient try void volatile while true false null yield _)",
    // "args" is the parameter of main; a field named java would hide the package of java.util.
    R"(args main java Math System String Double Long Character Integer Boolean Random File Files Paths
StandardCharsets Exception)",
    "", "wait notify notifyAll clone finalize getClass hashCode equals toString", "var yield record sealed permits"};

constexpr TLanguageNames JavaScriptNames = {
    R"(break case catch class const continue debugger default delete do else enum export extends false
finally for function if import in instanceof new null return super switch this throw true try typeof var
void while with yield let static implements interface package private protected public await arguments
eval undefined NaN Infinity)",
    "Math Number String console process require parseInt parseFloat",
    R"(atob btoa clearImmediate clearInterval clearTimeout console crypto decodeURI decodeURIComponent
encodeURI encodeURIComponent escape fetch global globalThis isFinite isNaN parseFloat parseInt performance
process queueMicrotask setImmediate setInterval setTimeout structuredClone unescape require module exports
__filename __dirname Math Number String Boolean Array Object JSON BigInt Symbol Date RegExp Error TypeError
RangeError Buffer)"};

constexpr TLanguageNames PythonNames = {
    R"(False None True and as assert async await break class continue def del elif else except finally for
from global if import in is lambda nonlocal not or pass raise return try while with yield)",
    "math random numpy pathlib sys typing Final print int float str bool chr ord len abs min max round pow SystemExit",
    R"(ArithmeticError AssertionError AttributeError BaseException BaseExceptionGroup BlockingIOError
BrokenPipeError BufferError BytesWarning ChildProcessError ConnectionAbortedError ConnectionError
ConnectionRefusedError ConnectionResetError DeprecationWarning EOFError Ellipsis EncodingWarning
EnvironmentError Exception ExceptionGroup FileExistsError FileNotFoundError FloatingPointError
FutureWarning GeneratorExit IOError ImportError ImportWarning IndentationError IndexError
InterruptedError IsADirectoryError KeyError KeyboardInterrupt LookupError MemoryError
ModuleNotFoundError NameError NotADirectoryError NotImplemented NotImplementedError OSError
OverflowError PendingDeprecationWarning PermissionError ProcessLookupError RecursionError ReferenceError
ResourceWarning RuntimeError RuntimeWarning StopAsyncIteration StopIteration SyntaxError SyntaxWarning
SystemError SystemExit TabError TimeoutError TypeError UnboundLocalError UnicodeDecodeError
UnicodeEncodeError UnicodeError UnicodeTranslateError UnicodeWarning UserWarning ValueError Warning
ZeroDivisionError __build_class__ __debug__ __doc__ __import__ __loader__ __name__ __package__ __spec__
abs aiter all anext any ascii bin bool breakpoint bytearray bytes callable chr classmethod compile complex
copyright credits delattr dict dir divmod enumerate eval exec exit filter float format frozenset getattr
globals hasattr hash help hex id input int isinstance issubclass iter len license list locals map max
memoryview min next object oct open ord pow print property quit range repr reversed round set setattr
slice sorted staticmethod str sum super tuple type vars zip)"};

// What the compilers bring into a program without its naming it, made by tools/compilernames.sh
// (from Free Pascal 3.2.2 and Mono 6.8): the units a Pascal program with SysUtils, Classes and Math
// loads itself, whose names nothing of it may take ("Duplicate identifier"), and every unit it
// links, whose names the program may not take (the linker meets the unit's symbols twice); and
// "First.Last" for the members of the namespaces of mcs's default assemblies but System's, which
// every program writes: a program named First, whose code writes Last, would mean that member.
constexpr std::string_view PascalScopeUnits = "classes fpintres math objpas si_prc system sysutils";
constexpr std::string_view PascalLinkedUnits =
    "baseunix classes errors fpintres linux math objpas rtlconsts si_prc syscall sysconst system sysutils types "
    "typinfo unix unixtype unixutil";
constexpr std::string_view CSharpNamespaceMembers = R"(Internal.Cryptography Internal.IO Internal.Runtime
Internal.Threading MS.Internal Microsoft.CSharp Microsoft.VisualBasic Microsoft.Win32 Mono.Audio Mono.Btls Mono.CFArray
Mono.CFBoolean Mono.CFData Mono.CFDate Mono.CFDictionary Mono.CFMutableDictionary Mono.CFNumber Mono.CFObject
Mono.CFRange Mono.CFString Mono.CFType Mono.CertificateImportFlags Mono.DataConverter Mono.DependencyInjector
Mono.Globalization Mono.Http Mono.ISystemCertificateProvider Mono.ISystemDependencyProvider Mono.Interop Mono.Math
Mono.MonoAssemblyName Mono.Net Mono.NullByRefReturnException Mono.Runtime Mono.RuntimeClassHandle
Mono.RuntimeEventHandle Mono.RuntimeGPtrArrayHandle Mono.RuntimeGenericParamInfoHandle Mono.RuntimeMarshal
Mono.RuntimePropertyHandle Mono.RuntimeRemoteClassHandle Mono.RuntimeStructs Mono.SafeGPtrArrayHandle
Mono.SafeStringMarshal Mono.Security Mono.SystemCertificateProvider Mono.SystemDependencyProvider Mono.Util
Mono.ValueTuple Mono.X509Pal Mono.X509PalImpl Mono.X509PalImplMono Mono.Xml ObjCRuntimeInternal.INativeObject
ObjCRuntimeInternal.NativeObjectHelper)";

// The names g++'s headers declare at global scope or define as macros, made by tools/cppnames.sh.
constexpr const char* CppGlobalNames[] = {
#include "flowchart/codegen/CppGlobalNames.inc"
};

template <typename F>
void ForEachName(std::string_view text, F add)
{
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsIdentifierChar(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsIdentifierChar(text[end]))
      ++end;
    add(text.substr(i, end - i));
    i = end;
  }
}

// Reads on at I: hands the name that starts there to ADD unless it is a number or a member (it
// follows one of MEMBERMARKS), and returns where the text goes on after it.
template <typename F>
std::size_t TakeName(std::string_view text, std::size_t i, std::string_view memberMarks, F add)
{
  if (!IsIdentifierChar(text[i])) return i + 1;
  std::size_t end = i;
  while (end < text.size() && IsIdentifierChar(text[end]))
    ++end;
  const bool member = i > 0 && memberMarks.find(text[i - 1]) != std::string_view::npos;
  if (!member && std::isdigit(static_cast<unsigned char>(text[i])) == 0) add(text.substr(i, end - i));
  return end;
}

// The names a dictionary text writes in the program's scope: no member after "." or "::", no
// placeholder after "%", nothing quoted, no number.
template <typename F>
void ForEachScopeName(std::string_view text, F add)
{
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = text.find(c, i + 1);
      i = end == std::string_view::npos ? text.size() : end + 1;
      continue;
    }
    i = TakeName(text, i, ".:%", add);
  }
}

// The names a text of the program's code writes where they may name something the program's
// own name would hide: none in a comment or a quoted text, no member after ".", no placeholder
// after "%" (a template of the dictionary), no number.
template <typename F>
void ForEachCodeName(std::string_view text, TTVCBProgrammingLanguage language, F add)
{
  const bool pascal = language == tvFreePascal;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::string_view rest = text.substr(i);
    std::string_view close;
    if (rest.starts_with("//"))
      close = "\n";
    else if (pascal && c == '{')
      close = "}";
    else if (rest.starts_with(pascal ? "(*" : "/*"))
      close = pascal ? "*)" : "*/";
    if (!close.empty()) {
      const std::size_t end = text.find(close, i + (c == '{' ? 1 : 2));
      i = end == std::string_view::npos ? text.size() : end + close.size();
      continue;
    }
    if (c == '"' || c == '\'') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != c)
        end += !pascal && text[end] == '\\' ? 2 : 1;
      i = end + 1;
      continue;
    }
    i = TakeName(text, i, ".%", add);
  }
}

// The names a runtime piece's code declares where the program's own names live: its functions,
// structures, macros and globals (C#: the members of the helper class, which "using static"
// brings into the program's class). Locals of the helpers are not among them.
const std::regex& DeclarationPattern(TTVCBProgrammingLanguage language)
{
  static const std::array<std::regex, ProgrammingLanguageCount> patterns = {
      std::regex(R"(^(?:function|procedure)\s+(\w+))", std::regex::icase),
      std::regex(R"(^(?:#define\s+(\w+)|struct\s+(\w+)|[A-Za-z_][^(;={]*?\b(\w+)\s*[(;=]))"),
      std::regex(R"(^  (?:\[[^\]]*\]\s*)?[A-Za-z_][^(;={]*?\b(\w+)\s*[(;=])"),
      std::regex(R"(^(?:final )?class\s+(\w+))"),
      std::regex(R"(^(?:function|var|let|const)\s+(\w+))"),
      std::regex(R"(^(?:(?:def|class)\s+(\w+)|(\w+)\s*=|import\s+(\w+)|from\s+\w+\s+import\s+(\w+)))"),
  };
  return patterns[static_cast<std::size_t>(language)];
}

using TNameSet = std::unordered_set<std::string>;

// Whether the language gives the program's name to something of the program.
bool NamesProgram(TTVCBProgrammingLanguage language)
{
  return language == tvFreePascal || language == tvCSharp || language == tvJava;
}

const TLanguageNames& LanguageTable(TTVCBProgrammingLanguage language)
{
  static constexpr std::array<TLanguageNames, ProgrammingLanguageCount> tables = {
      PascalNames, CppNames, CSharpNames, JavaNames, JavaScriptNames, PythonNames};
  return tables[static_cast<std::size_t>(language)];
}

TNameSet MakeReservedSet(TTVCBProgrammingLanguage language)
{
  TNameSet names;
  // FreePascal ignores case: its names are kept, and looked up, in lower case.
  const auto add = [&](std::string_view name) {
    if (!name.empty()) names.insert(language == tvFreePascal ? LowerCaseText(name) : std::string(name));
  };
  const TLanguageNames& table = LanguageTable(language);
  ForEachName(table.Reserved, add);
  ForEachName(table.Written, add);
  // Every word of the program's code as the generator may write it, to pick the library names
  // the program uses.
  std::unordered_set<std::string> used;
  const auto use = [&used](std::string_view word) { used.emplace(word); };
  ForEachName(table.Written, use);
  if (language == tvCpp)
    for (const char* name : CppGlobalNames)
      add(name);

  // Everything the dictionary writes, but for the program and module templates, which are
  // listed above.
  for (const TTVCBLangDefinitionRow& row : LangDefinitionRows()) {
    const std::string_view text = row.Texts[static_cast<std::size_t>(language)];
    ForEachName(text, use);
    if (!row.Key.starts_with('@') && row.Key != "q_str" && row.Key != "q_chr") ForEachScopeName(text, add);
  }

  // Every runtime piece: its name (the first part of a dotted one), the names it is called by,
  // and what its code declares.
  const std::regex& declaration = DeclarationPattern(language);
  for (const TRuntimePiece& piece : RuntimePieces()) {
    if (piece.Language != language) continue;
    if (!piece.Name.starts_with('<')) add(piece.Name.substr(0, piece.Name.find('.')));
    ForEachName(piece.Triggers, add);
    ForEachName(piece.Code, use);
    std::string_view code = piece.Code;
    while (!code.empty()) {
      const std::size_t end = code.find('\n');
      const std::string line(code.substr(0, end));
      code = end == std::string_view::npos ? std::string_view() : code.substr(end + 1);
      std::smatch match;
      if (!std::regex_search(line, match, declaration)) continue;
      for (std::size_t group = 1; group < match.size(); ++group)
        if (match[group].matched) add(match[group].str());
    }
  }
  ForEachName(table.Library, [&](std::string_view name) {
    if (used.count(std::string(name)) != 0) add(name);
  });
  return names;
}

// The names the program's own name may not take beyond the reserved ones: every name its code
// may write (its frame and statements, the dictionary's texts, every runtime piece's code), which
// the program's name would hide where the program is named (FreePascal's "program odd;" hides the
// Odd a helper calls, C#'s namespace and Java's class a class of the library of that name). Names
// the helpers declare for themselves, which nothing hides, are among them: telling them from the
// library's would take a parser of each language, and such a name costs the program's name no
// more than its "_1".
void AddCodeNames(TTVCBProgrammingLanguage language, TNameSet& names)
{
  const auto add = [&](std::string_view name) {
    names.insert(language == tvFreePascal ? LowerCaseText(name) : std::string(name));
  };
  ForEachCodeName(LanguageTable(language).Written, language, add);
  for (const TTVCBLangDefinitionRow& row : LangDefinitionRows())
    ForEachCodeName(row.Texts[static_cast<std::size_t>(language)], language, add);
  for (const TRuntimePiece& piece : RuntimePieces()) {
    if (piece.Language != language) continue;
    ForEachName(piece.Name, add);
    ForEachName(piece.Triggers, add);
    ForEachCodeName(piece.Code, language, add);
  }
}

// Per language: the names taken everywhere, and those taken for a function or the program only.
struct TReserved {
  TNameSet All;
  TNameSet Functions;
  TNameSet Program;
};

const TReserved& Reserved(TTVCBProgrammingLanguage language)
{
  static const std::array<TReserved, ProgrammingLanguageCount> sets = [] {
    std::array<TReserved, ProgrammingLanguageCount> s;
    for (const TTVCBProgrammingLanguage l : AllProgrammingLanguages) {
      TReserved& r = s[static_cast<std::size_t>(l)];
      r.All = MakeReservedSet(l);
      const TLanguageNames& table = LanguageTable(l);
      ForEachName(table.Functions, [&](std::string_view name) { r.Functions.emplace(name); });
      ForEachName(table.Program, [&](std::string_view name) { r.Program.emplace(name); });
      if (NamesProgram(l)) AddCodeNames(l, r.Program);
      if (l == tvFreePascal) {
        ForEachName(PascalScopeUnits, [&](std::string_view name) { r.All.emplace(name); });
        ForEachName(PascalLinkedUnits, [&](std::string_view name) { r.Program.emplace(name); });
      }
      if (l == tvCSharp) {
        std::vector<std::string> firsts;
        for (std::string_view rest = CSharpNamespaceMembers; !rest.empty();) {
          const std::size_t start = rest.find_first_not_of(" \n");
          if (start == std::string_view::npos) break;
          rest.remove_prefix(start);
          const std::string_view member = rest.substr(0, rest.find_first_of(" \n"));
          rest.remove_prefix(member.size());
          const std::size_t dot = member.find('.');
          if (r.Program.count(std::string(member.substr(dot + 1))) != 0) firsts.emplace_back(member.substr(0, dot));
        }
        r.Program.insert(firsts.begin(), firsts.end());
      }
    }
    return s;
  }();
  return sets[static_cast<std::size_t>(language)];
}

// Python gives the names that begin and end with two underscores meanings of its own (a module's
// __builtins__ holds the built-ins the runtime helpers call).
bool IsPythonSpecialName(std::string_view name)
{
  return name.size() > 4 && name.starts_with("__") && name.ends_with("__");
}

bool IsIn(const TNameSet& names, std::string_view name, TTVCBProgrammingLanguage language)
{
  return !names.empty() && names.count(language == tvFreePascal ? LowerCaseText(name) : std::string(name)) != 0;
}

// The name with the number appended: "_" and the number, or the number alone after a name that
// ends in "_", so that no double underscore appears (C++ keeps those to itself).
std::string Numbered(const std::string& name, int number)
{
  return name + (name.ends_with('_') ? "" : "_") + std::to_string(number);
}

}  // namespace

bool IsReservedName(std::string_view name, TTVCBProgrammingLanguage language)
{
  return IsIn(Reserved(language).All, name, language) || (language == tvPython && IsPythonSpecialName(name));
}

bool IsReservedFunctionName(std::string_view name, TTVCBProgrammingLanguage language)
{
  return IsReservedName(name, language) || IsIn(Reserved(language).Functions, name, language);
}

bool IsReservedProgramName(std::string_view name, TTVCBProgrammingLanguage language)
{
  return IsReservedName(name, language) || IsIn(Reserved(language).Program, name, language);
}

std::vector<std::string> ReservedNames(TTVCBProgrammingLanguage language)
{
  const TNameSet& names = Reserved(language).All;
  return {names.begin(), names.end()};
}

const std::string& TTVCBWrittenNames::OfFunction(const std::string& name) const
{
  if (ChangedFunctions.empty()) return name;
  const auto found = ChangedFunctions.find(name);
  return found != ChangedFunctions.end() ? found->second : name;
}

std::string TTVCBWrittenNames::Spare(const std::string& name, std::unordered_set<std::string>& alsoTaken) const
{
  std::string spare;
  for (int n = 1;; ++n) {
    spare = Numbered(name, n);
    const std::string lower = LowerCaseText(spare);
    if (Taken.count(lower) == 0 && alsoTaken.count(lower) == 0 && !IsReservedName(spare, Language)) break;
  }
  alsoTaken.insert(LowerCaseText(spare));
  return spare;
}

TTVCBWrittenNames MakeWrittenNames(const std::vector<std::string>& chartNames, const std::string& programName,
                                   TTVCBProgrammingLanguage language, const std::vector<std::string>& functionNames)
{
  TTVCBWrittenNames written;
  written.Language = language;
  const bool namesProgram = NamesProgram(language);
  written.ProgramName = programName;
  if (namesProgram)
    for (int n = 1; IsReservedProgramName(written.ProgramName, language); ++n)
      written.ProgramName = Numbered(programName, n);

  std::unordered_set<std::string> taken;
  taken.insert(LowerCaseText(written.ProgramName));
  for (const std::vector<std::string>* names : {&functionNames, &chartNames})
    for (const std::string& name : *names)
      taken.insert(LowerCaseText(name));
  const std::string program = namesProgram ? LowerCaseText(written.ProgramName) : std::string();
  const auto rename = [&](const std::string& name, std::unordered_map<std::string, std::string>& changed) {
    std::string spare;
    for (int n = 1;; ++n) {
      spare = Numbered(name, n);
      if (taken.count(LowerCaseText(spare)) == 0 && !IsReservedFunctionName(spare, language)) break;
    }
    taken.insert(LowerCaseText(spare));
    changed.emplace(name, std::move(spare));
  };
  // Functions first: a variable, constant or parameter named like a function the program writes
  // under that name is written apart from it, as the interpreter keeps them apart (a call names
  // the function, every other use the variable).
  std::unordered_set<std::string> functions;
  for (const std::string& name : functionNames) {
    if (written.ChangedFunctions.count(name) != 0 || functions.count(name) != 0) continue;
    if (IsReservedFunctionName(name, language) || (namesProgram && LowerCaseText(name) == program))
      rename(name, written.ChangedFunctions);
    else
      functions.insert(name);
  }
  for (const std::string& name : chartNames) {
    if (written.Changed.count(name) != 0) continue;
    if (IsReservedName(name, language) || (namesProgram && LowerCaseText(name) == program)
        || functions.count(name) != 0)
      rename(name, written.Changed);
  }
  written.Taken = std::move(taken);
  return written;
}
