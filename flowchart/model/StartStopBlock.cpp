#include "flowchart/model/StartStopBlock.h"

#include "flowchart/model/SectionBlock.h"

#include <vector>

TTVCBProjectObjectStartStop::TTVCBProjectObjectStartStop()
    : TTVCBProjectObject(pokStartStop), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectStartStop::~TTVCBProjectObjectStartStop() = default;

TTVCBBodyLists TTVCBProjectObjectStartStop::BodyLists() const { return {{Body.get(), "any"}}; }

void TTVCBProjectObjectStartStop::SetLockDeleting(bool) { LockDeleting = false; }
void TTVCBProjectObjectStartStop::SetLockModifing(bool) { LockModifing = false; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectStartStop::Clone() const { return CloneRoot(); }

std::unique_ptr<TTVCBProjectObjectStartStop> TTVCBProjectObjectStartStop::CloneRoot() const
{
  auto copy = std::make_unique<TTVCBProjectObjectStartStop>();
  CopyBaseTo(*copy);
  copy->Text = Text;
  // Undo keeps clones and frees the live root; a section still pointing at it would dangle.
  copy->AdoptSections();
  // A whole chart is cloned only for undo and redo, which must give the teacher's locks back with
  // the blocks; a single block's clone (a pasted copy) is still left free. Both walks visit the
  // same tree in the same order; ForEach only reads the original here.
  std::vector<TTVCBProjectObject*> locked;
  const_cast<TTVCBProjectObjectStartStop*>(this)->ForEach([&locked](TTVCBProjectObject* b) { locked.push_back(b); });
  std::size_t i = 0;
  copy->ForEach([&locked, &i](TTVCBProjectObject* b) {
    if (i < locked.size()) {
      b->SetLockDeleting(locked[i]->LockDeleting);
      b->SetLockModifing(locked[i]->LockModifing);
    }
    ++i;
  });
  return copy;
}

void TTVCBProjectObjectStartStop::AdoptSections()
{
  Body->ForEach([this](TTVCBProjectObject* block) {
    if (auto* section = dynamic_cast<TTVCBProjectObjectSection*>(block)) {
      section->Parent = this;
    }
  });
}

pugi::xml_node TTVCBProjectObjectStartStop::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  SaveBodyLists(element);
  return element;
}

void TTVCBProjectObjectStartStop::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  // Sections of the body belong to this root, whatever editor or index it has been given.
  LoadBodyLists(element, this);
}
