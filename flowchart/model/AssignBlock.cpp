/*
 * Holds the statement text of an assignment block. Clone copies the base state and then the text.
 * Saving appends an expression element under the element the base writes, and loading reads the
 * whole element's text back. A blank text displays as the expression caption in braces.
 */
#include "flowchart/model/AssignBlock.h"

#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectAssign::TTVCBProjectObjectAssign(std::string expression)
    : TTVCBProjectObject(pokAssign), Expression(std::move(expression))
{
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectAssign::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectAssign>();
  CopyBaseTo(*copy);
  copy->Expression = Expression;
  return copy;
}

pugi::xml_node TTVCBProjectObjectAssign::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "expression", Expression);
  return element;
}

void TTVCBProjectObjectAssign::LoadFromXML(pugi::xml_node element)
{
  // The base reads its own part first, and only then is the text taken.
  TTVCBProjectObject::LoadFromXML(element);
  // The whole element's text: older files may hold the statements without the inner element.
  Expression = ModelXml::TextContent(element);
}

std::string TTVCBProjectObjectAssign::GetDisplayText() const
{
  if (ModelText::IsBlank(Expression)) {
    // With the default captions, an empty or all-blank text shows as "{wyrażenie}", because ccExpr
    // is entry 24 of BlockCaptions.
    return "{" + BlockCaptions[ccExpr] + "}";
  }
  return Expression;
}
