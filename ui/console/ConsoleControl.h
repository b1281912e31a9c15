#pragma once

#include "ui/buttons/Rect.h"
#include "ui/console/ConsoleOutput.h"
#include "ui/console/PaletteSource.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QLocale>
#include <QPointer>

#include <cstdint>
#include <vector>

// One bubble of the conversation. Bounds is the bubble's place in content coordinates
// (0 = top of the content): its left and right, the top of its text and its bottom; zero
// until laid out.
struct TTVCBConsoleControlMessage {
  QString Text;
  bool IsInput = false;
  QDateTime Time;
  TTVCBRect Bounds;
};

using TTVCBConsoleControlMessages = std::vector<TTVCBConsoleControlMessage>;

// The vertical scroll requests the console answers (from its scroll bar and its keys).
enum class TTVCBScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scThumbTrack, scTop, scBottom };

// The program's console: a chat-style list of bubbles. Program output sits on the left in
// grey bubbles, the user's input on the right in accent-coloured ones. Every change of content
// or size lays the bubbles out again and shows the newest one.
class TTVCBConsoleControl : public QAbstractScrollArea, public TTVCBConsoleOutput {
  Q_OBJECT
public:
  explicit TTVCBConsoleControl(QWidget* Owner = nullptr);
  ~TTVCBConsoleControl() override;

  // The owner of the colour scheme (the ribbon); nothing is painted while there is none.
  void SetPaletteSource(TTVCBPaletteSource* Source);
  TTVCBPaletteSource* PaletteSource() const;

  void Write(const QString& Text, bool IsInput) override;
  void WriteLn(const QString& Text, bool IsInput) override;
  void Clear();
  void ScrollToBottom();
  // One vertical scroll request; TrackPos is the thumb's position for scThumbTrack.
  void DoScroll(TTVCBScrollCode Code, std::int64_t TrackPos = 0);

  const TTVCBConsoleControlMessages& Messages() const { return FMessages; }
  std::int64_t ScrollPos() const { return FScrollPos; }
  std::int64_t ContentHeight() const { return FContentHeight; }
  std::int64_t HoverIndex() const { return FHoverIndex; }
  bool LayoutDirty() const { return FLayoutDirty; }

  // Number and date settings of the time stamps ("hh:nn" and the short date); the main
  // window replaces them on every language change.
  QLocale FormatSettings;

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool viewportEvent(QEvent* e) override;

private:
  void MarkDirty();
  void Normalize();
  void UpdateHover(QPoint ViewportPos);
  void UpdateHoverFromPointer();
  void SyncScrollBar();
  void OnScrollAction(int Action);
  int ClientWidth() const;
  int ClientHeight() const;

  QPointer<QObject> FPaletteObject;
  TTVCBPaletteSource* FPaletteSource = nullptr;
  bool FPaletteTracked = false;
  bool FLayoutDirty = false;
  TTVCBConsoleControlMessages FMessages;
  std::int64_t FScrollPos = 0;
  std::int64_t FContentHeight = 0;
  std::int64_t FHoverIndex = -1;
  bool FPressed = false;
  bool FSyncingBar = false;
};
