/*
 * Exception handler block data: the exception name and alias texts, which default to "exception"
 * and "e", and one body list marked FileOnly, copied by Clone and written and read as XML.
 */
#include "flowchart/model/OnBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectOn::TTVCBProjectObjectOn() : TTVCBProjectObject(pokOn), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectOn::~TTVCBProjectObjectOn() = default;

// The FileOnly flag goes with the block's only list, named "on".
TTVCBBodyLists TTVCBProjectObjectOn::BodyLists() const { return {{{Body.get(), "on"}}, TTVCBBodyLists::FileOnly}; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectOn::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectOn>();
  CopyBaseTo(*copy);
  // Beyond what CopyBaseTo carries, only the two texts are copied here.
  copy->ExceptionName = ExceptionName;
  copy->ExceptionAlias = ExceptionAlias;
  return copy;
}

pugi::xml_node TTVCBProjectObjectOn::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  // On reading, both texts are found by name through RequiredChild, so their order here does not
  // matter to LoadFromXML.
  ModelXml::AppendTextElement(element, "exception-name", ExceptionName);
  ModelXml::AppendTextElement(element, "exception-alias", ExceptionAlias);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectOn::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  // A missing element throws before the assignment, so the field keeps its earlier value.
  ExceptionName = ModelXml::ChildText(element, "exception-name");
  ExceptionAlias = ModelXml::ChildText(element, "exception-alias");
  LoadBodyLists(element);
}
