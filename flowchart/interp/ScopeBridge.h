#pragma once

#include "expr/Expression.h"
#include "expr/MemoryManager.h"

#include <string>

class TTVCBFunctionFlowchart;

// How one function's declarations enter an expression object and come back out of it. Inside
// the object every name is stored under its scope key: the lower-case name followed by the
// function's scope suffix, so two functions may both have an x.

// "_" and the 16 lower-case hexadecimal digits of the manager's hash code.
std::string GetScopeSuffix(const TTVCBAlgMemoryManager& manager);
std::string GetScopeSuffix(const TTVCBFunctionFlowchart& flowchart);

// Parameters and variables with their current values into Variables, constants with their
// stored values into Constants, each under its scope key; an existing key is overwritten.
void DeclareVariables(const TTVCBFunctionFlowchart& flowchart, TTVCBAlgExpression& expression);

// Copies the expression's values of the parameters and variables back, converted to each
// variable's kind; array elements are converted to the element kind. Constants never go back.
// Throws ETVCBAlgException when a value cannot take its variable's kind (a NaN for an integer).
void UpdateVariables(const TTVCBFunctionFlowchart& flowchart, TTVCBAlgExpression& expression);

// The value as the kind stores it: 64-bit integer, double, Boolean or text; for an array kind
// every element as the element kind. Throws EVariantError when the value does not convert.
TVariant ConvertToKind(const TVariant& value, TTVCBAlgMemoryVarKind kind);

// The word of the conversion function that turns a typed or returned value into the kind
// ("integer" for tointeger); array kinds give their element's word.
const char* ConversionWord(TTVCBAlgMemoryVarKind kind);

// The first parameter or variable of the manager whose name equals the name, ignoring case.
TTVCBAlgMemoryVar* FindAssignable(const TTVCBAlgMemoryManager& manager, const std::string& name);
