#pragma once
// One function's declarations: its name, result kind and return expression, and its
// parameters, variables and constants. Every function flowchart owns one; the project file
// stores it as a "memory-manager" element.

#include "expr/MemoryVar.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>

// Stored as its number in the "type" attribute of "returns".
enum TTVCBAlgMemoryReturnKind : std::int32_t {
  mrkNone = 0,  // a procedure
  mrkInteger = 1,
  mrkReal = 2,
  mrkBoolean = 3,
  mrkString = 4,
  mrkChar = 5,
};

class TTVCBAlgMemoryManager {
public:
  TTVCBAlgMemoryManager() = default;
  TTVCBAlgMemoryManager(const TTVCBAlgMemoryManager&) = delete;
  TTVCBAlgMemoryManager& operator=(const TTVCBAlgMemoryManager&) = delete;

  // Declared in this order so that destruction frees variables, parameters, then constants.
  TTVCBAlgMemoryVarList Constants;
  std::string Name = "func";
  TTVCBAlgMemoryVarList Parameters;
  std::string ReturnExpression;
  TTVCBAlgMemoryReturnKind ReturnKind = mrkNone;
  TTVCBAlgMemoryVarList Variables;

  // name(p1, p2): the function list shows it.
  std::string GetSignature() const;
  // Parameters and then variables back to their initial values; constants never change.
  void ResetValues();

  // The manager's identity while it lives; its variables' scope keys in an expression end in it.
  std::int64_t GetHashCode() const { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(this)); }

  // Appends a "memory-manager" element to `parent` and returns it; a failure leaves nothing
  // behind in `parent`.
  pugi::xml_node SaveToXML(pugi::xml_node parent) const;
  // Reads a "memory-manager" element; failures as the list and variable readers report them.
  void LoadFromXML(const pugi::xml_node& element);
  // The array elements a "memory-manager" element declares over its three lists, counted from
  // the attributes alone, so a reader can refuse a file before allocating anything.
  static std::int64_t DeclaredArrayElements(const pugi::xml_node& element);
  // The elements of the arrays its parameters, variables and constants hold now.
  std::int64_t ArrayElementCount() const;

  // Becomes a copy of what Source's XML form carries: names, kinds, initial values and array
  // shapes, with every value reset to its initial value. Source may be this manager.
  void Assign(const TTVCBAlgMemoryManager& source);
};
