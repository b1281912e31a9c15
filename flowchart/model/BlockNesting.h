#pragma once

#include "flowchart/model/ProjectObjects.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

class TTVCBProjectObjectStartStop;

// How deep blocks may nest. The depth of a block is the number of container blocks (blocks
// that own lists: loops, conditions, the try and on kinds) from its function's root down to it,
// the block itself included when it is a container; the root does not count. A chart of 1,000
// loops one inside the other is as deep as a chart may be. Every walk over the block tree
// (drawing, saving, cloning, code generation) recurses once per level, so a bound here is what
// keeps them all within the stack; no real chart comes near it.
inline constexpr std::int64_t MaxBlockNesting = 1000;

// The reader's refusal of a file nested deeper than that.
inline constexpr const char* BlockNestingError = "Blocks are nested too deeply.";

// Whether blocks of the kind own lists (the root among them).
bool IsContainerKind(TTVCBProjectObjectKind kind);

// The lists a block owns, in no particular order; none for a plain block.
std::vector<TTVCBProjectObjects*> OwnedLists(const TTVCBProjectObject& block);

// The depth of the deepest block of the block's subtree, counted from the block's list: 0 for a
// plain block, 1 for a container of plain blocks. Iterative.
std::int64_t SubtreeNesting(const TTVCBProjectObject& block);

// The number of containers around the list below the root: 0 for the root's body, -1 when the
// list is not in the root's tree. Iterative.
std::int64_t ListNesting(const TTVCBProjectObjectStartStop& root, const TTVCBProjectObjects* list);

// Whether the block, with everything it holds, may go into the list of the root's tree.
bool FitsNesting(const TTVCBProjectObjectStartStop& root, const TTVCBProjectObjects* list,
                 const TTVCBProjectObject& block);

// How deep block-list elements nest, one inside a block of another, from the given list element
// down (the element itself is 1; 0 when it is no list). The walk is iterative and gives up as
// soon as the depth exceeds `limit` (it then answers limit + 1).
std::int64_t XmlBlockListNesting(pugi::xml_node element, std::int64_t limit);
