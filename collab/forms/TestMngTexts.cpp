/*
 * Maps each test manager message id to a built-in English text by a linear search of a fixed
 * table; an id not in the table comes back as the id in angle brackets.
 */
#include "collab/forms/TestMngTexts.h"

#include <array>
#include <utility>

QString DefaultTestMngText(std::uint64_t id)
{
  // Ids 2237 and 2238 hold %1 and %2 placeholders for the caller to fill with arg(). The declared
  // size, 24, counts the entries, so adding an entry means raising it.
  static constexpr std::array<std::pair<std::uint64_t, const char*>, 24> texts = {{
      {2237, "The network configuration cannot be shown: the command \"%1\" could not be run (%2)."},
      {2238, "The network configuration cannot be shown: the command \"%1\" did not finish within %2 seconds."},
      {2300, "Test Wizard"},
      {2301, "Basic Information"},
      {2302, "Student/Group Selection"},
      {2303, "Action Locking"},
      {2304, "Test Execution"},
      {2305, "Summary"},
      {2306, "User"},
      {2307, "Group"},
      {2308, "Hand-ins folder:"},
      {2309, "Problems with the students' connections:"},
      {2310, "not connected"},
      {2311, "test ended"},
      {4300, "< Back"},
      {4301, "Next >"},
      {4302, "Add >>"},
      {4303, "<< Remove"},
      {4304, "Start Test"},
      {4305, "End Test"},
      {4306, "IP Configuration"},
      {4307, "Change Port"},
      {4308, "Add Time To Solve The Test"},
      {4309, "Force End"},
  }};
  for (const auto& [key, text] : texts)
    if (key == id) return QString::fromUtf8(text);
  // For example, id 9999 gives "<9999>".
  return QStringLiteral("<%1>").arg(id);
}
