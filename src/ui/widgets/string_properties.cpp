/*
 * Keeps authored pairs of name and value in a list and looks them up by name.
 */
#include "ui/widgets/string_properties.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/content/fields.h"

namespace Quarn::GameFramework {

void StringProperties::PropertyValue::Describe(Engine::Fields<PropertyValue>& fields) {
  fields.Add("Name", &PropertyValue::Name);
  fields.Add("Value", &PropertyValue::Value);
}

void StringProperties::Describe(Engine::Fields<StringProperties>& fields) {
  fields.Add("Properties", &StringProperties::Properties);
}
ENGINE_REGISTER_TYPE(StringProperties);

std::string StringProperties::GetString(const std::string& name) const {
  // Searches in list order, which is why the first of equal names wins.
  const auto found = std::ranges::find(Properties, name, &PropertyValue::Name);
  return found == Properties.end() ? "" : found->Value;
}

int StringProperties::GetInt(const std::string& name) const {
  // A missing name and a text that is no integer both end as 0, so a caller cannot tell them from
  // a stored 0.
  return Engine::ParseInt(GetString(name)).value_or(0);
}

}  // namespace Quarn::GameFramework
