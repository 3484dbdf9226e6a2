#pragma once

#include "simbuild/cells.h"
#include "simbuild/sbs_cell_space.h"

namespace Zelt::SimBuildSystemV2::SBSUtil {

/// Whether the grid's x axis runs to the left in the world, as that of a north-east wall does.
bool IsVerticalGridNe(const ISBSCellSpace& space);
bool IsVerticalGridNe(const Engine::Tilemap& tilemap);

/// The centre, then the square rings around it up to `maxRange`, each counter-clockwise from its
/// lower left corner.
CellSequence TraverseGridByDistance(int cx, int cy, int maxRange);

}  // namespace Zelt::SimBuildSystemV2::SBSUtil
