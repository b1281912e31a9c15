#include "windows/InputQuery.h"

#include "ui/theme/Dpi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

int InputQueryMinimumWidth(const QString& caption)
{
  // Qt puts the program's name after a dialog's own title; the window manager writes the
  // whole in a bold face, left of its buttons and right of the window's icon.
  QString title = caption;
  const QString program = QGuiApplication::applicationDisplayName();
  if (!program.isEmpty() && program != caption) title += QStringLiteral(" \u2014 ") + program;
  QFont font = QApplication::font();
  font.setBold(true);
  const int text = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(title)));
  return text + Scale(140);
}

std::optional<QString> InputQuery(QWidget* owner, const QString& caption, const QString& prompt, const QString& initial)
{
  QInputDialog dialog(owner);
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextValue(initial);
  // The stock dialog takes its least width from its contents alone, so the entry line is
  // made long enough for the title; asking for the size hint builds its layout first.
  dialog.sizeHint();
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    const QMargins margins = dialog.layout() != nullptr ? dialog.layout()->contentsMargins() : QMargins();
    edit->setMinimumWidth(InputQueryMinimumWidth(caption) - margins.left() - margins.right());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}
