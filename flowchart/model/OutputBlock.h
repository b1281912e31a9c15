#pragma once

#include "flowchart/model/ProjectObject.h"

// Writes a formatted text with the values of expressions to the console.
class TTVCBProjectObjectOutput : public TTVCBProjectObject {
public:
  TTVCBProjectObjectOutput();

  // Format placeholders as in %d, %s, %.2f; "%\n" stands for a line break.
  std::string Format;
  std::vector<std::string> Expressions;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
