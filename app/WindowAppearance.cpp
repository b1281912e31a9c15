#include "app/WindowAppearance.h"

#include <QWidget>

#include <cmath>

void SetDarkTitleBar(QWidget*) {}

void SetupFormFrame(QWidget*) {}

void SetControlDarkMode(QWidget* control, bool)
{
  if (control == nullptr) return;
  // Qt widgets take their colours from the palette; a repaint is all the theme change needs.
  control->update();
}

TColor BlendColor(TColor c1, TColor c2, float t)
{
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((c1 >> shift) & 0xFFu);
    const int b = static_cast<int>((c2 >> shift) & 0xFFu);
    const float product = static_cast<float>(a - b) * t;
    const int channel = (b + static_cast<int>(std::trunc(product))) & 0xFF;
    result |= static_cast<TColor>(channel) << shift;
  }
  return result;
}

QString DefaultLanguageName(QLocale::Language language)
{
  switch (language) {
    case QLocale::English: return QStringLiteral("English");
    case QLocale::German: return QStringLiteral("Deutsch");
    default: return QStringLiteral("Polski");
  }
}

QString DefaultLanguageName()
{
  // The first UI language the session asks for (LANGUAGE, LC_MESSAGES, LANG).
  const QStringList languages = QLocale::system().uiLanguages();
  if (!languages.isEmpty()) return DefaultLanguageName(QLocale(languages.first()).language());
  return DefaultLanguageName(QLocale::system().language());
}
