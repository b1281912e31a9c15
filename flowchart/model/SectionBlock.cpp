/*
 * Holds a test section's data. The constructor refuses a missing root, and cloning keeps the same
 * root. Loading reads the name, the initialisation text and three parallel string arrays, then
 * Normalize repairs the rows so each has a condition, a 0 or 1 flag and points.
 */
#include "flowchart/model/SectionBlock.h"

#include "expr/MemoryXml.h"

#include "flowchart/model/ModelText.h"
#include "flowchart/model/ModelXml.h"
#include "flowchart/model/XmlHelpers.h"

#include <stdexcept>

namespace {

// Called from the member initialiser, so a section without a root never comes into existence.
TTVCBProjectObjectStartStop* RequireParent(TTVCBProjectObjectStartStop* parent)
{
  if (parent == nullptr) {
    throw std::runtime_error("Invalid block parent.");
  }
  return parent;
}

}  // namespace

TTVCBProjectObjectSection::TTVCBProjectObjectSection(TTVCBProjectObjectStartStop* parent)
    : TTVCBProjectObject(pokSection), Parent(RequireParent(parent))
{
}

// Whatever value is asked, a section stays unlocked for deleting and modifying.
void TTVCBProjectObjectSection::SetLockDeleting(bool) { LockDeleting = false; }
void TTVCBProjectObjectSection::SetLockModifing(bool) { LockModifing = false; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectSection::Clone() const
{
  // The copy keeps this section's root; a whole-chart clone then points it at the new root through
  // AdoptSections.
  auto copy = std::make_unique<TTVCBProjectObjectSection>(Parent);
  CopyBaseTo(*copy);
  copy->Name = Name;
  copy->InitInstructions = InitInstructions;
  copy->FinalConditions = FinalConditions;
  copy->FinalPoints = FinalPoints;
  copy->FinalRequires = FinalRequires;
  return copy;
}

pugi::xml_node TTVCBProjectObjectSection::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  ModelXml::AppendTextElement(element, "name", Name);
  ModelXml::AppendTextElement(element, "init-instructions", InitInstructions);
  WriteStringArrayXML(FinalConditions, "final-conditions", element);
  WriteStringArrayXML(FinalRequires, "final-requires", element);
  WriteStringArrayXML(FinalPoints, "final-points", element);
  return element;
}

void TTVCBProjectObjectSection::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  Name = ModelXml::ChildText(element, "name");
  InitInstructions = ModelXml::ChildText(element, "init-instructions");
  FinalConditions = ModelXml::ReadChildStringArray(element, "final-conditions");
  FinalRequires = ModelXml::ReadChildStringArray(element, "final-requires");
  FinalPoints = ModelXml::ReadChildStringArray(element, "final-points");
  Normalize();
}

std::string TTVCBProjectObjectSection::GetDisplayText() const { return Name.empty() ? BlockCaptions[ccSection] : Name; }

void TTVCBProjectObjectSection::Normalize()
{
  // Rows are paired by index, so unequal lengths leave no way to match them. All three arrays are
  // emptied: 2 conditions with 3 points give 0 rows.
  if (FinalConditions.size() != FinalRequires.size() || FinalConditions.size() != FinalPoints.size()) {
    FinalConditions.clear();
    FinalRequires.clear();
    FinalPoints.clear();
    return;
  }
  for (std::size_t i = 0; i < FinalConditions.size(); ++i) {
    if (ModelText::IsBlank(FinalConditions[i])) {
      FinalConditions[i] = "true";
    }
    std::int64_t value = 0;
    if (!ModelText::TryParseInt64(FinalRequires[i], value)) {
      FinalRequires[i] = "0";
    } else if (value != 0 && value != 1) {
      FinalRequires[i] = "1";
    }
    if (!ModelText::TryParseInt64(FinalPoints[i], value)) {
      FinalPoints[i] = "0";
    } else if (value < -1000 || value > 1000) {
      FinalPoints[i] = "1";
    }
  }
}
