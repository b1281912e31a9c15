#pragma once
// Completion offers of the statement editor: the built-in functions and constants and the
// declarations of the current function, each able to describe itself as a mark-up hint.

#include "expr/AlgTables.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One documented parameter of a routine: its name and its type index.
struct TTVCBSynCompletionParam {
  std::string Name;
  std::int32_t TypeIndex = 0;
};

struct TTVCBSynCompletionItem {
  std::string Name;
  std::vector<TTVCBSynCompletionParam> Params;
  // Routines: the result's type index, -1 for a procedure; variables and parameters: their type
  // index; constants: 0.
  std::int32_t Type = 0;
  TTVCBAlgMemoryKeywordKind Kind = kkProc;
  // Constants: the value as text.
  std::string Value;

  static TTVCBSynCompletionItem NewConstant(std::string name, std::string valueText);
  static TTVCBSynCompletionItem NewVariable(std::string name, std::int32_t typeIndex);
  static TTVCBSynCompletionItem NewParameter(std::string name, std::int32_t typeIndex);
  // A function when resultType is 0 or more, else a procedure.
  static TTVCBSynCompletionItem NewRoutine(std::string name, std::int32_t resultType,
                                           std::vector<TTVCBSynCompletionParam> params);

  // Bold kind word, then the signature, constant value or type, in the words of the current
  // language (read from the tables at each call).
  std::string GetHint() const;
};

// Items by name, in the order each name was first added; adding under a known name replaces
// that item in its place.
class TTVCBSynCompletionList {
public:
  void Add(const std::string& name, TTVCBSynCompletionItem item);
  void Clear();

  std::int64_t Count() const { return static_cast<std::int64_t>(FItems.size()); }
  // The name and item at a position, 0 .. Count()-1.
  const std::string& NameAt(std::int64_t index) const { return FItems.at(Slot(index)).first; }
  const TTVCBSynCompletionItem& ItemAt(std::int64_t index) const { return FItems.at(Slot(index)).second; }
  // The item of a name, or nullptr.
  const TTVCBSynCompletionItem* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }

  // Empties the list and adds the four built-in constants and the 46 built-in functions.
  void AddBuiltIns();

private:
  static std::size_t Slot(std::int64_t index) { return static_cast<std::size_t>(index); }

  std::vector<std::pair<std::string, TTVCBSynCompletionItem>> FItems;
  std::unordered_map<std::string, std::size_t> FIndex;
};
