#pragma once

#include "ui/menus/MenuTypes.h"

#include <QString>
#include <QWidget>

// A thin line ("-") or a caption band between rows.
class TtvMenuSeparator : public QWidget {
  Q_OBJECT
public:
  explicit TtvMenuSeparator(QWidget* parent = nullptr);

  const QString& Caption() const { return FCaption; }
  int Offset() const { return FOffset; }
  bool SimpleSep() const { return FSimpleSep; }
  TtvMenuSkinTheme Theme() const { return FTheme; }

  // Also sets the height: 2 for "-", 30 for a caption band (96-DPI pixels).
  void SetCaption(const QString& value);
  void SetOffset(int value);
  void SetSimpleSep(bool value);
  void SetTheme(TtvMenuSkinTheme value);

  static int HeightFor(const QString& caption);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString FCaption = QStringLiteral("-");
  int FOffset = 0;
  bool FSimpleSep = true;
  TtvMenuSkinTheme FTheme = mstWin7;
};
