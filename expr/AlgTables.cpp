/*
 * Keeps the expression engine's display texts in writable global string tables, filled during
 * static initialization from constant texts. Any code may change the globals, and ResetAlgTables
 * copies the constants back. AlgErrorKindName reads a separate constant table of kind identifiers
 * and never the writable globals, so changing the texts leaves those names untouched.
 */
#include "expr/AlgTables.h"

namespace {

// The texts stored in the program (Polish), in table order.
constexpr std::array<const char*, AlgErrorKindCount> kErrorMessages = {
    "",
    "",
    "Nieznana funkcja.",
    "Nieznany identyfikator.",
    "Nieprawidłowa składnia.",
    "Niezgodność nawiasów.",
    "Niedozwolona konwersja typów.",
    "Dzielenie całkowite przez zero.",
    "Niedozwolona operacja.",
    "Nieprawidłowa liczba parametrów.",
    "Nieprawidłowe przypisanie.",
    "Niepoprawna wartość.",
    "Niepoprawna liczba.",
    "Niedozwolona operacja na tablicy.",
    "Odwołanie się do nieistniejącego elementu w tablicy.",
    "Dozwolone jest maksymalnie tylko jedno przypisanie.",
    "Typ przypisywanego wyrażenia nie jest zgodny z typem zmiennej.",
};

constexpr std::array<const char*, 13> kTypeNames = {
    "Z",          "R",          "logiczny",          "tekst",          "znak",          "tablica",
    "tablica[Z]", "tablica[R]", "tablica[logiczny]", "tablica[tekst]", "tablica[znak]", "liczba",
    "dowolny",
};

constexpr std::array<const char*, 5> kKeywordNames = {"procedura", "funkcja", "stała", "zmienna", "parametr"};

constexpr std::array<const char*, 6> kReturnKindNames = {
    "nic", "liczba całkowita", "liczba zmiennoprzecinkowa", "typ logiczny", "tekst", "znak"};

constexpr std::array<const char*, AlgErrorKindCount> kErrorKindNames = {
    "ekNone",
    "ekCustom",
    "ekUnknownFunction",
    "ekUnknownIdentifier",
    "ekInvalidSyntax",
    "ekBracketMismatch",
    "ekInvalidConversion",
    "ekIntegerDivisionByZero",
    "ekInvalidOperation",
    "ekInvalidParametersCount",
    "ekInvalidAssignment",
    "ekInvalidValue",
    "ekInvalidNumber",
    "ekInvalidArrayOperation",
    "ekArrayElementDoesNotExist",
    "ekMaxOneAssignmentAllowedOnly",
    "ekAssignedValuesTypesNotCompatible",
};

const char* const kOutOfMemoryMessage = "Brak pamięci.";

template <std::size_t N>
std::array<std::string, N> ToStrings(const std::array<const char*, N>& texts)
{
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N; ++i)
    out[i] = texts[i];
  return out;
}

}  // namespace

std::array<std::string, AlgErrorKindCount> AlgErrorMessages = ToStrings(kErrorMessages);
std::array<std::string, 13> AlgTypeNames = ToStrings(kTypeNames);
std::array<std::string, 5> AlgKeywordNames = ToStrings(kKeywordNames);
std::array<std::string, 6> AlgReturnKindNames = ToStrings(kReturnKindNames);
std::string AlgOutOfMemoryMessage = kOutOfMemoryMessage;

// Restores every table and the out-of-memory text, discarding any change made to the globals.
void ResetAlgTables()
{
  AlgErrorMessages = ToStrings(kErrorMessages);
  AlgTypeNames = ToStrings(kTypeNames);
  AlgKeywordNames = ToStrings(kKeywordNames);
  AlgReturnKindNames = ToStrings(kReturnKindNames);
  AlgOutOfMemoryMessage = kOutOfMemoryMessage;
}

const char* AlgErrorKindName(TTVCBAlgErrorKind kind) noexcept
{
  const auto i = static_cast<std::int32_t>(kind);
  // Negative values and values from AlgErrorKindCount upward give "ekUnknown". For example, a kind
  // cast from AlgErrorKindCount itself is not looked up in the table.
  if (i < 0 || i >= AlgErrorKindCount) return "ekUnknown";
  return kErrorKindNames[static_cast<std::size_t>(i)];
}
