#pragma once

#include "ui/theme/Colors.h"

#include <QLocale>
#include <QString>

class QWidget;

// Window chrome helpers. Linux window managers draw their own title bars and frames, so the
// title-bar and frame calls only keep their place in the start-up and have no effect.
void SetDarkTitleBar(QWidget* form);
void SetupFormFrame(QWidget* form);
// Asks a control to repaint in the new colours; nothing for a null control.
void SetControlDarkMode(QWidget* control, bool dark);

// Mixes two colours: t = 0 gives c2, t = 1 gives c1. Each channel is c2 + trunc((c1 - c2) t)
// with the product in single precision, keeping the low 8 bits; the high byte is ignored.
TColor BlendColor(TColor c1, TColor c2, float t);

// The pack name for a user's language: English and German user interfaces get their own
// language, every other one Polish.
QString DefaultLanguageName(QLocale::Language language);
// The same for the language of the user's session.
QString DefaultLanguageName();
