#pragma once

#include "flowchart/model/ProjectObject.h"

// Pauses a run when reached while enabled. It always shows the caption of the current language,
// so it has no display text of its own.
class TTVCBProjectObjectBreakpoint : public TTVCBProjectObject {
public:
  explicit TTVCBProjectObjectBreakpoint(bool enabled = true);

  bool Enabled;

  void Measure(QPainter& surface, double scale) override;
  void Paint(QPainter& surface) override;
  std::unique_ptr<TTVCBProjectObject> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node parent) const override;
  void LoadFromXML(pugi::xml_node element) override;
};
