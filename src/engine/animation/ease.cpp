/*
 * Maps linear progress to eased progress, one formula for each kind, with both ends settled
 * beforehand.
 */
#include "engine/animation/ease.h"

#include <cmath>

namespace Engine {

float Eased(Ease ease, float t) {
  constexpr float kOvershoot = 1.7F;
  // The formulas cannot be left to meet the ends: at 1, OutExpo alone gives about 0.999, and Hold
  // would stay at 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float left = 1 - t;
  switch (ease) {
    case Ease::Linear:
      break;
    case Ease::Hold:
      return 0;
    case Ease::InOut:
      return t * t * (3 - 2 * t);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - left * left;
    case Ease::OutExpo:
      return 1 - std::exp2(-10 * t);
    case Ease::OutBack:
      // Overshoots and comes back: at 0.5 it is 1 + 0.25 * (0.85 - 0.5) = 1.0875.
      return 1 + left * left * (kOvershoot * t - left);
  }
  return t;
}

}  // namespace Engine
