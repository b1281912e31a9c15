#pragma once

#include "tests/support/TestSupport.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>

// The XML text of a node, indented, for comparing what two writers produced.
inline std::string XmlText(const pugi::xml_node& node)
{
  std::ostringstream out;
  node.print(out, "  ", pugi::format_default);
  return out.str();
}

using NodrelTest::DataPath;
using NodrelTest::ReadFileText;
