#pragma once

#include <string>

#include "engine/modules/module.h"

namespace Quarn::GameFramework {

/// The entry of a hot-update module. The module exports a subclass under the name that
/// "GameSetting.json" gives as `HotUpdateEntrance`. Each start-up makes one and starts it, in the
/// fresh and active scene "Runtime"; from then on it owns the game, and the core does not keep it.
class IHuEntrance : public Engine::ModuleObject {
 public:
  virtual void Start(const std::string& arg) = 0;
};

}  // namespace Quarn::GameFramework
