#pragma once

#include <tsl/ordered_map.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sorting_group.h"
#include "simbuild/entity/sbs_entity_views.h"
#include "simbuild/entity/visual_group_table.h"
#include "simbuild/sbs_grid.h"
#include "simbuild/sbs_visual_group_tag.h"

namespace Zelt::SimBuildSystemV2 {

class SBSEntity;

/// Tells the surface grids of one part apart.
struct SurfaceKey {
  int dir = 0;
  SBSGridPlaneType plane = SBSGridPlaneType::Horizontal;

  /// "(1, Horizontal)".
  std::string ToString() const;
  bool operator==(const SurfaceKey&) const = default;

  struct Hash {
    std::size_t operator()(SurfaceKey key) const {
      return std::hash<Engine::Vec2i>()({key.dir, static_cast<int>(key.plane)});
    }
  };
};

/// One block of the cells that an entity covers, with its looks and its surfaces. On the ground
/// layer it is one unit of sorting.
class SBSEntityPart : public Engine::Component {
 public:
  using SurfaceGrids = tsl::ordered_map<SurfaceKey, Engine::Ref<SBSGrid>, SurfaceKey::Hash>;

  static constexpr int VISUAL_GROUP_COUNT = 3;
  /// "_Color".
  static const Engine::PropertyId COLOR_ID;

  /// The footprint's first cell, among the entity's own cells.
  Engine::Vec2i Pos;
  /// They stand on this part's surface grids.
  std::vector<Engine::Ref<SBSEntity>> BuiltinEntities;
  std::vector<Engine::Ref<SBSGrid>> SurfaceGridList;
  /// The author's drawing of the footprint; hidden by the initialisation.
  Engine::Ref<Engine::Tilemap> TmOccupation;
  Engine::Ref<Engine::TilemapRenderer> TmrOccupation;
  Engine::Vec2i OccSize{3, 3};
  /// The storey, 0 being the ground.
  int StackLayer = 0;
  bool SubPart = false;
  int FacadeLevel = 0;
  /// In a house shell: its grids wait for `SBSEntity::RuntimeInitShellSurfaces`.
  bool ShellSurface = false;
  std::vector<Engine::Ref<SBSEntityOfTy>> EntityOfTyList;

  /// What a sorting grid knows the part by; the gameplay code sets it.
  std::string SortingId;

  // Set by the initialisation.
  int PartIndex = 0;
  Engine::Ref<SBSEntity> ParentEntity;
  /// The order of the last of its own renderers.
  int ChildrenStartSortingOrder = 0;

  static void Describe(Engine::Fields<SBSEntityPart>& fields);

  Engine::Transform& Transform() const { return GetTransform(); }
  /// A sub-part has no footprint cells and no sorting order of its own.
  bool IsSubPart() const { return SubPart || StackLayer > 0; }
  /// The footprint without `Pos`, column by column.
  CellSequence EnumOccLocalCells() const;
  /// The views of all its variants, in order.
  std::vector<Engine::Ref<SBSEntityOfDir>> AllViews() const;
  /// Those of the variant that its entity shows; all of them unless it can switch variants.
  std::vector<Engine::Ref<SBSEntityOfDir>> ViewsShownBy(const SBSEntity* entity) const;

  // Known from the initialisation on.

  const CellSet& OccCells() const { return occCells_; }
  Engine::Ref<Engine::SortingGroup> SortingGroup() const { return sortingGroup_; }
  const SurfaceGrids& SurfaceGridDic() const { return surfaceGrids_; }
  /// Whether sprite masks act on its view of direction 1.
  bool CanPenetrate() const { return canPenetrate_; }
  /// A plain part with one renderer a view needs no sorting group: the renderer takes the order.
  bool UseSingleRenderer() const { return useSingleRenderer_; }

  // Sorting.

  void ApplySortingOrder(int order);
  int CurrentSortingOrder() const;
  Engine::Ref<Engine::Renderer> GetSingleRenderer(int dir) const;

  // Fading and darkening. What stands on its grids, and nested parts and entities, are left alone.

  void SetVisualAlpha(float alpha);
  void SetVisualAlpha(SBSVisualGroup group, float alpha);
  void SetVisualTint(float darken);
  /// Finds the renderers and takes their colours as the base. The first fade or tint calls it.
  void CollectVisualRenderers();

 private:
  friend class SBSEntity;

  using VisualGroups = std::array<VisualGroupTable, VISUAL_GROUP_COUNT>;

  void RuntimeInit();
  /// Everything but the surfaces.
  void RuntimeInitHouseShell();
  void RuntimeInitSurfaceAndBuiltin();

  void PrepareView(SBSEntityOfDir& view, Engine::SortingLayer layer);
  bool QualifiesForSingleRenderer() const;
  void HideOccupation(Engine::SortingLayer layer);
  void FindPenetration();
  void PlaceBuiltin(SBSEntity& child);

  VisualGroups& CollectedGroups();
  std::size_t IndexOf(SBSVisualGroup group) const;
  void CollectBelow(Engine::SceneObject& node, SBSVisualGroup group, VisualGroups& groups) const;

  Engine::Ref<Engine::SortingGroup> sortingGroup_;
  SurfaceGrids surfaceGrids_;
  std::optional<VisualGroups> visualGroups_;
  CellSet occCells_;
  int lastAppliedOrder_ = 0;
  bool canPenetrate_ = false;
  bool useSingleRenderer_ = false;
  bool initialized_ = false;
};

}  // namespace Zelt::SimBuildSystemV2
