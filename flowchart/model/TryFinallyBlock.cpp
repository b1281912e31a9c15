#include "flowchart/model/TryFinallyBlock.h"

TTVCBProjectObjectTryFinally::TTVCBProjectObjectTryFinally()
  : TTVCBProjectObject(pokTryFinally), FinallyRegion(std::make_unique<TTVCBProjectObjects>()),
    TryRegion(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectTryFinally::~TTVCBProjectObjectTryFinally() = default;

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectTryFinally::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectTryFinally>();
  CopyBaseTo(*copy);
  TryRegion->CloneTo(*copy->TryRegion);
  FinallyRegion->CloneTo(*copy->FinallyRegion);
  return copy;
}

pugi::xml_node TTVCBProjectObjectTryFinally::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  TryRegion->SaveToXML("try-region", element);
  FinallyRegion->SaveToXML("finally-region", element);
  return element;
}

void TTVCBProjectObjectTryFinally::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  TryRegion->LoadFromXML(element, "try-region", *this, nullptr);
  FinallyRegion->LoadFromXML(element, "finally-region", *this, nullptr);
}
