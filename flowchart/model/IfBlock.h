#pragma once

#include "flowchart/model/ProjectObjects.h"

// Two-way decision: the false branch on the left, the true branch on the right.
class TTVCBProjectObjectIf : public TTVCBProjectObject {
public:
  TTVCBProjectObjectIf();
  ~TTVCBProjectObjectIf() override;

  std::string Condition;
  // Declared in this order so that the true branch is freed first.
  std::unique_ptr<TTVCBProjectObjects> ElseBody;
  std::unique_ptr<TTVCBProjectObjects> TrueBody;

  TTVCBBodyLists BodyLists() const override;
  void Measure(QPainter& surface, double scale) override;
  void SetPosition(std::int32_t x, std::int32_t y) override;
  void Paint(QPainter& surface) override;
  bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target) override;
  bool HitTest(QPoint point, TTVCBProjectObject*& block, TTVCBProjectObjects*& list) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
