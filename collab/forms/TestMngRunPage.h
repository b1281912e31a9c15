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
  // Read-only and selectable; a path wider than the page scrolls instead of being cut.
  QLineEdit* edtHandIns;
  QListWidget* lstLoggedStudents;

  void ApplyTheme();
  void ApplyTranslation();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  const TTestMngContext& FContext;
};
