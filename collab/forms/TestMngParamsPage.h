#pragma once
// The wizard's first step: the test's name and the time allowed, each edit on a rounded field
// that is outlined in the accent colour while it has the focus.

#include "collab/forms/TestMngContext.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;

// The minutes of a time entry that matches as a whole: blanks, 1 to 999999 (leading zeros
// allowed), then nothing, a beginning of " min", or a word that begins with "min" ("minut",
// "Minuten"; any case), blanks around. Nothing for any other text: a number beyond 999999 is never
// read as its first digits.
std::optional<std::int64_t> ParseTestMinutes(const QString& text);
// The name as stored: every character below code 33 removed from both ends.
QString TrimTestName(const QString& text);

class TTestMngParamsPage : public QWidget {
  Q_OBJECT
public:
  explicit TTestMngParamsPage(const TTestMngContext& context, QWidget* parent = nullptr);

  QLabel* lblName;
  QLineEdit* edtParamsName;
  QLabel* lblTime;
  QLineEdit* edtParamsTime;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const TTestMngContext& FContext;
};
