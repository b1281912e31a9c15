#include "windows/StatementCompletion.h"

#include "ui/hints/HintManager.h"
#include "windows/CompletionPopup.h"

#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace {

// The keys the open list answers itself, whatever the modifiers.
bool IsListKey(int key)
{
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

}  // namespace

TStatementCompletion::TStatementCompletion(QsciScintilla& editor)
    : QObject(&editor), FEditor(editor), FPopup(new TCompletionPopup(&editor)), FViewport(editor.viewport())
{
  FPopup->HintOf = [this](const QString& name) { return HintOf ? HintOf(name) : name; };
  FEditor.installEventFilter(this);
  FEditor.viewport()->installEventFilter(this);
  // The mouse on a row picks it; a double click puts it in.
  connect(FPopup->List(), &QListWidget::itemDoubleClicked, this, [this] { Accept(false); });
  // A click elsewhere in the text ends the completion.
  connect(&FEditor, &QsciScintilla::cursorPositionChanged, this, [this] {
    if (IsOpen() && !FForwarding) Refilter();
  });
}

TStatementCompletion::~TStatementCompletion() = default;

bool TStatementCompletion::IsOpen() const { return FPopup && FPopup->isVisible(); }

long TStatementCompletion::WordStart() const
{
  const long pos = FEditor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  return FEditor.SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, true);
}

long TStatementCompletion::WordEnd() const
{
  const long pos = FEditor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  return FEditor.SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, pos, true);
}

QString TStatementCompletion::CurrentPrefix() const
{
  const long start = WordStart();
  const long pos = FEditor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const QByteArray bytes = FEditor.bytes(int(start), int(pos));
  // bytes() ends with a terminating zero.
  return QString::fromUtf8(bytes.constData(), qsizetype(std::max<long>(0, pos - start)));
}

bool TStatementCompletion::Execute()
{
  const QString prefix = CurrentPrefix();
  if (!FPopup->ShowMatches(Names, prefix)) return false;
  if (FPopup->List()->count() == 1) {
    Accept(false);
    return true;
  }
  PlacePopup();
  FPopup->show();
  FPopup->raise();
  return true;
}

void TStatementCompletion::PlacePopup()
{
  const long pos = WordStart();
  const int x = int(FEditor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
  const int y = int(FEditor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
  const int line = int(FEditor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
  FPopup->move(FEditor.viewport()->mapToGlobal(QPoint(x, y + line)));
}

void TStatementCompletion::Refilter()
{
  // A blank or an operator typed, or the word deleted: nothing left to complete.
  const QString prefix = CurrentPrefix();
  if (prefix.isEmpty() || !FPopup->ShowMatches(Names, prefix)) {
    Cancel();
    return;
  }
  PlacePopup();
}

void TStatementCompletion::Accept(bool replaceWhole)
{
  const QString name = FPopup->CurrentName();
  FPopup->hide();
  if (name.isEmpty()) return;
  const long start = WordStart();
  const long end = replaceWhole ? WordEnd() : FEditor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  FEditor.SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
  FEditor.replaceSelectedText(name);
}

void TStatementCompletion::Cancel()
{
  if (FPopup) FPopup->hide();
}

QString TStatementCompletion::HintAt(const QPoint& viewportPoint) const
{
  const QString word = FEditor.wordAtPoint(viewportPoint);
  return word.isEmpty() || !HintOf ? QString() : HintOf(word);
}

bool TStatementCompletion::eventFilter(QObject* watched, QEvent* event)
{
  // Compared by address only: the filter also sees the events of a dying editor.
  if (!FPopup) return false;
  if (watched == FViewport && event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = HintAt(help->pos());
    if (hint.isEmpty())
      HideApplicationHint();
    else
      ShowApplicationHint(help->globalPos(), hint, FViewport);
    return true;
  }
  if (watched != static_cast<QObject*>(&FEditor) || FForwarding) return false;
  // Another control taking the focus ends the completion; the list's own window showing up
  // (which may move the active window) does not.
  if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
    Cancel();
    return false;
  }
  // The list's own keys are its own while it is open: the window's shortcuts (Shift+Enter
  // closes it) must not take them first.
  if (event->type() == QEvent::ShortcutOverride && IsOpen() && IsListKey(static_cast<QKeyEvent*>(event)->key())) {
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!IsOpen()) {
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
      Execute();
      return true;
    }
    return false;
  }
  const int page = TCompletionPopup::VisibleLines - 1;
  switch (key->key()) {
    case Qt::Key_Up: FPopup->MoveCurrent(-1); return true;
    case Qt::Key_Down: FPopup->MoveCurrent(1); return true;
    case Qt::Key_PageUp: FPopup->MoveCurrent(-page); return true;
    case Qt::Key_PageDown: FPopup->MoveCurrent(page); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: Accept(key->modifiers() & Qt::ShiftModifier); return true;
    case Qt::Key_Escape: Cancel(); return true;
    default: break;
  }
  const QString text = key->text();
  if (text.size() == 1 && QByteArray(EndOfTokenChars).contains(text.at(0).toLatin1())) {
    Accept(false);
    return false;  // the character itself is typed after the name
  }
  // The editor takes the key now, so that the list follows the new word at once.
  if (FForwarding) return false;
  FForwarding = true;
  QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
  QCoreApplication::sendEvent(&FEditor, &copy);
  FForwarding = false;
  if (IsOpen()) Refilter();
  return true;
}
