#include "flowchart/model/ModelXml.h"

#include "flowchart/model/ModelText.h"

#include "expr/MemoryXml.h"
#include "flowchart/codegen/XmlHelpers.h"


namespace ModelXml {

namespace {

bool IsCounted(pugi::xml_node child)
{
  if (child.type() == pugi::node_pcdata) {
    return !ModelText::IsBlank(child.value());
  }
  return true;
}

void CollectText(pugi::xml_node node, std::string& out)
{
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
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
  for (pugi::xml_node child : node.children()) {
    if (IsCounted(child)) {
      ++n;
    }
  }
  return n;
}

pugi::xml_node CountedChild(pugi::xml_node node, std::int64_t index)
{
  for (pugi::xml_node child : node.children()) {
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

std::vector<std::string> ReadChildStringArray(pugi::xml_node parent, const std::string& name)
{
  pugi::xml_node element = FindChildNode(parent, name + "-string-array");
  pugi::xml_node only = element.first_child();
  if (only && !only.next_sibling() && only.type() == pugi::node_pcdata
      && ModelText::IsBlank(only.value())) {
    element.remove_child(only);
  }
  return ReadStringArrayXML(element);
}

} // namespace ModelXml
