/*
 * Checks the language packs. Each of the three named packs holds 499 ids, every one once with a
 * non-empty text, covering every id of NDTextTable. Each keeps the placeholders, tags and line
 * breaks of the English text. TNDLanguagePacks is checked for its fixed order and its exact-name
 * lookup. Further tests check texts whose form matters, greetings by hour and decimal separators.
 */
#include "app/LanguagePack.h"
#include "app/LanguageTexts.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Placeholders, mark-up tags and line breaks a translation must keep: the format function
// and the hint renderer depend on them, whatever the wording around them.
QStringList Skeleton(const QString& text)
{
  // Matches %s, %d and %1 to %9, opening and closing b, i, br and font tags with any attributes,
  // and CRLF line breaks.
  static const QRegularExpression token(QStringLiteral(R"(%[sd1-9]|</?(?:b|i|br|font)\b[^>]*>|\r\n)"));
  QStringList parts;
  auto it = token.globalMatch(text);
  while (it.hasNext())
    parts << it.next().captured(0);
  // Font tags carry a family name placeholder; keep only the tag name for comparison.
  for (QString& p : parts)
    if (p.startsWith(QStringLiteral("<font"))) p = QStringLiteral("<font>");
  // A text with no tokens at all gives an empty skeleton.
  if (parts.isEmpty()) return parts;
  // Tags may move within a sentence; placeholders must keep their order.
  QStringList placeholders, rest;
  // Placeholders keep their order and the other tokens are sorted. For example "<b>%s</b> %d"
  // becomes ["%s", "%d", "</b>", "<b>"], because '/' sorts before 'b'.
  for (const QString& p : parts)
    (p.startsWith('%') ? placeholders : rest) << p;
  rest.sort();
  return placeholders + rest;
}

// One instantiation: the pack's name as Get expects it, its culture code and its LCID.
struct PackCase {
  const char* Name;
  const char* Code;
  int LCID;
};

class LanguagePackTest : public ::testing::TestWithParam<PackCase> {
protected:
  TNDLanguagePacks Packs;
};

TEST_P(LanguagePackTest, HoldsEveryIdOnceWithANonEmptyText)
{
  const TNDLanguagePack& pack = Packs.Get(QString::fromUtf8(GetParam().Name));
  EXPECT_EQ(pack.Code, QString::fromUtf8(GetParam().Code));
  EXPECT_EQ(pack.LCID, GetParam().LCID);
  // Every pack has exactly 499 entries.
  ASSERT_EQ(pack.Count(), 499u);
  std::set<std::uint64_t> seen;
  // The duplicate check relies on Entries listing the stored pairs as they are. The trimmed check
  // rejects texts made only of spaces.
  for (const auto& [id, text] : pack.Entries()) {
    EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
    EXPECT_FALSE(text.trimmed().isEmpty()) << "empty text " << id;
  }
  // Every id of NDTextTable must be present in this pack.
  for (const TNDTextRow& row : NDTextTable)
    EXPECT_TRUE(pack.HasText(row.Id)) << row.Id;
}

// Walks the English ids. A pack missing one of them makes GetText throw ENDKeyNotFound, as the
// unknown-id check further down shows.
TEST_P(LanguagePackTest, KeepsPlaceholdersMarkupAndLineBreaksOfTheEnglishText)
{
  const TNDLanguagePack& english = Packs.Get(QStringLiteral("English"));
  const TNDLanguagePack& pack = Packs.Get(QString::fromUtf8(GetParam().Name));
  for (const auto& [id, text] : english.Entries())
    EXPECT_EQ(Skeleton(pack.GetText(id)), Skeleton(text)) << "id " << id;
}

// The name generator appends the pack's name to each test name, for example .../Polski.
INSTANTIATE_TEST_SUITE_P(AllPacks, LanguagePackTest,
                         ::testing::Values(PackCase{"Polski", "pl-PL", 1045}, PackCase{"English", "en-US", 1033},
                                           PackCase{"Deutsch", "de-DE", 1031}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Names match exactly, with no folding of case and no trimming. IndexOf gives -1 for an unknown
// name while Get throws.
TEST(LanguagePacks, AreKeyedByExactNameInFixedOrder)
{
  TNDLanguagePacks packs;
  ASSERT_EQ(packs.Count(), 3u);
  EXPECT_EQ(packs.Item(0).Name, QStringLiteral("Polski"));
  EXPECT_EQ(packs.Item(1).Name, QStringLiteral("English"));
  EXPECT_EQ(packs.Item(2).Name, QStringLiteral("Deutsch"));
  EXPECT_EQ(packs.IndexOf(QStringLiteral("English")), 1);
  EXPECT_EQ(packs.IndexOf(QStringLiteral("english")), -1);
  EXPECT_EQ(packs.IndexOf(QStringLiteral(" English")), -1);
  EXPECT_THROW(packs.Get(QStringLiteral("english")), ENDKeyNotFound);
  EXPECT_THROW(packs.Item(0).GetText(99999), ENDKeyNotFound);
}

// Entries keep the order in which CreateEnglish adds them: 100, then 201, then 200.
TEST(LanguagePacks, AddTextsInTheirFixedOrder)
{
  const auto pack = TNDLanguagePack::CreateEnglish();
  std::vector<std::uint64_t> ids;
  for (const auto& e : pack->Entries())
    ids.push_back(e.first);
  ASSERT_EQ(ids.size(), 499u);
  EXPECT_EQ(ids[0], 100u);
  EXPECT_EQ(ids[1], 201u);
  EXPECT_EQ(ids[2], 200u);
  // Ascending apart from three texts that sit next to their neighbours in meaning.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> movedAfter = {{2106, 2094}, {4075, 4031}, {200, 201}};
  for (std::size_t i = 1; i < ids.size(); ++i) {
    const bool moved = std::any_of(movedAfter.begin(), movedAfter.end(), [&](const auto& m) {
      return (ids[i] == m.first && ids[i - 1] == m.second) || (ids[i - 1] == m.first && ids[i] > m.second);
    });
    if (!moved) {
      EXPECT_LT(ids[i - 1], ids[i]) << "at position " << i;
    }
  }
}

TEST(LanguagePacks, KeepTheWordingWhoseFormMatters)
{
  struct Case {
    std::uint64_t Id;
    const char* Polish;
    const char* English;
    const char* German;
  };
  // Quotation marks, %s positions, the CRLF and the filter's pipe separator must be exactly these
  // in each language.
  const Case cases[] = {
      {1600, "„%s”", "“%s”", "„%s“"},
      {303, "Czy chcesz zapisać projekt%s?", "Do you want to save the project%s?",
       "Möchten Sie das Projekt%s speichern?"},
      {202, "Klasa wyjątku: %s\r\nOpis: %s", "Exception Class: %s\r\nMessage: %s",
       "Ausnahmeklasse: %s\r\nInformation: %s"},
      {2039, "Projekt aplikacji Nodrel|*.ndproj", "Nodrel Project|*.ndproj", "Nodrel-Projekt|*.ndproj"},
      {2004, "Wprowadź dane lub polecenie", "Enter the data or command", "Geben Sie Daten oder einen Befehl ein"},
  };
  TNDLanguagePacks packs;
  for (const Case& c : cases) {
    EXPECT_EQ(packs.Get("Polski").GetText(c.Id), QString::fromUtf8(c.Polish)) << c.Id;
    EXPECT_EQ(packs.Get("English").GetText(c.Id), QString::fromUtf8(c.English)) << c.Id;
    EXPECT_EQ(packs.Get("Deutsch").GetText(c.Id), QString::fromUtf8(c.German)) << c.Id;
  }
  // The PDF filter selects the page size by its 1-based index, so every pack lists six
  // entries; the explanation of the output format keeps a literal percent, backslash, n.
  for (std::size_t i = 0; i < packs.Count(); ++i) {
    // Twelve pipe-separated parts make six description and pattern pairs.
    EXPECT_EQ(packs.Item(i).GetText(2031).split('|').size(), 12) << i;
    EXPECT_EQ(packs.Item(i).GetText(2031).count(QStringLiteral("|*.pdf")), 6) << i;
    // The C++ literal "%\\n" is the three characters percent, backslash, n. The next check
    // requires that the text holds no real newline.
    EXPECT_TRUE(packs.Item(i).GetText(2106).contains(QStringLiteral("%\\n"))) << i;
    EXPECT_FALSE(packs.Item(i).GetText(2106).contains('\n')) << i;
  }
}

TEST(LanguagePacks, GreetByTheHour)
{
  struct Case {
    const char* Pack;
    int Hour;
    const char* Greeting;
  };
  // Cases sit on the hour boundaries. For example, Polish says "Dzień dobry" from 5 through 16 and
  // "Dobry wieczór" at 17 and at 4. English says "Good night" at 22 and at 0.
  const Case cases[] = {
      {"Polski", 4, "Dobry wieczór"},    {"Polski", 5, "Dzień dobry"},    {"Polski", 16, "Dzień dobry"},
      {"Polski", 17, "Dobry wieczór"},   {"English", 11, "Good morning"}, {"English", 12, "Good afternoon"},
      {"English", 17, "Good afternoon"}, {"English", 21, "Good evening"}, {"English", 22, "Good night"},
      {"English", 0, "Good night"},      {"Deutsch", 5, "Guten Morgen"},  {"Deutsch", 17, "Guten Tag"},
      {"Deutsch", 18, "Guten Abend"},    {"Deutsch", 23, "Gute Nacht"},
  };
  TNDLanguagePacks packs;
  for (const Case& c : cases)
    EXPECT_EQ(packs.Get(c.Pack).GetGreetingAt(c.Hour), QString::fromUtf8(c.Greeting)) << c.Pack << " " << c.Hour;
  // A default-constructed pack, with no name, gives an empty greeting.
  TNDLanguagePack unnamed;
  EXPECT_TRUE(unnamed.GetGreetingAt(9).isEmpty());
}

TEST(LanguagePacks, FormatNumbersWithTheirLocale)
{
  TNDLanguagePacks packs;
  // Polish and German use a decimal comma, English a decimal point.
  EXPECT_EQ(packs.Get("Polski").GetFormatSettings().toString(0.5), QStringLiteral("0,5"));
  EXPECT_EQ(packs.Get("English").GetFormatSettings().toString(0.5), QStringLiteral("0.5"));
  EXPECT_EQ(packs.Get("Deutsch").GetFormatSettings().toString(0.5), QStringLiteral("0,5"));
}

}  // namespace
