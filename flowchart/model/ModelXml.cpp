#include "flowchart/model/ModelXml.h"

#include "flowchart/model/ModelText.h"

#include "expr/MemoryXml.h"
#include "expr/TextHelpers.h"
#include "flowchart/codegen/XmlHelpers.h"

#include <stdexcept>

namespace ModelXml {

namespace {

bool IsCounted(pugi::xml_node child)
{
  if (child.type() == pugi::node_pcdata) {
    return !ModelText::IsBlank(child.value());
  }
  return true;
}

// The walks below step from sibling to sibling: a block file has tens of thousands of nodes and
// every call into pugixml counts, so the range helpers and their iterators are left out.
void CollectText(pugi::xml_node node, std::string& out)
{
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) {
      out += child.value();
    } else if (type == pugi::node_element) {
      CollectText(child, out);
    }
  }
}

} // namespace

std::string TextContent(pugi::xml_node node)
{
  // Most elements hold one text node or none: no walk needed.
  pugi::xml_node first = node.first_child();
  if (!first) {
    return {};
  }
  if (!first.next_sibling() && first.type() == pugi::node_pcdata) {
    return first.value();
  }
  std::string out;
  CollectText(node, out);
  return out;
}

std::int64_t ChildNodeCount(pugi::xml_node node)
{
  std::int64_t n = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (IsCounted(child)) {
      ++n;
    }
  }
  return n;
}

pugi::xml_node CountedChild(pugi::xml_node node, std::int64_t index)
{
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (IsCounted(child) && index-- == 0) {
      return child;
    }
  }
  return {};
}

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, const std::string& text)
{
  pugi::xml_node element = parent.append_child(name);
  if (!text.empty()) {
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  return element;
}

bool AttrInt64(pugi::xml_node element, const char* name, std::int64_t& value)
{
  pugi::xml_attribute a = element.attribute(name);
  return a && ModelText::TryParseInt64(a.value(), value);
}

void DropListWhitespace(pugi::xml_node node)
{
  for (pugi::xml_node child = node.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_element) {
      DropListWhitespace(child);
    } else if (child.type() == pugi::node_pcdata && ModelText::IsBlank(child.value())) {
      const std::string_view name = node.name();
      if (name.ends_with("-list") || name.ends_with("-string-array")) {
        node.remove_child(child);
      }
    }
    child = next;
  }
}

pugi::xml_node RequiredChild(pugi::xml_node parent, const char* name)
{
  // Only elements carry names in a project file; anything else goes the long way.
  pugi::xml_node child = parent.child(name);
  if (child && child.type() == pugi::node_element) {
    return child;
  }
  return FindChildNode(parent, name);
}

pugi::xml_node RequiredChild(pugi::xml_node parent, std::string_view stem, std::string_view suffix)
{
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    const std::string_view name = child.name();
    if (name.size() == stem.size() + suffix.size() && name.starts_with(stem)
        && name.ends_with(suffix) && child.type() == pugi::node_element) {
      return child;
    }
  }
  return FindChildNode(parent, std::string(stem) + std::string(suffix));
}

std::string ChildText(pugi::xml_node parent, const char* name)
{
  return TextContent(RequiredChild(parent, name));
}

std::vector<std::string> ReadChildStringArray(pugi::xml_node parent, std::string_view name)
{
  pugi::xml_node element = RequiredChild(parent, name, "-string-array");
  pugi::xml_node first = element.first_child();
  if (first && !first.next_sibling() && first.type() == pugi::node_pcdata
      && ModelText::IsBlank(first.value())) {
    element.remove_child(first);
    first = pugi::xml_node();
  }
  // ReadStringArrayXML's rules, walked here with fewer calls: a quarter of all blocks hold an
  // array. "length" (0 when missing or no number) must lie in 0..MaxStringArrayLength and equal
  // the number of child nodes; entry i is the text of child i.
  std::int64_t length = 0;
  if (!TryTextToInt(element.attribute("length").value(), length)) {
    length = 0;
  }
  std::int64_t children = 0;
  for (pugi::xml_node child = first; child; child = child.next_sibling()) {
    ++children;
  }
  if (length < 0 || length > MaxStringArrayLength || children != length) {
    throw std::runtime_error("Invalid array length.");
  }
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(length));
  for (pugi::xml_node child = first; child; child = child.next_sibling()) {
    const pugi::xml_node_type type = child.type();
    texts.push_back(type == pugi::node_pcdata || type == pugi::node_cdata
                        ? std::string(child.value())
                        : TextContent(child));
  }
  return texts;
}

} // namespace ModelXml
