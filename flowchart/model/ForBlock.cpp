/*
 * Implements the counting-loop block. The constructor gives it an empty body list, which BodyLists
 * exposes under the name "for". SaveToXML and LoadFromXML handle the common attributes through the
 * base class first, then the four loop fields as child elements, then the body lists.
 * GetDisplayText composes the block's caption from those fields.
 */
#include "flowchart/model/ForBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"

#include <cstring>

TTVCBProjectObjectFor::TTVCBProjectObjectFor()
    : TTVCBProjectObject(pokFor), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectFor::~TTVCBProjectObjectFor() = default;

TTVCBBodyLists TTVCBProjectObjectFor::BodyLists() const { return {{Body.get(), "for"}}; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectFor::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectFor>();
  CopyBaseTo(*copy);
  copy->Iterator = Iterator;
  copy->RangeFrom = RangeFrom;
  copy->RangeTo = RangeTo;
  copy->IsDownTo = IsDownTo;
  return copy;
}

pugi::xml_node TTVCBProjectObjectFor::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "iterator", Iterator);
  ModelXml::AppendTextElement(element, "range-from", RangeFrom);
  ModelXml::AppendTextElement(element, "range-to", RangeTo);
  // The direction is stored as a "value" attribute of "1" or "0", unlike the other fields, which
  // are text elements.
  element.append_child("is-down-to").append_attribute("value") = IsDownTo ? "1" : "0";
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectFor::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Iterator = ModelXml::ChildText(element, "iterator");
  RangeFrom = ModelXml::ChildText(element, "range-from");
  RangeTo = ModelXml::ChildText(element, "range-to");
  pugi::xml_node down = ModelXml::RequiredChild(element, "is-down-to");
  // Any value other than exactly "0", including an empty one, reads as counting down.
  IsDownTo = std::strcmp(down.attribute("value").value(), "0") != 0;
  LoadBodyLists(element);
}

std::string TTVCBProjectObjectFor::GetDisplayText() const
{
  const auto shown = [](const std::string& text, TTVCBBlockCaptionConst placeholder) {
    // A blank field shows its placeholder caption in braces. With Iterator "i", RangeFrom blank
    // and RangeTo "10", the caption reads: for-caption, "i := {", range-from caption, "}",
    // to-caption, "10".
    return ModelText::IsBlank(text) ? "{" + BlockCaptions[placeholder] + "}" : text;
  };
  return BlockCaptions[ccFor] + " " + shown(Iterator, ccLoopCounter) + " := " + shown(RangeFrom, ccRangeFrom) + " "
         + BlockCaptions[IsDownTo ? ccDownto : ccTo] + " " + shown(RangeTo, ccRangeTo);
}
