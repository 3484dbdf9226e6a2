#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace Engine {
class Label;
}

namespace Quarn::GameFramework {

/// Shows the text of one key on the label of its object, whenever it is told to refresh.
class LocLabel : public Engine::Component {
 public:
  std::string Key;
  /// The arguments of the template; without any it is shown unformatted.
  std::vector<std::string> ParamList;

  static void Describe(Engine::Fields<LocLabel>& fields);

  /// An empty key shows nothing, and a missing one is an error.
  void RefreshText();
  Engine::Ref<Engine::Label> GetText();

 private:
  Engine::Ref<Engine::Label> _text;
};

}  // namespace Quarn::GameFramework
