#pragma once
// The statement editor's completion list: a small frameless window whose rows are the names'
// mark-up descriptions. It never takes the focus; the editor keeps it and forwards the keys.

#include "ui/theme/Colors.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QListWidget;

class TCompletionPopup : public QFrame {
  Q_OBJECT
public:
  explicit TCompletionPopup(QWidget* parent = nullptr);

  // The mark-up drawn for a name.
  std::function<QString(const QString& name)> HintOf;

  // Rows visible without scrolling, and the width at 96 DPI.
  static constexpr int VisibleLines = 6;
  static constexpr int DefaultWidth = 260;

  void SetColors(TColor background, TColor accent, TColor border, bool dark);
  void SetFontName(const QString& name, int pixelHeight);

  // Shows the names of the list that start with the prefix (any letter case), the first one
  // selected; false when none does.
  bool ShowMatches(const QStringList& names, const QString& prefix);
  QStringList Names() const;
  int CurrentRow() const;
  void SetCurrentRow(int row);
  void MoveCurrent(int delta);
  QString CurrentName() const;

  // Colours and font the rows are painted with.
  TColor Background() const { return FBackground; }
  TColor Accent() const { return FAccent; }
  bool Dark() const { return FDark; }
  const QString& FontName() const { return FFontName; }
  int FontHeight() const { return FFontHeight; }

  QListWidget* List() const { return FList; }

private:
  QListWidget* FList;
  TColor FBackground = 0xFFFFFF;
  TColor FAccent = 0xD77800;
  bool FDark = false;
  QString FFontName = QStringLiteral("Consolas");
  int FFontHeight = 15;
};
