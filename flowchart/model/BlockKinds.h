#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The 18 block kinds. The numbers are stored in 4 bytes and are what other modules index
// their own per-kind tables with, so the order is fixed.
enum TTVCBProjectObjectKind : std::int32_t {
  pokAssign = 0,
  pokBreakpoint = 1,
  pokCall = 2,
  pokComment = 3,
  pokRepeat = 4,
  pokWhile = 5,
  pokFor = 6,
  pokIf = 7,
  pokInput = 8,
  pokOutput = 9,
  pokRaise = 10,
  pokTryFinally = 11,
  pokTryExcept = 12,
  pokOn = 13,
  pokContinue = 14,
  pokBreak = 15,
  pokStartStop = 16,
  pokSection = 17,
};

inline constexpr int BlockKindCount = 18;

// Words drawn inside blocks, indexed by this enumeration.
enum TTVCBBlockCaptionConst : std::int32_t {
  ccTrue,
  ccFalse,
  ccStart,
  ccStop,
  ccReturn,
  ccCall,
  ccRead,
  ccWrite,
  ccWhile,
  ccFor,
  ccTo,
  ccDownto,
  ccDo,
  ccRepeat,
  ccUntil,
  ccIf,
  ccBreakpoint,
  ccContinue,
  ccBreak,
  ccTry,
  ccFinally,
  ccExcept,
  ccExceptOn,
  ccRaise,
  ccExpr,
  ccComment,
  ccNone,
  ccInFormat,
  ccNoneOrError,
  ccNextStep,
  ccDone,
  ccLoopCounter,
  ccRangeFrom,
  ccRangeTo,
  ccSection,
};

inline constexpr int BlockCaptionCount = 35;

// Display names of the kinds; Polish until the shell applies a language pack.
extern std::array<std::string, BlockKindCount> BlockKindNames;
// Element stems of the project file ("assign" -> "assign-block"); never translated.
extern const std::array<std::string, BlockKindCount> BlockKindXmlNames;
// Captions inside blocks; Polish until the shell applies a language pack.
extern std::array<std::string, BlockCaptionCount> BlockCaptions;

// Restores the Polish defaults of both translatable tables (tests and a language reset use it).
void ResetBlockTexts();

// The kind whose element stem is the given text (case-sensitive); false when none matches.
bool BlockKindFromXmlName(std::string_view stem, TTVCBProjectObjectKind& kind);

// The kind of a block element of the project file: its name with every "-block" removed is the
// stem (so "while-block" is a while block); false when no kind has that stem.
bool BlockKindFromElementName(std::string_view name, TTVCBProjectObjectKind& kind);
