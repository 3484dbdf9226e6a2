/*
 * Answers questions about an entity and switches what it shows once it is initialised. Most calls
 * go from the entity to its parts and from there to the variants and their views. The shared state
 * is currentDir_ and isVObjectOn_, which together decide which sprite mask is on, so both setters
 * end in RefreshOwnMaskActive. The direction maps and the playable info stay empty until the
 * initialisation has run; lookups there find nothing before that, while the walks over Parts need
 * only the authored lists.
 */
#include "simbuild/entity/sbs_entity.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/footprint_scan.h"
#include "simbuild/entity/renderer_rules.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using namespace r417::GameCore;

void SBSEntity::Describe(Fields<SBSEntity>& fields) {
  fields.Add("BuiltinEntityType", &SBSEntity::BuiltinEntityType);
  fields.Add("WorldLandId", &SBSEntity::WorldLandId).Formerly("WorldZoneId");
  fields.Add("IsVertical", &SBSEntity::IsVertical);
  fields.Add("ShowHouseVolumeGizmo", &SBSEntity::ShowHouseVolumeGizmo);
  fields.Add("BuiltinBaseline", &SBSEntity::BuiltinBaseline);
  fields.Add("BuiltinPos", &SBSEntity::BuiltinPos);
  fields.Add("BuiltinFlip", &SBSEntity::BuiltinFlip);
  fields.Add("BuiltinDir", &SBSEntity::BuiltinDir);
  fields.Add("BuiltinPlane", &SBSEntity::BuiltinPlane);
  fields.Add("TrContent", &SBSEntity::TrContent);
  fields.Add("FacadeLevel", &SBSEntity::FacadeLevel);
  fields.Add("Parts", &SBSEntity::Parts);
  fields.Add("HouseId", &SBSEntity::HouseId);
  fields.Add("HousePickCollider", &SBSEntity::HousePickCollider);
  fields.Add("HouseCameraBounds", &SBSEntity::HouseCameraBounds);
  fields.Add("TrThumbnailCameraPoint", &SBSEntity::TrThumbnailCameraPoint);
  fields.Add("ThumbnailOrthoSize", &SBSEntity::ThumbnailOrthoSize);
  fields.Add("TrHouseStartWatchPoint", &SBSEntity::TrHouseStartWatchPoint);
  fields.Add("TrHouseInterior", &SBSEntity::TrHouseInterior);
  fields.Add("HouseLineDownHeight", &SBSEntity::HouseLineDownHeight);
  fields.Add("HouseLineExtWidth", &SBSEntity::HouseLineExtWidth);
  fields.Add("HouseLineUpHeight", &SBSEntity::HouseLineUpHeight);
  fields.Add("HouseLights", &SBSEntity::HouseLights);
  fields.Add("ColliderList", &SBSEntity::ColliderList);
  fields.Add("SpriteMaskList", &SBSEntity::SpriteMaskList);
}
ENGINE_REGISTER_TYPE(SBSEntity);

// Here, where the playables' types are complete.
SBSEntity::SBSEntity() = default;
SBSEntity::~SBSEntity() = default;

// The order is part by part, then variant by variant, and hidden variants are included. Callers
// that take the first match depend on that order.
std::vector<Ref<SBSEntityOfDir>> SBSEntity::AllViews() const {
  std::vector<Ref<SBSEntityOfDir>> views;
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) {
    std::ranges::copy(part->AllViews(), std::back_inserter(views));
  }
  return views;
}

void SBSEntity::SetCurrentDir(int dir) {
  // exchange stores the new direction and hands back the old one, so setting the same direction
  // again leaves the masks untouched. A direction without a mask of its own turns the others off.
  if (std::exchange(currentDir_, dir) != dir) RefreshOwnMaskActive();
}

bool SBSEntity::Shows(const SBSEntityOfTy& variant) const {
  // canSwitchTy_ comes from the first part alone and is false before the initialisation, when each
  // variant therefore counts as shown. If part 0 has two variants and CurrentTyIndex is 1, a part
  // with a single variant, index 0, shows nothing.
  return !canSwitchTy_ || variant.TyIndex == CurrentTyIndex;
}

Ref<Collider2D> SBSEntity::GetColliderOfDir(int dir) const {
  // find, unlike the map's index operator, adds no empty entry for an unknown direction.
  const auto found = colliders_.find(dir);
  return found == colliders_.end() ? nullptr : found->second;
}

Ref<Collider2D> SBSEntity::GetActiveCollider() const { return GetColliderOfDir(currentDir_); }

std::vector<Ref<Renderer>>* SBSEntity::GetRenderersOfCurrentDir() const {
  for (const Ref<SBSEntityOfDir>& view : AllViews()) {
    // The pointer leads into the view itself, not into the temporary list of views, so what the
    // caller changes there changes the view.
    if (view->Dir == currentDir_) return &view->Renderers;
  }
  return nullptr;
}

std::optional<std::vector<Ref<SkeletonAnimation>>> SBSEntity::GetSkeletonsOfCurrentDir() const {
  std::vector<Ref<SkeletonAnimation>> skeletons;
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) {
    for (const Ref<SBSEntityOfDir>& view : part->ViewsShownBy(this)) {
      if (view->Dir != currentDir_) continue;
      std::ranges::copy(SetEntries(view->Skeletons), std::back_inserter(skeletons));
    }
  }
  // No view of the direction and views without skeletons give the same answer.
  if (skeletons.empty()) return std::nullopt;
  return skeletons;
}

void SBSEntity::SetVObjectsActive(bool active) {
  // The flag must be stored before the masks are refreshed, because RefreshOwnMaskActive reads it.
  // The loop also reaches views of hidden variants and other directions, so an extra object is
  // already in the right state when its view is shown.
  isVObjectOn_ = active;
  for (const Ref<SBSEntityOfDir>& view : AllViews()) {
    if (view->VObject) view->VObject->SetActive(active);
  }
  RefreshOwnMaskActive();
}

void SBSEntity::RefreshOwnMaskActive() {
  for (const auto& [dir, mask] : masks_) {
    // With direction 2 current and the extra objects on, mask 2 is on and masks 1 and 3 are off;
    // with the objects off, all three are off.
    if (mask) mask->Owner().SetActive(isVObjectOn_ && dir == currentDir_);
  }
}

void SBSEntity::SwitchHouseInterior(bool shown) {
  if (HouseId <= 0) return;
  if (TrHouseInterior) TrHouseInterior->Owner().SetActive(shown);
  const std::vector<Ref<SBSEntityPart>> parts = Parts;  // what is switched may change the list
  for (const Ref<SBSEntityPart>& part : SetEntries(parts)) {
    if (const Ref<SceneObject> cover = part->Owner().Find("cover_in")) cover->SetActive(shown);
  }
}

void SBSEntity::SetVisualAlpha(float alpha) {
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) part->SetVisualAlpha(alpha);
}

void SBSEntity::SetVisualAlpha(SBSVisualGroup group, float alpha) {
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) part->SetVisualAlpha(group, alpha);
}

void SBSEntity::SetVisualTint(float darken) {
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) part->SetVisualTint(darken);
}

const SBSFurPlayableSeat* SBSEntity::GetSeatPos(int dir, int seatIndex) const {
  if (!furPlayableInfo_) return nullptr;
  for (const SBSFurPlayableSlot& slot : furPlayableInfo_->Slots) {
    // The first slot of the direction decides, even if a later one has more seats. The pointer
    // leads into that slot's seat list, so do not keep it across a change to the list.
    if (slot.Dir == dir) return &At(slot.Seats, seatIndex);
  }
  return nullptr;
}

void SBSEntity::SyncFurPlayableEntityInsId() {
  if (!furPlayableInfo_) return;
  for (SBSFurPlayableSlot& slot : furPlayableInfo_->Slots) {
    // ConnectPlayables calls this at the end of the initialisation, so an id set before then needs
    // no extra call.
    if (slot.BehaviorGraph) slot.BehaviorGraph.SetVariable(kFurEntityInsIdVariable, EntityInsId);
  }
}

std::vector<std::string> SBSEntity::ScanBuiltinOccupationConflicts() const {
  return ScanFootprints(*this);
}

std::vector<std::string> SBSEntity::ScanRendererGovernance() const {
  return ScanRendererRules(Owner());
}

}  // namespace Zelt::SimBuildSystemV2
