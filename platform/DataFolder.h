#pragma once

#include <QString>

// The program's data folder: APPDATA when set, else the user's configuration folder, plus
// "nodrel-data". The settings file and the classroom database live there.
QString NodrelDataFolder();
