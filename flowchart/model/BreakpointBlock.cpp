/*
 * Gives the breakpoint block its clone and file round trip. The base class writes and reads the
 * common element, and an "enabled" child element carries the flag in its "value" attribute as "1"
 * or "0".
 */
#include "flowchart/model/BreakpointBlock.h"

#include <cstring>

TTVCBProjectObjectBreakpoint::TTVCBProjectObjectBreakpoint(bool enabled)
    : TTVCBProjectObject(pokBreakpoint), Enabled(enabled)
{
}

std::unique_ptr<TTVCBProjectObject> TTVCBProjectObjectBreakpoint::Clone() const
{
  // The flag goes in through the constructor, and CopyBaseTo then copies the common fields, so the
  // copy keeps both its class and its state.
  auto copy = std::make_unique<TTVCBProjectObjectBreakpoint>(Enabled);
  CopyBaseTo(*copy);
  return copy;
}

pugi::xml_node TTVCBProjectObjectBreakpoint::SaveToXML(pugi::xml_node parent) const
{
  pugi::xml_node element = TTVCBProjectObject::SaveToXML(parent);
  element.append_child("enabled").append_attribute("value") = Enabled ? "1" : "0";
  return element;
}

void TTVCBProjectObjectBreakpoint::LoadFromXML(pugi::xml_node element)
{
  TTVCBProjectObject::LoadFromXML(element);
  // Only an explicit "0" disables: a file without the flag keeps its breakpoints working.
  Enabled = std::strcmp(element.child("enabled").attribute("value").value(), "0") != 0;
}
