#pragma once

#include "engine/base/math.h"

/// Chance for looks and sounds, on the main thread.
namespace Engine::Random {

float Range(float min, float max);
Vec3 InsideUnitSphere();

}  // namespace Engine::Random
