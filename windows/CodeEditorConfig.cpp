#include "windows/CodeEditorConfig.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qsciscintilla.h>

#include <QFontMetrics>
#include <QKeyEvent>

#include <array>

namespace {

constexpr int MarksMargin = 0;
constexpr int NumbersMargin = 1;
constexpr int FoldMargin = 2;
constexpr int GutterWidth = 51;
constexpr int MarksWidth = 24;

// Highlighting colours per style, written $BBGGRR like every colour of the program. The code
// preview shows Pascal in the same colours, in both schemes.
struct TStyleColor {
  int Style;
  TColor Light;
  TColor Dark;
  bool Bold;
};

constexpr std::array<TStyleColor, 12> StyleColors = {{
    {QsciLexerPascal::Comment, 0x81776E, 0x81776E, false},
    {QsciLexerPascal::CommentParenthesis, 0x81776E, 0x81776E, false},
    {QsciLexerPascal::CommentLine, 0x81776E, 0x81776E, false},
    {QsciLexerPascal::PreProcessor, 0x003895, 0x003895, false},
    {QsciLexerPascal::PreProcessorParenthesis, 0x003895, 0x003895, false},
    {QsciLexerPascal::Number, 0xAE5005, 0xAE5005, false},
    {QsciLexerPascal::HexNumber, 0xAE5005, 0xAE5005, false},
    {QsciLexerPascal::Keyword, 0x2E22CF, 0x2E22CF, true},
    {QsciLexerPascal::SingleQuotedString, 0x4EA42D, 0x4EA42D, false},
    {QsciLexerPascal::UnclosedString, 0x4EA42D, 0x4EA42D, false},
    {QsciLexerPascal::Character, 0x4EA42D, 0x4EA42D, false},
    {QsciLexerPascal::Asm, 0x404040, 0xC0C0C0, false},
}};

// The editor keeps Esc to itself even when no command is bound to it; this hands it on to the
// window, whose Esc closes it. Filters installed later (the completion list's) come first.
class TEscToWindow : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      // Ignored and kept from the editor, the key goes on to the editor's parents.
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Takes KEY out of the editor's own key table, so that the window it stands in gets it.
void LeaveKeyToWindow(QsciScintilla& editor, int key)
{
  while (QsciCommand* command = editor.standardCommands()->boundTo(key)) {
    if (command->key() == key) command->setKey(0);
    if (command->alternateKey() == key) command->setAlternateKey(0);
  }
}

}  // namespace

TCodeEditorColors CodeEditorColors(bool dark)
{
  if (dark) return {0xD9D1C9, 0x17110D, 0x584F48};
  return {0x2F2924, 0xFFFFFF, 0x81776E};
}

QFont CodeEditorFont()
{
  QFont font(QStringLiteral("Consolas"));
  // 15 pixels at 96 DPI, given in points: Scintilla reads only point sizes.
  font.setPointSizeF(15.0 * 72.0 / 96.0);
  font.setStyleHint(QFont::Monospace);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void ConfigureCodeEditor(QsciScintilla& editor)
{
  auto* lexer = new QsciLexerPascal(&editor);
  lexer->setDefaultFont(CodeEditorFont());
  lexer->setFont(CodeEditorFont());
  editor.setLexer(lexer);
  editor.setFont(CodeEditorFont());
  editor.setFrameShape(QFrame::NoFrame);
  editor.setUtf8(true);

  editor.setMarginType(MarksMargin, QsciScintilla::SymbolMargin);
  editor.setMarginWidth(MarksMargin, MarksWidth);
  editor.setMarginLineNumbers(NumbersMargin, true);
  // Whatever the number margin does not use goes to the folding part.
  const int digits = QFontMetrics(CodeEditorFont()).horizontalAdvance(QStringLiteral("00"));
  editor.setMarginWidth(NumbersMargin, digits + 4);
  editor.setFolding(QsciScintilla::BoxedTreeFoldStyle, FoldMargin);
  editor.setMarginWidth(FoldMargin, std::max(8, GutterWidth - MarksWidth - digits - 4));
  for (int margin = 0; margin < 3; ++margin)
    editor.setMarginSensitivity(margin, false);

  editor.setBraceMatching(QsciScintilla::SloppyBraceMatch);
  editor.setCaretLineVisible(false);
  editor.setWhitespaceVisibility(QsciScintilla::WsVisibleAfterIndent);
  editor.setAutoCompletionSource(QsciScintilla::AcsNone);
  editor.setWrapMode(QsciScintilla::WrapNone);
  // The horizontal scroll bar appears only for lines wider than the view.
  editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
  editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, true);
  // Esc and Shift+Enter close the window the editor stands in, as in every other field of it;
  // the editor's own table would cancel nothing and add a line (Enter alone still does).
  for (const QKeyCombination key :
       {QKeyCombination(Qt::Key_Escape), Qt::SHIFT | Qt::Key_Return, Qt::SHIFT | Qt::Key_Enter})
    LeaveKeyToWindow(editor, key.toCombined());
  // Scintilla's own map too, whatever of it the table above does not list.
  editor.SendScintilla(QsciScintillaBase::SCI_CLEARCMDKEY, QsciScintillaBase::SCK_ESCAPE);
  editor.SendScintilla(QsciScintillaBase::SCI_CLEARCMDKEY,
                       QsciScintillaBase::SCK_RETURN | (QsciScintillaBase::SCMOD_SHIFT << 16));
  editor.installEventFilter(new TEscToWindow(&editor));
}

void ApplyCodeEditorColors(QsciScintilla& editor, bool dark)
{
  const TCodeEditorColors colors = CodeEditorColors(dark);
  const QColor text = ColorToQColor(colors.Text);
  const QColor background = ColorToQColor(colors.Background);
  editor.setPaper(background);
  editor.setColor(text);
  editor.setCaretForegroundColor(text);
  editor.setMarginsBackgroundColor(background);
  editor.setMarginsForegroundColor(ColorToQColor(colors.Gutter));
  editor.setFoldMarginColors(background, background);
  editor.setWhitespaceForegroundColor(ColorToQColor(colors.Gutter));
  // Matched brackets are only made bold; they keep the colours around them.
  editor.setMatchedBraceForegroundColor(text);
  editor.setMatchedBraceBackgroundColor(background);
  editor.setUnmatchedBraceForegroundColor(text);
  editor.setUnmatchedBraceBackgroundColor(background);
  editor.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, QsciScintillaBase::STYLE_BRACELIGHT, true);
  editor.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, QsciScintillaBase::STYLE_BRACEBAD, true);

  if (QsciLexer* lexer = editor.lexer()) {
    lexer->setDefaultPaper(background);
    lexer->setDefaultColor(text);
    lexer->setPaper(background, -1);
    lexer->setColor(text, -1);
    for (const TStyleColor& style : StyleColors) {
      lexer->setColor(ColorToQColor(dark ? style.Dark : style.Light), style.Style);
      QFont font = CodeEditorFont();
      font.setBold(style.Bold);
      lexer->setFont(font, style.Style);
    }
  }
  editor.setMarginsFont(CodeEditorFont());
}
