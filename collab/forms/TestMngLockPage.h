#pragma once
// The wizard's third step: the main window's commands a test may lock, moved between an
// "available" and a "locked" list. The input command is always locked and never leaves.

#include "collab/forms/TestMngContext.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class TTVCBButton;

// The commands a test may lock, in the order the available list starts with.
const std::vector<const char*>& LockableActionNames();
// The command that is locked in every test.
inline constexpr const char* AlwaysLockedActionName = "acInsertBlockInput";

// How a command reads in the lists: the caption (the hint when the caption is empty, and for the
// font name and size), only the bold part when there is one, line breaks as blanks, no tags.
QString ActionDisplayText(const TTestMngAction& action);
// Orders two texts ignoring the case of ASCII letters only.
bool LessIgnoringAsciiCase(const QString& a, const QString& b);

class TTestMngLockPage : public QWidget {
  Q_OBJECT
public:
  TTestMngLockPage(const TTestMngContext& context, QAction* addLock, QAction* delLock, QWidget* parent = nullptr);

  QWidget* pnlLocked1;
  QWidget* pnlLocked2;
  QWidget* pnlLocked3;
  QLabel* lblAvail;
  QLabel* lblBlock;
  QListWidget* VSTActionsAvail;
  QListWidget* VSTActionsBlock;
  TTVCBButton* btnAddLock;
  TTVCBButton* btnDelLock;

  // Every showing: the lockable commands available and the input command locked.
  void Fill();
  void AddLock();
  void DelLock();
  bool CanAdd() const;
  bool CanDelete() const;
  // The locked list's action indexes from first to last.
  std::vector<std::int32_t> LockedIndexes() const;
  // The display text of the action with that index; empty outside the list.
  QString DisplayText(std::int32_t index) const;
  void ApplyTheme();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QListWidgetItem* AddNode(QListWidget& list, std::int32_t index);
  void Move(QListWidget& from, QListWidget& to);
  void Sort(QListWidget& list);
  std::int32_t IndexOfName(const char* name) const;
  const TTestMngAction* ActionAt(std::int32_t index) const;

  const TTestMngContext& FContext;
  std::vector<TTestMngAction> FActions;
  std::int32_t FInputIndex = -1;
};
