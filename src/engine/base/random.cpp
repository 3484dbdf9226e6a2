/*
 * Draws random numbers and points from one shared generator, seeded once at start-up.
 */
#include "engine/base/random.h"

#include <random>

namespace Engine::Random {
namespace {

std::mt19937 generator{std::random_device{}()};

}  // namespace

// The distribution includes its upper end: `Below(0, 3)` gives 0, 1 or 2.
int Below(int min, int limit) { return std::uniform_int_distribution(min, limit - 1)(generator); }

float Range(float min, float max) {
  return glm::mix(min, max, std::uniform_real_distribution<float>()(generator));
}

Vec3 InsideUnitSphere() {
  while (true) {
    const Vec3 point{Range(-1, 1), Range(-1, 1), Range(-1, 1)};
    if (glm::dot(point, point) <= 1) return point;
  }
}

}  // namespace Engine::Random
