#pragma once
// The code preview: the whole project translated into one of six languages, shown read-only,
// copied to the clipboard or saved to a file. It only shows texts; the code generator writes them.

#include "flowchart/codegen/Languages.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class ITVCBAlgorithmEditor;
class QAction;
class QWidget;
class TTVCBButton;
class TtvBaseMenuItem;
class TtvPopupMenu;
class QsciLexer;
class QsciScintilla;

// The display names, the same in every user-interface language, in language order.
extern const std::array<QString, ProgrammingLanguageCount> CodePreviewLanguageNames;
// The save dialog's filter of each language ("description|patterns").
extern const std::array<QString, ProgrammingLanguageCount> CodePreviewFileFilters;

class TfrCodeView : public QDialog {
  Q_OBJECT

public:
  // Builds all six program texts from an editor that owns the project.
  using TSourceGenerator = std::function<TTVCBProgrammingLanguageArray(ITVCBAlgorithmEditor&)>;
  // Asks for a file name to save to (title, filter "description|patterns"); empty for cancel.
  using TSaveNameQuery = std::function<QString(const QString& title, const QString& filter)>;

  explicit TfrCodeView(QWidget* owner = nullptr);
  ~TfrCodeView() override;

  // Replaces all six texts. A generator failure propagates: the texts of the languages before it
  // are already replaced, the window is not to be shown.
  void GenerateSources(ITVCBAlgorithmEditor& editor, const TSourceGenerator& generator);
  // Colours for the scheme, texts of the language pack, Pascal shown.
  void PrepareView(bool dark);
  void ShowLanguage(int language);
  void RefreshActions();
  // The gallery's click: the caption picks the language; an unknown caption changes nothing.
  void LanguageItemClick(const QString& caption);

  // Texts of the current user-interface language.
  void SetTexts(const QString& caption, const QString& languageWord, const QString& chooseHint,
                const QString& copyCaption, const QString& saveCaption);

  int Language() const { return FLanguage; }
  // The generated program of a language, lines as generated (joined with CR LF).
  QString Source(int language) const;
  QsciScintilla* View() const { return SynEditView; }
  QAction* ChooseLangAction() const { return acChooseLang; }
  QAction* CopyAction() const { return acCopy; }
  QAction* SaveAction() const { return acSave; }
  // The language pop-up: one gallery of six entries, in language order.
  TtvPopupMenu* LanguageMenu() const { return FLangMenu; }
  // The gallery entry of a language (0 to 5).
  TtvBaseMenuItem* LanguageEntry(int language) const;
  TTVCBButton* LanguageButton() const { return FLangButton; }
  TTVCBButton* CopyButton() const { return FCopyButton; }
  TTVCBButton* SaveButton() const { return FSaveButton; }

  // Replaced by tests; the default shows the system's save dialog.
  TSaveNameQuery SaveNameQuery;

  // Marks the shown language's entry and opens the pop-up under the language button.
  void acChooseLangExecute();
  // The caption of the language command, then the button's size.
  void acChooseLangUpdate();
  void acCopyExecute();
  // Throws std::runtime_error when the file cannot be written; the window stays open.
  void acSaveExecute();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ApplyColorMode();
  void ApplyLanguageColors();

  std::array<QStringList, ProgrammingLanguageCount> FSources;
  std::array<QsciLexer*, ProgrammingLanguageCount> FHighlighters{};
  int FLanguage = 0;
  bool FDark = false;
  QString FLanguageWord = QStringLiteral("Language");

  QWidget* pnlTop = nullptr;
  QsciScintilla* SynEditView = nullptr;
  TTVCBButton* FLangButton = nullptr;
  TTVCBButton* FCopyButton = nullptr;
  TTVCBButton* FSaveButton = nullptr;
  TtvPopupMenu* FLangMenu = nullptr;
  QAction* acChooseLang = nullptr;
  QAction* acCopy = nullptr;
  QAction* acSave = nullptr;
};

// Writes the lines, each ended by CR LF, under the name as given. Throws std::runtime_error when
// the file cannot be written completely.
void SaveCodeLines(const QStringList& lines, const QString& fileName);
