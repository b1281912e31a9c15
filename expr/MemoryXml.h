#pragma once
// XML pieces shared by the memory manager and the project file readers: the lookup of a required
// child element, the value-text form of a declared value and the check that a text can be
// stored in an XML 1.0 document at all.

#include "expr/Variant.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// The first direct child element of parent named `name`. Throws std::runtime_error
// Cannot find child node "<name>" in parent "<parent's name>". when there is none.
pugi::xml_node FindChildNode(const pugi::xml_node& parent, std::string_view name);

// The concatenated text of every text and CDATA node below the element, in document order.
std::string XmlTextContent(const pugi::xml_node& element);

// A scalar written for the "data" element: reals in the general format, "true"/"false",
// texts in single quotes with inner quotes doubled, integers in decimal; the variant's own type
// decides. Empty and Null give the empty text; an array throws std::runtime_error.
std::string MemoryValueToText(const TVariant& value);

// Undoes the quoting of MemoryValueToText: a text of two or more characters framed by single
// quotes loses them, a doubled quote inside stands for one and a lone quote is dropped; any other
// text is returned unchanged.
std::string MemoryUnquoteText(std::string_view text);

// Where a text is going to live in the document. Attribute values keep CR, TAB and LF because
// the writer escapes them there; element text loses CR to the reader's line-end normalisation.
enum class TXmlTextPlace { xtpAttribute, xtpElementText };

// True when the text is well-formed UTF-8 made only of characters an XML 1.0 document can hold
// in that place (no NUL, no other control character, no surrogate, U+FFFE or U+FFFF).
bool IsXmlStorableText(std::string_view text, TXmlTextPlace place);

// The text with every character that IsXmlStorableText refuses in that place replaced by U+FFFD,
// and everything else as it is. A refused character is a code point XML cannot hold, a sequence
// that is no UTF-8 (overlong, a surrogate, beyond U+10FFFF: the bytes its lead byte announces),
// a lead byte cut short, or a stray byte; each one becomes one U+FFFD and adds one to replaced.
std::string ToXmlStorableText(std::string_view text, TXmlTextPlace place, std::int64_t& replaced);
