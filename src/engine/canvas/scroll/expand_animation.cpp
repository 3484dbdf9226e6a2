/*
 * Eases an amount towards its end by the square of the time that remains.
 */
#include "engine/canvas/scroll/expand_animation.h"

#include "engine/base/math.h"

namespace Engine {

float ExpandAnimation::Amount() const {
  // Also keeps a duration of 0 from reaching the division.
  if (IsDone()) return to_;
  const float remaining = 1 - static_cast<float>(Time::Now(clock_) - start_) / seconds_;
  // Halfway from 0 to 1, 0.5 squared leaves 0.25 to go, so the amount is 0.75.
  return glm::mix(to_, from_, remaining * remaining);
}

}  // namespace Engine
