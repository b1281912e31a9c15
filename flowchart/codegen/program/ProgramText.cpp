/*
 * Turns the flowchart's input and output blocks into each target language's helper calls.
 * InputReader picks a column of the reader table by the variable's kind. OutputStatement makes the
 * format a literal with FormatLiteral, appends the items joined by JoinItems, and wraps both in
 * the language's write call. Pascal differs in two ways: its literal is pieces joined by
 * LineEnding, and its items go into an array.
 */
#include "flowchart/codegen/program/ProgramText.h"

#include "flowchart/codegen/Literals.h"

namespace {

// Columns: integer, real, Boolean, text, character readers.
constexpr const char* Readers[ProgrammingLanguageCount][5] = {
    {"ReadInteger", "ReadReal", "ReadBoolean", "ReadText", "ReadChar"},
    {"read_integer()", "read_real()", "read_boolean()", "read_text()", "read_char()"},
    {"ReadInteger()", "ReadReal()", "ReadBoolean()", "ReadText()", "ReadChar()"},
    {"NodrelRuntime.readInteger()", "NodrelRuntime.readReal()", "NodrelRuntime.readBoolean()",
     "NodrelRuntime.readText()", "NodrelRuntime.readChar()"},
    {"readInteger()", "readReal()", "readBoolean()", "readText()", "readChar()"},
    {"read_integer()", "read_real()", "read_boolean()", "read_text()", "read_char()"},
};

// Each item is preceded by ", ", so ["a", "b"] gives ", a, b" and no items give an empty text.
// Callers append this straight after the format, and the Pascal branch cuts the first two
// characters.
std::string JoinItems(const std::vector<std::string>& items)
{
  std::string text;
  for (const std::string& item : items)
    text += ", " + item;
  return text;
}

}  // namespace

std::string InputReader(TTVCBAlgMemoryVarKind kind, TTVCBProgrammingLanguage language)
{
  // Text is the fallback column, so any kind not listed below reads with the text reader.
  int column = 3;
  switch (kind) {
    case mvkInteger:
    case mvkArrayOfInteger: column = 0; break;
    case mvkReal:
    case mvkArrayOfReal: column = 1; break;
    case mvkBoolean:
    case mvkArrayOfBoolean: column = 2; break;
    case mvkChar:
    case mvkArrayOfChar: column = 4; break;
    default: column = 3; break;
  }
  // The language indexes the table's rows, so it must be below ProgrammingLanguageCount.
  return Readers[language][column];
}

std::string OutputItem(const std::string& text, bool isBoolean, TTVCBProgrammingLanguage language)
{
  if (language == tvFreePascal && isBoolean) return "BoolToStr(" + text + ", 'true', 'false')";
  return text;
}

std::string FormatLiteral(const std::string& format, TTVCBProgrammingLanguage language)
{
  if (language != tvFreePascal) {
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
      // The marker is the three characters percent, backslash, n, not a real newline. Adding 2
      // here plus the loop's increment skips all three, so "a%\nb" becomes "a", a newline, "b".
      if (format.compare(i, 3, "%\\n") == 0) {
        text += '\n';
        i += 2;
      } else {
        text += format[i];
      }
    }
    return TextLiteral(text, false, language);
  }
  // Pascal joins the pieces with LineEnding, leaving out empty pieces.
  std::string literal;
  std::size_t start = 0;
  // Example: "a%\nb" gives 'a' + LineEnding + 'b', a lone "%\n" gives just LineEnding, and an
  // empty format gives no pieces, so it falls back to ''.
  while (true) {
    const std::size_t end = format.find("%\\n", start);
    const std::string piece = format.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) literal += (literal.empty() ? "" : " + ") + TextLiteral(piece, false, language);
    if (end == std::string::npos) break;
    literal += (literal.empty() ? "" : " + ") + std::string("LineEnding");
    start = end + 3;
  }
  return literal.empty() ? "''" : literal;
}

std::string OutputStatement(const std::string& format, const std::vector<std::string>& items,
                            TTVCBProgrammingLanguage language)
{
  const std::string f = FormatLiteral(format, language);
  const std::string args = JoinItems(items);
  switch (language) {
    // Pascal's Format takes an open array, so the items go inside brackets without the leading ",
    // " from JoinItems.
    case tvFreePascal: return "Write(FormatText(" + f + ", [" + (args.empty() ? "" : args.substr(2)) + "]));";
    case tvCpp: return "cout << format_text(" + f + args + ");";
    case tvCSharp: return "Console.Write(PrintF(" + f + args + "));";
    case tvJava: return "System.out.print(NodrelRuntime.printf(" + f + args + "));";
    case tvJavaScript: return "process.stdout.write(printf(" + f + args + "));";
    case tvPython: return "print(format_text(" + f + args + "), end = \"\")";
  }
  // Reached only for a language value outside the six cases.
  return {};
}
