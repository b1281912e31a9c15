/*
 * Moves one function's parameters, variables and constants into an expression object under scope
 * keys, and copies parameter and variable values back after evaluation, converted to their
 * declared kinds. DeclareVariables runs before an evaluation and UpdateVariables after it, with
 * the same flowchart, because each rebuilds the keys from the memory manager's hash code. Both
 * build keys with BuildKey, so the keys match. ConvertToKind and its scalar helpers do the
 * conversion. FindAssignable compares names in the manager directly, without keys.
 */
#include "flowchart/interp/ScopeBridge.h"

#include "expr/AlgTables.h"
#include "expr/TextHelpers.h"
#include "flowchart/model/FunctionFlowchart.h"

#include <cstdio>

namespace {

// Lower-case name + suffix without a temporary per piece; runs for every declared name of
// every evaluated line.
void BuildKey(std::string& key, const std::string& name, const std::string& suffix)
{
  // Clearing but reusing the caller's string keeps its capacity, so a loop over many names seldom
  // allocates.
  key.clear();
  key.reserve(name.size() + suffix.size());
  for (const char c : name) {
    // Only ASCII A-Z is folded; other bytes, UTF-8 sequences included, pass unchanged, so "Sum"
    // with suffix "_0000000000000001" gives "sum_0000000000000001".
    key.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  key.append(suffix);
}

TVariant ConvertScalar(const TVariant& value, TTVCBAlgMemoryVarKind kind)
{
  switch (kind) {
    case mvkInteger: return value.Kind() == TVariantKind::vkInt64 ? value : TVariant::Int64(value.ToInt64());
    case mvkReal: return value.IsFloating() ? value : TVariant::Double(value.ToDouble());
    case mvkBoolean: return value.IsBoolean() ? value : TVariant::Boolean(value.ToBoolean());
    case mvkString:
    case mvkChar: return value.IsString() ? value : TVariant::String(value.ToText());
    default: return value;
  }
}

bool HasKindOf(const TVariant& value, TTVCBAlgMemoryVarKind kind)
{
  switch (kind) {
    case mvkInteger: return value.Kind() == TVariantKind::vkInt64;
    case mvkReal: return value.IsFloating();
    case mvkBoolean: return value.IsBoolean();
    case mvkString:
    case mvkChar: return value.IsString();
    default: return true;
  }
}

}  // namespace

std::string GetScopeSuffix(const TTVCBAlgMemoryManager& manager)
{
  // Room for the underscore, 16 digits and the terminator (18 bytes); the zero padding gives every
  // suffix the same length.
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "_%016llx", static_cast<unsigned long long>(manager.GetHashCode()));
  return buffer;
}

std::string GetScopeSuffix(const TTVCBFunctionFlowchart& flowchart) { return GetScopeSuffix(*flowchart.MemoryManager); }

void DeclareVariables(const TTVCBFunctionFlowchart& flowchart, TTVCBAlgExpression& expression)
{
  const TTVCBAlgMemoryManager& manager = *flowchart.MemoryManager;
  const std::string suffix = GetScopeSuffix(manager);
  std::string key;
  for (const TTVCBAlgMemoryVar* parameter : manager.Parameters) {
    BuildKey(key, parameter->GetName(), suffix);
    expression.Variables.Set(key, parameter->GetValue());
  }
  for (const TTVCBAlgMemoryVar* variable : manager.Variables) {
    BuildKey(key, variable->GetName(), suffix);
    expression.Variables.Set(key, variable->GetValue());
  }
  for (const TTVCBAlgMemoryVar* constant : manager.Constants) {
    BuildKey(key, constant->GetName(), suffix);
    expression.Constants.Set(key, constant->GetValue());
  }
}

TVariant ConvertToKind(const TVariant& value, TTVCBAlgMemoryVarKind kind)
{
  if (!IsMemoryArrayKind(kind)) {
    return ConvertScalar(value, kind);
  }
  if (!value.IsArray()) {
    // For an array kind, a value that is not an array is returned as it is, not wrapped.
    return value;
  }
  // The element kind is the array kind's offset from mvkArrayOfInteger, so the scalar kinds must
  // stand in the same order as the array kinds: mvkArrayOfReal gives 1, which must be mvkReal.
  const auto element = static_cast<TTVCBAlgMemoryVarKind>(kind - mvkArrayOfInteger);
  // Only an element of another kind costs a write, and only the first write copies the array.
  TVariant result = value;
  const std::size_t count = value.ElementCount();
  for (std::size_t i = 0; i < count; ++i) {
    const TVariant& item = value.FlatElement(i);
    // Empty elements stay empty instead of being converted, and elements already of the element
    // kind are not written.
    if (!item.IsEmpty() && !HasKindOf(item, element)) {
      result.MutableFlatElement(i) = ConvertScalar(item, element);
    }
  }
  return result;
}

void UpdateVariables(const TTVCBFunctionFlowchart& flowchart, TTVCBAlgExpression& expression)
{
  const TTVCBAlgMemoryManager& manager = *flowchart.MemoryManager;
  const std::string suffix = GetScopeSuffix(manager);
  std::string key;
  const auto update = [&](TTVCBAlgMemoryVar* variable) {
    BuildKey(key, variable->GetName(), suffix);
    const TVariant* value = expression.Variables.Find(key);
    // A name the expression does not hold keeps its current value.
    if (value == nullptr) {
      return;
    }
    const TTVCBAlgMemoryVarKind kind = variable->GetKind();
    if (IsMemoryArrayKind(kind) && value->SharesArrayWith(variable->GetValue())) {
      return;  // untouched by the line
    }
    try {
      // When a conversion throws, the loop stops there; variables updated before it keep their new
      // values.
      variable->SetValue(ConvertToKind(*value, kind));
    } catch (const EVariantError& error) {
      // A range error becomes the invalid-value message; every other variant error becomes the
      // invalid-conversion message.
      const TTVCBAlgErrorKind errorKind =
          error.Kind() == TVariantErrorKind::vekRange ? ekInvalidValue : ekInvalidConversion;
      throw ETVCBAlgException(AlgErrorMessages[errorKind]);
    }
  };
  // Parameters are updated first, then variables; constants are not visited.
  for (TTVCBAlgMemoryVar* parameter : manager.Parameters) {
    update(parameter);
  }
  for (TTVCBAlgMemoryVar* variable : manager.Variables) {
    update(variable);
  }
}

const char* ConversionWord(TTVCBAlgMemoryVarKind kind)
{
  switch (kind) {
    case mvkInteger:
    case mvkArrayOfInteger: return "integer";
    case mvkReal:
    case mvkArrayOfReal: return "double";
    case mvkBoolean:
    case mvkArrayOfBoolean: return "boolean";
    case mvkString:
    case mvkArrayOfString: return "string";
    // mvkChar and every kind not listed above fall here.
    default: return "char";
  }
}

TTVCBAlgMemoryVar* FindAssignable(const TTVCBAlgMemoryManager& manager, const std::string& name)
{
  const std::string lower = LowerCaseText(name);
  // Parameters are searched before variables, so a parameter wins over a variable of the same
  // name; constants are never returned.
  for (const TTVCBAlgMemoryVarList* list : {&manager.Parameters, &manager.Variables}) {
    for (TTVCBAlgMemoryVar* variable : *list) {
      if (LowerCaseText(variable->GetName()) == lower) {
        return variable;
      }
    }
  }
  return nullptr;
}
