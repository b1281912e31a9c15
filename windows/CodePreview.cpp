/*
 * Shows the source generated from an algorithm in six programming languages in a read-only code
 * view, with a language picker, a copy to the clipboard and a save to file. GenerateSources fills
 * FSources, one list of lines per language, and must run before PrepareView, which applies the
 * light or dark scheme and loads the first language into the view. Switching language goes through
 * ShowLanguage, which loads Source(language) into the editor, swaps in that language's lexer and
 * reapplies the colours. Copying takes the view's text, while saving writes the current language's
 * FSources through SaveNameQuery and SaveCodeLines.
 */
#include "windows/CodePreview.h"

#include "flowchart/codegen/Basics.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/menus/MenuItemControl.h"
#include "ui/menus/MenuItems.h"
#include "ui/menus/PopupMenu.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Palette.h"
#include "windows/CodeEditorConfig.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

// Indexed by language number; LanguageItemClick maps a clicked menu caption back to its language
// by exact comparison with these strings, so they must stay distinct and match the gallery
// captions built from them.
const std::array<QString, ProgrammingLanguageCount> CodePreviewLanguageNames = {
    QStringLiteral("FreePascal (≥ 3.0.4)"), QStringLiteral("C++ (≥ 11)"),         QStringLiteral("C# (≥ 7.0)"),
    QStringLiteral("Java SE (≥ 17)"),       QStringLiteral("JavaScript (≥ ES5)"), QStringLiteral("Python (≥ 3.8)")};

const std::array<QString, ProgrammingLanguageCount> CodePreviewFileFilters = {
    QStringLiteral("Pascal|*.pas;*.dpr;*.lpr;*.dpk;*.inc;*.lpk"),
    QStringLiteral("C++|*.cpp;*.c;*.h;*.hpp;*.hh"),
    QStringLiteral("C# (*.cs)|*.cs"),
    QStringLiteral("Java|*.java"),
    QStringLiteral("Javascript|*.js"),
    QStringLiteral("Python|*.py")};

namespace {

// Highlighting of the preview, the same in both schemes ($BBGGRR).
constexpr TColor CommentColor = 0x81776E;
constexpr TColor KeywordColor = 0x2E22CF;
constexpr TColor NumberColor = 0xAE5005;
constexpr TColor StringColor = 0x4EA42D;
constexpr TColor DirectiveColor = 0x003895;
// Python's triple-quoted strings get this colour instead of StringColor.
constexpr TColor DocStringColor = 0x9D9D00;
// Used only for Python's unclosed strings.
constexpr TColor ErrorColor = 0x5E5EFF;

// Pairs a lexer style number with the colour ApplyLanguageColors gives it; the numbers are each
// lexer's own, so a table fits only the lexer it names.
struct TPreviewStyle {
  int Style;
  TColor Color;
};

const std::vector<TPreviewStyle> PascalStyles = {{QsciLexerPascal::Comment, CommentColor},
                                                 {QsciLexerPascal::CommentParenthesis, CommentColor},
                                                 {QsciLexerPascal::CommentLine, CommentColor},
                                                 {QsciLexerPascal::Keyword, KeywordColor},
                                                 {QsciLexerPascal::Number, NumberColor},
                                                 {QsciLexerPascal::HexNumber, NumberColor},
                                                 {QsciLexerPascal::SingleQuotedString, StringColor},
                                                 {QsciLexerPascal::Character, StringColor},
                                                 {QsciLexerPascal::PreProcessor, DirectiveColor},
                                                 {QsciLexerPascal::PreProcessorParenthesis, DirectiveColor}};

// C++, C#, Java and JavaScript share the C-family lexer's styles.
const std::vector<TPreviewStyle> CFamilyStyles = {{QsciLexerCPP::Comment, CommentColor},
                                                  {QsciLexerCPP::CommentLine, CommentColor},
                                                  {QsciLexerCPP::CommentDoc, CommentColor},
                                                  {QsciLexerCPP::CommentLineDoc, CommentColor},
                                                  {QsciLexerCPP::Keyword, KeywordColor},
                                                  {QsciLexerCPP::KeywordSet2, KeywordColor},
                                                  {QsciLexerCPP::Number, NumberColor},
                                                  {QsciLexerCPP::DoubleQuotedString, StringColor},
                                                  {QsciLexerCPP::SingleQuotedString, StringColor},
                                                  {QsciLexerCPP::RawString, StringColor},
                                                  {QsciLexerCPP::VerbatimString, StringColor},
                                                  {QsciLexerCPP::PreProcessor, DirectiveColor}};

const std::vector<TPreviewStyle> PythonStyles = {{QsciLexerPython::Comment, CommentColor},
                                                 {QsciLexerPython::CommentBlock, CommentColor},
                                                 {QsciLexerPython::Keyword, KeywordColor},
                                                 {QsciLexerPython::Number, NumberColor},
                                                 {QsciLexerPython::Identifier, NumberColor},
                                                 {QsciLexerPython::DoubleQuotedString, StringColor},
                                                 {QsciLexerPython::SingleQuotedString, StringColor},
                                                 {QsciLexerPython::DoubleQuotedFString, StringColor},
                                                 {QsciLexerPython::SingleQuotedFString, StringColor},
                                                 {QsciLexerPython::TripleSingleQuotedString, DocStringColor},
                                                 {QsciLexerPython::TripleDoubleQuotedString, DocStringColor},
                                                 {QsciLexerPython::UnclosedString, ErrorColor}};

// Language 0 is Pascal and 5 is Python; every other number, including any outside the six, falls
// to the C-family table.
const std::vector<TPreviewStyle>& StylesOf(int language)
{
  if (language == 0) return PascalStyles;
  if (language == 5) return PythonStyles;
  return CFamilyStyles;
}

QStringList SplitLines(const std::string& text)
{
  // Lines end at CR LF, LF or CR; a final line end opens no further line.
  QStringList lines = QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  // Example: "a\r\nb\n" splits into "a", "b", "" and returns ["a", "b"]; an empty text gives one
  // empty piece, which is removed, so no lines at all.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

// Every line, the last included, is followed by LineBreak; a failure to open, a short write or a
// failed flush throws std::runtime_error naming the file and Qt's error text, and acSaveExecute
// does not catch it.
void SaveCodeLines(const QStringList& lines, const QString& fileName)
{
  QFile file(fileName);
  // Truncate replaces any earlier contents of an existing file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("Cannot write " + fileName.toStdString() + ": " + file.errorString().toStdString());
  QByteArray data;
  for (const QString& line : lines)
    data += line.toUtf8() + LineBreak;
  if (file.write(data) != data.size() || !file.flush())
    throw std::runtime_error("Cannot write " + fileName.toStdString() + ": " + file.errorString().toStdString());
}

// Builds the top bar, the read-only view with one lexer per language, the three actions with their
// window-wide shortcuts, the language pop-up and the buttons; SetTexts runs last because it writes
// to the actions and refreshes the language button's caption.
TfrCodeView::TfrCodeView(QWidget* owner) : QDialog(owner)
{
  setModal(true);
  resize(700, 500);
  setMinimumSize(700, 500);

  pnlTop = new QWidget(this);
  pnlTop->setFixedHeight(32);
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(5, 5, 5, 5);
  top->setSpacing(5);

  SynEditView = new QsciScintilla(this);
  ConfigureCodeEditor(*SynEditView);
  // The statement editor shows its blanks while the user types; this view is read, not typed
  // in, and shows the program as it will be saved.
  SynEditView->setWhitespaceVisibility(QsciScintilla::WsInvisible);
  SynEditView->setReadOnly(true);
  SynEditView->setTabWidth(4);
  SynEditView->setEolMode(QsciScintilla::EolWindows);

  // The Pascal lexer is the shared editor configuration's; the others are the window's own.
  FHighlighters[0] = SynEditView->lexer();
  FHighlighters[1] = new QsciLexerCPP(this);
  FHighlighters[2] = new QsciLexerCSharp(this);
  FHighlighters[3] = new QsciLexerJava(this);
  FHighlighters[4] = new QsciLexerJavaScript(this);
  FHighlighters[5] = new QsciLexerPython(this);
  // Every lexer, the shared one included, gets the code font as its default and for all styles
  // (-1), so switching languages keeps the font.
  for (QsciLexer* lexer : FHighlighters) {
    lexer->setDefaultFont(CodeEditorFont());
    lexer->setFont(CodeEditorFont(), -1);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlTop);
  layout->addWidget(SynEditView, 1);

  acChooseLang = new QAction(this);
  acChooseLang->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  acCopy = new QAction(this);
  acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  acSave = new QAction(this);
  acSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // Added to the dialog with Qt::WindowShortcut, the shortcuts work wherever the focus is in the
  // window, the editor included.
  for (QAction* action : {acChooseLang, acCopy, acSave}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  connect(acChooseLang, &QAction::triggered, this, [this] { acChooseLangExecute(); });
  connect(acCopy, &QAction::triggered, this, [this] { acCopyExecute(); });
  connect(acSave, &QAction::triggered, this, [this] { acSaveExecute(); });

  // The language pop-up: one gallery of the six display names.
  FLangMenu = new TtvPopupMenu(this);
  FLangMenu->setObjectName(QStringLiteral("FLangMenu"));
  FLangMenu->SetWidth(200);
  FLangMenu->SetSizeGrip(true);
  FLangMenu->SetSizeGripOnlyToDown(true);
  TtvBaseMenuItem* gallery = FLangMenu->Items().Add();
  gallery->SetBaseType(mitGallery);
  TtvGalleryMenuOpts& opts = gallery->GalleryOpts();
  opts.SetItemsWidth(180);
  // Every language in view at once: with fewer rows the last ones hide behind the scroll bar.
  opts.SetRowsVisible(ProgrammingLanguageCount);
  opts.SetItemsHeight(35);
  opts.SetShowText(true);
  opts.SetSizeGripFollow(true);
  for (const QString& name : CodePreviewLanguageNames) {
    TtvBaseMenuItem* item = gallery->Items().Add();
    item->SetBaseType(mitGalleryBtn);
    item->SetCaption(name);
    item->SetAllowDown(true);
    // The click is resolved by caption, not by position; a null sender is ignored.
    item->OnClick = [this](TtvMenuItemControl* sender) {
      if (sender != nullptr) LanguageItemClick(sender->Caption());
    };
  }

  // The program's own buttons, left to right: language, copy, save.
  auto makeButton = [this, top](QAction* action, const char* name) {
    auto* button = new TTVCBButton(pnlTop);
    button->setObjectName(QString::fromLatin1(name));
    button->SetAction(action);
    button->SetTextDirection(TTVCBButton::tdCenter);
    // The bar is 32 high with 5 around: the buttons get 22, so their text sits close.
    QFont font = button->font();
    font.setPixelSize(12);
    button->setFont(font);
    button->SetPadding(MakePadding(8, 2, 8, 2));
    button->setFixedHeight(22);
    top->addWidget(button);
    return button;
  };
  FLangButton = makeButton(acChooseLang, "FLangButton");
  // Only the language button gets a fixed width and a drop-down arrow; acChooseLangUpdate widens
  // it later when its caption needs more than 200.
  FLangButton->SetAutoSize(false);
  FLangButton->setFixedWidth(200);
  FLangButton->SetDropDownArrow(true);
  FCopyButton = makeButton(acCopy, "FCopyButton");
  FSaveButton = makeButton(acSave, "FSaveButton");
  // The stretch keeps the three buttons packed at the left.
  top->addStretch(1);

  // SaveNameQuery is a replaceable function member; this default turns the filter into Qt's "Name
  // (patterns)" form and returns an empty string when the dialog is cancelled or no file is
  // picked.
  SaveNameQuery = [this](const QString& title, const QString& filter) {
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    const QString qtFilter = filter.left(bar) + QStringLiteral(" (")
                             + filter.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    QFileDialog dialog(this, title, QString(), qtFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An empty default suffix means the chosen name is used as typed, with no extension added.
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  };

  SetTexts(QStringLiteral("Source Code Preview"), QStringLiteral("Language"),
           QStringLiteral("Select Programming Language"), QStringLiteral("Copy to Clipboard"),
           QStringLiteral("Save to File"));
}

TfrCodeView::~TfrCodeView()
{
  // The view must not keep a lexer that the window frees before it.
  SynEditView->setLexer(nullptr);
}

// RefreshActions is needed because the language button's caption is built from FLanguageWord, so a
// new word shows only after it runs.
void TfrCodeView::SetTexts(const QString& caption, const QString& languageWord, const QString& chooseHint,
                           const QString& copyCaption, const QString& saveCaption)
{
  setWindowTitle(caption);
  FLanguageWord = languageWord;
  acChooseLang->setToolTip(chooseHint);
  acCopy->setText(copyCaption);
  acSave->setText(saveCaption);
  RefreshActions();
}

// The generator runs once and returns all six texts; the view is not reloaded here, so PrepareView
// or ShowLanguage must follow.
void TfrCodeView::GenerateSources(ITVCBAlgorithmEditor& editor, const TSourceGenerator& generator)
{
  const TTVCBProgrammingLanguageArray texts = generator(editor);
  for (int language = 0; language < ProgrammingLanguageCount; ++language)
    FSources[language] = SplitLines(texts[language]);
}

// Example: lines ["a", "b"] give "a", LineBreak, "b", LineBreak; an out-of-range number gives an
// empty string.
QString TfrCodeView::Source(int language) const
{
  if (language < 0 || language >= ProgrammingLanguageCount) return QString();
  QString text;
  for (const QString& line : FSources[language])
    text += line + QLatin1String(LineBreak);
  return text;
}

// Stores the scheme before anything reads FDark, then resets to the first language on every call
// and updates the language caption.
void TfrCodeView::PrepareView(bool dark)
{
  FDark = dark;
  ApplyColorMode();
  FLanguage = 0;
  ShowLanguage(0);
  RefreshActions();
}

// Colours the window, the language pop-up and the button; the editor's colours are set separately
// by ApplyLanguageColors.
void TfrCodeView::ApplyColorMode()
{
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ColorToQColor(FDark ? DarkWindowColor : LightWindowColor));
  setPalette(palette);
  setAutoFillBackground(true);
  FLangMenu->SetTheme(FDark ? mstOffice21Dark : mstOffice21Light);
  FLangButton->SetFontColor(FDark ? 0xFFFFFFu : 0x444444u);
  FLangButton->SetStyle(FDark ? DarkButtonStyle() : LightButtonStyle());
  // FCopyButton and FSaveButton share pnlTop with FLangButton, which is the only one styled
  // directly here.
  FLangButton->ApplyStyleToSiblings();
}

// Runs after every lexer switch. The shared colours go on first, then the fold markers. For
// languages other than Pascal, every lexer style is then reset to plain text. Last come that
// language's table and, for Java only, an italic class style.
void TfrCodeView::ApplyLanguageColors()
{
  ApplyCodeEditorColors(*SynEditView, FDark);
  // The fold marks take the line numbers' colour, their signs the background's, so the
  // gutter reads alike in both schemes.
  const TCodeEditorColors gutter = CodeEditorColors(FDark);
  // The range from SC_MARKNUM_FOLDEREND to SC_MARKNUM_FOLDEROPEN covers Scintilla's fold marker
  // numbers.
  for (int marker = QsciScintillaBase::SC_MARKNUM_FOLDEREND;
       marker <= static_cast<int>(QsciScintillaBase::SC_MARKNUM_FOLDEROPEN); ++marker) {
    SynEditView->SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, marker, ColorToQColor(gutter.Background));
    SynEditView->SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, marker, ColorToQColor(gutter.Gutter));
  }
  QsciLexer* lexer = SynEditView->lexer();
  // With no lexer there are no styles to colour, so only the shared and marker colours apply.
  if (lexer == nullptr) return;
  const QColor text = ColorToQColor(CodeEditorColors(FDark).Text);
  // The shared configuration colours Pascal's styles; other lexers number theirs differently,
  // so every style starts plain before the language's own colours go on.
  if (FLanguage != 0)
    for (int style = 0; style < 128; ++style) {
      // The predefined styles (line numbers among them) keep the gutter's colours.
      if (style >= QsciScintillaBase::STYLE_DEFAULT && style <= QsciScintillaBase::STYLE_LASTPREDEFINED) continue;
      lexer->setColor(text, style);
      lexer->setFont(CodeEditorFont(), style);
    }
  for (const TPreviewStyle& style : StylesOf(FLanguage))
    lexer->setColor(ColorToQColor(style.Color), style.Style);
  // Only Java gets an italic style, on its GlobalClass style.
  if (FLanguage == 3) {
    QFont italic = CodeEditorFont();
    italic.setItalic(true);
    lexer->setFont(italic, QsciLexerJava::GlobalClass);
  }
  // recolor restyles the whole text so that the new colours show at once.
  SynEditView->recolor();
}

// An out-of-range number is ignored and leaves the view as it was.
void TfrCodeView::ShowLanguage(int language)
{
  if (language < 0 || language >= ProgrammingLanguageCount) return;
  FLanguage = language;
  // Scintilla refuses text changes while read-only, so the flag is lifted just for setText.
  SynEditView->setReadOnly(false);
  SynEditView->setText(Source(language));
  SynEditView->setReadOnly(true);
  // The lexer goes on after the text and before ApplyLanguageColors, which colours whatever lexer
  // the editor then holds.
  SynEditView->setLexer(FHighlighters[language]);
  ApplyLanguageColors();
}

TtvBaseMenuItem* TfrCodeView::LanguageEntry(int language) const
{
  TtvMenuItems& entries = FLangMenu->Items().GetItem(0)->Items();
  // The gallery is the menu's first item and its entries follow language order; an out-of-range
  // number gives nullptr.
  return language >= 0 && language < entries.Count() ? entries.GetItem(language) : nullptr;
}

void TfrCodeView::RefreshActions() { acChooseLangUpdate(); }

// Example caption: "Language: Python (≥ 3.8)". FLanguage is used as an index without a check,
// which holds because it is only ever set from checked numbers.
void TfrCodeView::acChooseLangUpdate()
{
  acChooseLang->setText(FLanguageWord + QStringLiteral(": ") + CodePreviewLanguageNames[FLanguage]);
  // 200 wide unless the caption needs more: the wider fonts of Linux must not cut it.
  if (FLangButton != nullptr) FLangButton->setFixedWidth(std::max(200, FLangButton->PreferredSize().width()));
}

// An unknown caption leaves the language unchanged.
void TfrCodeView::LanguageItemClick(const QString& caption)
{
  for (int language = 0; language < ProgrammingLanguageCount; ++language)
    if (caption == CodePreviewLanguageNames[language]) {
      FLanguage = language;
      ShowLanguage(language);
      RefreshActions();
      return;
    }
}

void TfrCodeView::showEvent(QShowEvent* event)
{
  // Only shows that the program triggers are centred on the owner; spontaneous ones, from the
  // window system, keep the window's position.
  if (!event->spontaneous()) CentreOnOwner(*this);
  QDialog::showEvent(event);
}

void TfrCodeView::acChooseLangExecute()
{
  // Marks exactly the current language's entry as down before the pop-up opens.
  for (int language = 0; language < ProgrammingLanguageCount; ++language)
    LanguageEntry(language)->SetDown(LanguageEntry(language)->Caption() == CodePreviewLanguageNames[FLanguage]);
  // The pop-up opens under the button's bottom-left corner, in global coordinates.
  const QPoint corner = FLangButton->mapToGlobal(QPoint(0, FLangButton->height()));
  FLangMenu->Popup(corner.x(), corner.y());
}

// The text is what ShowLanguage loaded, that is, Source of the current language.
void TfrCodeView::acCopyExecute()
{
  // The whole program, whatever is selected.
  QApplication::clipboard()->setText(SynEditView->text());
}

void TfrCodeView::acSaveExecute()
{
  // The action's caption becomes the dialog title, and the current language picks the filter.
  const QString fileName = SaveNameQuery(acSave->text(), CodePreviewFileFilters[FLanguage]);
  if (fileName.isEmpty()) return;
  // Saves FSources rather than the editor text, so the file gets the lines with LineBreak after
  // each one; a failure throws from SaveCodeLines.
  SaveCodeLines(FSources[FLanguage], fileName);
}
