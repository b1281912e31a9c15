#pragma once

#include "flowchart/model/ProjectObject.h"

// A call of a user-defined function, optionally keeping its result in a variable.
class TTVCBProjectObjectCall : public TTVCBProjectObject {
public:
  explicit TTVCBProjectObjectCall(std::string nameAndParams = {}, std::string assignTo = {});

  std::string AssignTo;
  std::string NameAndParams;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;
};
