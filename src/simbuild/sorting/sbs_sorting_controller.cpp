/*
 * Spreads a base order over a list of renderers, and on creation takes the debug log switch from
 * the global settings.
 */
#include "simbuild/sorting/sbs_sorting_controller.h"

#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSSortingControllerBase::Describe(Fields<SBSSortingControllerBase>& fields) {
  fields.Add("EnableDebugGizmos", &SBSSortingControllerBase::EnableDebugGizmos);
}
ENGINE_REGISTER_TYPE(SBSSortingController);

void SBSSortingControllerBase::OnCreate() {
  EnableDebugLog = SBSGlobalSettingV2::Required(this).EnableSortingDebugLog;
}

void SBSSortingControllerBase::ApplySortingOrderToRenderers(
    const std::vector<Ref<Renderer>>& renderers, int baseOrder, SortingLayer layerId) {
  constexpr double kFirstOffset = 20;
  constexpr double kStep = 10;
  for (int place = 0; place < std::ssize(renderers); ++place) {
    if (!renderers[place]) continue;
    // The place in the list counts, so a null renderer leaves a gap: from base 100, places 0 and 2
    // get 120 and 140. Adding in double avoids integer overflow.
    renderers[place]->sortingOrder = FloorToInt(baseOrder + kFirstOffset + kStep * place);
    if (layerId.id != 0) renderers[place]->sortingLayer = layerId;
  }
}

}  // namespace Zelt::SimBuildSystemV2
