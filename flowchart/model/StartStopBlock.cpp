#include "flowchart/model/StartStopBlock.h"

#include "flowchart/model/SectionBlock.h"

TTVCBProjectObjectStartStop::TTVCBProjectObjectStartStop()
  : TTVCBProjectObject(pokStartStop), Body(std::make_unique<TTVCBProjectObjects>())
{
}

TTVCBProjectObjectStartStop::~TTVCBProjectObjectStartStop() = default;

void TTVCBProjectObjectStartStop::SetLockDeleting(bool) { LockDeleting = false; }
void TTVCBProjectObjectStartStop::SetLockModifing(bool) { LockModifing = false; }

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectStartStop::Clone() const
{
  return CloneRoot();
}

std::unique_ptr<TTVCBProjectObjectStartStop> TTVCBProjectObjectStartStop::CloneRoot() const
{
  auto copy = std::make_unique<TTVCBProjectObjectStartStop>();
  CopyBaseTo(*copy);
  copy->Text = Text;
  Body->CloneTo(*copy->Body);
  // Undo keeps clones and frees the live root; a section still pointing at it would dangle.
  copy->AdoptSections();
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
  Body->SaveToXML("any", element);
  return element;
}

void TTVCBProjectObjectStartStop::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  // Sections of the body belong to this root, whatever editor or index it has been given.
  Body->LoadFromXML(element, "any", *this, this);
}

void TTVCBProjectObjectStartStop::SetEditor(ITVCBAlgorithmEditor* editor)
{
  TTVCBProjectObject::SetEditor(editor);
  Body->SetEditor(editor);
}

void TTVCBProjectObjectStartStop::SetFlowchartIndex(std::int64_t index)
{
  TTVCBProjectObject::SetFlowchartIndex(index);
  Body->SetFlowchartIndex(index);
}

void TTVCBProjectObjectStartStop::ForEach(const TTVCBProjectObjectCallback& callback)
{
  TTVCBProjectObject::ForEach(callback);
  Body->ForEach(callback);
}

bool TTVCBProjectObjectStartStop::HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list)
{
  return ContainerHitTest(*this, point, block, list, {Body.get()});
}
