/*
 * Caches the installed font families, sorted once by the lambda on the first call.
 */
#include "ui/theme/Fonts.h"

#include <QFontDatabase>

const QStringList& SystemFontFamilies()
{
  static const QStringList families = [] {
    QStringList list = QFontDatabase::families();
    list.sort();
    return list;
  }();
  return families;
}
