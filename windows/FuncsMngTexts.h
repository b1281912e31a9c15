#pragma once
// Where the project manager takes its texts. The main window hands it a look-up into the
// current language pack; without one the English texts below are used (tests, tools).

#include <QString>

#include <cstdint>
#include <functional>

using TTextLookup = std::function<QString(std::uint64_t id)>;

// The English text of an id the project manager uses; an unknown id gives "<id>".
QString DefaultFuncsMngText(std::uint64_t id);
// The English naming-rules message shown when a name is refused.
QString DefaultNamingRulesText();
