/*
 * Keeps a try-except block as data only. It owns two empty region lists, reports them as
 * "try-region" and "except-region" with the FileOnly flag, and saves and loads them after the base
 * block's part.
 */
#include "flowchart/model/TryExceptBlock.h"

// Members are built in declaration order, the except region before the try region, whatever order
// this initialiser list shows.
TTVCBProjectObjectTryExcept::TTVCBProjectObjectTryExcept()
    : TTVCBProjectObject(pokTryExcept), ExceptRegion(std::make_unique<TTVCBProjectObjects>()),
      TryRegion(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectTryExcept::~TTVCBProjectObjectTryExcept() = default;

TTVCBBodyLists TTVCBProjectObjectTryExcept::BodyLists() const
{
  return {{{TryRegion.get(), "try-region"}, {ExceptRegion.get(), "except-region"}}, TTVCBBodyLists::FileOnly};
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectTryExcept::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectTryExcept>();
  CopyBaseTo(*copy);
  return copy;
}

pugi::xml_node TTVCBProjectObjectTryExcept::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectTryExcept::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  LoadBodyLists(element);
}
