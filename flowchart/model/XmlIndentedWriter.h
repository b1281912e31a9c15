#pragma once

#include <pugixml.hpp>

// How many levels a saved project file indents at most. Each level indents every line below
// it, so without a cap a file grows with the square of its depth; readers ignore indentation.
inline constexpr unsigned MaxXmlIndentDepth = 32;

// Writes the node in UTF-8 as pugixml's indented format does (pugi::format_indent, with the XML
// declaration when the node is a document without one), except that lines deeper than maxDepth
// levels are indented by maxDepth levels only. Up to that depth the text is byte for byte what
// pugixml writes. The walk is iterative.
void WriteIndentedXml(pugi::xml_node node, pugi::xml_writer& writer, const char* indent,
                      unsigned maxDepth = MaxXmlIndentDepth);
