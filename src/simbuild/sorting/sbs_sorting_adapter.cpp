/*
 * Lets a sorting controller order a component's renderers. Applying an order stores it, passes it
 * on to the renderers and then runs the optional callback, which therefore sees the new values.
 */
#include "simbuild/sorting/sbs_sorting_adapter.h"

#include "engine/scene/scene_object.h"
#include "simbuild/sorting/sbs_sorting_controller.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSSortingAdapter::Describe(Fields<SBSSortingAdapter>& fields) {
  fields.Add("SortingId", &SBSSortingAdapter::sortingId_);
  fields.Add("Renderers", &SBSSortingAdapter::Renderers);
  fields.Add("Collider", &SBSSortingAdapter::Collider);
  fields.Add("isPoint", &SBSSortingAdapter::isPoint);
  fields.Add("SortingPoint1", &SBSSortingAdapter::SortingPoint1);
  fields.Add("SortingPoint2", &SBSSortingAdapter::SortingPoint2);
}
ENGINE_REGISTER_TYPE(SBSSortingAdapter);

float SBSSortingAdapter::SortingLineCenterHeight() const {
  // A point ignores its second end; a segment from y 2 to y 5 gives 3.5.
  return isPoint ? worldPoint1_.y : (worldPoint1_.y + worldPoint2_.y) / 2;
}

void SBSSortingAdapter::ApplySortingOrder(int sortingOrder, SortingLayer layerId) {
  baseSortingOrder_ = sortingOrder;
  // A layer with id 0 is recorded too, although the renderers then keep their own.
  CurrentSortingLayerId = layerId;
  SBSSortingControllerBase::ApplySortingOrderToRenderers(Renderers, sortingOrder, layerId);
  // A copy, since the callback may replace itself.
  if (const std::function<void()> callback = OnApplySortingOrder) callback();
}

Vec3 SBSSortingAdapter::GetWorldPosition() const { return GetTransform().Position(); }

}  // namespace Zelt::SimBuildSystemV2
