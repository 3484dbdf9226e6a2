#pragma once

#include <memory>
#include <unordered_map>

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"

namespace Zelt::SimBuildSystemV2 {

/// Converts between the cells of a grid and the world, whatever holds that grid.
class ISBSCellSpace {
 public:
  virtual ~ISBSCellSpace() = default;

  virtual Engine::Vec3 CellToWorld(Engine::Vec3i cell) const = 0;
  virtual Engine::Vec3i WorldToCell(Engine::Vec3 world) const = 0;
  virtual Engine::Vec3 GetCellCenterWorld(Engine::Vec3i cell) const = 0;
  virtual Engine::Vec3 CellToLocalInterpolated(Engine::Vec3 cell) const = 0;
  virtual Engine::Vec3 LocalToWorld(Engine::Vec3 local) const = 0;
  virtual Engine::Transform& transform() const = 0;
  /// The box of the cells in use.
  virtual Engine::BoundsInt cellBounds() const = 0;
  /// The engine grid whose layout governs the conversions.
  virtual Engine::Ref<Engine::Grid> CellGrid() const = 0;
  virtual Engine::Vec3 cellSize() const = 0;
};

/// A tilemap as a cell space.
class SBSTilemapCellSpace final : public ISBSCellSpace {
 public:
  const Engine::Ref<Engine::Tilemap> Tilemap;

  /// The one adapter of that tilemap; null when it is empty or destroyed.
  static std::shared_ptr<SBSTilemapCellSpace> Of(const Engine::Ref<Engine::Tilemap>& tilemap);

  Engine::Vec3 CellToWorld(Engine::Vec3i cell) const override;
  Engine::Vec3i WorldToCell(Engine::Vec3 world) const override;
  Engine::Vec3 GetCellCenterWorld(Engine::Vec3i cell) const override;
  Engine::Vec3 CellToLocalInterpolated(Engine::Vec3 cell) const override;
  Engine::Vec3 LocalToWorld(Engine::Vec3 local) const override;
  Engine::Transform& transform() const override { return Tilemap->GetTransform(); }
  Engine::BoundsInt cellBounds() const override { return Tilemap->CellBounds(); }
  Engine::Ref<Engine::Grid> CellGrid() const override { return Tilemap->LayoutGrid(); }
  Engine::Vec3 cellSize() const override { return Tilemap->Geometry().cellSize; }

 private:
  friend class SBSCellSpaceExt;

  explicit SBSTilemapCellSpace(const Engine::Ref<Engine::Tilemap>& tilemap) : Tilemap(tilemap) {}
};

/// An engine grid as a cell space. It has no cells in use.
class SBSGridCellSpace final : public ISBSCellSpace {
 public:
  const Engine::Ref<Engine::Grid> Grid;

  /// The one adapter of that grid; null when it is empty or destroyed.
  static std::shared_ptr<SBSGridCellSpace> Of(const Engine::Ref<Engine::Grid>& grid);

  Engine::Vec3 CellToWorld(Engine::Vec3i cell) const override;
  Engine::Vec3i WorldToCell(Engine::Vec3 world) const override;
  Engine::Vec3 GetCellCenterWorld(Engine::Vec3i cell) const override;
  Engine::Vec3 CellToLocalInterpolated(Engine::Vec3 cell) const override;
  Engine::Vec3 LocalToWorld(Engine::Vec3 local) const override;
  Engine::Transform& transform() const override { return Grid->GetTransform(); }
  Engine::BoundsInt cellBounds() const override { return {{}, {0, 0, 1}}; }
  Engine::Ref<Engine::Grid> CellGrid() const override { return Grid; }
  Engine::Vec3 cellSize() const override { return Grid->cellSize; }

 private:
  friend class SBSCellSpaceExt;

  explicit SBSGridCellSpace(const Engine::Ref<Engine::Grid>& grid) : Grid(grid) {}
};

/// Hands out the adapters as plain cell spaces.
class SBSCellSpaceExt {
 public:
  static std::shared_ptr<ISBSCellSpace> AsCellSpace(const Engine::Ref<Engine::Tilemap>& tilemap);
  static std::shared_ptr<ISBSCellSpace> AsCellSpace(const Engine::Ref<Engine::Grid>& grid);

 private:
  friend class SBSGridCellSpace;
  friend class SBSTilemapCellSpace;

  template <class Adapter, class Source>
  using Cache = std::unordered_map<Engine::Ref<Source>, std::shared_ptr<Adapter>>;

  template <class Adapter, class Source>
  static std::shared_ptr<Adapter> CachedAdapter(const Engine::Ref<Source>& source);
  template <class Adapter, class Source>
  static void PruneDestroyedKeys(Cache<Adapter, Source>& cache);
};

}  // namespace Zelt::SimBuildSystemV2
