/*
 * XML helpers over pugixml shared by the model's readers and writers: counting list items while
 * ignoring indentation, finding required children with FindChildNode's error as the fallback,
 * reading texts, integer attributes and string arrays, and stripping blank text from list
 * elements. ChildNodeCount and CountedChild both go through IsCounted, so a list's count and its
 * indexing agree.
 */
#include "flowchart/model/ModelXml.h"

#include "flowchart/model/ModelText.h"

#include "expr/MemoryXml.h"
#include "expr/TextHelpers.h"
#include "flowchart/model/XmlHelpers.h"

#include <stdexcept>

namespace ModelXml {

namespace {

bool IsCounted(pugi::xml_node child)
{
  // Blank text is indentation; comments, CDATA and every other node type still count as items.
  if (child.type() == pugi::node_pcdata) {
    return !ModelText::IsBlank(child.value());
  }
  return true;
}

}  // namespace

std::string TextContent(pugi::xml_node node) { return NodeTextContent(node); }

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
    // The && skips the decrement on uncounted children, so the index counts only counted ones; a
    // negative or too large index gives a null node.
    if (IsCounted(child) && index-- == 0) {
      return child;
    }
  }
  return {};
}

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char* name, const std::string& text)
{
  pugi::xml_node element = parent.append_child(name);
  // Empty text adds no child, so the element reads back through TextContent as an empty string.
  if (!text.empty()) {
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  return element;
}

bool AttrInt64(pugi::xml_node element, const char* name, std::int64_t& value)
{
  pugi::xml_attribute a = element.attribute(name);
  // A missing attribute fails without calling the parser, and on either failure value keeps its
  // earlier content.
  return a && ModelText::TryParseInt64(a.value(), value);
}

void DropListWhitespace(pugi::xml_node node)
{
  // Element by element with a stack of our own: documents may nest deeper than the call stack.
  std::vector<pugi::xml_node> pending{node};
  while (!pending.empty()) {
    pugi::xml_node current = pending.back();
    pending.pop_back();
    const std::string_view name = current.name();
    const bool list = name.ends_with("-list") || name.ends_with("-string-array");
    for (pugi::xml_node child = current.first_child(); child;) {
      // next is taken before the child may be removed, because remove_child frees that node.
      pugi::xml_node next = child.next_sibling();
      if (child.type() == pugi::node_element) {
        // Every element is visited, but blank text is removed only from elements whose name ends
        // in "-list" or "-string-array".
        pending.push_back(child);
      } else if (list && child.type() == pugi::node_pcdata && ModelText::IsBlank(child.value())) {
        current.remove_child(child);
      }
      child = next;
    }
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
    // The size test together with both affix tests makes an exact match of stem + suffix; the
    // joined string is built only to report a missing child.
    if (name.size() == stem.size() + suffix.size() && name.starts_with(stem) && name.ends_with(suffix)
        && child.type() == pugi::node_element) {
      return child;
    }
  }
  return FindChildNode(parent, std::string(stem) + std::string(suffix));
}

std::string ChildText(pugi::xml_node parent, const char* name) { return TextContent(RequiredChild(parent, name)); }

std::vector<std::string> ReadChildStringArray(pugi::xml_node parent, std::string_view name)
{
  pugi::xml_node element = RequiredChild(parent, name, "-string-array");
  const pugi::xml_node first = element.first_child();
  // ParseFlags keep a blank text that is an element's only child, so an indented empty array would
  // otherwise still hold one child.
  if (first && !first.next_sibling() && first.type() == pugi::node_pcdata && ModelText::IsBlank(first.value())) {
    element.remove_child(first);
  }
  return ReadStringArrayXML(element);
}

}  // namespace ModelXml
