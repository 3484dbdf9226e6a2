#pragma once

#include <span>

// The water level at `t` seconds, for the two ways in which it can move by itself.

namespace Zelt::SimBuildSystemV2 {

/// From `low` up to `high` and back in every `period`.
float SwingingLevel(float low, float high, float period, float t);

/// Stays at each of `levels` for `hold`, then eases to the next within `period`, round and round.
float SteppedLevel(std::span<const float> levels, float hold, float period, float t);

}  // namespace Zelt::SimBuildSystemV2
