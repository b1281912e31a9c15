#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flowchart/codegen/Languages.h"

// The helpers a generated program may carry: imports and small functions for what the language
// has no equivalent of (the flowchart's reading, format rules and conversions). A program
// carries only the pieces its code names, with what those pieces need, in the table's order.

// Where a piece goes in the program.
enum TRuntimeSection {
  rsImport,  // an import, include or using line, after the "@modules" text
  rsUnit,    // a FreePascal unit, added to the uses clause of "@modules"
  rsHelper,  // a free-standing helper after the imports
  rsMember,  // a member of the helper class (C# and Java), which is written around them
};

struct TRuntimePiece {
  TTVCBProgrammingLanguage Language;
  // The name the generated code calls (for Java with its class, "NodrelRuntime.readText"); the
  // other pieces name the piece by it in their Needs.
  std::string_view Name;
  // Other names that make a program need the piece, separated by spaces (for an include, the
  // names of its header that the generated code uses).
  std::string_view Triggers;
  TRuntimeSection Section;
  std::string_view Needs;  // names of pieces this one uses, separated by spaces
  // The code, lines ending in "\n" (none after the last); its lines are indented in steps of two
  // spaces, each written as the language's "@indent".
  std::string_view Code;
};

// The whole table, every language, in the order the pieces are written.
std::span<const TRuntimePiece> RuntimePieces();

// The piece of the language with that name, or nullptr.
const TRuntimePiece* FindRuntimePiece(TTVCBProgrammingLanguage language, std::string_view name);

// The pieces a program of the language needs whose code is `texts` (its declarations, functions
// and main body): those whose name or triggers occur in it as a whole identifier (or as the start of
// a dotted name: "math" in "math.sqrt"; FreePascal ignoring case), and all they need, in table
// order.
std::vector<const TRuntimePiece*> NeededRuntimePieces(std::initializer_list<std::string_view> texts,
                                                      TTVCBProgrammingLanguage language);

// The piece's code as the program writes it: with the language's indent and line breaks.
std::string RuntimePieceText(const TRuntimePiece& piece);

// The modules part of a program whose code is `texts`: the language's "@modules" text with the
// pieces it needs, imports first, then the helpers (in C# and Java inside their helper class).
std::string RuntimeModules(std::initializer_list<std::string_view> texts, TTVCBProgrammingLanguage language);
