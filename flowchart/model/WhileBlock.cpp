/*
 * A while loop. The constructor gives it an empty owning body, and BodyLists names that body
 * "while" for the shared body saving and loading. Its condition is a "condition" text element
 * written before the body and read back from it.
 */
#include "flowchart/model/WhileBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectWhile::TTVCBProjectObjectWhile()
    : TTVCBProjectObject(pokWhile), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectWhile::~TTVCBProjectObjectWhile() = default;

TTVCBBodyLists TTVCBProjectObjectWhile::BodyLists() const { return {{Body.get(), "while"}}; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectWhile::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectWhile>();
  CopyBaseTo(*copy);
  copy->Condition = Condition;
  return copy;
}

pugi::xml_node TTVCBProjectObjectWhile::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "condition", Condition);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectWhile::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Condition = ModelXml::ChildText(element, "condition");
  LoadBodyLists(element);
}

std::string TTVCBProjectObjectWhile::GetDisplayText() const
{
  // An empty condition shows as the expression caption in braces, as the repeat block does, so the
  // block never displays a bare keyword.
  const std::string condition = Condition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : Condition;
  return BlockCaptions[ccWhile] + " " + condition;
}
