#pragma once

#include "expr/Variant.h"
#include "flowchart/model/ProjectObjects.h"

// Counting loop: the control variable runs from RangeFrom to RangeTo, up or down by one.
class TTVCBProjectObjectFor : public TTVCBProjectObject {
public:
  TTVCBProjectObjectFor();
  ~TTVCBProjectObjectFor() override;

  bool IsDownTo = false;
  std::string Iterator;
  std::string RangeFrom;
  std::string RangeTo;
  std::unique_ptr<TTVCBProjectObjects> Body;
  // Run-time state of the interpreter: neither saved nor cloned.
  bool Started = false;
  TVariant EndValue;

  TTVCBBodyLists BodyLists() const override;
  void Measure(QPainter& surface, double scale) override;
  void SetPosition(std::int32_t x, std::int32_t y) override;
  void Paint(QPainter& surface) override;
  bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;

  // "-1" when counting down, else "+1".
  std::string StepText() const { return IsDownTo ? "-1" : "+1"; }
  void ResetRun() { Started = false; }
};
