#pragma once

#include "engine/base/enum_names.h"

namespace Engine {

/// How progress is spread over time. `Hold` stays at the start until the time is up, and `InOut`
/// starts and ends at rest.
enum class Ease { Linear, Hold, InOut, InQuad, OutQuad, OutExpo, OutBack };
ENGINE_ENUM_NAMES(Ease, Linear, Hold, InOut, InQuad, OutQuad, OutExpo, OutBack);

/// The progress at `t`: exactly 0 up to a `t` of 0, and exactly 1 from 1 on.
float Eased(Ease ease, float t);

}  // namespace Engine
