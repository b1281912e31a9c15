/*
 * Gives the raise block its copy and its file form. After the base block's part, the exception
 * name goes in an "exception-name" element and the parameters in a string array built from
 * "parameter", and both are read back the same way.
 */
#include "flowchart/model/RaiseBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlHelpers.h"

TTVCBProjectObjectRaise::TTVCBProjectObjectRaise() : TTVCBProjectObject(pokRaise) {}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectRaise::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectRaise>();
  CopyBaseTo(*copy);
  copy->ExceptionName = ExceptionName;
  copy->Parameters = Parameters;
  return copy;
}

pugi::xml_node TTVCBProjectObjectRaise::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "exception-name", ExceptionName);
  // A parameter holding a control character other than tab, line feed or carriage return throws
  // std::runtime_error here.
  WriteStringArrayXML(Parameters, "parameter", element);
  return element;
}

void TTVCBProjectObjectRaise::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  ExceptionName = ModelXml::ChildText(element, "exception-name");
  Parameters = ModelXml::ReadChildStringArray(element, "parameter");
}
