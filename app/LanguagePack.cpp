/*
 * Builds each language pack from one shared text table, choosing that language's column through a
 * pointer to member. TNDLanguagePacks keeps the packs in a fixed order. A pack looks up texts by
 * id with a linear search, picks a greeting by hour and chooses a QLocale from its LCID. Through
 * LanguageTableColumn and CopyLanguageTables it can also overwrite the shared name and message
 * tables with its own language.
 */
#include "app/LanguagePack.h"

#include "app/LanguageTables.h"

#include "app/LanguageTexts.h"

#include <QTime>

#include <algorithm>

namespace {

using TextColumn = const char* TNDTextRow::*;

// The column is a pointer to a TNDTextRow member, so one loop serves every language whatever the
// member order in the struct. Add throws on a repeated id, so a duplicate id in NDTextTable fails
// when the pack is created.
std::unique_ptr<TNDLanguagePack> BuildPack(const char* name, const char* code, std::int32_t lcid, TextColumn column)
{
  auto pack = std::make_unique<TNDLanguagePack>();
  pack->Name = QString::fromUtf8(name);
  pack->Code = QString::fromUtf8(code);
  pack->LCID = lcid;
  for (const TNDTextRow& row : NDTextTable)
    pack->Add(row.Id, QString::fromUtf8(row.*column));
  return pack;
}

}  // namespace

std::unique_ptr<TNDLanguagePack> TNDLanguagePack::CreatePolish()
{
  // The LCID given here is the one GetFormatSettings switches on, so each of the three packs gets
  // its matching Qt locale.
  return BuildPack("Polski", "pl-PL", 1045, &TNDTextRow::Polish);
}

std::unique_ptr<TNDLanguagePack> TNDLanguagePack::CreateEnglish()
{
  return BuildPack("English", "en-US", 1033, &TNDTextRow::English);
}

std::unique_ptr<TNDLanguagePack> TNDLanguagePack::CreateGerman()
{
  return BuildPack("Deutsch", "de-DE", 1031, &TNDTextRow::German);
}

bool TNDLanguagePack::HasText(std::uint64_t id) const
{
  // Same linear scan as GetText, but it only reports presence and never throws.
  return std::any_of(FTexts.begin(), FTexts.end(), [id](const auto& e) { return e.first == id; });
}

QString TNDLanguagePack::GetText(std::uint64_t id) const
{
  // A linear search is enough for a few hundred entries and keeps the insertion order.
  for (const auto& [key, text] : FTexts)
    if (key == id) return text;
  // Reached only after every entry has been checked. The message names the pack so the exception
  // dialog shows which language lacks the id.
  throw ENDKeyNotFound("Text " + std::to_string(id) + " is missing from the language pack \"" + Name.toStdString()
                       + "\".");
}

void TNDLanguagePack::Add(std::uint64_t id, const QString& text)
{
  // Checking before emplace_back keeps the vector unchanged when the id repeats.
  if (HasText(id)) throw std::invalid_argument("Duplicate text id " + std::to_string(id) + ".");
  FTexts.emplace_back(id, text);
}

QString TNDLanguagePack::GetGreeting() const { return GetGreetingAt(QTime::currentTime().hour()); }

QString TNDLanguagePack::GetGreetingAt(int hour) const
{
  // Columns: hours 5-11, 12-16, 17, 18-21, 22-4.
  struct Greetings {
    const char* Pack;
    const char* Texts[5];
  };
  static const Greetings table[] = {
      {"Polski", {"Dzień dobry", "Dzień dobry", "Dobry wieczór", "Dobry wieczór", "Dobry wieczór"}},
      {"English", {"Good morning", "Good afternoon", "Good afternoon", "Good evening", "Good night"}},
      {"Deutsch", {"Guten Morgen", "Guten Tag", "Guten Tag", "Guten Abend", "Gute Nacht"}},
  };
  // For example, hour 17 gives column 2, so English says "Good afternoon" and Polish "Dobry
  // wieczór". Hours 22 to 23 and 0 to 4, and any value outside 0..23, fall to column 4.
  const int column = hour >= 5 && hour <= 11    ? 0
                     : hour >= 12 && hour <= 16 ? 1
                     : hour == 17               ? 2
                     : hour >= 18 && hour <= 21 ? 3
                                                : 4;
  // Matched by the pack's display Name, not its Code, so a renamed pack gets an empty greeting.
  for (const Greetings& g : table)
    if (Name == QLatin1String(g.Pack)) return QString::fromUtf8(g.Texts[column]);
  return QString();
}

QLocale TNDLanguagePack::GetFormatSettings() const
{
  // Any LCID other than the three built-in ones falls back to the system locale.
  switch (LCID) {
    case 1045: return QLocale(QLocale::Polish, QLocale::Poland);
    case 1031: return QLocale(QLocale::German, QLocale::Germany);
    case 1033: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale::system();
  }
}

// The push order fixes the indices that Item and IndexOf report: Polski 0, English 1, Deutsch 2.
TNDLanguagePacks::TNDLanguagePacks()
{
  FPacks.push_back(TNDLanguagePack::CreatePolish());
  FPacks.push_back(TNDLanguagePack::CreateEnglish());
  FPacks.push_back(TNDLanguagePack::CreateGerman());
}

int TNDLanguagePacks::IndexOf(const QString& name) const
{
  for (std::size_t i = 0; i < FPacks.size(); ++i)
    if (FPacks[i]->Name == name) return static_cast<int>(i);
  return -1;
}

TNDLanguagePack& TNDLanguagePacks::Get(const QString& name) const
{
  const int index = IndexOf(name);
  // The unique_ptr in FPacks owns the pack, so the returned reference lives as long as this
  // collection.
  if (index < 0) throw ENDKeyNotFound("There is no language pack named \"" + name.toStdString() + "\".");
  return *FPacks[static_cast<std::size_t>(index)];
}

// For a name other than the three, LanguageTableColumn gives -1, which CopyLanguageTables ignores.
void TNDLanguagePack::ApplyLanguageTables() const { CopyLanguageTables(LanguageTableColumn(Name)); }
