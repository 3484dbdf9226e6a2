/*
 * While running, puts the object at a new random point around a base position in each update, and
 * back on the base when the time is used up.
 */
#include "ui/widgets/simple_shake.h"

#include "engine/base/random.h"
#include "engine/host/time.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework {

using namespace Engine;

void SimpleShake::Describe(Fields<SimpleShake>& fields) {
  fields.Add("shakeDuration", &SimpleShake::shakeDuration);
  fields.Add("shakeAmount", &SimpleShake::shakeAmount);
  fields.Add("decreaseFactor", &SimpleShake::decreaseFactor);
  fields.Add("Running", &SimpleShake::Running);
}
ENGINE_REGISTER_TYPE(SimpleShake);

void SimpleShake::StartShake(float t, float amount) {
  shakeDuration = t;
  shakeAmount = amount;
  Running = true;
}

void SimpleShake::StopShake() {
  // Without this check, a stop with no shake running would still move the object to the base.
  if (!Running) return;
  shakeDuration = 0;
  Running = false;
  GetTransform().SetLocalPosition(originalPos);
}

void SimpleShake::OnEnable() { originalPos = GetTransform().LocalPosition(); }

void SimpleShake::OnUpdate() {
  if (!Running) return;
  if (shakeDuration <= 0) return StopShake();
  // Added to the base and not to the current position, so the steps do not add up to a drift.
  GetTransform().SetLocalPosition(originalPos + Random::InsideUnitSphere() * shakeAmount);
  shakeDuration -= Time::Delta() * decreaseFactor;
}

}  // namespace Quarn::GameFramework
