/*
 * Defines the identifier of the root floor's grid, and gives the identifier type its field names
 * and text form.
 */
#include "simbuild/sbs_runtime_grid_id.h"

#include "engine/base/format.h"

namespace Zelt::SimBuildSystemV2 {

// The constructor takes the direction before the index, unlike the order of the members: direction
// 1, index 0.
const SBSRuntimeGridId SBSRuntimeGridId::RootFloorId(-1, 1, 0, SBSGridPlaneType::Horizontal);

void SBSRuntimeGridId::Describe(Engine::Fields<SBSRuntimeGridId>& fields) {
  fields.Add("HostEntityInsId", &SBSRuntimeGridId::HostEntityInsId);
  fields.Add("Index", &SBSRuntimeGridId::Index);
  fields.Add("GridDir", &SBSRuntimeGridId::GridDir);
  fields.Add("GridPlaneTy", &SBSRuntimeGridId::GridPlaneTy);
}

std::string SBSRuntimeGridId::ToString() const {
  return Engine::Format("Entity_{0}_G{1}_{2}_p{3}", HostEntityInsId, GridDir, Index, GridPlaneTy);
}

}  // namespace Zelt::SimBuildSystemV2
