/*
 * Implements the XML helpers for declared values. FindChildNode looks up a required child and
 * throws naming the parent. XmlTextContent collects text recursively. MemoryValueToText and
 * MemoryUnquoteText convert between a value and its quoted text form. A UTF-8 walker decides,
 * character by character, whether XML 1.0 can hold the text. ReadXmlCharacter is the single
 * decoder behind both IsXmlStorableText and ToXmlStorableText, so checking a text and repairing it
 * always agree on where each character ends and whether it is kept.
 */
#include "expr/MemoryXml.h"

#include "expr/FloatFormat.h"
#include "expr/TextHelpers.h"

#include <stdexcept>

pugi::xml_node FindChildNode(const pugi::xml_node& parent, std::string_view name)
{
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && name == child.name()) return child;
  // The document node has no name of its own, so the message calls it "#document" rather than
  // leaving the quotes empty.
  const std::string parentName =
      parent.type() == pugi::node_document ? std::string("#document") : std::string(parent.name());
  throw std::runtime_error("Cannot find child node \"" + std::string(name) + "\" in parent \"" + parentName + "\".");
}

namespace {

void AppendTextContent(const pugi::xml_node& node, std::string& out)
{
  // Child elements are entered recursively, so text at any depth is gathered in document order;
  // comments and processing instructions add nothing.
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      out += child.value();
    else if (child.type() == pugi::node_element)
      AppendTextContent(child, out);
  }
}

}  // namespace

std::string XmlTextContent(const pugi::xml_node& element)
{
  std::string out;
  AppendTextContent(element, out);
  return out;
}

std::string MemoryValueToText(const TVariant& value)
{
  switch (value.Kind()) {
    case TVariantKind::vkDouble: return FloatToText(value.AsDouble(), 15);
    case TVariantKind::vkBoolean: return value.AsBoolean() ? "true" : "false";
    case TVariantKind::vkString: {
      // Each quote inside the text is doubled, so it's is written as 'it''s', which
      // MemoryUnquoteText turns back into it's.
      std::string out = "'";
      for (char c : value.AsString()) {
        out += c;
        if (c == '\'') out += '\'';
      }
      return out + "'";
    }
    case TVariantKind::vkEmpty:
    case TVariantKind::vkNull: return {};
    case TVariantKind::vkArray: throw std::runtime_error("An array cannot be written as a single value.");
    // Every kind not listed above is written in decimal through AsInt64.
    default: return IntToText(value.AsInt64());
  }
}

std::string MemoryUnquoteText(std::string_view text)
{
  // A single quote character alone, or a text quoted at one end only, comes back unchanged.
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::string(text);
  const std::string_view inner = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '\'') {
      out += inner[i];
    } else if (i + 1 < inner.size() && inner[i + 1] == '\'') {
      out += '\'';
      ++i;
    }  // a lone quote is dropped
  }
  return out;
}

namespace {

// The length in bytes of the character at p (at least 1) and whether XML can store it there.
struct TXmlCharacter {
  std::size_t Length;
  bool Storable;
};

TXmlCharacter ReadXmlCharacter(const unsigned char* p, const unsigned char* end, TXmlTextPlace place)
{
  const unsigned char lead = *p;
  if (lead < 0x80) {
    // Below 0x80 only printable characters, TAB and LF are kept everywhere; CR is kept only in an
    // attribute.
    const bool kept =
        lead >= 0x20 || lead == '\t' || lead == '\n' || (lead == '\r' && place == TXmlTextPlace::xtpAttribute);
    return {1, kept};
  }
  // The length a lead byte announces, read as far as it goes, so that an encoded surrogate, an
  // overlong form or a code point beyond U+10FFFF counts as one character.
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF7) {
    length = 4;
    code = lead & 0x07;
  } else {
    return {1, false};  // a continuation byte without its lead, or a byte UTF-8 never uses
  }
  for (std::size_t i = 1; i < length; ++i) {
    // The length reported is only the bytes read so far, so the walk resumes at the byte that
    // broke the sequence: C3 41 gives one refused byte, then 41 is read as 'A'.
    if (p + i == end || (p[i] & 0xC0) != 0x80) return {i, false};  // cut short
    code = (code << 6) | (p[i] & 0x3F);
  }
  // C0 80 decodes to 0, which is below 0x80 for a two-byte form, so it is refused as overlong.
  const bool overlong =
      (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return {length, !(overlong || surrogate || code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF)};
}

}  // namespace

bool IsXmlStorableText(std::string_view text, TXmlTextPlace place)
{
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const TXmlCharacter c = ReadXmlCharacter(p, end, place);
    if (!c.Storable) return false;
    p += c.Length;
  }
  return true;
}

std::string ToXmlStorableText(std::string_view text, TXmlTextPlace place, std::int64_t& replaced)
{
  std::string out;
  out.reserve(text.size());
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = begin + text.size();
  for (const auto* p = begin; p < end;) {
    const TXmlCharacter c = ReadXmlCharacter(p, end, place);
    if (c.Storable) {
      // A storable character is copied as its original bytes, unchanged.
      out.append(text.substr(static_cast<std::size_t>(p - begin), c.Length));
    } else {
      // These three bytes are U+FFFD in UTF-8; each refused run, whatever its length, becomes one
      // such character.
      out += "\xEF\xBF\xBD";
      ++replaced;
    }
    p += c.Length;
  }
  return out;
}
