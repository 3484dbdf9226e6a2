#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Quarn::GameFramework {

/// Jitters its object around where that stood when the component was enabled.
class SimpleShake : public Engine::Component {
 public:
  /// What is left of the shake; `decreaseFactor` of it goes each second.
  float shakeDuration = 0;
  /// The farthest that it strays.
  float shakeAmount = 0.5F;
  float decreaseFactor = 1;
  bool Running = false;

  static void Describe(Engine::Fields<SimpleShake>& fields);

  void StartShake(float t, float amount);
  void StopShake();

 private:
  void OnEnable() override;
  void OnUpdate() override;

  Engine::Vec3 originalPos;
};

}  // namespace Quarn::GameFramework
