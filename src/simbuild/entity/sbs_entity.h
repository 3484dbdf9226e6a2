#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite_mask.h"
#include "simbuild/entity/sbs_entity_part.h"

namespace r417::GameCore {
class SBSFurPlayableInfo;
struct SBSFurPlayableSeat;
struct SlotRef;
}  // namespace r417::GameCore

namespace Zelt::SimBuildSystemV2 {

/// Anything but `None` belongs to the structure of a world or a house.
enum class SBSBuiltinEntityType {
  None = 0,
  WorldFloor = 1,
  HouseFloor = 2,
  Wall = 4,
  InnerBase = 6,
  UpperFloor = 7,
};
ENGINE_ENUM_NAMES(SBSBuiltinEntityType, None, WorldFloor, HouseFloor, Wall, InnerBase, UpperFloor);

// These two are for the gameplay code.
enum class EntityKindV2 { Infrastructure, Dynamic };
ENGINE_ENUM_NAMES(EntityKindV2, Infrastructure, Dynamic);

enum class InfrastructureRoleV2 { Floor, WallLeft, WallRight, OuterWallLeft, OuterWallRight };
ENGINE_ENUM_NAMES(InfrastructureRoleV2, Floor, WallLeft, WallRight, OuterWallLeft, OuterWallRight);

/// The root of something that stands on a grid: furniture, a house shell, a floor or a wall.
///
/// An entity has parts, a part has type variants, and a variant has a view for each direction.
/// Directions count from 1; parts and variants from 0. The gameplay code instantiates the template,
/// sets the ids and initialises it once; from then on it shows the views that it wants.
class SBSEntity : public Engine::Component {
 public:
  template <class T>
  using ByDirection = std::map<int, T>;

  SBSBuiltinEntityType BuiltinEntityType = SBSBuiltinEntityType::None;
  /// The first decides what the entity can do.
  std::vector<Engine::Ref<SBSEntityPart>> Parts;
  // One for each direction.
  std::vector<Engine::Ref<Engine::Collider2D>> ColliderList;
  std::vector<Engine::Ref<Engine::SpriteMask>> SpriteMaskList;

  // Where a built-in child stands on its host part.
  int BuiltinBaseline = 3;
  Engine::Vec2i BuiltinPos;
  /// Swaps x and y of its footprint.
  bool BuiltinFlip = false;
  int BuiltinDir = 1;
  SBSGridPlaneType BuiltinPlane = SBSGridPlaneType::Horizontal;

  // Of a house.
  int HouseId = 0;
  Engine::Ref<Engine::Transform> TrHouseInterior;
  // These two are switched off by the initialisation.
  Engine::Ref<Engine::BoxCollider> HouseCameraBounds;
  std::vector<Engine::Ref<Engine::Light2D>> HouseLights;

  // Authored for the gameplay code and the tools.
  int WorldLandId = 1;
  bool IsVertical = false;
  bool ShowHouseVolumeGizmo = true;
  Engine::Ref<Engine::Transform> TrContent;
  int FacadeLevel = 0;
  Engine::Ref<Engine::Collider2D> HousePickCollider;
  Engine::Ref<Engine::Transform> TrThumbnailCameraPoint;
  float ThumbnailOrthoSize = 3;
  Engine::Ref<Engine::Transform> TrHouseStartWatchPoint;
  float HouseLineDownHeight = 0;
  float HouseLineExtWidth = 0;
  int HouseLineUpHeight = 1;

  // The gameplay code's state. Setting any of it only stores the value.
  int EntityInsId = 0;
  int ItemInsId = 0;
  std::string SortingId;
  int CurrentTyIndex = 0;
  bool IsLightOn = false;
  std::string TopoSortingDebugInfo;
  // These two get their first values from the initialisation.
  bool CanRotate = false;
  bool CanFlip = false;

  static void Describe(Engine::Fields<SBSEntity>& fields);

  SBSEntity();
  ~SBSEntity() override;

  // Initialisation. It runs once, and what a failure leaves done is not undone.

  void RuntimeInit();
  /// For a house, in place of `RuntimeInit`; it leaves the surface grids to the next two.
  void RuntimeInitHouseShell();
  /// The grids and built-in children of the parts that are no `ShellSurface`. The children are
  /// put on their grids, but not initialised.
  void RuntimeInitSurfaceAndBuiltin();
  void RuntimeInitShellSurfaces();

  // Known from then on.

  Engine::Ref<SBSEntityPart> Part0() const { return part0_; }
  bool CanSwitchTy() const { return canSwitchTy_; }
  bool HasLight() const { return !lights_.empty(); }
  bool HasVObject() const { return hasVObject_; }
  bool Interactive() const { return HasLight() || HasVObject(); }
  const ByDirection<Engine::Ref<Engine::Collider2D>>& ColliderDic() const { return colliders_; }
  const ByDirection<Engine::Ref<Engine::SpriteMask>>& SpriteMaskDic() const { return masks_; }
  const ByDirection<Engine::Ref<Engine::SceneObject>>& LightDic() const { return lights_; }
  /// Of a house shell: the first "cover_in/roof_inner" below a part, and that part.
  Engine::Ref<Engine::Transform> TrRoofInner() const { return trRoofInner_; }
  Engine::Ref<SBSEntityPart> RoofInnerPart() const { return roofInnerPart_; }

  // Where it is and how it faces.

  bool IsBuiltin() const { return BuiltinEntityType != SBSBuiltinEntityType::None; }
  Engine::Transform& Transform() const { return GetTransform(); }
  Engine::Vec3 GetWorldPosition() const { return GetTransform().Position(); }
  void SetTopoDebugInfo(std::string info) { TopoSortingDebugInfo = std::move(info); }

  int CurrentDir() const { return currentDir_; }
  /// Only the sprite masks follow; views, colliders and lights are the caller's to switch.
  void SetCurrentDir(int dir);
  /// Whether the variant is the current one, or the entity has no choice of variants.
  bool Shows(const SBSEntityOfTy& variant) const;
  Engine::Ref<Engine::Collider2D> GetColliderOfDir(int dir) const;
  Engine::Ref<Engine::Collider2D> GetActiveCollider() const;
  /// The list of the first view of that direction, in whichever variant; null without one.
  std::vector<Engine::Ref<Engine::Renderer>>* GetRenderersOfCurrentDir() const;
  /// Those of the shown variants; nothing in place of an empty list.
  std::optional<std::vector<Engine::Ref<Engine::SkeletonAnimation>>> GetSkeletonsOfCurrentDir()
      const;

  // What it shows.

  bool IsVObjectOn() const { return isVObjectOn_; }
  void SetVObjectsActive(bool active);
  /// The mask of the current direction is on while the extra objects are; all others are off.
  void RefreshOwnMaskActive();
  /// `TrHouseInterior` and each part's "cover_in". Only with a `HouseId` above 0.
  void SwitchHouseInterior(bool shown);
  void SetVisualAlpha(float alpha);
  void SetVisualAlpha(SBSVisualGroup group, float alpha);
  void SetVisualTint(float darken);

  // Playables.

  bool HasFurPlayable() const { return hasFurPlayable_; }
  const Engine::Ref<r417::GameCore::SBSFurPlayableInfo>& FurPlayableInfo() const {
    return furPlayableInfo_;
  }
  const ByDirection<std::vector<r417::GameCore::SlotRef>>& FurPlayableSlotDic() const {
    return slots_;
  }
  /// From the first slot of that direction; null without one. An index beyond its seats is an
  /// out-of-range error.
  const r417::GameCore::SBSFurPlayableSeat* GetSeatPos(int dir, int seatIndex) const;
  /// Writes `EntityInsId` into every slot's graph. Call it again after changing the id.
  void SyncFurPlayableEntityInsId();

  // For authoring tools: messages about what is wrong with a template. They need no initialisation.

  /// Footprints that overlap, and twin grids that do not line up.
  std::vector<std::string> ScanBuiltinOccupationConflicts() const;
  /// Broken lists, loose renderers, and wrong sorting layers and orders.
  std::vector<std::string> ScanRendererGovernance() const;

 private:
  enum class Flavour { Ordinary, HouseShell };

  void Initialize(Flavour flavour);
  void DecideAbilities();
  void MoveToEntityLayer(Flavour flavour);
  void MapCollidersAndMasks();
  void InitializeParts(Flavour flavour);
  void ShowFirstDirection(SBSEntityOfTy& variant);
  void ConnectPlayables();
  void InitializeSurfaces(bool shellSurfaces);
  std::vector<Engine::Ref<SBSEntityOfDir>> AllViews() const;

  Engine::Ref<r417::GameCore::SBSFurPlayableInfo> furPlayableInfo_;
  Engine::Ref<SBSEntityPart> part0_;
  Engine::Ref<Engine::Transform> trRoofInner_;
  Engine::Ref<SBSEntityPart> roofInnerPart_;
  ByDirection<Engine::Ref<Engine::Collider2D>> colliders_;
  ByDirection<Engine::Ref<Engine::SpriteMask>> masks_;
  ByDirection<Engine::Ref<Engine::SceneObject>> lights_;
  ByDirection<std::vector<r417::GameCore::SlotRef>> slots_;
  int currentDir_ = 1;
  bool canSwitchTy_ = false;
  bool hasVObject_ = false;
  bool isVObjectOn_ = false;
  bool hasFurPlayable_ = false;
  bool initialized_ = false;
};

}  // namespace Zelt::SimBuildSystemV2
