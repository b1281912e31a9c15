/*
 * Recolours one widget tree from a palette. Labels and edits get QPalette colours, project buttons
 * get a style and a font colour, and the walk recurses into every other child that is not a
 * window.
 */
#include "ui/buttons/ApplyTheme.h"

#include "ui/buttons/Button.h"
#include "ui/theme/ButtonStyle.h"
#include "ui/theme/Shading.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Both roles are set because labels paint with WindowText while edits paint with Text.
void SetTextColor(QWidget* w, const QColor& c)
{
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::Text, c);
  w->setPalette(pal);
}

}  // namespace

void ApplyThemeToControls(const TTVCBPalette& P, QWidget* Parent)
{
  if (Parent == nullptr) {
    return;
  }
  const QColor text = ColorToQColor(P.TextColor);
  for (QObject* child : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // Top-level windows among the children are skipped, so their colours stay untouched.
    if (w == nullptr || w->isWindow()) {
      continue;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
      bool ok = false;
      int tag = label->property("Tag").toInt(&ok);
      // A missing or non-numeric Tag counts as 0, so the label takes the text colour.
      if (!ok) {
        tag = 0;
      }
      if (tag >= 0) {
        SetTextColor(label, text);
      } else if (tag == -1) {
        if (P.AccentColor == clDefault) {
          SetTextColor(label, QApplication::palette(label).color(QPalette::WindowText));
        } else {
          SetTextColor(label, ColorToQColor(P.AccentColor));
        }
      }
    } else if (auto* button = qobject_cast<TTVCBButton*>(w)) {
      button->SetStyle(IsDarkPalette(P) ? DarkButtonStyle() : LightButtonStyle());
      button->SetFontColor(P.TextColor);
    } else if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr
               || qobject_cast<QPlainTextEdit*>(w) != nullptr) {
      QPalette pal = w->palette();
      pal.setColor(QPalette::Text, text);
      // Base is the edit's background, so edits stand a little lighter than the panel.
      pal.setColor(QPalette::Base, ColorToQColor(ColorBToColor(Lighten(ColorToColorB(P.PanelColor), 0.2))));
      w->setPalette(pal);
    } else {
      ApplyThemeToControls(P, w);
    }
  }
}
