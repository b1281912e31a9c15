/*
 * Holds the tables indexed by kind and caption numbers, and maps element names of the project file
 * back to kinds. The two translatable tables start as copies of the Polish defaults, may be
 * overwritten, and return to them through ResetBlockTexts; the XML stems never change. Element
 * names go through BlockKindFromElementName, which strips "-block" and hands the stem to a linear
 * search.
 */
#include "flowchart/model/BlockKinds.h"

namespace {

// The order must follow TTVCBProjectObjectKind: entry 0 is assign and entry 17 is section.
const std::array<std::string, BlockKindCount> DefaultKindNames = {
    "operacja",
    "punkt przerwania",
    "zdefiniowany proces",
    "komentarz",
    "pętla z warunkiem końcowym",
    "pętla z warunkiem początkowym",
    "pętla licznikowa",
    "warunek",
    "wprowadzenie danych",
    "wyprowadzenie danych",
    "zgłaszanie wyjątku",
    "próba z finalizacją",
    "próba ze złapaniem wyjątku",
    "sprawdzanie wystąpienia wyjątku",
    "kontynuowanie pętli",
    "przerwanie pętli",
    "program główny",
    "sekcja",
};

// The order follows TTVCBBlockCaptionConst. ccTo (10) and ccRangeTo (33) hold the same word.
const std::array<std::string, BlockCaptionCount> DefaultCaptions = {
    "prawda",
    "fałsz",
    "start",
    "stop",
    "zwróć",
    "wywołaj",
    "wprowadź",
    "wyprowadź",
    "dopóki",
    "dla",
    "do",
    "aż do",
    "wykonaj",
    "powtarzaj",
    "aż",
    "czy",
    "punkt przerwania",
    "kontynuuj",
    "przerwij",
    "spróbuj",
    "a finalnie",
    "a wyjątkowo",
    "kiedy wystąpi",
    "zgłoś",
    "wyrażenie",
    "komentarz",
    "brak",
    "w formacie",
    "pusta lub błędna instrukcja",
    "następny krok",
    "wykonano",
    "zmienna sterująca",
    "od",
    "do",
    "Sekcja testowa",
};

}  // namespace

std::array<std::string, BlockKindCount> BlockKindNames = DefaultKindNames;

// The stem order follows the kinds too, and the start/stop kind's stem is "main".
const std::array<std::string, BlockKindCount> BlockKindXmlNames = {
    "assign", "breakpoint", "call",        "comment",    "repeat", "while",    "for",   "if",   "input",
    "output", "raise",      "try-finally", "try-except", "on",     "continue", "break", "main", "section",
};

std::array<std::string, BlockCaptionCount> BlockCaptions = DefaultCaptions;

void ResetBlockTexts()
{
  BlockKindNames = DefaultKindNames;
  BlockCaptions = DefaultCaptions;
}

bool BlockKindFromElementName(std::string_view name, TTVCBProjectObjectKind& kind)
{
  // Usually there is just the one "-block" at the end, which needs no copy.
  if (name.ends_with("-block") && name.find("-block") == name.size() - 6) {
    // This is the fast path: "while-block" has a single "-block" at its end and becomes the view
    // "while" without a copy.
    name.remove_suffix(6);
    return BlockKindFromXmlName(name, kind);
  }
  // Otherwise every occurrence is cut wherever it stands. "if-block-block" becomes "if", and a
  // bare "while" passes unchanged.
  std::string edited(name);
  for (std::size_t at = edited.find("-block"); at != std::string::npos; at = edited.find("-block")) {
    edited.erase(at, 6);
  }
  return BlockKindFromXmlName(edited, kind);
}

bool BlockKindFromXmlName(std::string_view stem, TTVCBProjectObjectKind& kind)
{
  // The search is linear and case-sensitive, and the first match wins. When nothing matches, kind
  // is left untouched.
  for (int i = 0; i < BlockKindCount; ++i) {
    if (BlockKindXmlNames[static_cast<std::size_t>(i)] == stem) {
      kind = static_cast<TTVCBProjectObjectKind>(i);
      return true;
    }
  }
  return false;
}
