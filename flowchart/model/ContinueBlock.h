#pragma once

#include "flowchart/model/ProjectObject.h"

// Kept in the model and the file only: the element carries just the common attributes.
class TTVCBProjectObjectContinue : public TTVCBProjectObject {
public:
  TTVCBProjectObjectContinue() : TTVCBProjectObject(pokContinue) {}

  // A copy of the same class, so that a class test on a pasted or restored block still holds.
  std::unique_ptr<TTVCBProjectObject> Clone() const override
  {
    auto copy = std::make_unique<TTVCBProjectObjectContinue>();
    CopyBaseTo(*copy);
    return copy;
  }
};
