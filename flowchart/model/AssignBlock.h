/*
 * Declares the assignment block: one public Expression string that the geometry code sizes and
 * draws, the XML methods save and load, and GetDisplayText shows.
 */
#pragma once

#include "flowchart/model/ProjectObject.h"

// Statements of the expression language, one per line.
class TTVCBProjectObjectAssign : public TTVCBProjectObject {
public:
  explicit TTVCBProjectObjectAssign(std::string expression = {});

  std::string Expression;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
