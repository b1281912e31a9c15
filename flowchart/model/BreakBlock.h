#pragma once

#include "flowchart/model/ProjectObject.h"

// Kept in the model and the file only: the element carries just the common attributes.
class TTVCBProjectObjectBreak : public TTVCBProjectObject {
public:
  TTVCBProjectObjectBreak() : TTVCBProjectObject(pokBreak) {}

  // A copy of the same class, so that a class test on a pasted or restored block still holds.
  std::unique_ptr<TTVCBProjectObject> Clone() const override
  {
    auto copy = std::make_unique<TTVCBProjectObjectBreak>();
    CopyBaseTo(*copy);
    return copy;
  }
};
