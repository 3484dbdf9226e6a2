#pragma once

#include "engine/base/active_list.h"
#include "engine/scene/component.h"

namespace Zelt::SimBuildSystemV2 {

/// Makes its object, with all below it, show in the water nearby.
class ReferenceRiverReflectable : public Engine::Component {
 public:
  /// How far above the object's origin the line lies that it is mirrored about.
  float FootOffset = 0;

  static void Describe(Engine::Fields<ReferenceRiverReflectable>& fields);
  static Engine::ActiveList<ReferenceRiverReflectable>& AllEnabled();

 private:
  void OnEnable() override { AllEnabled().Add(*this); }
  void OnDisable() override { AllEnabled().Remove(*this); }
  bool RunsInEditMode() const override { return true; }
  bool AllowsMultiple() const override { return false; }
};

}  // namespace Zelt::SimBuildSystemV2
