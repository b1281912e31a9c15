#include "flowchart/model/BlockNesting.h"

#include "flowchart/model/StartStopBlock.h"

#include <algorithm>
#include <string_view>
#include <utility>

bool IsContainerKind(TTVCBProjectObjectKind kind)
{
  switch (kind) {
    case pokRepeat:
    case pokWhile:
    case pokFor:
    case pokIf:
    case pokTryFinally:
    case pokTryExcept:
    case pokOn:
    case pokStartStop: return true;
    default: return false;
  }
}

std::vector<TTVCBProjectObjects*> OwnedLists(const TTVCBProjectObject& block)
{
  std::vector<TTVCBProjectObjects*> lists;
  for (const TTVCBBodyList& body : block.BodyLists()) {
    lists.push_back(body.List);
  }
  return lists;
}

namespace {

// Visits every list below the given lists with the number of containers around it, until the
// visitor answers true; answers whether it did.
template <typename TVisit>
bool VisitLists(std::vector<std::pair<const TTVCBProjectObjects*, std::int64_t>> pending, TVisit&& visit)
{
  while (!pending.empty()) {
    const auto [list, level] = pending.back();
    pending.pop_back();
    if (visit(list, level)) {
      return true;
    }
    for (std::int64_t i = 0; i < list->Count(); ++i) {
      for (const TTVCBProjectObjects* inner : OwnedLists(*list->GetItem(i))) {
        pending.emplace_back(inner, level + 1);
      }
    }
  }
  return false;
}

// Whether the reader makes a block that owns lists of an element of this name: a quick look at
// the stem's length and first letter settles most names before the kind is looked up.
bool IsContainerElementName(std::string_view name)
{
  std::string_view stem = name;
  if (stem.ends_with("-block") && stem.find("-block") == stem.size() - 6) {
    stem.remove_suffix(6);
    switch (stem.size()) {
      case 2: return stem == "if" || stem == "on";
      case 3: return stem == "for";
      case 4: return stem == "main";
      case 5: return stem == "while";
      case 6: return stem == "repeat";
      case 10: return stem == "try-except";
      case 11: return stem == "try-finally";
      default: return false;
    }
  }
  TTVCBProjectObjectKind kind = pokAssign;
  return BlockKindFromElementName(name, kind) && IsContainerKind(kind);
}

}  // namespace

std::int64_t SubtreeNesting(const TTVCBProjectObject& block)
{
  std::vector<std::pair<const TTVCBProjectObjects*, std::int64_t>> start;
  for (const TTVCBProjectObjects* list : OwnedLists(block)) {
    start.emplace_back(list, 1);
  }
  std::int64_t deepest = 0;
  VisitLists(std::move(start), [&deepest](const TTVCBProjectObjects*, std::int64_t level) {
    deepest = std::max(deepest, level);
    return false;
  });
  return deepest;
}

std::int64_t ListNesting(const TTVCBProjectObjectStartStop& root, const TTVCBProjectObjects* list)
{
  std::int64_t found = -1;
  VisitLists({{root.Body.get(), 0}}, [&](const TTVCBProjectObjects* candidate, std::int64_t level) {
    if (candidate != list) {
      return false;
    }
    found = level;
    return true;
  });
  return found;
}

bool FitsNesting(const TTVCBProjectObjectStartStop& root, const TTVCBProjectObjects* list,
                 const TTVCBProjectObject& block)
{
  const std::int64_t level = ListNesting(root, list);
  return level >= 0 && level + SubtreeNesting(block) <= MaxBlockNesting;
}

std::int64_t XmlBlockListNesting(pugi::xml_node element, std::int64_t limit)
{
  // Along the way the reader goes: from a list to its blocks, from a block to the lists among its
  // children. Texts and whatever else a block holds are never entered.
  const auto isList = [](pugi::xml_node node) {
    return node.type() == pugi::node_element && std::string_view(node.name()).ends_with("-block-list");
  };
  if (!isList(element)) {
    return 0;
  }
  std::int64_t deepest = 0;
  std::vector<std::pair<pugi::xml_node, std::int64_t>> pending{{element, 1}};
  while (!pending.empty()) {
    const auto [list, level] = pending.back();
    pending.pop_back();
    if (level > deepest) {
      deepest = level;
      if (deepest > limit) {
        return limit + 1;
      }
    }
    for (pugi::xml_node block = list.first_child(); block; block = block.next_sibling()) {
      // Only the kinds that own lists read lists: the others are not entered.
      if (block.type() != pugi::node_element || !IsContainerElementName(block.name())) {
        continue;
      }
      for (pugi::xml_node child = block.first_child(); child; child = child.next_sibling()) {
        if (isList(child)) {
          pending.emplace_back(child, level + 1);
        }
      }
    }
  }
  return deepest;
}
