#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// XML conventions of the project file shared by every reader and writer of the model.
namespace ModelXml {

// Parse options: line ends are kept as written (texts carry CR LF), whitespace between elements
// is dropped, and a text that is nothing but blanks survives when it is an element's only child.
inline constexpr unsigned ParseFlags =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// The first direct child element of that name; throws std::runtime_error
// Cannot find child node "name" in parent "parent". when there is none.
pugi::xml_node FindChild(pugi::xml_node parent, const char* name);

// Every text below the node, concatenated in document order.
std::string TextContent(pugi::xml_node node);

// Child nodes that count for a list: whitespace-only text left by indentation is not one.
std::int64_t ChildNodeCount(pugi::xml_node node);

// The n-th counted child (see ChildNodeCount).
pugi::xml_node CountedChild(pugi::xml_node node, std::int64_t index);

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, const std::string& text);

// An attribute read as a 64-bit integer; false when it is missing or not a number.
bool AttrInt64(pugi::xml_node element, const char* name, std::int64_t& value);

// Text arrays: element name + "-string-array" with "length" and one "element" per text.
pugi::xml_node WriteStringArray(const std::vector<std::string>& texts, const std::string& name,
                                pugi::xml_node parent);
// Throws "Invalid array length." when the length is negative, above 1000 or differs from the
// number of children.
std::vector<std::string> ReadStringArray(pugi::xml_node element);

inline constexpr std::int64_t MaxStringArrayLength = 1000;

} // namespace ModelXml
