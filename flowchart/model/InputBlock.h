#pragma once

#include "flowchart/model/ProjectObject.h"

// Reads console text into variables, one value per variable.
class TTVCBProjectObjectInput : public TTVCBProjectObject {
public:
  TTVCBProjectObjectInput();

  std::vector<std::string> Variables;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};

// Joins texts with ", "; the {none} placeholder when there are none.
std::string JoinItemsOrNone(const std::vector<std::string>& items);
