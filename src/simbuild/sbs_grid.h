#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/tilemap/tilemap_renderer.h"
#include "simbuild/sbs_cell_mask.h"
#include "simbuild/sbs_cell_space.h"
#include "simbuild/sbs_runtime_grid_id.h"
#include "simbuild/sorting/sbs_sorting_grid.h"

namespace Zelt::SimBuildSystemV2 {

/// One surface on which objects are placed: a floor, a wall's face or the top of a table.
class SBSGrid : public Engine::Component, public ISBSCellSpace {
 public:
  /// How far the entity roots of a vertical grid are sorted above those of a horizontal one.
  static constexpr int VERTICAL_ENTITY_ROOT_OFFSET = 4;

  /// Assigned by the gameplay code.
  SBSRuntimeGridId GridId;
  SBSGridPlaneType PlaneType = SBSGridPlaneType::Horizontal;
  Engine::Ref<SBSGrid> ParentGrid;
  /// Made by `RuntimeInit`.
  std::shared_ptr<SBSSortingGrid> SortingGrid;
  /// The direction of the host that the grid belongs to.
  int GridDir = 0;
  /// Places the local positions of the cells in the world.
  Engine::Ref<Engine::Transform> CellSpace;
  /// Turns cells into those local positions.
  Engine::Ref<Engine::Grid> LayoutGrid;
  /// The cells that can take objects; when it is empty, all of `GridSize` can.
  SBSCellMask Cells;
  Engine::Ref<Engine::Tilemap> TmDeco;
  Engine::Vec2i GridSize{8, 8};
  bool DecoOnly = false;
  /// The entity roots get no sorting group.
  bool FlatRoot = false;

  static void Describe(Engine::Fields<SBSGrid>& fields);

  /// Once; the part that owns the grid calls it.
  void RuntimeInit();

  Engine::Ref<Engine::TilemapRenderer> TmrDeco() const { return tmrDeco_; }
  bool HasCellSpace() const { return CellSpace && LayoutGrid; }
  CellSet BuildPlaceableCells() const;
  /// That of the nearest entity part, or 0. Looked up once.
  int HostStackLayer() const;

  /// The parent of the objects on baseline 0 to 3, made when first asked for. Needs `RuntimeInit`.
  Engine::Ref<Engine::Transform> GetEntityRootByBaseLine(int baseline);
  /// Does nothing: the entity roots have orders of their own.
  void ApplySortingOrder(int /*order*/) {}
  /// Removes the decoration, and every placed object that is not built in.
  void ClearAll();

  Engine::Vec3 CellToWorld(Engine::Vec3i cell) const override;
  Engine::Vec3i WorldToCell(Engine::Vec3 world) const override;
  Engine::Vec3 GetCellCenterWorld(Engine::Vec3i cell) const override;
  Engine::Vec3 CellToLocalInterpolated(Engine::Vec3 cell) const override;
  Engine::Vec3 LocalToWorld(Engine::Vec3 local) const override;
  /// The grid's own, not `CellSpace`.
  Engine::Transform& transform() const override { return GetTransform(); }
  Engine::BoundsInt cellBounds() const override;
  Engine::Ref<Engine::Grid> CellGrid() const override { return LayoutGrid; }
  Engine::Vec3 cellSize() const override { return LayoutGrid->cellSize; }

 private:
  bool IsVertical() const { return PlaneType != SBSGridPlaneType::Horizontal; }
  void AdoptDecoRenderer();
  void CompleteCellSpace();
  /// On the entities' sorting layer, at `offset` within the host's stack layer.
  void SortInHostLayer(Engine::Sortable& sortable, int offset) const;

  /// Older content has this in place of `CellSpace` and `LayoutGrid`.
  Engine::Ref<Engine::Tilemap> legacyTmEdit;
  Engine::Ref<Engine::TilemapRenderer> tmrDeco_;
  mutable std::optional<int> hostStackLayer;
  std::vector<Engine::Ref<Engine::Transform>> entityRoots;
  bool initialized = false;
};

}  // namespace Zelt::SimBuildSystemV2
