#pragma once

#include <string>
#include <vector>

#include "engine/base/files.h"

namespace Quarn::Content {

/// What decoding one image may take at publish: more than any image that the player can afford,
/// so that what is refused here is refused for its cost and not by a slow machine.
struct ImageBudget {
  double seconds = 20;
  double cpuSeconds = 10;
  std::int64_t bytes = std::int64_t{1} << 30;
};

/// Decodes every PNG file and draws every SVG file of `source`'s app/ and package/, as the player
/// does: an SVG file at its usual density and at each that a texture record of the source gives
/// it. Each is decoded in a process of its own, which is stopped past `budget`. Answers a line for
/// each image that the player would refuse or that exceeds the budget, naming the file below
/// `source`; none when all are sound.
std::vector<std::string> CheckImages(const Engine::Path& source, const ImageBudget& budget = {});

}  // namespace Quarn::Content
