#pragma once

#include <QDateTime>

#include <pugixml.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// XML pieces of the project file that several block kinds share: dates and arrays of texts.

// The most texts a string array may hold; a larger "length" is refused as damage.
inline constexpr std::int64_t MaxStringArrayLength = 1000;

// The node's text content read as day.month.year hours:minutes:seconds, every part two digits
// except the four-digit year ("13.12.2026 11:22:23"), as local time. A text that does not fit
// that pattern, or names no real date or time, throws std::runtime_error naming the node.
QDateTime ReadNodeDateTime(const pugi::xml_node& node);

// Appends to parent an element named name + "-string-array" with the attribute "length" (the
// number of texts) and one "element" child per text, holding the text; returns the new element.
// The parent may be an element or the document itself. A text holding a control character
// other than tab, line feed and carriage return, which no XML document can hold, throws
// std::runtime_error before anything is appended.
pugi::xml_node WriteStringArrayXML(std::span<const std::string> texts, std::string_view name, pugi::xml_node parent);

// Reads a string-array element that the caller has located. Its "length" (0 when missing or no
// number) must lie in 0..MaxStringArrayLength and equal the number of its child nodes, else
// std::runtime_error("Invalid array length."); entry i is the text content of child i.
std::vector<std::string> ReadStringArrayXML(const pugi::xml_node& element);

// The concatenated text of every text and CDATA node below node (for a text node, its value).
std::string NodeTextContent(const pugi::xml_node& node);
