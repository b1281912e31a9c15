#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "flowchart/codegen/Languages.h"

// The code-generation dictionary: every piece of target syntax (layout templates, literals,
// operators, built-in constants "v:..." and built-in functions "f:...") with its text in the
// six languages. It is one constant table, built into a lookup map on first use and never
// changed afterwards, so it does not depend on the user-interface language.

// The texts stored under one key.
struct TTVCBProgrammingLangsDefinition {
  TTVCBProgrammingLanguageArray Texts;
};

// One row of the dictionary's source table.
struct TTVCBLangDefinitionRow {
  std::string_view Key;
  std::string_view Texts[ProgrammingLanguageCount];
};

// Builds the lookup map now rather than at the first lookup; the program calls it once at
// start-up. Calling it again does nothing.
void InitLangDefinitions();

// The whole table, in the order of its families; keys are unique and case-sensitive.
std::span<const TTVCBLangDefinitionRow> LangDefinitionRows();

// Number of keys in the dictionary.
std::size_t LangDefinitionCount();

// True when the key is in the dictionary (exact, case-sensitive comparison).
bool HasLangDefinition(std::string_view key);

// The key's text in the language. Every caller passes a fixed key of the table; a key that
// is not there is a programming error and throws std::out_of_range naming the key.
const std::string& GetLangDefinition(std::string_view key, TTVCBProgrammingLanguage language);

// Lenient lookup used by expression translation: the key's text when the key exists;
// otherwise the key without its two-character prefix when its second character is ":"
// ("f:tointeger" gives "tointeger"), else the key itself.
std::string LookupLangDefinition(std::string_view key, TTVCBProgrammingLanguage language);

// Fills a dictionary template: each "%s" takes the next argument in order and "%%" stands for
// one "%". A template with more "%s" than arguments throws std::invalid_argument; surplus
// arguments are ignored.
std::string FillTemplate(std::string_view text, std::span<const std::string> args);
// The same, written after the text already in `out`.
void AppendTemplate(std::string& out, std::string_view text, std::span<const std::string> args);
