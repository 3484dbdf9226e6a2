#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Authored values on a template's root, for its view to read. Of equal keys the first counts.
class ParameterSets : public Engine::Component {
 public:
  struct Parameter {
    std::string Key;
    std::string Value;

    static void Describe(Engine::Fields<Parameter>& fields);
  };

  std::vector<Parameter> Parameters;

  static void Describe(Engine::Fields<ParameterSets>& fields);

  std::optional<std::string> GetStringValue(const std::string& key) const;
  /// 0 when it is missing or no integer.
  int GetIntValue(const std::string& key) const;
};

}  // namespace Quarn::GameFramework
