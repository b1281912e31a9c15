#include "flowchart/model/TryExceptBlock.h"

TTVCBProjectObjectTryExcept::TTVCBProjectObjectTryExcept()
  : TTVCBProjectObject(pokTryExcept), ExceptRegion(std::make_unique<TTVCBProjectObjects>()),
    TryRegion(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectTryExcept::~TTVCBProjectObjectTryExcept() = default;

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectTryExcept::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectTryExcept>();
  CopyBaseTo(*copy);
  TryRegion->CloneTo(*copy->TryRegion);
  ExceptRegion->CloneTo(*copy->ExceptRegion);
  return copy;
}

pugi::xml_node TTVCBProjectObjectTryExcept::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  TryRegion->SaveToXML("try-region", element);
  ExceptRegion->SaveToXML("except-region", element);
  return element;
}

void TTVCBProjectObjectTryExcept::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  TryRegion->LoadFromXML(element, "try-region", *this, nullptr);
  ExceptRegion->LoadFromXML(element, "except-region", *this, nullptr);
}
