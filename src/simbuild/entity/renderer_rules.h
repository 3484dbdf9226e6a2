#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace Zelt::SimBuildSystemV2 {

/// Reports what breaks the rules H15 and H17 to H24 on and below an entity's object. Each renderer
/// there must get its order in one of four ways: from a direction view that lists it, as a grid's
/// tilemap, or as authored under a "cover", "cover_in" or "seam" node.
std::vector<std::string> ScanRendererRules(Engine::SceneObject& root);

}  // namespace Zelt::SimBuildSystemV2
