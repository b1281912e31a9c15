/*
 * Writes and reads one function's declarations as a pugixml "memory-manager" element. The element
 * holds the name, a "returns" child with the result kind as a number and the return expression as
 * text, and three lists written by the variable lists in the order variables, constants,
 * parameters. Loading resets the result kind and expression before reading, so absent parts give
 * defaults instead of stale values. Assign copies by saving the source into a scratch document and
 * loading from it.
 */
#include "expr/MemoryManager.h"

#include "expr/MemoryXml.h"
#include "expr/TextHelpers.h"

std::string TTVCBAlgMemoryManager::GetSignature() const
{
  std::string signature = Name + "(";
  bool first = true;
  for (const TTVCBAlgMemoryVar* parameter : Parameters) {
    if (!first) signature += ", ";
    signature += parameter->GetName();
    first = false;
  }
  return signature + ")";
}

void TTVCBAlgMemoryManager::ResetValues()
{
  for (TTVCBAlgMemoryVar* parameter : Parameters)
    parameter->Reset();
  for (TTVCBAlgMemoryVar* variable : Variables)
    variable->Reset();
}

pugi::xml_node TTVCBAlgMemoryManager::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node manager = parent.append_child("memory-manager");
  try {
    manager.append_attribute("name").set_value(Name.c_str());
    pugi::xml_node returns = manager.append_child("returns");
    returns.append_attribute("type").set_value(IntToText(ReturnKind).c_str());
    returns.text().set(ReturnExpression.c_str());
    Variables.SaveToXML("variable", manager);
    Constants.SaveToXML("const", manager);
    Parameters.SaveToXML("parameter", manager);
  } catch (...) {
    // Any throw from a list writer removes the whole half-built element before rethrowing, so the
    // parent keeps no partial manager.
    parent.remove_child(manager);
    throw;
  }
  return manager;
}

void TTVCBAlgMemoryManager::LoadFromXML(const pugi::xml_node& element)
{
  Name = element.attribute("name").value();
  ReturnKind = mrkNone;
  ReturnExpression.clear();
  if (const pugi::xml_node returns = element.child("returns")) {
    std::int64_t type = 0;
    // A type that is not a number, or that lies outside mrkNone..mrkChar, leaves ReturnKind at
    // mrkNone; the expression is still read.
    if (TryTextToInt(returns.attribute("type").value(), type) && type >= mrkNone && type <= mrkChar)
      ReturnKind = static_cast<TTVCBAlgMemoryReturnKind>(type);
    ReturnExpression = XmlTextContent(returns);
  }
  Variables.LoadFromXML("variable", element);
  Constants.LoadFromXML("const", element);
  Parameters.LoadFromXML("parameter", element);
}

std::int64_t TTVCBAlgMemoryManager::DeclaredArrayElements(const pugi::xml_node& element)
{
  std::int64_t total = 0;
  for (const char* list : {"variable-list", "const-list", "parameter-list"}) {
    // As the list reader: the first list element of that name, its "data" children.
    const pugi::xml_node items = element.child(list);
    for (pugi::xml_node data = items.child("data"); data; data = data.next_sibling("data"))
      total += TTVCBAlgMemoryVar::DeclaredElementCount(data);
  }
  return total;
}

std::int64_t TTVCBAlgMemoryManager::ArrayElementCount() const
{
  std::int64_t total = 0;
  for (const TTVCBAlgMemoryVarList* list : {&Parameters, &Variables, &Constants})
    for (const TTVCBAlgMemoryVar* item : *list)
      if (IsMemoryArrayKind(item->GetKind())) total += static_cast<std::int64_t>(item->GetValue().ElementCount());
  return total;
}

void TTVCBAlgMemoryManager::Assign(const TTVCBAlgMemoryManager& source)
{
  // The source is fully written to the scratch document before LoadFromXML clears anything, which
  // is why Assign(*this) works; the loaded values come back reset.
  pugi::xml_document scratch;
  const pugi::xml_node element = source.SaveToXML(scratch);
  LoadFromXML(element);
}
