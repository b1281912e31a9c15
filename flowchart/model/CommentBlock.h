/*
 * Declares the comment block: its Text field and the overrides that measure, paint, clone, save,
 * load and display it. Text is its only field of its own.
 */
#pragma once

#include "flowchart/model/ProjectObject.h"

// Free text, possibly several lines.
class TTVCBProjectObjectComment : public TTVCBProjectObject {
public:
  explicit TTVCBProjectObjectComment(std::string text = {});

  std::string Text;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
