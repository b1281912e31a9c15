#pragma once

#include <QString>

// A folder of this user alone under the temporary folder (TEMP when set and not empty, else the
// system's): "nodrel-" and the numeric user id, created with mode 0700 when missing. An entry of
// that name is used only when it is a real folder (not a link) of this user that nobody else
// may enter, read or write; anything else could let another user read or replace what is
// saved there. Returns the folder's path, or an empty text with the reason in *error.
QString PrivateTempFolder(QString* error);
