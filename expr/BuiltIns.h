#pragma once
// The built-in constants and functions every expression object starts with, plus the one
// shared random generator of the language.

#include <cstdint>
#include <span>

#include "expr/Variant.h"

class TTVCBAlgExpression;

// One built-in function: name (lower case), number of parameters, implementation.
struct TTVCBAlgBuiltInInfo {
  const char* Name;
  std::int32_t Arity;
  TVariant (*Function)(std::span<const TVariant> args);
};

// One built-in constant.
struct TTVCBAlgBuiltInConstant {
  const char* Name;
  double Value;
};

// The 46 built-in functions, sorted by name. Completion lists and tools read names and arities
// here.
std::span<const TTVCBAlgBuiltInInfo> AlgBuiltInFunctions();
// The 4 built-in constants: pi, nan, infinity, neginfinity (in that order).
std::span<const TTVCBAlgBuiltInConstant> AlgBuiltInConstants();

class TTVCBAlgExpressionBuiltIns {
public:
  // Puts the constants into the expression's Constants and the functions into its Functions
  // (sharing one prebuilt table, so registering costs no per-function allocation).
  static void Register(TTVCBAlgExpression& expression);
};

// The shared 32-bit generator behind random(): seeded from the clock at start-up; tests may
// seed it to get a repeatable sequence.
void SeedAlgRandom();
void SeedAlgRandom(std::uint32_t seed);
std::uint32_t AlgRandom32();
