#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "flowchart/codegen/Languages.h"

// Small text helpers the flowchart core shares: indentation, identifiers, version checks.

// The line end of all generated code.
inline constexpr const char* LineBreak = "\n";

// A text that could not be read as the value asked for (a version that is no number, a format
// specifier that does not fit its argument).
class ETVCBConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's own version, compared with the version stored in the settings file.
inline constexpr std::string_view ProgramVersion = "1.2.0";

// text concatenated count times; empty when count <= 0.
std::string RepeatString(std::string_view text, std::int64_t count);

// Entry i is texts[i] for the texts given; the entries beyond them are "<!>".
TTVCBProgrammingLanguageArray MakeLanguageArray(std::initializer_list<std::string_view> texts);

// The text with every byte that cannot stand in an identifier replaced by "_": ASCII letters
// and "_" stay, digits stay except in the first position, every other byte (each byte of a
// multi-byte UTF-8 character included) becomes "_". The result has as many bytes as the text.
std::string MakeIdentifier(std::string_view text);

// -1 when the version text is older than ProgramVersion, 0 when equal, 1 when newer. Both are
// compared as unsigned integers after removing every "."; so "1.2.0" equals "120" and "2.0"
// (20) counts as older. A text that is no number after that throws ETVCBConvertError.
int CompareVersion(std::string_view text);
