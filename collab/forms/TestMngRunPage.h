#pragma once
// The wizard's fourth step as the teacher sees it: the five commands of a hosted test in a row,
// the folder the hand-ins go to, and the logged-in students. The commands themselves are the
// window's (TestMngFormRun.cpp).

#include "collab/forms/TestMngContext.h"

#include <QWidget>

#include <initializer_list>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class TTVCBButton;

class TTestMngRunPage : public QWidget {
  Q_OBJECT
public:
  // ACTIONS in their order in the row: start/end, IP configuration, port, extra time, force end.
  TTestMngRunPage(const TTestMngContext& context, std::initializer_list<QAction*> actions, QWidget* parent = nullptr);

  QWidget* pnlRunTop;
  std::vector<TTVCBButton*> RunButtons;
  QLabel* lblHandInsCaption;
  // Read-only and selectable; a path wider than the field shows its middle elided, the whole
  // path in its hint, and scrolls while the field has the focus.
  QLineEdit* edtHandIns;
  QListWidget* lstLoggedStudents;
  QLabel* lblPeerLogCaption;
  // The peers' misdeeds during the test, one line each: time, address, login, what happened.
  QListWidget* lstPeerLog;

  // Shows FOLDER as the hand-ins folder, its whole path in the hint.
  void SetHandInFolder(const QString& folder);
  // Appends one line to the log; DETAIL goes into the line's hint.
  void AddLogLine(const QString& line, const QString& detail);

  void ApplyTheme();
  void ApplyTranslation();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TTestMngContext& FContext;
};
