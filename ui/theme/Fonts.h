#pragma once

#include <QStringList>

// The installed font families, sorted ascending; built on first use (needs a GUI application)
// and read-only afterwards. The main window's font lists show one entry per family.
const QStringList& SystemFontFamilies();
