/*
 * Gives the manager's English fallback texts: a fixed table of id–text pairs searched in order,
 * plus the naming-rules message. Texts with %s are returned with the placeholder still in place;
 * filling it in is left to the caller. An id missing from the table yields its number in angle
 * brackets instead of an empty string, so a text that was never provided can still be spotted on
 * screen.
 */
#include "windows/FuncsMngTexts.h"

namespace {

// One id paired with its UTF-8 text; the table holds these as compile-time constants.
struct TTextRow {
  // Ids are compared as plain numbers; the table lists them in ascending order, but the look-up
  // does not rely on that.
  std::uint64_t Id;
  // Points to a string literal, so it stays valid for the whole run.
  const char* Text;
};

// Only the ids the project manager reads; the language packs hold all three languages.
constexpr TTextRow EnglishTexts[] = {
    {300, "Cancel"},
    {304, "Try Again"},
    {305, "The given name “%s” is not valid"},
    {306, "Add Function"},
    {307, "Enter the name of the function:"},
    {308, "Add Data"},
    {309, "Enter the name of the data:"},
    {314, "Edit Element"},
    {315, "Edit Return Value"},
    {316, "Enter the expression:"},
    {317, "Are you sure you want to delete “%s”?"},
    {318, "This operation cannot be undone."},
    {319, "Yes"},
    {320, "No"},
    {2068, "Project Management"},
    {2069, "Project Properties"},
    {2070, "Functions"},
    {2071, "Block Content"},
    {2072, "Parameters"},
    {2073, "Variables"},
    {2074, "Constants"},
    {2075, "Name"},
    {2076, "Data Type"},
    {2077, "Array"},
    {2078, "Array Size"},
    {2079, "Default Value"},
    {2080, "Unable to edit"},
    {2081, "Name"},
    {2082, "Author"},
    {2083, "Description"},
    {2084, "no"},
    {2085, "one-dimensional"},
    {2086, "two-dimensional"},
    {2087, "three-dimensional"},
    {2088, "Enter the operations to be performed:"},
    {2089, "The breakpoint is active"},
    {2090, "The breakpoint is inactive"},
    {2091, "Enter a comment:"},
    {2092, "Enter input variables (separated by semicolons):"},
    {2093, "Enter the format of the output data:"},
    {2094, "Principles of Text Formatting..."},
    {2095, "Enter output variables (separated by semicolons):"},
    {2096, "Enter a condition:"},
    {2097, "Enter a loop counter:"},
    {2098, "Enter a initial and final value:"},
    {2099, "Initial value"},
    {2100, "Final value"},
    {2101, "Every step:"},
    {2102, "Increase the loop counter by one"},
    {2103, "Decrease the loop counter by one"},
    {2104, "Enter a function call:"},
    {2105, "Function Call Examples..."},
    {2106, "<b>Text Formatting</b><br><br><i>Format Specifier Schema</i><br>% [ArgIndex:] ['-'] "
           "[Width] [. Precision] ArgType <br><br><i>New Line</i><br>%\\n <br><br><i>Argument "
           "Types</i><br>  <b>d</b> - decimal format<br>  <b>e</b> - scientific notation<br>  "
           "<b>f</b> - floating point number<br>  <b>s</b> - text or character<br>  <b>x</b> - "
           "hexadecimal format<br><br><i>Examples</i><br>%d, %s, %10s, %.5f, %-3e"},
    {2107, "Enter the variable to which the function result should be assigned:\r\n(optional)"},
    {2108, "Test Section Name"},
    {2109, "Initialization operations:"},
    {2110, "Conditions For Passing The Test:"},
    {2111, "Condition"},
    {2112, "Required"},
    {2113, "Points"},
    {4200, "Add"},
    {4201, "Add a new function"},
    {4202, "Remove"},
    {4203, "Remove the function"},
    {4204, "Rename"},
    {4205, "Rename the function"},
    {4206, "New Data"},
    {4207, "Create a new data in this section"},
    {4208, "Remove Data"},
    {4209, "Delete the data from this section"},
    {4210, "Type"},
    {4211, "Edit the return type of the function"},
    {4212, "Expression"},
    {4213, "Edit the return expression"},
};

}  // namespace

// Linear scan that returns the first row with a matching id; an unknown id such as 9999 gives
// "<9999>".
QString DefaultFuncsMngText(std::uint64_t id)
{
  for (const TTextRow& row : EnglishTexts)
    if (row.Id == id) return QString::fromUtf8(row.Text);
  return QStringLiteral("<%1>").arg(id);
}

QString DefaultNamingRulesText()
{
  // Lines are joined with CR LF, as in text 2107 of the table.
  return QStringLiteral("Correct naming requirements:\r\n - the name must be unique and not empty,\r\n - the name "
                        "cannot be a keyword of Free Pascal,\r\n - the name cannot contain characters other than "
                        "letters, numbers and the underscore,\r\n - digit cannot be the first in the name.");
}
