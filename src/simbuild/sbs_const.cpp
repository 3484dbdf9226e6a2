#include "simbuild/sbs_const.h"

#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2::SBSConst {

int OrderInLayer(int stackLayer, int offset) {
  return Engine::FloorToInt(static_cast<double>(stackLayer) * LAYER_STRIDE + offset);
}

float CharFootYOffset() { return SBSGlobalSettingV2::Required().DefaultTileSize.y; }

}  // namespace Zelt::SimBuildSystemV2::SBSConst
