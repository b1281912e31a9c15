/*
 * Input block data: the names of the variables it reads into, copied by Clone, saved as a string
 * array, and shown as a caption with the names or a none placeholder on the next line.
 */
#include "flowchart/model/InputBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlHelpers.h"

TTVCBProjectObjectInput::TTVCBProjectObjectInput() : TTVCBProjectObject(pokInput) {}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectInput::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectInput>();
  CopyBaseTo(*copy);
  copy->Variables = Variables;
  return copy;
}

pugi::xml_node TTVCBProjectObjectInput::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  // LoadFromXML reads this back under the same stem "variable", so the two names must stay in
  // step.
  WriteStringArrayXML(Variables, "variable", element);
  return element;
}

void TTVCBProjectObjectInput::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Variables = ModelXml::ReadChildStringArray(element, "variable");
}

std::string TTVCBProjectObjectInput::GetDisplayText() const
{
  // CR LF breaks the line, the same line end the model's texts carry.
  return BlockCaptions[ccRead] + ": \r\n" + JoinItemsOrNone(Variables);
}

std::string JoinItemsOrNone(const std::vector<std::string>& items)
{
  if (items.empty()) {
    return "{" + BlockCaptions[ccNone] + "}";
  }
  std::string out;
  // Example: {"a", "b", "c"} gives "a, b, c", and a single item comes back unchanged.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      out += ", ";
    }
    out += items[i];
  }
  return out;
}
