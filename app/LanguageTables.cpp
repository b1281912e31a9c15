/*
 * Holds every translated name and message of the expression language, the block model, the
 * interpreter and the shell as rows with three columns: Polish, English and German. It copies one
 * column over the live tables those modules read. LanguageTableColumn maps a pack name to a
 * column, and CopyLanguageTables does the copy. Before any copy, the shell's own TemplateNames and
 * NamingRulesText hold Polish. Rows are matched to their targets by position alone, and the
 * comment beside each row names the enum entry or index it must line up with.
 */
#include "app/LanguageTables.h"

#include "expr/AlgTables.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/BlockKinds.h"

#include <span>
#include <stdexcept>
#include <string>

namespace {

// One entry in the three languages, in the column order Polish, English, German.
using TRow = const char* [3];

// TypeNames: 13 entries.
// clang-format off
constexpr TRow TypeNameRows[] = {
    {"Z", "Z", "Z"},  // 0
    {"R", "R", "R"},  // 1
    {"logiczny", "boolean", "Boolean"},  // 2
    {"tekst", "string", "Text"},  // 3
    {"znak", "character", "Zeichen"},  // 4
    {"tablica", "array", "Array"},  // 5
    {"tablica[Z]", "array[Z]", "Array[Z]"},  // 6
    {"tablica[R]", "array[R]", "Array[R]"},  // 7
    {"tablica[logiczny]", "array[boolean]", "Array[Boolean]"},  // 8
    {"tablica[tekst]", "array[string]", "Array[Text]"},  // 9
    {"tablica[znak]", "array[character]", "Array[Zeichen]"},  // 10
    {"liczba", "number", "Zahl"},  // 11
    {"dowolny", "any", "jeden"},  // 12
};
// clang-format on

// KeywordKindNames: 5 entries.
// clang-format off
constexpr TRow KeywordRows[] = {
    {"procedura", "procedure", "Prozedur"},  // `kkProc`
    {"funkcja", "function", "Funktion"},  // `kkFunc`
    {"stała", "constant", "Konstante"},  // `kkConst`
    {"zmienna", "variable", "Variable"},  // `kkVar`
    {"parametr", "parameter", "Parameter"},  // `kkParam`
};
// clang-format on

// ReturnKindNames: 6 entries.
// clang-format off
constexpr TRow ReturnKindRows[] = {
    {"nic", "nothing", "nichts"},  // `mrkNone`
    {"liczba całkowita", "integer", "Ganzzahl"},  // `mrkInteger`
    {"liczba zmiennoprzecinkowa", "floating point number", "Fließkommazahl"},  // `mrkReal`
    {"typ logiczny", "boolean", "Boolean"},  // `mrkBoolean`
    {"tekst", "string", "Text"},  // `mrkString`
    {"znak", "character", "Zeichen"},  // `mrkChar`
};
// clang-format on

// BlockCaptions: 35 entries.
// clang-format off
constexpr TRow BlockCaptionRows[] = {
    {"prawda", "true", "wahr"},  // `ccTrue`
    {"fałsz", "false", "falsch"},  // `ccFalse`
    {"start", "start", "start"},  // `ccStart`
    {"stop", "stop", "stop"},  // `ccStop`
    {"zwróć", "return", "zurückgeben"},  // `ccReturn`
    {"wywołaj", "call", "aufrufen"},  // `ccCall`
    {"wprowadź", "input", "eingeben"},  // `ccRead`
    {"wyprowadź", "output", "auszugeben"},  // `ccWrite`
    {"dopóki", "while", "während"},  // `ccWhile`
    {"dla", "for", "für"},  // `ccFor`
    {"do", "to", "bis"},  // `ccTo`
    {"aż do", "down to", "bis hinunter zu"},  // `ccDownto`
    {"wykonaj", "do", "tun"},  // `ccDo`
    {"powtarzaj", "repeat", "wiederholen"},  // `ccRepeat`
    {"aż", "until", "bis"},  // `ccUntil`
    {"czy", "if", "falls"},  // `ccIf`
    {"punkt przerwania", "breakpoint", "Haltepunkt"},  // `ccBreakpoint`
    {"kontynuuj", "continue", "fortsetzen"},  // `ccContinue`
    {"przerwij", "break", "brechen"},  // `ccBreak`
    {"spróbuj", "try", "probieren"},  // `ccTry`
    {"a finalnie", "finally", "endlich"},  // `ccFinally`
    {"a wyjątkowo", "except", "außer"},  // `ccExcept`
    {"kiedy wystąpi", "on", "wenn auftritt"},  // `ccExceptOn`
    {"zgłoś", "raise", "auslösen"},  // `ccRaise`
    {"wyrażenie", "expression", "Ausdruck"},  // `ccExpr`
    {"komentarz", "comment", "Kommentar"},  // `ccComment`
    {"brak", "nothing", "nichts"},  // `ccNone`
    {"w formacie", "in format", "im Format"},  // `ccInFormat`
    {"pusta lub błędna instrukcja", "empty or invalid instruction", "leere oder ungültige Anweisung"},  // `ccNoneOrError`
    {"następny krok", "next step", "nächster Schritt"},  // `ccNextStep`
    {"wykonano", "done", "erledigt"},  // `ccDone`
    {"zmienna sterująca", "loop counter", "Schleifenzähler"},  // `ccLoopCounter`
    {"od", "from", "von"},  // `ccRangeFrom`
    {"do", "to", "bis"},  // `ccRangeTo`
    {"Sekcja testowa", "Test Section", "Testabschnitt"},  // `ccSection`
};
// clang-format on

// ErrorMessages: 17 entries.
// clang-format off
constexpr TRow ErrorMessageRows[] = {
    {"", "", ""},  // `ekNone`
    {"", "", ""},  // `ekCustom`
    {"Nieznana funkcja.", "Unknown function.", "Unbekannte Funktion."},  // `ekUnknownFunction`
    {"Nieznany identyfikator.", "Unknown identifier.", "Unbekannter Bezeichner."},  // `ekUnknownIdentifier`
    {"Nieprawidłowa składnia.", "Invalid syntax.", "Ungültiger Satzbau."},  // `ekInvalidSyntax`
    {"Niezgodność nawiasów.", "Parenthesis mismatch.", "Nicht übereinstimmende Klammern."},  // `ekBracketMismatch`
    {"Niedozwolona konwersja typów.", "Illegal type conversion.", "Unzulässige Typkonvertierung."},  // `ekInvalidConversion`
    {"Dzielenie całkowite przez zero.", "Integer division by zero.", "Ganzzahlige Division durch Null."},  // `ekIntegerDivisionByZero`
    {"Niedozwolona operacja.", "Illegal operation.", "Ungültige Operation."},  // `ekInvalidOperation`
    {"Nieprawidłowa liczba parametrów.", "Invalid number of parameters.", "Ungültige Anzahl von Parametern."},  // `ekInvalidParametersCount`
    {"Nieprawidłowe przypisanie.", "Invalid assignment.", "Ungültige Zuweisung."},  // `ekInvalidAssignment`
    {"Niepoprawna wartość.", "Invalid value.", "Ungültiger Wert."},  // `ekInvalidValue`
    {"Niepoprawna liczba.", "Invalid number.", "Ungültige Nummer."},  // `ekInvalidNumber`
    {"Niedozwolona operacja na tablicy.", "Illegal array operation.", "Unzulässige Array-Operation."},  // `ekInvalidArrayOperation`
    {"Odwołanie się do nieistniejącego elementu w tablicy.", "A reference to a nonexistent element in an array.", "Ein Verweis auf ein nicht vorhandenes Element in einem Array."},  // `ekArrayElementDoesNotExist`
    {"Dozwolone jest maksymalnie tylko jedno przypisanie.", "Only one assignment at a maximum is allowed.", "Es ist maximal eine Zuweisung erlaubt."},  // `ekMaxOneAssignmentAllowedOnly`
    {"Typ przypisywanego wyrażenia nie jest zgodny z typem zmiennej.", "The type of expression being assigned does not match the type of the variable.", "Der Typ des zugewiesenen Ausdrucks stimmt nicht mit dem Typ der Variablen überein."},  // `ekAssignedValuesTypesNotCompatible`
};
// clang-format on

// BlockKindNames: 18 entries.
// clang-format off
constexpr TRow BlockKindRows[] = {
    {"operacja", "operation", "Operation"},  // `pokAssign`
    {"punkt przerwania", "breakpoint", "Haltepunkt"},  // `pokBreakpoint`
    {"zdefiniowany proces", "defined process", "definierten Prozess"},  // `pokCall`
    {"komentarz", "comment", "Kommentar"},  // `pokComment`
    {"pętla z warunkiem końcowym", "loop with postcondition", "Schleife mit Nachbedingung"},  // `pokRepeat`
    {"pętla z warunkiem początkowym", "loop with precondition", "Schleife mit Vorbedingung"},  // `pokWhile`
    {"pętla licznikowa", "counter loop", "Numerische Schleife"},  // `pokFor`
    {"warunek", "condition", "Bedingung"},  // `pokIf`
    {"wprowadzenie danych", "data input", "Dateneingabe"},  // `pokInput`
    {"wyprowadzenie danych", "data output", "Datenausgabe"},  // `pokOutput`
    {"zgłaszanie wyjątku", "exception throwing", "Ausnahme werfen"},  // `pokRaise`
    {"próba z finalizacją", "attempt with finalization", "Versuch mit Finalisierung"},  // `pokTryFinally`
    {"próba ze złapaniem wyjątku", "attempt to catch an exception", "Versuch, eine Ausnahme abzufangen"},  // `pokTryExcept`
    {"sprawdzanie wystąpienia wyjątku", "exception occurrence check", "Überprüfung des Auftretens von Ausnahmen"},  // `pokOn`
    {"kontynuowanie pętli", "loop continuation", "Fortsetzung der Schleife"},  // `pokContinue`
    {"przerwanie pętli", "loop break", "Schleifenbruch"},  // `pokBreak`
    {"program główny", "main program", "Hauptprogramm"},  // `pokStartStop`
    {"sekcja", "section", "Abschnitt"},  // `pokSection`
};
// clang-format on

// TemplateNames: 6 entries.
// clang-format off
constexpr TRow TemplateRows[] = {
    {"Pusty", "Empty", "Leer"},  // 0
    {"Trzy warunki", "Three Conditions", "Drei Bedingungen"},  // 1
    {"Pętla", "Loop", "Schleife"},  // 2
    {"Pętla zagnieżdżona", "Nested Loop", "Verschachtelte Schleife"},  // 3
    {"Wywołanie funkcji", "Function Call", "Funktionsaufruf"},  // 4
    {"Wartość bezwzględna", "Absolute Value", "Betragsfunktion"},  // 5
};
// clang-format on

// clang-format off
constexpr TRow MessageRows[] = {
    {"Wymagania dotyczące poprawnego nazewnictwa:\r\n - nazwa musi być unikalna i niepusta,\r\n - nazwa nie może być słowem kluczowym Free Pascala,\r\n - w nazwie nie mogą się znajdować znaki inne niż litery, cyfry i znak podkreślenia,\r\n - cyfra nie może być pierwsza w nazwie.", "Correct naming requirements:\r\n - the name must be unique and not empty,\r\n - the name cannot be a keyword of Free Pascal,\r\n - the name cannot contain characters other than letters, numbers and the underscore,\r\n - digit cannot be the first in the name.", "Richtige Namensanforderungen:\r\n - der Name muss eindeutig sein und darf nicht leer sein,\r\n - der Name darf kein Schlüsselwort von Free Pascal sein,\r\n - der Name darf keine anderen Zeichen als Buchstaben, Ziffern und den Unterstrich enthalten,\r\n - Ziffer darf nicht die erste im Namen sein."},  // `NamingRulesText`
    {"Wystąpił błąd", "Error Occurred", "Fehler aufgetreten"},  // `MsgErrorOccurred`
    {"Typ wartości wyrażenia w warunku nie jest typem logicznym.", "The type of the condition expression is not Boolean.", "Der Typ des Bedingungsausdrucks ist nicht boolesch."},  // `MsgConditionNotBoolean`
    {"Pętla licznikowa nie jest poprawnie ustawiona.", "The counting loop is not correctly set.", "Die Zählschleife ist nicht richtig eingestellt."},  // `MsgCountingLoopInvalid`
    {"Nieprawidłowe wywołanie funkcji.", "Invalid function call.", "Ungültiger Funktionsaufruf."},  // `MsgInvalidFunctionCall`
    {"Błąd przy zwracaniu wartości funkcji.", "Error returning function value.", "Fehler beim Zurückgeben des Funktionswerts."},  // `MsgReturnValueError`
    {"Nieprawidłowe dane wejściowe.", "Invalid input data.", "Ungültige Eingabedaten."},  // `MsgInvalidInputData`
};
// clang-format on

// The limits of a run: lack of memory (any evaluation), calls nested too deep and too many array
// elements (the interpreter).
// clang-format off
constexpr TRow RunLimitRows[] = {
    {"Brak pamięci.", "Out of memory.", "Nicht genügend Arbeitsspeicher."},  // `AlgOutOfMemoryMessage`
    {"Przekroczono największą dozwoloną głębokość wywołań funkcji (10000).", "The maximum depth of function calls (10000) was exceeded.", "Die maximale Tiefe der Funktionsaufrufe (10000) wurde überschritten."},  // `MsgCallDepthExceeded`
    {"Projekt deklaruje zbyt wiele elementów tablic (dozwolone najwyżej 10000000).", "The project declares too many array elements (at most 10000000 are allowed).", "Das Projekt deklariert zu viele Array-Elemente (höchstens 10000000 sind erlaubt)."},  // `MsgTooManyArrayElements`
};
// clang-format on

template <std::size_t N, class TTarget>
void CopyColumn(const TRow (&rows)[N], std::array<TTarget, N>& target, int column)
{
  // For example, column 1 of BlockCaptionRows sets target[0] to "true" and target[34] to "Test
  // Section".
  for (std::size_t i = 0; i < N; ++i) {
    // The branch is chosen at compile time, so only the one that fits the target's type is
    // compiled. QString targets go through fromUtf8 so Polish and German letters survive; other
    // targets take the const char* as it stands.
    if constexpr (std::is_same_v<TTarget, QString>)
      target[i] = QString::fromUtf8(rows[i][column]);
    else
      target[i] = rows[i][column];
  }
}

// Does nothing at run time: calling it only instantiates the template, so the static_assert
// compares the row count with the array size.
template <std::size_t N, class TTarget, std::size_t M>
void CheckSizes(const TRow (&)[N], const std::array<TTarget, M>&)
{
  // If a row is added to or removed from one side only, the build stops here. Otherwise the copy
  // would run out of bounds or leave entries in the old language.
  static_assert(N == M, "a language table does not match the table it replaces");
}

}  // namespace

// Starts in Polish, with the same words as column 0 of TemplateRows, so the file menu has names
// before any language is applied.
std::array<QString, 6> TemplateNames = {
    QStringLiteral("Pusty"),
    QStringLiteral("Trzy warunki"),
    QStringLiteral("Pętla"),
    QStringLiteral("Pętla zagnieżdżona"),
    QStringLiteral("Wywołanie funkcji"),
    QStringLiteral("Wartość bezwzględna"),
};
// Also initialised from column 0. MessageRows is constexpr, so its text is ready before this
// dynamic initialisation runs.
QString NamingRulesText = QString::fromUtf8(MessageRows[0][0]);

// Compares exactly and case-sensitively with the pack names. The returned index follows TRow's
// column order.
int LanguageTableColumn(const QString& packName)
{
  // Polski selects column 0, the first of each row, matching the order the table rows are written
  // in.
  if (packName == QLatin1String("Polski")) return 0;
  if (packName == QLatin1String("English")) return 1;
  if (packName == QLatin1String("Deutsch")) return 2;
  // Returns -1 for any other name, which CopyLanguageTables rejects.
  return -1;
}

// Overwrites the targets in place, so the previous language's entries are lost. A later call with
// another column restores them from these rows, since the rows themselves never change.
void CopyLanguageTables(int column)
{
  // For example, an unknown pack name gives -1 and nothing changes. A value of 3 or more would
  // index past the three columns of TRow, so it is refused as well.
  if (column < 0 || column > 2) return;
  // These seven checks generate no code. They fail compilation when a row table and its target
  // differ in length, for instance 35 BlockCaptionRows against a BlockCaptions of another size.
  CheckSizes(TypeNameRows, AlgTypeNames);
  CheckSizes(KeywordRows, AlgKeywordNames);
  CheckSizes(ReturnKindRows, AlgReturnKindNames);
  CheckSizes(BlockCaptionRows, BlockCaptions);
  CheckSizes(ErrorMessageRows, AlgErrorMessages);
  CheckSizes(BlockKindRows, BlockKindNames);
  // TemplateRows is checked against the shell's own TemplateNames defined above; both hold 6
  // entries.
  CheckSizes(TemplateRows, TemplateNames);

  // Each copy is positional: row i of a table lands in entry i of its target, so the row order
  // must follow the target's enum or index order.
  CopyColumn(TypeNameRows, AlgTypeNames, column);
  CopyColumn(KeywordRows, AlgKeywordNames, column);
  CopyColumn(ReturnKindRows, AlgReturnKindNames, column);
  // Two rows, ccTo and ccRangeTo, carry the same wording in every language. They stay separate
  // entries so that either caption can change alone.
  CopyColumn(BlockCaptionRows, BlockCaptions, column);
  CopyColumn(ErrorMessageRows, AlgErrorMessages, column);
  // The breakpoint wording lives in two tables, BlockCaptions under ccBreakpoint and
  // BlockKindNames under pokBreakpoint, and each is copied on its own.
  CopyColumn(BlockKindRows, BlockKindNames, column);
  // TemplateNames is a QString array, so this copy takes the fromUtf8 branch of CopyColumn.
  CopyColumn(TemplateRows, TemplateNames, column);

  // MessageRows and RunLimitRows have no size check. Each entry is picked by a fixed index, so the
  // rows must stay in the order listed.
  NamingRulesText = QString::fromUtf8(MessageRows[0][column]);
  // The interpreter's messages get the row text as it stands, without the QString conversion that
  // NamingRulesText gets on the line above.
  MsgErrorHeading = MessageRows[1][column];
  MsgConditionNotBoolean = MessageRows[2][column];
  MsgForLoopInvalid = MessageRows[3][column];
  MsgInvalidCall = MessageRows[4][column];
  MsgReturnError = MessageRows[5][column];
  // Of the seven message rows, row 0 went to NamingRulesText above and rows 1 to 6 go to the
  // interpreter messages in order.
  MsgInvalidInput = MessageRows[6][column];

  AlgOutOfMemoryMessage = RunLimitRows[0][column];
  // The limit numbers are written into each wording, so changing one means editing all three
  // columns of its row.
  MsgCallDepthExceeded = RunLimitRows[1][column];
  MsgTooManyArrayElements = RunLimitRows[2][column];
}
