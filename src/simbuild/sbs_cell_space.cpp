#include "simbuild/sbs_cell_space.h"

#include "engine/scene/transform.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

template <class Adapter, class Source>
void SBSCellSpaceExt::PruneDestroyedKeys(Cache<Adapter, Source>& cache) {
  std::erase_if(cache, [](const auto& entry) { return !entry.first; });
}

template <class Adapter, class Source>
std::shared_ptr<Adapter> SBSCellSpaceExt::CachedAdapter(const Ref<Source>& source) {
  static Cache<Adapter, Source> cache;
  if (!source) return nullptr;
  if (const auto cached = cache.find(source); cached != cache.end()) return cached->second;
  PruneDestroyedKeys(cache);
  return cache[source] = std::shared_ptr<Adapter>(new Adapter(source));
}

std::shared_ptr<ISBSCellSpace> SBSCellSpaceExt::AsCellSpace(const Ref<Tilemap>& tilemap) {
  return SBSTilemapCellSpace::Of(tilemap);
}

std::shared_ptr<ISBSCellSpace> SBSCellSpaceExt::AsCellSpace(const Ref<Grid>& grid) {
  return SBSGridCellSpace::Of(grid);
}

std::shared_ptr<SBSTilemapCellSpace> SBSTilemapCellSpace::Of(const Ref<Engine::Tilemap>& tilemap) {
  return SBSCellSpaceExt::CachedAdapter<SBSTilemapCellSpace>(tilemap);
}

Vec3 SBSTilemapCellSpace::CellToWorld(Vec3i cell) const { return Tilemap->CellToWorld(cell); }

Vec3i SBSTilemapCellSpace::WorldToCell(Vec3 world) const { return Tilemap->WorldToCell(world); }

Vec3 SBSTilemapCellSpace::GetCellCenterWorld(Vec3i cell) const {
  return Tilemap->GetCellCenterWorld(cell);
}

Vec3 SBSTilemapCellSpace::CellToLocalInterpolated(Vec3 cell) const {
  return Tilemap->Geometry().CellToLocalInterpolated(cell);
}

Vec3 SBSTilemapCellSpace::LocalToWorld(Vec3 local) const {
  return transform().TransformPoint(local);
}

std::shared_ptr<SBSGridCellSpace> SBSGridCellSpace::Of(const Ref<Engine::Grid>& grid) {
  return SBSCellSpaceExt::CachedAdapter<SBSGridCellSpace>(grid);
}

Vec3 SBSGridCellSpace::CellToWorld(Vec3i cell) const { return Grid->CellToWorld(cell); }

Vec3i SBSGridCellSpace::WorldToCell(Vec3 world) const { return Grid->WorldToCell(world); }

Vec3 SBSGridCellSpace::GetCellCenterWorld(Vec3i cell) const {
  return Grid->GetCellCenterWorld(cell);
}

Vec3 SBSGridCellSpace::CellToLocalInterpolated(Vec3 cell) const {
  return Grid->CellToLocalInterpolated(cell);
}

Vec3 SBSGridCellSpace::LocalToWorld(Vec3 local) const { return transform().TransformPoint(local); }

}  // namespace Zelt::SimBuildSystemV2
