/*
 * A comment block keeps its text as the element's character data, not as a child element. That
 * text is written only when non-empty and read back whole. Its display text falls back to a
 * placeholder caption.
 */
#include "flowchart/model/CommentBlock.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectComment::TTVCBProjectObjectComment(std::string text)
    : TTVCBProjectObject(pokComment), Text(std::move(text))
{
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectComment::Clone() const
{
  // Text goes in through the constructor and CopyBaseTo copies the common fields, so the copy
  // keeps its class.
  auto copy = std::make_unique<TTVCBProjectObjectComment>(Text);
  CopyBaseTo(*copy);
  return copy;
}

pugi::xml_node TTVCBProjectObjectComment::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  if (!Text.empty()) {
    element.append_child(pugi::node_pcdata).set_value(Text.c_str());
  }
  return element;
}

void TTVCBProjectObjectComment::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Text = ModelXml::TextContent(element);
}

std::string TTVCBProjectObjectComment::GetDisplayText() const
{
  // Only a truly empty comment gets the placeholder; blanks are the user's own text.
  if (Text.empty()) {
    return "{" + BlockCaptions[ccComment] + "}";
  }
  return Text;
}
