#pragma once

#include "expr/Variant.h"
#include "flowchart/model/ProjectObjects.h"

// The root of a function's chart: the start and stop terminals with the body between them.
// Owned by its flowchart; it can never be locked.
class TTVCBProjectObjectStartStop : public TTVCBProjectObject {
public:
  TTVCBProjectObjectStartStop();
  ~TTVCBProjectObjectStartStop() override;

  std::unique_ptr<TTVCBProjectObjects> Body;
  std::string Text;
  // The function's result while the interpreter leaves the function.
  TVariant ResultValue;

  TTVCBBodyLists BodyLists() const override;
  void SetLockDeleting(bool value) override;
  void SetLockModifing(bool value) override;
  void Measure(QPainter& surface, double scale) override;
  void SetPosition(std::int32_t x, std::int32_t y) override;
  void Paint(QPainter& surface) override;
  bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  // A deep copy whose sections belong to the copy, never to this root.
  std::unique_ptr<TTVCBProjectObjectStartStop> CloneRoot() const;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;

  // Makes every section at any depth below this root belong to it.
  void AdoptSections();
};
