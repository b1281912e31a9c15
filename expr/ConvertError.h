#pragma once

#include <stdexcept>

// A text that could not be read as the value asked for (a version that is no number, a format
// specifier that does not fit its argument).
class ETVCBConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
