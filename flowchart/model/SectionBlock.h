#pragma once

#include "flowchart/model/ProjectObject.h"

class TTVCBProjectObjectStartStop;

// A test section in a function's top-level flow: a name, initialisation statements and rows of
// final conditions with their required flag and points. It generates no code.
class TTVCBProjectObjectSection : public TTVCBProjectObject {
public:
  // Throws std::runtime_error "Invalid block parent." when the root is missing.
  explicit TTVCBProjectObjectSection(TTVCBProjectObjectStartStop* parent);

  std::string InitInstructions;
  std::string Name;
  // The root of the function that holds the section (not owned, never null).
  TTVCBProjectObjectStartStop* Parent;
  std::vector<std::string> FinalConditions;
  std::vector<std::string> FinalPoints;
  std::vector<std::string> FinalRequires;

  void SetLockDeleting(bool value) override;
  void SetLockModifing(bool value) override;
  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
  std::string GetDisplayText() const override;

  // Brings the three parallel arrays into a consistent state.
  void Normalize();
};
