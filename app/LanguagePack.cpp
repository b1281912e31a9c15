#include "app/LanguagePack.h"

#include "app/LanguageTexts.h"

#include <algorithm>

namespace {

using TextColumn = const char* TNDTextRow::*;

std::unique_ptr<TNDLanguagePack> BuildPack(const char* name, const char* code, std::int32_t lcid,
                                           TextColumn column)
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
  return std::any_of(FTexts.begin(), FTexts.end(), [id](const auto& e) { return e.first == id; });
}

QString TNDLanguagePack::GetText(std::uint64_t id) const
{
  // A linear search is enough for a few hundred entries and keeps the insertion order.
  for (const auto& [key, text] : FTexts)
    if (key == id)
      return text;
  throw ENDKeyNotFound("Text " + std::to_string(id) + " is missing from the language pack \""
                       + Name.toStdString() + "\".");
}

void TNDLanguagePack::Add(std::uint64_t id, const QString& text)
{
  if (HasText(id))
    throw std::invalid_argument("Duplicate text id " + std::to_string(id) + ".");
  FTexts.emplace_back(id, text);
}

TNDLanguagePacks::TNDLanguagePacks()
{
  FPacks.push_back(TNDLanguagePack::CreatePolish());
  FPacks.push_back(TNDLanguagePack::CreateEnglish());
  FPacks.push_back(TNDLanguagePack::CreateGerman());
}

int TNDLanguagePacks::IndexOf(const QString& name) const
{
  for (std::size_t i = 0; i < FPacks.size(); ++i)
    if (FPacks[i]->Name == name)
      return static_cast<int>(i);
  return -1;
}

TNDLanguagePack& TNDLanguagePacks::Get(const QString& name) const
{
  const int index = IndexOf(name);
  if (index < 0)
    throw ENDKeyNotFound("There is no language pack named \"" + name.toStdString() + "\".");
  return *FPacks[static_cast<std::size_t>(index)];
}
