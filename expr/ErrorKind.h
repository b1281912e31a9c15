#pragma once
// The error kinds of the expression language. The numbering is stored in language packs and
// message tables, so the values are fixed.

#include <cstdint>

enum TTVCBAlgErrorKind : std::int32_t {
  ekNone = 0,
  ekCustom = 1,
  ekUnknownFunction = 2,
  ekUnknownIdentifier = 3,
  ekInvalidSyntax = 4,
  ekBracketMismatch = 5,
  ekInvalidConversion = 6,
  ekIntegerDivisionByZero = 7,
  ekInvalidOperation = 8,
  ekInvalidParametersCount = 9,
  ekInvalidAssignment = 10,
  ekInvalidValue = 11,
  ekInvalidNumber = 12,
  ekInvalidArrayOperation = 13,
  ekArrayElementDoesNotExist = 14,
  ekMaxOneAssignmentAllowedOnly = 15,
  ekAssignedValuesTypesNotCompatible = 16,
};

inline constexpr int AlgErrorKindCount = 17;

// The enumeration name ("ekBracketMismatch"); "ekUnknown" outside the range.
const char* AlgErrorKindName(TTVCBAlgErrorKind kind) noexcept;
