#include "flowchart/model/RepeatBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectRepeat::TTVCBProjectObjectRepeat()
  : TTVCBProjectObject(pokRepeat), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectRepeat::~TTVCBProjectObjectRepeat() = default;

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectRepeat::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectRepeat>();
  CopyBaseTo(*copy);
  copy->UntilCondition = UntilCondition;
  Body->CloneTo(*copy->Body);
  return copy;
}

pugi::xml_node TTVCBProjectObjectRepeat::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "until-condition", UntilCondition);
  Body->SaveToXML("repeat", element);
  return element;
}

void TTVCBProjectObjectRepeat::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  UntilCondition = ModelXml::ChildText(element, "until-condition");
  Body->LoadFromXML(element, "repeat", *this, nullptr);
}

void TTVCBProjectObjectRepeat::SetEditor(ITVCBAlgorithmEditor* editor)
{
  TTVCBProjectObject::SetEditor(editor);
  Body->SetEditor(editor);
}

void TTVCBProjectObjectRepeat::SetFlowchartIndex(std::int64_t index)
{
  TTVCBProjectObject::SetFlowchartIndex(index);
  Body->SetFlowchartIndex(index);
}

void TTVCBProjectObjectRepeat::ForEach(const TTVCBProjectObjectCallback& callback)
{
  TTVCBProjectObject::ForEach(callback);
  Body->ForEach(callback);
}

std::string TTVCBProjectObjectRepeat::GetDisplayText() const
{
  const std::string condition =
      UntilCondition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : UntilCondition;
  return BlockCaptions[ccUntil] + " " + condition;
}

bool TTVCBProjectObjectRepeat::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  return ContainerHitTest(*this, point, block, list, {Body.get()});
}
