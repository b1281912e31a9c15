#pragma once

#include "flowchart/model/ProjectObjects.h"

// Kept in the model and the file only; its body is not reached by SetEditor,
// SetFlowchartIndex or ForEach.
class TTVCBProjectObjectOn : public TTVCBProjectObject {
public:
  TTVCBProjectObjectOn();
  ~TTVCBProjectObjectOn() override;

  std::string ExceptionAlias = "e";
  std::string ExceptionName = "exception";
  std::unique_ptr<TTVCBProjectObjects> Body;

  TTVCBBodyLists BodyLists() const override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
};
