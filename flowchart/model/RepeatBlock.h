/*
 * Declares the repeat loop block, which owns its body list and overrides layout, painting,
 * insertion point search and file handling beside the base block.
 */
#pragma once

#include "flowchart/model/ProjectObjects.h"

// Loop that runs its body first and repeats it until its condition holds.
class TTVCBProjectObjectRepeat : public TTVCBProjectObject {
public:
  TTVCBProjectObjectRepeat();
  ~TTVCBProjectObjectRepeat() override;

  // Created by the constructor as an owning list, so the loop frees its blocks; BodyLists hands it
  // out under the name "repeat".
  std::unique_ptr<TTVCBProjectObjects> Body;
  std::string UntilCondition;

  TTVCBBodyLists BodyLists() const override;
  void Measure(QPainter& surface, double scale) override;
  void SetPosition(std::int32_t x, std::int32_t y) override;
  void Paint(QPainter& surface) override;
  bool FindInsertionPoint(QPoint point, TTVCBInsertionTarget& target) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
