#pragma once

#include <string>
#include <vector>

namespace Zelt::SimBuildSystemV2 {

class SBSEntity;

/// Reports, for an entity and all its built-in children, parts that cover the same cells, twin
/// grids that do not line up, and children that collide on their host's grid.
std::vector<std::string> ScanFootprints(const SBSEntity& root);

}  // namespace Zelt::SimBuildSystemV2
