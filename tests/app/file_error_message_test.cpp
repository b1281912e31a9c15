/*
 * Tests how a TNDFileError becomes text for the user. The error carries a fault kind, a file name,
 * a line, the reader's detail and a saving flag. FileErrorReason picks the reason sentence for one
 * language pack. BuildFileErrorDialog wraps that reason into a task dialog with a title, a "File:"
 * row, the reason and an optional "Line:" row. The loops run over every pack in TNDLanguagePacks,
 * so a pack added there is checked without changing these tests.
 */
#include "app/FileErrorMessage.h"
#include "app/LanguagePack.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Builds an opening error of kind pffDamaged for one fixed file, carrying the given reader detail.
// The line defaults to 0. The dialog cases show what that means: Damaged(text, 32) ends with
// "Line: 32", while Damaged(text) ends right after the reason.
TNDFileError Damaged(const char* detail, std::int64_t line = 0)
{
  TNDFileError e;
  e.Fault = TProjectFileFault::pffDamaged;
  e.FileName = QStringLiteral("/home/ala/loops.ndproj");
  e.Line = line;
  e.Detail = QString::fromUtf8(detail);
  return e;
}

// Each of the reader's own texts gets a description of its own in every language, the two
// limits included; a text nobody knows gets the general one.
TEST(FileErrorMessage, EveryReaderTextHasItsOwnDescriptionInEveryLanguage)
{
  // Each text is given exactly as the reader produces it. A text that differs by one character is
  // not recognised, so it gets the general description and fails the uniqueness check below.
  const char* readerTexts[] = {
      "Invalid flowchart list size.",
      "Invalid node.",
      "Invalid flowchart index.",
      "Invalid block list size.",
      "Invalid block type name.",
      "Invalid data name.",
      "Invalid data kind.",
      "Invalid array dimension.",
      "Invalid array high bound.",
      "Invalid array length.",
      "Cannot find child node \"author\" in parent \"nodrel-project\".",
      "Invalid date and time \"2.12.2026 10:00:00\" in node \"date-created\".",
      "Unknown enumeration value: \"psDashDotDotDot\"",
      "Blocks are nested too deeply.",
      "Too many array elements in the project.",
  };
  TNDLanguagePacks packs;
  for (std::size_t p = 0; p < packs.Count(); ++p) {
    const TNDLanguagePack& pack = packs.Item(p);
    const QString general = FileErrorReason(pack, Damaged("Something else went wrong."));
    // The set starts with the general reason. A reader text that falls back to the general wording
    // therefore fails the insert, in the same way as two texts that share a description.
    std::set<QString> seen{general};
    for (const char* text : readerTexts) {
      const QString reason = FileErrorReason(pack, Damaged(text));
      EXPECT_TRUE(seen.insert(reason).second) << pack.Name.toStdString() << ": " << text;
      // Catches a reader detail shown verbatim. This holds in the English pack too, so no English
      // description may use the word "Invalid".
      EXPECT_FALSE(reason.contains(QLatin1String("Invalid"))) << "the English text leaks: " << text;
    }
  }
}

TEST(FileErrorMessage, NamesTheFileTheFaultAndTheLineInTheInterfaceLanguage)
{
  // One expected dialog: the pack's exact name, the error, and the title and text that must come
  // out.
  struct Case {
    const char* Language;
    TNDFileError Error;
    const char* Title;
    const char* Text;
  };
  // Only the fault and the file name are set. The expected title shows it is reported as an
  // opening error, and no "Line:" row appears.
  TNDFileError missing;
  missing.Fault = TProjectFileFault::pffMissing;
  missing.FileName = QStringLiteral("/home/ala/gone.ndproj");
  TNDFileError noFolder;
  noFolder.Saving = true;
  noFolder.Fault = TProjectFileFault::pffNoFolder;
  noFolder.FileName = QStringLiteral("/home/ala/x/y.ndproj");
  TNDFileError unstorable;
  unstorable.Saving = true;
  unstorable.Fault = TProjectFileFault::pffUnstorable;
  unstorable.FileName = QStringLiteral("/home/ala/y.ndproj");
  unstorable.Detail = QStringLiteral("Data \"t\" holds no array to save.");
  // Copies the saving error and swaps only the detail. With the array-limit text the reason names
  // the limit, while unstorable's other detail gets the general "part cannot be saved" wording.
  TNDFileError overTotal = unstorable;
  overTotal.Detail = QStringLiteral("Too many array elements in the project.");
  // Text is "File: <name>\r\n<reason>", plus "\r\nLine: <n>" when a line is given. The limits use
  // each pack's number grouping: "10 000 000" in English, "10.000.000" in German.
  const Case cases[] = {
      {"Polski", Damaged("Invalid block list size.", 32), "Nie można otworzyć pliku.",
       "Plik: /home/ala/loops.ndproj\r\nPlik projektu jest uszkodzony: lista bloków nie zawiera podanej w niej "
       "liczby bloków.\r\nWiersz: 32"},
      {"English", Damaged("Invalid block list size.", 32), "The file could not be opened.",
       "File: /home/ala/loops.ndproj\r\nThe project file is damaged: a list of blocks does not hold the number of "
       "blocks it states.\r\nLine: 32"},
      {"Deutsch", Damaged("Invalid block list size.", 32), "Die Datei konnte nicht geöffnet werden.",
       "Datei: /home/ala/loops.ndproj\r\nDie Projektdatei ist beschädigt: eine Blockliste enthält nicht die "
       "angegebene Anzahl von Blöcken.\r\nZeile: 32"},
      {"Polski", Damaged("Blocks are nested too deeply.", 52), "Nie można otworzyć pliku.",
       "Plik: /home/ala/loops.ndproj\r\nPlik projektu jest uszkodzony: bloki są zagnieżdżone głębiej niż na 1000 "
       "poziomów.\r\nWiersz: 52"},
      {"English", Damaged("Too many array elements in the project."), "The file could not be opened.",
       "File: /home/ala/loops.ndproj\r\nThe project file is damaged: its arrays hold more than 10 000 000 "
       "elements in all."},
      {"Deutsch", Damaged("Too many array elements in the project."), "Die Datei konnte nicht geöffnet werden.",
       "Datei: /home/ala/loops.ndproj\r\nDie Projektdatei ist beschädigt: seine Arrays enthalten insgesamt mehr "
       "als 10.000.000 Elemente."},
      {"Polski", missing, "Nie można otworzyć pliku.", "Plik: /home/ala/gone.ndproj\r\nPlik nie istnieje."},
      {"Polski", unstorable, "Nie można zapisać pliku.",
       "Plik: /home/ala/y.ndproj\r\nProjektu nie można zapisać w pliku: jego części nie można zapisać."},
      {"English", overTotal, "The file could not be saved.",
       "File: /home/ala/y.ndproj\r\nThe project cannot be kept in a file: its arrays hold more than 10 000 000 "
       "elements in all."},
      {"Deutsch", noFolder, "Die Datei konnte nicht gespeichert werden.",
       "Datei: /home/ala/x/y.ndproj\r\nDer Ordner, in dem gespeichert werden soll, existiert nicht."},
  };
  TNDLanguagePacks packs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    // Get looks the pack up by its exact name, and the dialog is built with a null parent.
    const TNDTaskDialog d = BuildFileErrorDialog(packs.Get(QString::fromUtf8(c.Language)), c.Error, nullptr);
    EXPECT_EQ(d.Title, QString::fromUtf8(c.Title));
    EXPECT_EQ(d.Text, QString::fromUtf8(c.Text));
    // Every case, opening or saving, expects the same shape: a warning icon, no expanded text, and
    // a single OK button whose result is both the default and the cancel result.
    EXPECT_EQ(d.Icon, TNDTaskIcon::tiWarning);
    ASSERT_EQ(d.Buttons.size(), 1u);
    EXPECT_EQ(d.Buttons[0].Caption, QStringLiteral("OK"));
    EXPECT_EQ(d.DefaultResult, d.Buttons[0].Result);
    EXPECT_EQ(d.CancelResult, d.Buttons[0].Result);
    EXPECT_TRUE(d.ExpandedText.isEmpty());
  }
}

// Every reason reads differently, for opening and for saving, so the user can tell them apart.
TEST(FileErrorMessage, EveryFaultReadsDifferently)
{
  // The nine faults an opening can report.
  const TProjectFileFault faults[] = {
      TProjectFileFault::pffMissing,    TProjectFileFault::pffFolder,     TProjectFileFault::pffNoPermission,
      TProjectFileFault::pffUnreadable, TProjectFileFault::pffEmpty,      TProjectFileFault::pffNotXml,
      TProjectFileFault::pffCutOff,     TProjectFileFault::pffNotProject, TProjectFileFault::pffDamaged,
  };
  // The five faults a save can report. pffFolder and pffNoPermission also appear in the opening
  // list.
  const TProjectFileFault saveFaults[] = {TProjectFileFault::pffFolder, TProjectFileFault::pffNoPermission,
                                          TProjectFileFault::pffNoFolder, TProjectFileFault::pffUnwritable,
                                          TProjectFileFault::pffUnstorable};
  TNDLanguagePacks packs;
  for (std::size_t p = 0; p < packs.Count(); ++p) {
    const TNDLanguagePack& pack = packs.Item(p);
    for (bool saving : {false, true}) {
      // A fresh set for each direction, so a fault must read differently from the other faults of
      // the same direction. Opening and saving texts for the same fault are not compared with each
      // other.
      std::set<QString> seen;
      // The reference binds to the temporary vector, and that extends its life to the end of the
      // loop body.
      const auto& list = saving ? std::vector<TProjectFileFault>(std::begin(saveFaults), std::end(saveFaults))
                                : std::vector<TProjectFileFault>(std::begin(faults), std::end(faults));
      for (TProjectFileFault f : list) {
        TNDFileError e;
        e.Saving = saving;
        e.Fault = f;
        // Every fault gets the same detail, so any difference between the reasons has to come from
        // the fault alone.
        e.Detail = QStringLiteral("A declaration without a name cannot be saved.");
        EXPECT_TRUE(seen.insert(FileErrorReason(pack, e)).second)
            << pack.Name.toStdString() << " fault " << static_cast<int>(f) << (saving ? " saving" : " opening");
      }
    }
  }
}

}  // namespace
