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

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectFor::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectFor>();
  CopyBaseTo(*copy);
  copy->Iterator = Iterator;
  copy->RangeFrom = RangeFrom;
  copy->RangeTo = RangeTo;
  copy->IsDownTo = IsDownTo;
  Body->CloneTo(*copy->Body);
  return copy;
}

pugi::xml_node TTVCBProjectObjectFor::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "iterator", Iterator);
  ModelXml::AppendTextElement(element, "range-from", RangeFrom);
  ModelXml::AppendTextElement(element, "range-to", RangeTo);
  element.append_child("is-down-to").append_attribute("value") = IsDownTo ? "1" : "0";
  Body->SaveToXML("for", element);
  return element;
}

void TTVCBProjectObjectFor::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Iterator = ModelXml::ChildText(element, "iterator");
  RangeFrom = ModelXml::ChildText(element, "range-from");
  RangeTo = ModelXml::ChildText(element, "range-to");
  pugi::xml_node down = ModelXml::RequiredChild(element, "is-down-to");
  IsDownTo = std::strcmp(down.attribute("value").value(), "0") != 0;
  Body->LoadFromXML(element, "for", *this, nullptr);
}

void TTVCBProjectObjectFor::SetEditor(ITVCBAlgorithmEditor* editor)
{
  TTVCBProjectObject::SetEditor(editor);
  Body->SetEditor(editor);
}

void TTVCBProjectObjectFor::SetFlowchartIndex(std::int64_t index)
{
  TTVCBProjectObject::SetFlowchartIndex(index);
  Body->SetFlowchartIndex(index);
}

void TTVCBProjectObjectFor::ForEach(const TTVCBProjectObjectCallback& callback)
{
  TTVCBProjectObject::ForEach(callback);
  Body->ForEach(callback);
}

std::string TTVCBProjectObjectFor::GetDisplayText() const
{
  const auto shown = [](const std::string& text, TTVCBBlockCaptionConst placeholder) {
    return ModelText::IsBlank(text) ? "{" + BlockCaptions[placeholder] + "}" : text;
  };
  return BlockCaptions[ccFor] + " " + shown(Iterator, ccLoopCounter) + " := "
         + shown(RangeFrom, ccRangeFrom) + " " + BlockCaptions[IsDownTo ? ccDownto : ccTo] + " "
         + shown(RangeTo, ccRangeTo);
}

bool TTVCBProjectObjectFor::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  return ContainerHitTest(*this, point, block, list, {Body.get()});
}
