#pragma once
// Completion and hover hints of a statement editor. Ctrl+Space offers the names that start
// with the word before the caret; a single match is put in at once. While the list is open the
// editor keeps the focus: Up, Down, Page Up and Page Down move, Enter or Tab put the name in
// (with Shift the whole word under the caret is replaced, not only its part before the caret),
// Escape closes, typing narrows the list and one of "()[]." puts the name in before itself.
// With the list closed, Esc and Shift+Enter are the window's (they close it).

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

class QsciScintilla;
class TCompletionPopup;

class TStatementCompletion : public QObject {
  Q_OBJECT
public:
  explicit TStatementCompletion(QsciScintilla& editor);
  ~TStatementCompletion() override;

  // Characters that end the word being completed.
  static constexpr const char* EndOfTokenChars = "()[].";

  // Every name offered, in the order shown.
  QStringList Names;
  // The mark-up describing a name (rows and hover hints); empty when the name is unknown.
  std::function<QString(const QString& name)> HintOf;

  // Opens the list for the word before the caret; false when nothing matches. A single match
  // is put in directly and the list stays closed.
  bool Execute();
  // Puts the selected name in; replaceWhole also replaces the word's part after the caret.
  void Accept(bool replaceWhole);
  void Cancel();
  bool IsOpen() const;

  TCompletionPopup& Popup() const { return *FPopup; }

  // The word before the caret (letters, digits, "_").
  QString CurrentPrefix() const;
  // The text of the hover hint at a point of the editor's viewport; empty for none.
  QString HintAt(const QPoint& viewportPoint) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Refilter();
  void PlacePopup();
  long WordStart() const;
  long WordEnd() const;

  QsciScintilla& FEditor;
  // Both belong to the editor's widget tree and go with it.
  QPointer<TCompletionPopup> FPopup;
  QPointer<QWidget> FViewport;
  bool FForwarding = false;
};
