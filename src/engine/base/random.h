#pragma once

#include "engine/base/math.h"

/// Chance for looks and sounds, on the main thread.
namespace Engine::Random {

float Range(float min, float max);
/// From `min` up to but without `limit`, which must be greater.
int Below(int min, int limit);
Vec3 InsideUnitSphere();

}  // namespace Engine::Random
