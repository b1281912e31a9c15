#include "flowchart/model/WhileBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectWhile::TTVCBProjectObjectWhile()
  : TTVCBProjectObject(pokWhile), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectWhile::~TTVCBProjectObjectWhile() = default;

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectWhile::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectWhile>();
  CopyBaseTo(*copy);
  copy->Condition = Condition;
  Body->CloneTo(*copy->Body);
  return copy;
}

pugi::xml_node TTVCBProjectObjectWhile::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "condition", Condition);
  Body->SaveToXML("while", element);
  return element;
}

void TTVCBProjectObjectWhile::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Condition = ModelXml::ChildText(element, "condition");
  Body->LoadFromXML(element, "while", *this, nullptr);
}

void TTVCBProjectObjectWhile::SetEditor(ITVCBAlgorithmEditor* editor)
{
  TTVCBProjectObject::SetEditor(editor);
  Body->SetEditor(editor);
}

void TTVCBProjectObjectWhile::SetFlowchartIndex(std::int64_t index)
{
  TTVCBProjectObject::SetFlowchartIndex(index);
  Body->SetFlowchartIndex(index);
}

void TTVCBProjectObjectWhile::ForEach(const TTVCBProjectObjectCallback& callback)
{
  TTVCBProjectObject::ForEach(callback);
  Body->ForEach(callback);
}

std::string TTVCBProjectObjectWhile::GetDisplayText() const
{
  const std::string condition = Condition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : Condition;
  return BlockCaptions[ccWhile] + " " + condition;
}

bool TTVCBProjectObjectWhile::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  return ContainerHitTest(*this, point, block, list, {Body.get()});
}
