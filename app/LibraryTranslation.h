#pragma once

#include <QString>

// Qt's own texts (message-box buttons, file and colour dialogs) in the user-interface
// language, from the qtbase catalogues installed with Qt. "en" removes the translation, so
// Qt's built-in English texts come back. Returns whether a catalogue was loaded; a missing
// catalogue leaves Qt in English and the program goes on.
bool LoadLibraryTranslation(const QString& languageCode);

// The language code of the catalogue in effect, empty while Qt speaks its built-in English.
QString LibraryTranslationCode();
