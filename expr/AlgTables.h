#pragma once
// Localised word and message tables of the expression language. They hold the Polish texts
// until the application shell copies the chosen language over them, entry by entry; readers
// look them up at the moment they build a text, so a language change shows at the next use.
// Only the GUI thread writes or reads them.

#include <array>
#include <cstdint>
#include <string>

#include "expr/ErrorKind.h"

// What a completion item or declaration is; indexes AlgKeywordNames.
enum TTVCBAlgMemoryKeywordKind : std::int32_t {
  kkProc = 0,
  kkFunc = 1,
  kkConst = 2,
  kkVar = 3,
  kkParam = 4,
};

// Error texts indexed by TTVCBAlgErrorKind; entries ekNone and ekCustom are empty.
extern std::array<std::string, AlgErrorKindCount> AlgErrorMessages;
// Type words indexed by the type index: 0 integer, 1 real, 2 Boolean, 3 text, 4 character,
// 5 array, 6..10 arrays of 0..4, 11 number, 12 any value.
extern std::array<std::string, 13> AlgTypeNames;
// Keyword words indexed by TTVCBAlgMemoryKeywordKind.
extern std::array<std::string, 5> AlgKeywordNames;
// Function result kinds: none, integer, real, Boolean, text, character.
extern std::array<std::string, 6> AlgReturnKindNames;

// The message of a failure for lack of memory, shown instead of the library's own text.
extern std::string AlgOutOfMemoryMessage;

// Puts the stored Polish texts back into all four tables and the out-of-memory message.
void ResetAlgTables();
