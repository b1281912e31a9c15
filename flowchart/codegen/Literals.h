#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "flowchart/codegen/Languages.h"

// Literal values as the target languages write them. The generated program must compile and
// compute what the chart computes, so every literal is written in a form its language reads
// back unchanged: texts escape their quote, backslash and control characters in the language's
// own way, reals keep a decimal point, and integers carry the suffix Java needs for 64 bits.

// A text between the dictionary's quotes: "q_chr" when asChar, else "q_str".
//   FreePascal  'it''s'#13#10'x'    control characters as #n outside the quotes
//   C++         "a\"b\\c\r\n"     other controls in octal (\001); "??" written "?\?"
//   C#          "a\"b\\c\r\n"     other controls as \u0001; U+0085, U+2028, U+2029 escaped
//   Java        "a\"b\\c\r\n"     other controls in octal (\001)
//   JavaScript  "a\"b\\c\r\n"     other controls as \x01; U+2028, U+2029 escaped
//   Python      "a\"b\\c\r\n"     other controls as \x01
// Only the quote that encloses the text is escaped, so 'it''s' in FreePascal and "it's" in C.
std::string TextLiteral(std::string_view text, bool asChar, TTVCBProgrammingLanguage language);

// A 64-bit integer in decimal; when the value needs more than 32 bits, Java and C# get the suffix
// "L" (C# would take it as an unsigned 32-bit one up to 2^32) and C++ "LL" (a long long, as every
// integer of the program, not a long).
std::string IntegerLiteral(std::int64_t value, TTVCBProgrammingLanguage language);

// A real in the general format with up to 15 significant digits and "." as decimal point. When
// keepPoint is set, a whole value keeps a ".0" (2.0, not 2), so that C-family divisions stay
// real divisions. Not-a-number and the infinities become the dictionary's constants.
std::string RealLiteral(double value, bool keepPoint, TTVCBProgrammingLanguage language);

// The dictionary's "true" or "false".
std::string BooleanLiteral(bool value, TTVCBProgrammingLanguage language);

// One line of user text made safe inside the language's block comment ("@{" ... "@}"), whose
// closer would otherwise end the comment early and turn the rest into code:
//   FreePascal  "}" becomes ")"                      (a { } comment has no escape)
//   C family    "*/" becomes "* /"; Java also breaks "\u", which it decodes even in comments
//   Python      the comment is a triple-quoted text: "\" and '"' are escaped
std::string CommentText(std::string_view line, TTVCBProgrammingLanguage language);
