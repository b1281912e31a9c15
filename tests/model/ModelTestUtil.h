#pragma once

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

// The XML text of a node, indented, for comparing what two writers produced.
inline std::string XmlText(const pugi::xml_node& node)
{
  std::ostringstream out;
  node.print(out, "  ", pugi::format_default);
  return out.str();
}

// A fixture of tests/data: from NODREL_TEST_DATA when set, else beside this source folder.
inline std::string DataPath(const std::string& name)
{
  if (const char* dir = std::getenv("NODREL_TEST_DATA"); dir != nullptr && *dir != '\0') {
    return std::string(dir) + "/" + name;
  }
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}
