#include "flowchart/model/IfBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

TTVCBProjectObjectIf::TTVCBProjectObjectIf()
  : TTVCBProjectObject(pokIf), ElseBody(std::make_unique<TTVCBProjectObjects>()),
    TrueBody(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectIf::~TTVCBProjectObjectIf() = default;

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectIf::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectIf>();
  CopyBaseTo(*copy);
  copy->Condition = Condition;
  TrueBody->CloneTo(*copy->TrueBody);
  ElseBody->CloneTo(*copy->ElseBody);
  return copy;
}

pugi::xml_node TTVCBProjectObjectIf::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "condition", Condition);
  TrueBody->SaveToXML("if-true", element);
  ElseBody->SaveToXML("if-else", element);
  return element;
}

void TTVCBProjectObjectIf::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Condition = ModelXml::ChildText(element, "condition");
  TrueBody->LoadFromXML(element, "if-true", *this, nullptr);
  ElseBody->LoadFromXML(element, "if-else", *this, nullptr);
}

void TTVCBProjectObjectIf::SetEditor(ITVCBAlgorithmEditor* editor)
{
  TTVCBProjectObject::SetEditor(editor);
  TrueBody->SetEditor(editor);
  ElseBody->SetEditor(editor);
}

void TTVCBProjectObjectIf::SetFlowchartIndex(std::int64_t index)
{
  TTVCBProjectObject::SetFlowchartIndex(index);
  TrueBody->SetFlowchartIndex(index);
  ElseBody->SetFlowchartIndex(index);
}

void TTVCBProjectObjectIf::ForEach(const TTVCBProjectObjectCallback& callback)
{
  TTVCBProjectObject::ForEach(callback);
  TrueBody->ForEach(callback);
  ElseBody->ForEach(callback);
}

std::string TTVCBProjectObjectIf::GetDisplayText() const
{
  const std::string condition = Condition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : Condition;
  return BlockCaptions[ccIf] + " " + condition + "?";
}

bool TTVCBProjectObjectIf::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  return ContainerHitTest(*this, point, block, list, {ElseBody.get(), TrueBody.get()});
}
