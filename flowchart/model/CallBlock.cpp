/*
 * Keeps a call block's function text and its optional result variable. Clone copies both, and
 * saving writes each as a named text child after the common attributes. Loading reads them back by
 * name, and GetDisplayText joins them into the text the chart shows.
 */
#include "flowchart/model/CallBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectCall::TTVCBProjectObjectCall(std::string nameAndParams, std::string assignTo)
    : TTVCBProjectObject(pokCall), AssignTo(std::move(assignTo)), NameAndParams(std::move(nameAndParams))
{
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectCall::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectCall>();
  CopyBaseTo(*copy);
  copy->AssignTo = AssignTo;
  copy->NameAndParams = NameAndParams;
  return copy;
}

pugi::xml_node TTVCBProjectObjectCall::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "name-and-params", NameAndParams);
  ModelXml::AppendTextElement(element, "assign-to", AssignTo);
  return element;
}

void TTVCBProjectObjectCall::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  NameAndParams = ModelXml::ChildText(element, "name-and-params");
  AssignTo = ModelXml::ChildText(element, "assign-to");
}

std::string TTVCBProjectObjectCall::GetDisplayText() const
{
  // An empty AssignTo drops the assignment. AssignTo "x" with NameAndParams "f(1)" shows "x :=
  // f(1)", while an empty AssignTo shows just "f(1)".
  std::string text = ModelText::IsBlank(AssignTo) ? NameAndParams : AssignTo + " := " + NameAndParams;
  if (ModelText::IsBlank(text)) {
    // The text is blank only when both parts are blank; the block then shows the ccNone caption in
    // braces instead of an empty shape.
    return "{" + BlockCaptions[ccNone] + "}";
  }
  return text;
}
