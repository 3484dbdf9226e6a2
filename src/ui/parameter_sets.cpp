/*
 * Looks up string values by key in an authored list, searching from the front, so the first of two
 * entries with the same key wins.
 */
#include "ui/parameter_sets.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/content/fields.h"

namespace Quarn::GameFramework {

void ParameterSets::Parameter::Describe(Engine::Fields<Parameter>& fields) {
  fields.Add("Key", &Parameter::Key);
  fields.Add("Value", &Parameter::Value);
}

void ParameterSets::Describe(Engine::Fields<ParameterSets>& fields) {
  fields.Add("Parameters", &ParameterSets::Parameters);
}
ENGINE_REGISTER_TYPE(ParameterSets);

std::optional<std::string> ParameterSets::GetStringValue(const std::string& key) const {
  const auto found = std::ranges::find(Parameters, key, &Parameter::Key);
  return found == Parameters.end() ? std::nullopt : std::optional(found->Value);
}

int ParameterSets::GetIntValue(const std::string& key) const {
  // A missing key is parsed as empty text, and text that yields no number answers 0, just like a
  // stored "0"; GetStringValue can tell these apart.
  return Engine::ParseInt(GetStringValue(key).value_or("")).value_or(0);
}

}  // namespace Quarn::GameFramework
