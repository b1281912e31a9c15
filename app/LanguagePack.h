#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// Raised when a text id or a pack name is not there. Every id the program asks for exists in
// all packs, so this only reaches the user through the exception dialog after a programming
// error.
class ENDKeyNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The texts of one language keyed by numeric id, with the language's name, culture code and
// Windows-style locale id (kept because number formats and stored data refer to it).
class TNDLanguagePack {
public:
  QString Name;
  QString Code;
  std::int32_t LCID = 0;

  static std::unique_ptr<TNDLanguagePack> CreatePolish();
  static std::unique_ptr<TNDLanguagePack> CreateEnglish();
  static std::unique_ptr<TNDLanguagePack> CreateGerman();

  // The text of an id; an unknown id raises ENDKeyNotFound.
  QString GetText(std::uint64_t id) const;
  bool HasText(std::uint64_t id) const;
  // The greeting for the current hour, and for a given hour (0..23); empty for a pack that
  // is none of the three.
  QString GetGreeting() const;
  QString GetGreetingAt(int hour) const;
  // Number and date formats of the pack's locale, for what the user interface shows.
  QLocale GetFormatSettings() const;
  // Copies this language's words and messages over the tables of the expression language,
  // the block model, the interpreter and the shell; a pack of another name changes nothing.
  void ApplyLanguageTables() const;
  std::size_t Count() const { return FTexts.size(); }
  // Entries in the order they were added.
  const std::vector<std::pair<std::uint64_t, QString>>& Entries() const { return FTexts; }

  // Adds a text; an id already present raises std::invalid_argument, so ids stay unique.
  void Add(std::uint64_t id, const QString& text);

private:
  std::vector<std::pair<std::uint64_t, QString>> FTexts;
};

// The packs keyed by their exact name, in the order "Polski", "English", "Deutsch".
class TNDLanguagePacks {
public:
  TNDLanguagePacks();

  std::size_t Count() const { return FPacks.size(); }
  TNDLanguagePack& Item(std::size_t index) const { return *FPacks.at(index); }
  // Exact, case-sensitive name lookup; -1 when absent.
  int IndexOf(const QString& name) const;
  // Exact name lookup; an unknown name raises ENDKeyNotFound.
  TNDLanguagePack& Get(const QString& name) const;

private:
  std::vector<std::unique_ptr<TNDLanguagePack>> FPacks;
};
