#include "app/AppResources.h"

#include <QtGlobal>

// Outside any namespace: the resource initialiser's name is global. A static library's
// resources are only kept when something calls it.
static void InitNodrelResources() { Q_INIT_RESOURCE(nodrel); }

QImage WhiteIconImage()
{
  static const bool loaded = (InitNodrelResources(), true);
  (void)loaded;
  return QImage(QStringLiteral(":/nodrel/ND_IKONA_BIALA.png"));
}
