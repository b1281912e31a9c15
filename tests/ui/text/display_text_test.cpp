/*
 * Checks the helpers that turn values and search hits into shown text. VariantToDisplayText must
 * print numbers with a point and booleans as true and false under a Polish default locale, quote
 * strings and describe arrays by their bounds. MatchPositions and RegexMatchPositions return
 * 1-based character positions for highlighting: a case-insensitive substring or, on request, a
 * subsequence, and for a case-sensitive expression either every position of the text or the
 * positions of each capture group. StripTags removes markup.
 */
#include "ui/text/DisplayText.h"

#include "expr/AlgTables.h"
#include "expr/Variant.h"

#include <gtest/gtest.h>

#include <QLocale>

using Positions = std::vector<std::int64_t>;

TEST(DisplayTextTest, ValuesShowTheSameInEveryLanguage)
{
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Polish));
  // Entry 5 of the type-name table supplies the word inside an array's text; it is pinned to
  // "array" here and put back, together with the locale, at the end.
  const std::string savedArray = AlgTypeNames[5];
  AlgTypeNames[5] = "array";
  const struct {
    TVariant value;
    const char* shown;
  } cases[] = {
      {TVariant(2.5), "2.5"},
      {TVariant(0.1 + 0.2), "0.3"},
      {TVariant(true), "true"},
      {TVariant(false), "false"},
      {TVariant(std::int64_t{-9007199254740993}), "-9007199254740993"},
      {TVariant(std::uint8_t{200}), "200"},
      {TVariant("abc"), "'abc'"},
      {TVariant("it's"), "'it's'"},
      {TVariant::NewArray(1, 10, TVariant(0)), "<array [0..9]^1>"},
      {TVariant::NewArray(2, 3, TVariant(0)), "<array [0..2]^2>"},
      {TVariant(), "<...>"},
  };
  // A Polish locale still prints 2.5 with a point; NewArray's first argument appears as the
  // exponent and its second as the element count, so bounds run from 0 to count − 1; an empty
  // variant prints <...>.
  for (const auto& c : cases)
    EXPECT_EQ(VariantToDisplayText(c.value).toStdString(), c.shown) << c.shown;
  AlgTypeNames[5] = savedArray;
  QLocale::setDefault(saved);
}

// Positions are 1-based: the C of Code is the tenth character of "Generate Code". As a
// subsequence, "gcd" lands on g at 1, c at 10 and d at 12; an empty pattern or an empty text gives
// no positions.
TEST(DisplayTextTest, MatchPositionsFindsSubstringThenSubsequence)
{
  const struct {
    const char* text;
    const char* pattern;
    bool subsequence;
    Positions hit;
  } cases[] = {
      {"Generate Code", "code", false, {10, 11, 12, 13}},
      {"Generate Code", "CODE", true, {10, 11, 12, 13}},
      {"Generate Code", "gcd", true, {1, 10, 12}},
      {"Generate Code", "gcd", false, {}},
      {"Paste", "pz", true, {}},
      {"Paste", "", true, {}},
      {"", "a", true, {}},
      {"Łódź", "ÓD", false, {2, 3}},
      // "İ" lowers to two units ("i" and a combining dot): hits stay on the characters matched.
      {"İstanbul Code", "code", false, {10, 11, 12, 13}},
      {"İstanbul", "sl", true, {2, 8}},
      {"İstanbul", "İs", false, {1, 2}},
      {"xİİy", "y", false, {4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPositions(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.subsequence), c.hit)
        << c.text << " / " << c.pattern;
}

// Matching is case-sensitive, and an expression that does not compile gives neither positions nor
// a match. Without capture groups a match yields every position of the text, here 1 to 14; with
// groups it yields each taking part group's positions in group order.
TEST(DisplayTextTest, RegexPositionsAndMatches)
{
  const struct {
    const char* text;
    const char* expression;
    Positions hit;
    bool matches;
  } cases[] = {
      {"Start / Resume", "Res", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, true},
      {"Start / Resume", "res", {}, false},
      {"Start / Resume", "(Re)s(u)", {9, 10, 12}, true},
      {"Start / Resume", "(", {}, false},
      {"ab", "(x)?b", {}, true},          // the group took no part in the match
      {"ab", "((a)b)", {1, 2, 1}, true},  // nested groups repeat positions
      {"one\ntwo", "^two$", {1, 2, 3, 4, 5, 6, 7}, true},
      {"", "x", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegexMatchPositions(QString::fromUtf8(c.text), QString::fromUtf8(c.expression)), c.hit) << c.expression;
    EXPECT_EQ(RegexMatches(QString::fromUtf8(c.text), QString::fromUtf8(c.expression)), c.matches) << c.expression;
  }
}

TEST(DisplayTextTest, StripTagsRemovesMarkUp)
{
  EXPECT_EQ(StripTags("<b>Undo</b><br>Undo the last change"), "UndoUndo the last change");
  EXPECT_EQ(StripTags("Zapisz <i>projekt</i> jako…"), "Zapisz projekt jako…");
  EXPECT_EQ(StripTags("no tags"), "no tags");
  // An opening angle bracket with no closing one drops the rest of the text.
  EXPECT_EQ(StripTags("a < b"), "a ");
}
