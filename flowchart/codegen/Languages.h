#pragma once

#include <array>
#include <cstdint>
#include <string>

// The six languages the code generator writes. The numbers are stored in settings and used
// as column indices of every per-language table, so they must not change.
enum TTVCBProgrammingLanguage : std::int32_t {
  tvFreePascal = 0,
  tvCpp = 1,
  tvCSharp = 2,
  tvJava = 3,
  tvJavaScript = 4,
  tvPython = 5,
};

inline constexpr int ProgrammingLanguageCount = 6;

inline constexpr std::array<TTVCBProgrammingLanguage, ProgrammingLanguageCount> AllProgrammingLanguages = {
    tvFreePascal, tvCpp, tvCSharp, tvJava, tvJavaScript, tvPython};

// One text per target language, indexed by TTVCBProgrammingLanguage.
using TTVCBProgrammingLanguageArray = std::array<std::string, ProgrammingLanguageCount>;

// The names shown in the code preview's list of languages (never translated).
extern const TTVCBProgrammingLanguageArray ProgrammingLanguageNames;
