#include "flowchart/model/ModelXml.h"

#include "flowchart/model/ModelText.h"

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

pugi::xml_node FindChild(pugi::xml_node parent, const char* name)
{
  pugi::xml_node child = parent.child(name);
  if (!child) {
    throw std::runtime_error(std::string("Cannot find child node \"") + name + "\" in parent \""
                             + parent.name() + "\".");
  }
  return child;
}

std::string TextContent(pugi::xml_node node)
{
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

pugi::xml_node WriteStringArray(const std::vector<std::string>& texts, const std::string& name,
                                pugi::xml_node parent)
{
  pugi::xml_node element = parent.append_child((name + "-string-array").c_str());
  element.append_attribute("length") = static_cast<long long>(texts.size());
  for (const std::string& text : texts) {
    AppendTextElement(element, "element", text);
  }
  return element;
}

std::vector<std::string> ReadStringArray(pugi::xml_node element)
{
  std::int64_t n = 0;
  if (!AttrInt64(element, "length", n)) {
    n = 0;
  }
  if (n < 0 || n > MaxStringArrayLength || ChildNodeCount(element) != n) {
    throw std::runtime_error("Invalid array length.");
  }
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    texts.push_back(TextContent(CountedChild(element, i)));
  }
  return texts;
}

} // namespace ModelXml
