/*
 * Checks the global text tables of the expression, block and script subsystems. Applying a pack
 * overwrites them, and applying Polish brings back exactly the texts each subsystem starts with.
 * AllTables flattens them all into one vector, so two states compare in one go. TearDown resets
 * everything to Polish, so later tests start from the initial texts.
 */
#include "app/LanguagePack.h"
#include "app/LanguageTables.h"
#include "expr/AlgTables.h"
#include "flowchart/interp/ScriptMessages.h"
#include "flowchart/model/BlockKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every table the shell overwrites, flattened, so two states compare in one go.
std::vector<std::string> AllTables()
{
  std::vector<std::string> all;
  // Appends any iterable table of string-like entries, converting each to std::string.
  const auto add = [&all](const auto& table) {
    for (const auto& s : table)
      all.push_back(std::string(s));
  };
  add(AlgErrorMessages);
  add(AlgTypeNames);
  add(AlgKeywordNames);
  add(AlgReturnKindNames);
  add(BlockCaptions);
  add(BlockKindNames);
  for (const QString& s : TemplateNames)
    all.push_back(s.toStdString());
  all.push_back(NamingRulesText.toStdString());
  all.push_back(AlgOutOfMemoryMessage);
  for (const std::string* s : {&MsgErrorHeading, &MsgConditionNotBoolean, &MsgForLoopInvalid, &MsgInvalidCall,
                               &MsgReturnError, &MsgInvalidInput, &MsgCallDepthExceeded, &MsgTooManyArrayElements})
    all.push_back(*s);
  return all;
}

void ResetAll()
{
  ResetAlgTables();
  ResetBlockTexts();
  ResetScriptMessages();
  // Runs after the subsystem resets and loads the Polish column of the shared tables.
  CopyLanguageTables(LanguageTableColumn(QStringLiteral("Polski")));
}

class LanguageTablesTest : public ::testing::Test {
protected:
  void TearDown() override { ResetAll(); }
  TNDLanguagePacks Packs;
};

TEST_F(LanguageTablesTest, PolishTablesMatchTheTextsEachSubsystemStartsWith)
{
  // Resetting the three subsystems gives the stored texts that the Polish pack must reproduce.
  ResetAlgTables();
  ResetBlockTexts();
  ResetScriptMessages();
  const std::vector<std::string> stored = AllTables();
  Packs.Get(QStringLiteral("English")).ApplyLanguageTables();
  EXPECT_NE(AllTables(), stored);
  Packs.Get(QStringLiteral("Polski")).ApplyLanguageTables();
  EXPECT_EQ(AllTables(), stored) << "English then Polish brings every table back to Polish";
}

TEST_F(LanguageTablesTest, EachPackFillsEveryEntryAndAnUnknownNameChangesNothing)
{
  std::vector<std::vector<std::string>> states;
  for (const char* name : {"Polski", "English", "Deutsch"}) {
    Packs.Get(QString::fromUtf8(name)).ApplyLanguageTables();
    const std::vector<std::string> all = AllTables();
    // Only the two error kinds without a message are empty.
    std::size_t empty = 0;
    for (const std::string& s : all)
      empty += s.empty() ? 1 : 0;
    // After each pack, exactly two entries of the flattened tables are empty.
    EXPECT_EQ(empty, 2u) << name;
    states.push_back(all);
  }
  EXPECT_NE(states[0], states[1]);
  EXPECT_NE(states[1], states[2]);

  // A lowercase name matches no table column, so applying this pack leaves the German texts in
  // place.
  TNDLanguagePack other;
  other.Name = QStringLiteral("polski");  // names match exactly
  other.ApplyLanguageTables();
  EXPECT_EQ(AllTables(), states[2]);
  // An empty name, an unknown name and a name in the wrong case all give column -1.
  for (const char* name : {"", "Klingon", "ENGLISH"})
    EXPECT_EQ(LanguageTableColumn(QString::fromUtf8(name)), -1) << name;
}

}  // namespace
