/*
 * Data side of the two-way decision block: its two branch lists, cloning, reading and writing XML,
 * the caption text and hit testing.
 */
#include "flowchart/model/IfBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelXml.h"

#include <array>

// Members are initialised in declaration order, ElseBody first, and that same header order makes
// TrueBody the first one destroyed.
TTVCBProjectObjectIf::TTVCBProjectObjectIf()
    : TTVCBProjectObject(pokIf), ElseBody(std::make_unique<TTVCBProjectObjects>()),
      TrueBody(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectIf::~TTVCBProjectObjectIf() = default;

TTVCBBodyLists TTVCBProjectObjectIf::BodyLists() const
{
  // True then else is the order the lists are visited and saved in, and the texts name the lists
  // in the file.
  return {{TrueBody.get(), "if-true"}, {ElseBody.get(), "if-else"}};
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectIf::Clone() const
{
  auto copy = std::make_unique<TTVCBProjectObjectIf>();
  CopyBaseTo(*copy);
  // Beyond what CopyBaseTo carries, only Condition is copied here.
  copy->Condition = Condition;
  return copy;
}

pugi::xml_node TTVCBProjectObjectIf::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "condition", Condition);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectIf::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  // A missing condition element throws FindChildNode's error through RequiredChild, while an empty
  // element reads as an empty condition.
  Condition = ModelXml::ChildText(element, "condition");
  LoadBodyLists(element);
}

std::string TTVCBProjectObjectIf::GetDisplayText() const
{
  // Example: Condition "x > 0" gives the if caption, a space, then "x > 0?"; an empty condition
  // shows the expression caption in braces instead.
  const std::string condition = Condition.empty() ? "{" + BlockCaptions[ccExpr] + "}" : Condition;
  return BlockCaptions[ccIf] + " " + condition + "?";
}

bool TTVCBProjectObjectIf::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  // The false branch is tried first, the other way round from visiting and the file.
  const std::array<TTVCBProjectObjects*, 2> lists{ElseBody.get(), TrueBody.get()};
  return HitTestLists(point, block, list, lists);
}
