#pragma once

#include <QString>

#include <cstdint>

// The English text of an id the test manager shows; an unknown id gives "<id>".
QString DefaultTestMngText(std::uint64_t id);
