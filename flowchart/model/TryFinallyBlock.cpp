/*
 * Keeps a try-finally block as data only. It owns two empty region lists, reports them as
 * "try-region" and "finally-region" with the FileOnly flag, and saves and loads them after the
 * base block's part.
 */
#include "flowchart/model/TryFinallyBlock.h"

// Members are built in declaration order, whatever order this initialiser list shows; destruction
// runs in the reverse order.
TTVCBProjectObjectTryFinally::TTVCBProjectObjectTryFinally()
    : TTVCBProjectObject(pokTryFinally), FinallyRegion(std::make_unique<TTVCBProjectObjects>()),
      TryRegion(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectTryFinally::~TTVCBProjectObjectTryFinally() = default;

TTVCBBodyLists TTVCBProjectObjectTryFinally::BodyLists() const
{
  return {{{TryRegion.get(), "try-region"}, {FinallyRegion.get(), "finally-region"}}, TTVCBBodyLists::FileOnly};
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectTryFinally::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectTryFinally>();
  CopyBaseTo(*copy);
  return copy;
}

pugi::xml_node TTVCBProjectObjectTryFinally::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectTryFinally::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  LoadBodyLists(element);
}
