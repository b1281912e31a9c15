/*
 * Builds the editor's completion offers from item constructors for constants, variables,
 * parameters and routines. Each item renders a hint text from the shared word tables, and the list
 * keeps its items in insertion order under their names. AddBuiltIns fills the list from the
 * evaluator's constant table and from a local signature table that documents the 46 built-in
 * functions. Hints look their words up at every call, so they follow a language change without the
 * list being rebuilt.
 */
#include "expr/Completion.h"

#include "expr/BuiltIns.h"
#include "expr/FloatFormat.h"

#include <array>

namespace {

// Type indices used by the documented signatures. The parameter names and types are
// documentation only; the evaluator's table decides how a function is called.
constexpr std::int32_t tiInteger = 0, tiReal = 1, tiBoolean = 2, tiText = 3, tiChar = 4, tiArray = 5, tiNumber = 11,
                       tiAny = 12;

// One documented signature: Result and each parameter's TypeIndex are indices into AlgTypeNames.
struct TBuiltInDoc {
  const char* Name;
  std::int32_t Result;
  std::vector<TTVCBSynCompletionParam> Params;
};

const std::vector<TBuiltInDoc>& BuiltInDocs()
{
  // Built on first use. The order here, not the alphabetical order of the evaluator's table, is
  // the order in which AddBuiltIns adds the functions and the list keeps them; every name matches
  // one in kFunctions.
  static const std::vector<TBuiltInDoc> docs = {
      {"abs", tiNumber, {{"a", tiNumber}}},
      {"alength", tiInteger, {{"tab", tiArray}}},
      {"arccos", tiReal, {{"x", tiReal}}},
      {"arcsin", tiReal, {{"x", tiReal}}},
      {"arctan", tiReal, {{"x", tiReal}}},
      {"aschar", tiChar, {{"c", tiInteger}}},
      {"ascharcode", tiInteger, {{"c", tiChar}}},
      {"asdouble", tiReal, {{"v", tiText}}},
      {"asinteger", tiInteger, {{"v", tiText}}},
      {"asstring", tiText, {{"v", tiReal}}},
      {"ceil", tiInteger, {{"x", tiReal}}},
      {"floor", tiInteger, {{"x", tiReal}}},
      {"round", tiInteger, {{"x", tiReal}}},
      {"trunc", tiInteger, {{"x", tiReal}}},
      {"charat", tiChar, {{"s", tiText}, {"n", tiInteger}}},
      {"cos", tiReal, {{"x", tiReal}}},
      {"cosh", tiReal, {{"x", tiReal}}},
      {"cot", tiReal, {{"x", tiReal}}},
      {"sin", tiReal, {{"x", tiReal}}},
      {"sinh", tiReal, {{"x", tiReal}}},
      {"tan", tiReal, {{"x", tiReal}}},
      {"tanh", tiReal, {{"x", tiReal}}},
      {"ln", tiReal, {{"x", tiReal}}},
      {"log10", tiReal, {{"x", tiReal}}},
      {"log2", tiReal, {{"x", tiReal}}},
      {"degtorad", tiReal, {{"a", tiReal}}},
      {"radtodeg", tiReal, {{"a", tiReal}}},
      {"exp", tiReal, {{"r", tiReal}}},
      {"fileexists", tiBoolean, {{"f", tiText}}},
      {"loadtext", tiText, {{"f", tiText}}},
      {"isinfinite", tiBoolean, {{"x", tiReal}}},
      {"isnan", tiBoolean, {{"x", tiReal}}},
      {"logn", tiReal, {{"n", tiReal}, {"x", tiReal}}},
      {"max", tiNumber, {{"a", tiNumber}, {"b", tiNumber}}},
      {"min", tiNumber, {{"a", tiNumber}, {"b", tiNumber}}},
      {"power", tiReal, {{"a", tiReal}, {"b", tiReal}}},
      {"random", tiReal, {}},
      {"sign", tiInteger, {{"n", tiNumber}}},
      {"slength", tiInteger, {{"s", tiText}}},
      {"sqr", tiNumber, {{"n", tiNumber}}},
      {"sqrt", tiReal, {{"n", tiReal}}},
      {"tointeger", tiInteger, {{"v", tiAny}}},
      {"todouble", tiReal, {{"v", tiAny}}},
      {"toboolean", tiBoolean, {{"v", tiAny}}},
      {"tostring", tiText, {{"v", tiAny}}},
      {"tochar", tiChar, {{"v", tiAny}}},
  };
  return docs;
}

// A word of a table, or the empty text for an index the table does not have.
template <std::size_t N>
const std::string& Word(const std::array<std::string, N>& table, std::int64_t index)
{
  // A static empty text lets an unknown index still return a reference, for example the type of a
  // variable created with an index beyond 12.
  static const std::string none;
  if (index < 0 || index >= static_cast<std::int64_t>(N)) return none;
  return table[static_cast<std::size_t>(index)];
}

}  // namespace

TTVCBSynCompletionItem TTVCBSynCompletionItem::NewConstant(std::string name, std::string valueText)
{
  TTVCBSynCompletionItem item;
  item.Name = std::move(name);
  // A constant keeps Type 0; only its Value appears in the hint.
  item.Kind = kkConst;
  item.Value = std::move(valueText);
  return item;
}

TTVCBSynCompletionItem TTVCBSynCompletionItem::NewVariable(std::string name, std::int32_t typeIndex)
{
  TTVCBSynCompletionItem item;
  item.Name = std::move(name);
  item.Kind = kkVar;
  item.Type = typeIndex;
  return item;
}

TTVCBSynCompletionItem TTVCBSynCompletionItem::NewParameter(std::string name, std::int32_t typeIndex)
{
  TTVCBSynCompletionItem item;
  item.Name = std::move(name);
  item.Kind = kkParam;
  item.Type = typeIndex;
  return item;
}

TTVCBSynCompletionItem TTVCBSynCompletionItem::NewRoutine(std::string name, std::int32_t resultType,
                                                          std::vector<TTVCBSynCompletionParam> params)
{
  TTVCBSynCompletionItem item;
  item.Name = std::move(name);
  // Any negative resultType, such as -1, makes a procedure, whose hint leaves out the result type.
  item.Kind = resultType >= 0 ? kkFunc : kkProc;
  item.Type = resultType;
  item.Params = std::move(params);
  return item;
}

std::string TTVCBSynCompletionItem::GetHint() const
{
  // Kind indexes AlgKeywordNames directly, so the enum values must follow that table's order.
  const std::string bold = "<b>" + Word(AlgKeywordNames, Kind) + "</b> ";
  switch (Kind) {
    case kkProc:
    case kkFunc: {
      std::string hint = bold + Name + "(";
      for (std::size_t i = 0; i < Params.size(); ++i) {
        if (i > 0) hint += ", ";
        // For charat this builds the bold function word, then "charat(<i>s</i>: ", the text-type
        // word, ", <i>n</i>: ", the integer-type word, "): " and the character-type word.
        hint += "<i>" + Params[i].Name + "</i>: " + Word(AlgTypeNames, Params[i].TypeIndex);
      }
      hint += ")";
      if (Kind == kkFunc) hint += ": " + Word(AlgTypeNames, Type);
      return hint;
    }
    case kkConst: return bold + "<i>" + Name + "</i> = " + Value;
    case kkVar:
    // Variables and parameters leave the switch and share the name-and-type form below.
    case kkParam: break;
  }
  return bold + "<i>" + Name + "</i>: " + Word(AlgTypeNames, Type);
}

void TTVCBSynCompletionList::Add(const std::string& name, TTVCBSynCompletionItem item)
{
  // An existing name keeps its slot and only its item is replaced, so positions read through
  // NameAt stay stable.
  const auto found = FIndex.find(name);
  if (found != FIndex.end()) {
    FItems[found->second].second = std::move(item);
    return;
  }
  // The index is recorded before the push, so it equals the new element's position.
  FIndex.emplace(name, FItems.size());
  FItems.emplace_back(name, std::move(item));
}

void TTVCBSynCompletionList::Clear()
{
  // Both containers are cleared together; an index left behind would point past the end of FItems.
  FItems.clear();
  FIndex.clear();
}

const TTVCBSynCompletionItem* TTVCBSynCompletionList::Find(std::string_view name) const
{
  // The map has no lookup by string_view, so the name is copied into a std::string for each
  // search.
  const auto found = FIndex.find(std::string(name));
  return found == FIndex.end() ? nullptr : &FItems[found->second].second;
}

void TTVCBSynCompletionList::AddBuiltIns()
{
  // Everything added before, including the current function's declarations, is dropped first.
  Clear();
  // The constants' values come from the evaluator's own table, so the hint shows what pi is.
  for (const TTVCBAlgBuiltInConstant& constant : AlgBuiltInConstants())
    Add(constant.Name, TTVCBSynCompletionItem::NewConstant(constant.Name, FloatToText(constant.Value, 15)));
  // The functions follow the four constants, so the first four positions hold the constants.
  for (const TBuiltInDoc& doc : BuiltInDocs())
    Add(doc.Name, TTVCBSynCompletionItem::NewRoutine(doc.Name, doc.Result, doc.Params));
}
