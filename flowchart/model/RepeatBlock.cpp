/*
 * Builds a repeat loop with an empty owning body and names that body "repeat" for the shared
 * body-list saving and loading. The until condition is written as its own text element before the
 * body and read back from it.
 */
#include "flowchart/model/RepeatBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectRepeat::TTVCBProjectObjectRepeat()
    : TTVCBProjectObject(pokRepeat), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectRepeat::~TTVCBProjectObjectRepeat() = default;

TTVCBBodyLists TTVCBProjectObjectRepeat::BodyLists() const { return {{Body.get(), "repeat"}}; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectRepeat::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectRepeat>();
  CopyBaseTo(*copy);
  copy->UntilCondition = UntilCondition;
  return copy;
}

pugi::xml_node TTVCBProjectObjectRepeat::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "until-condition", UntilCondition);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectRepeat::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  UntilCondition = ModelXml::ChildText(element, "until-condition");
  LoadBodyLists(element);
}

std::string TTVCBProjectObjectRepeat::GetDisplayText() const
{
  // An empty condition shows as the expression caption in braces, so a new loop still gets a
  // readable label rather than a bare keyword.
  const std::string condition = UntilCondition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : UntilCondition;
  return BlockCaptions[ccUntil] + " " + condition;
}
