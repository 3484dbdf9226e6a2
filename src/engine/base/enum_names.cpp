/*
 * Maps enumeration values to names and back by linear search in two lists, where a name and its
 * value share a position.
 */
#include "engine/base/enum_names.h"

#include <algorithm>

#include "engine/base/text.h"

namespace Engine {

std::string EnumNames::NameOf(std::int64_t value) const {
  const auto found = std::ranges::find(values_, value);
  return found == values_.end() ? std::to_string(value) : names_[found - values_.begin()];
}

std::optional<std::int64_t> EnumNames::ValueOf(std::string_view name) const {
  const auto found = std::ranges::find(names_, name);
  if (found == names_.end()) return std::nullopt;
  return values_[found - names_.begin()];
}

std::vector<std::string> EnumNames::SplitNames(std::string_view commaSeparated) {
  std::vector<std::string> names = Split(commaSeparated, ',');
  // The text may be stringized macro arguments, "A, B", so names after a comma start with a space.
  for (std::string& name : names) name = Trim(name);
  return names;
}

}  // namespace Engine
