/*
 * Holds an output block's format text and its expression list on top of the base block. Clone
 * copies the base part and both fields. SaveToXML and LoadFromXML write and read them after the
 * base attributes, as a "format" element and a "variable" string array. GetDisplayText builds the
 * caption text shown for the block.
 */
#include "flowchart/model/OutputBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/InputBlock.h"
#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlHelpers.h"

TTVCBProjectObjectOutput::TTVCBProjectObjectOutput() : TTVCBProjectObject(pokOutput) {}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectOutput::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectOutput>();
  CopyBaseTo(*copy);
  copy->Format = Format;
  copy->Expressions = Expressions;
  return copy;
}

pugi::xml_node TTVCBProjectObjectOutput::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "format", Format);
  WriteStringArrayXML(Expressions, "variable", element);
  return element;
}

void TTVCBProjectObjectOutput::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Format = ModelXml::ChildText(element, "format");
  Expressions = ModelXml::ReadChildStringArray(element, "variable");
}

std::string TTVCBProjectObjectOutput::GetDisplayText() const
{
  std::string text = BlockCaptions[ccWrite] + ": \r\n";
  const bool hasFormat = !ModelText::IsBlank(Format);
  // A non-blank format with no expressions is shown alone. Otherwise the joined list comes first,
  // and a format follows under its own caption; for example, expressions {"a"} with format "%d"
  // give the write caption, the list, then the format caption and "%d".
  if (!Expressions.empty() || !hasFormat) {
    text += JoinItemsOrNone(Expressions);
    if (hasFormat) {
      text += "\r\n" + BlockCaptions[ccInFormat] + ": \r\n" + Format;
    }
  } else {
    text += Format;
  }
  return text;
}
