#pragma once

#include <string>

#include "expr/MemoryVar.h"
#include "flowchart/codegen/Languages.h"

class TTVCBProjectObject;
class TTVCBProjectObjects;
class TTVCBAlgorithmProject;
class TTVCBFunctionFlowchart;

// The block's code after the text already in `code`, from the writer of its kind; the kinds
// without code (raise, try, on, continue, break, start and stop, section) add nothing.
// Containers write their bodies into the one growing text, so a deep chart is not copied once
// per level.
void AppendBlockCode(const TTVCBProjectObject& block, std::string& code, int indent, TTVCBProgrammingLanguage language);

// The code of the list's blocks, each at indent + 1, joined by CR LF (a block without code
// leaves an empty line), after the text already in `code`.
void AppendListCode(const TTVCBProjectObjects& list, std::string& code, int indent, TTVCBProgrammingLanguage language);

// While one lives, every block text is prepared and evaluated once and translated into each
// language from that evaluation. Only for a pass over an unchanging project (all six languages of
// one code preview opening); nested scopes share the outer cache.
class TBlockTextCache {
public:
  TBlockTextCache();
  ~TBlockTextCache();
  TBlockTextCache(const TBlockTextCache&) = delete;
  TBlockTextCache& operator=(const TBlockTextCache&) = delete;

private:
  bool FOwner = false;
};

// One text of a block translated into the language: the expression is prepared as the
// interpreter prepares it for the block's function (every declared variable, user functions
// checked without running), evaluated once to settle the operator forms, and translated. A blank
// text, or one that fails anywhere on the way, gives the empty text.
std::string TranslateBlockExpression(const TTVCBProjectObject& block, const std::string& text,
                                     TTVCBProgrammingLanguage language);

// The project the block belongs to, through its editor; nullptr without one.
TTVCBAlgorithmProject* BlockProject(const TTVCBProjectObject& block);

// The kind of the variable a target text (a name, or an element such as t[2]) writes in the
// function of that index: its own parameters and variables first, then the main program's.
// mvkString when no declaration matches.
TTVCBAlgMemoryVarKind TargetKind(const TTVCBAlgorithmProject* project, std::int64_t functionIndex,
                                 const std::string& target);
