#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Authored texts by name. Of equal names the first counts.
class StringProperties : public Engine::Component {
 public:
  struct PropertyValue {
    std::string Name;
    std::string Value;

    static void Describe(Engine::Fields<PropertyValue>& fields);
  };

  std::vector<PropertyValue> Properties;

  static void Describe(Engine::Fields<StringProperties>& fields);

  /// "" when it is missing.
  std::string GetString(const std::string& name) const;
  /// 0 when it is missing or no integer.
  int GetInt(const std::string& name) const;
};

}  // namespace Quarn::GameFramework
