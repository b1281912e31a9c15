#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// XML conventions of the project file shared by every reader and writer of the model.
namespace ModelXml {

// A reading failure that knows the element it concerns, by its offset in the parsed text, so
// that a message can name the line. The text is the cause's own, unchanged.
class EXmlElementError : public std::runtime_error {
public:
  EXmlElementError(const std::string& message, std::ptrdiff_t offset) : std::runtime_error(message), Offset(offset) {}
  std::ptrdiff_t Offset;
};

// Runs a read of the element; a failure that does not know its element yet is raised again
// as this element's. The innermost element that wraps its read names the place.
template <class TRead>
void ReadElement(pugi::xml_node element, TRead&& read)
{
  try {
    read();
  } catch (const EXmlElementError&) {
    throw;
  } catch (const std::exception& e) {
    throw EXmlElementError(e.what(), element.offset_debug());
  }
}

// Parse options: line ends are kept as written (texts carry CR LF), whitespace between elements
// is dropped, and a text that is nothing but blanks survives when it is an element's only child.
inline constexpr unsigned ParseFlags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// Every text below the node, concatenated in document order.
std::string TextContent(pugi::xml_node node);

// Child nodes that count for a list: whitespace-only text left by indentation is not one.
std::int64_t ChildNodeCount(pugi::xml_node node);

// The n-th counted child (see ChildNodeCount).
pugi::xml_node CountedChild(pugi::xml_node node, std::int64_t index);

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, const std::string& text);

// An attribute read as a 64-bit integer; false when it is missing or not a number.
bool AttrInt64(pugi::xml_node element, const char* name, std::int64_t& value);

// Removes whitespace-only text from list elements (block lists, string arrays, the flowchart
// list, variable lists) below the node: an indented file may leave it inside an empty list,
// where it would count as an item.
void DropListWhitespace(pugi::xml_node node);

// The first child element with the name, as FindChildNode finds it and with its error when there
// is none, but looked up by pugixml itself in one call.
pugi::xml_node RequiredChild(pugi::xml_node parent, const char* name);

// The same for the name stem + suffix: lists and arrays are found without building their full
// name for every block.
pugi::xml_node RequiredChild(pugi::xml_node parent, std::string_view stem, std::string_view suffix);

// TextContent of RequiredChild(parent, name): the usual way a block reads one of its texts.
std::string ChildText(pugi::xml_node parent, const char* name);

// The child string array name + "-string-array" of the parent (FindChildNode's error when
// missing), read by ReadStringArrayXML's rules after indentation inside it has been dropped.
std::vector<std::string> ReadChildStringArray(pugi::xml_node parent, std::string_view name);

}  // namespace ModelXml
