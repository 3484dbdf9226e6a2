/*
 * Both functions keep no state: they fold the time into one round and ease within it.
 */
#include "terrain/water_level.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/math.h"

namespace Zelt::SimBuildSystemV2 {

float SwingingLevel(float low, float high, float period, float t) {
  const float angle = 2 * std::numbers::pi_v<float> * glm::fract(t / period);
  return std::lerp(low, high, Engine::Clamp01(0.5F - 0.5F * std::cos(angle)));
}

float SteppedLevel(std::span<const float> levels, float hold, float period, float t) {
  const int count = static_cast<int>(levels.size());
  const float segment = period + std::max(hold, 0.0F);
  // With levels {0, 1}, hold 2 and period 3 a segment lasts 5 s; t = 8.5 is 3.5 s into step 1, so
  // halfway from 1 back to 0.
  const float inRound = glm::mod(t, segment * static_cast<float>(count));
  const int step = std::clamp(Engine::FloorToInt(inRound / segment), 0, count - 1);
  const float inSegment = inRound - segment * static_cast<float>(step);
  return std::lerp(levels[step], levels[(step + 1) % count],
                   glm::smoothstep(0.0F, period, inSegment - hold));
}

}  // namespace Zelt::SimBuildSystemV2
