/*
 * Gives an outline drawer the polyline on its own object, and names the fields of the two kinds of
 * drawer. The base class finds or adds the component and keeps it; the derived classes add only
 * input data.
 */
#include "simbuild/sbs_outline_drawers.h"

#include "engine/scene/scene_object.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

Ref<Polyline> SBSOutlineDrawer::Polyline() {
  // The qualified name is needed because plain `Polyline` means this method inside the class.
  if (!polyline_) polyline_ = Owner().GetOrAddComponent<Engine::Polyline>();
  return polyline_;
}

void SBSTilemapOutlineDrawer::Describe(Fields<SBSTilemapOutlineDrawer>& fields) {
  fields.Add("TargetTilemap", &SBSTilemapOutlineDrawer::TargetTilemap);
  fields.Add("PreviewColor", &SBSTilemapOutlineDrawer::PreviewColor);
  fields.Add("Padding", &SBSTilemapOutlineDrawer::Padding);
}
ENGINE_REGISTER_TYPE(SBSTilemapOutlineDrawer);

void SBSGridOutlinePointInfo::Describe(Fields<SBSGridOutlinePointInfo>& fields) {
  fields.Add("TargetTilemap", &SBSGridOutlinePointInfo::TargetTilemap);
  fields.Add("Corner", &SBSGridOutlinePointInfo::Corner);
}

void SBSGridOutlineDrawer::Describe(Fields<SBSGridOutlineDrawer>& fields) {
  fields.Add("PointInfoList", &SBSGridOutlineDrawer::PointInfoList);
}
ENGINE_REGISTER_TYPE(SBSGridOutlineDrawer);

}  // namespace Zelt::SimBuildSystemV2
