// The one-time initialisation of SBSEntity.

#include <algorithm>

#include "boot/services/g_util.h"
#include "boot/services/log.h"
#include "playables/sbs_fur_playable_info.h"
#include "simbuild/entity/sbs_entity.h"
#include "simbuild/sbs_global_setting_v2.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;
using Quarn::GameFramework::GUtil;
using r417::GameCore::SBSFurPlayableInfo;
namespace Log = Quarn::GameFramework::Log;

// The parts set up their surfaces here as well, so neither of the two surface calls may follow. A
// part with a grid would fail the second time, its key being in the map already.
void SBSEntity::RuntimeInit() { Initialize(Flavour::Ordinary); }

void SBSEntity::RuntimeInitHouseShell() {
  Initialize(Flavour::HouseShell);
  // This search stops at the first part that has the node; without one, both roof fields stay
  // null.
  for (const Ref<SBSEntityPart>& part : SetEntries(Parts)) {
    if (const Ref<SceneObject> roof = part->Owner().Find("cover_in/roof_inner")) {
      trRoofInner_ = roof->GetTransform();
      roofInnerPart_ = part;
      return;
    }
  }
}

void SBSEntity::RuntimeInitSurfaceAndBuiltin() { InitializeSurfaces(false); }

void SBSEntity::RuntimeInitShellSurfaces() { InitializeSurfaces(true); }

void SBSEntity::InitializeSurfaces(bool shellSurfaces) {
  for (const Ref<SBSEntityPart>& part : FullList(Parts, *this, "Parts")) {
    // ShellSurface splits the parts between the two public calls. With the flags false, true,
    // false, RuntimeInitSurfaceAndBuiltin takes parts 0 and 2, and RuntimeInitShellSurfaces takes
    // part 1.
    if (part->ShellSurface == shellSurfaces) part->RuntimeInitSurfaceAndBuiltin();
  }
}

void SBSEntity::Initialize(Flavour flavour) {
  const auto path = [this] { return GUtil::GetHierarchyPath(GetTransform()); };
  if (initialized_) throw Error(ErrorKind::InvalidOperation, path() + " already initialized");
  // Set before anything can fail, so a run that threw halfway cannot be repeated on a
  // half-prepared entity.
  initialized_ = true;
  if (HouseCameraBounds) HouseCameraBounds->SetEnabled(false);
  // This has to come before DecideAbilities, which takes the front of the list.
  if (Parts.empty()) {
    Log::Error("[SBSEntity.RuntimeInit] NO PARTS! path=" + path());
    throw Error(ErrorKind::InvalidOperation, path() + " no parts");
  }

  // Must run before InitializeParts, which asks Shows and so needs canSwitchTy_.
  DecideAbilities();
  MoveToEntityLayer(flavour);
  MapCollidersAndMasks();
  InitializeParts(flavour);
  hasVObject_ =
      std::ranges::any_of(AllViews(), [](const auto& view) { return view->VObject != nullptr; });
  for (const Ref<Light2D>& light : SetEntries(HouseLights)) light->SetEnabled(false);
  ConnectPlayables();
}

void SBSEntity::DecideAbilities() {
  part0_ = FullList(Parts, *this, "Parts").front();
  const auto variants = FullList(part0_->EntityOfTyList, *part0_, "EntityOfTyList");
  // Part 0 speaks for the whole entity. An entity that is neither a house nor built in can rotate
  // if its first variant has two or more views, and otherwise it can flip: four views mean
  // rotating, one view means flipping. A house is given only the flip, and a built-in entity gets
  // neither.
  canSwitchTy_ = variants.size() >= 2;
  if (HouseId != 0) {
    CanFlip = true;
  } else if (!IsBuiltin()) {
    CanRotate = !variants.empty() && variants.front()->EntityOfDirList.size() >= 2;
    if (!CanRotate) CanFlip = true;
  }
}

void SBSEntity::MoveToEntityLayer(Flavour flavour) {
  const SBSGlobalSettingV2& settings = SBSGlobalSettingV2::Required(this);
  const int layer = settings.EntityLayer();
  // A negative number means that the layer does not exist. The nodes then keep their layers and
  // the initialisation goes on.
  if (layer < 0) {
    Log::Error("[SBSEntity.RuntimeInit] {Name} keeps its layer: there is no layer {Layer}",
               Owner().name, settings.EntityLayerMaskName);
    return;
  }
  Owner().layer = layer;
  if (flavour == Flavour::HouseShell) return;
  // Inactive nodes are included because views and variants that are hidden now may be shown later.
  // A house shell has returned above with only its root moved.
  for (const auto& node : Owner().SelfAndDescendants(Search::IncludeInactive)) node->layer = layer;
}

void SBSEntity::MapCollidersAndMasks() {
  // The place in the list gives the direction, counted from 1: three colliders get the keys 1, 2
  // and 3, and only the one of the current direction is enabled. Reordering the list reassigns the
  // directions.
  for (int dir = 1; const auto& collider : FullList(ColliderList, *this, "ColliderList")) {
    collider->SetEnabled(dir == currentDir_);
    colliders_[dir++] = collider;
  }
  for (int dir = 1; const auto& mask : FullList(SpriteMaskList, *this, "SpriteMaskList")) {
    mask->Owner().SetActive(false);
    masks_[dir++] = mask;
  }
}

void SBSEntity::InitializeParts(Flavour flavour) {
  for (int partIndex = 0; const Ref<SBSEntityPart>& part : FullList(Parts, *this, "Parts")) {
    part->PartIndex = partIndex++;
    if (flavour == Flavour::HouseShell) {
      part->RuntimeInitHouseShell();
    } else {
      part->RuntimeInit();
    }
    // Set only after the part's own initialisation, which therefore cannot rely on ParentEntity.
    part->ParentEntity = this;

    const auto variants = FullList(part->EntityOfTyList, *part, "EntityOfTyList");
    for (int tyIndex = 0; const Ref<SBSEntityOfTy>& variant : variants) {
      // The index must be in place before Shows compares it with CurrentTyIndex.
      variant->TyIndex = tyIndex++;
      if (Shows(*variant)) {
        ShowFirstDirection(*variant);
      } else {
        variant->Owner().SetActive(false);
      }
    }
    SwitchHouseInterior(false);
  }
}

void SBSEntity::ShowFirstDirection(SBSEntityOfTy& variant) {
  for (const auto& view : FullList(variant.EntityOfDirList, variant, "EntityOfDirList")) {
    view->Owner().SetActive(view->Dir == 1);
    if (view->VObject) view->VObject->SetActive(false);
    if (const Ref<SceneObject> light = view->Light()) {
      // One light is kept for a direction: a later view of the same direction replaces the earlier
      // entry, though both lights are switched off.
      lights_[view->Dir] = light;
      light->SetActive(false);
    }
  }
}

void SBSEntity::ConnectPlayables() {
  furPlayableInfo_ = Owner().GetComponent<SBSFurPlayableInfo>();
  if (!furPlayableInfo_) return;
  hasFurPlayable_ = true;
  for (int index = 0; const auto& slot : furPlayableInfo_->Slots) {
    // The index is the slot's place in Slots, not its place within the direction. Slots of the
    // directions 1, 2 and 1 give direction 1 the indexes 0 and 2.
    slots_[slot.Dir].push_back({furPlayableInfo_, index++});
  }
  SyncFurPlayableEntityInsId();
}

}  // namespace Zelt::SimBuildSystemV2
