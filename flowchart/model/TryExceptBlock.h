#pragma once

#include "flowchart/model/ProjectObjects.h"

// Kept in the model and the file only. Its regions are not reached by SetEditor,
// SetFlowchartIndex or ForEach: nothing runs or draws them.
class TTVCBProjectObjectTryExcept : public TTVCBProjectObject {
public:
  TTVCBProjectObjectTryExcept();
  ~TTVCBProjectObjectTryExcept() override;

  // Declared in this order so that the try region is freed first.
  std::unique_ptr<TTVCBProjectObjects> ExceptRegion;
  std::unique_ptr<TTVCBProjectObjects> TryRegion;

  TTVCBBodyLists BodyLists() const override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
};
