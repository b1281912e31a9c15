#pragma once

#include "flowchart/model/ProjectObject.h"

// Kept in the model and the file only: no drawing, code or run-time action.
class TTVCBProjectObjectRaise : public TTVCBProjectObject {
public:
  TTVCBProjectObjectRaise();

  std::string ExceptionName = "exception";
  std::vector<std::string> Parameters;

  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
};
