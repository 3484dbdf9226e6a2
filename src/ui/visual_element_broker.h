#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/visual_element.h"
#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Hands out one styled element.
class VisualElementBroker : public Engine::Component {
 public:
  std::string ClassName;
  std::shared_ptr<Engine::StyleSheet> StyleSheet;

  static void Describe(Engine::Fields<VisualElementBroker>& fields);

  /// Built from the two fields when it is first asked for.
  Engine::VisualElement& VisualElement();

 private:
  std::optional<Engine::VisualElement> element_;
};

}  // namespace Quarn::GameFramework
