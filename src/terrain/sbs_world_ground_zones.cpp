/*
 * Builds the grass mesh from lattice rectangles and puts it on `GroundMeshFilter`. `SetWaterCells`
 * only stores the cells and raises `holesDirty_`; the late update then calls `RebuildNow`, which
 * chooses between a mesh with holes, the baked one and a plain one made at run time. Both run-time
 * cases refill the same `runtimeMesh_`.
 */
#include "terrain/sbs_world_ground_zones.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"
#include "simbuild/cells.h"
#include "terrain/ground_lattice.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

void SBSWorldGroundZones::Describe(Fields<SBSWorldGroundZones>& fields) {
  fields.Add("TmTerrain", &SBSWorldGroundZones::TmTerrain);
  fields.Add("GrassTile", &SBSWorldGroundZones::GrassTile);
  fields.Add("PlayableZones", &SBSWorldGroundZones::PlayableZones)
      .Within(-kLongestSide, kLongestSide);
  fields.Add("BakedRects", &SBSWorldGroundZones::BakedRects).Within(-kLongestSide, kLongestSide);
  fields.Add("RasterOrigin", &SBSWorldGroundZones::RasterOrigin);
  fields.Add("RasterStep", &SBSWorldGroundZones::RasterStep);
  fields.Add("GrassColor", &SBSWorldGroundZones::GrassColor);
  fields.Add("GroundMeshFilter", &SBSWorldGroundZones::GroundMeshFilter);
  fields.Add("BakedMesh", &SBSWorldGroundZones::BakedMesh);
}
ENGINE_REGISTER_TYPE(SBSWorldGroundZones);

std::vector<RectInt> SBSWorldGroundZones::RasterizeGroundRect(const RectInt& groundCells) {
  return GroundLattice::Rasterize(groundCells);
}

void SBSWorldGroundZones::BuildRectsMesh(Mesh& mesh, std::span<const RectInt> rects, Vec2 origin,
                                         Vec2 step, const Ref<Transform>& parent, Color colour) {
  const Mat4 toLocal = parent ? parent->WorldToLocal() : Mat4();
  std::vector<Vertex> vertices;
  std::vector<VertexIndex> triangles;
  vertices.reserve(4 * rects.size());
  triangles.reserve(6 * rects.size());
  for (const RectInt& rect : rects) {
    // Each rectangle adds four vertices, so the second starts at 4 and its triangles are 4, 6, 5
    // and 4, 7, 6. The corner order in the loop below must match these indices.
    const auto first = static_cast<VertexIndex>(vertices.size());
    for (const VertexIndex corner : {0, 2, 1, 0, 3, 2}) triangles.push_back(first + corner);
    const Vec2 min = origin + step * Vec2(rect.XMin(), rect.YMin());
    // With origin (0, 0) and step (0.64, 0.37), a rectangle that ends at x 2, y 1 has its far
    // corner at (1.28, 0.37).
    const Vec2 max = origin + step * Vec2(rect.XMax(), rect.YMax());
    for (const Vec2& point : {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)}) {
      vertices.push_back({TransformPoint(toLocal, Vec3(point, 0)), Vec2(0.5F), colour});
    }
  }
  mesh.Set(std::move(vertices), std::move(triangles));
}

bool SBSWorldGroundZones::InAnyZone(int cx, int cy) const {
  return std::ranges::any_of(PlayableZones,
                             [=](const RectInt& zone) { return zone.Contains(cx, cy); });
}

// Replaces the earlier cells; an empty list closes the holes. Several calls in one frame cost one
// rebuild.
void SBSWorldGroundZones::SetWaterCells(std::vector<Vec2i> cells) {
  waterCells_ = std::move(cells);
  holesDirty_ = true;
}

// Does nothing without a mesh filter or ground rectangles. Water comes first, because the baked
// mesh has no holes.
void SBSWorldGroundZones::RebuildNow() {
  if (!GroundMeshFilter || BakedRects.empty()) return;
  if (!waterCells_.empty()) {
    ShowRuntimeMesh(GroundLattice::CutOutCells(BakedRects, waterCells_),
                    "World1_GroundMesh(runtime)");
  } else if (BakedMesh) {
    GroundMeshFilter->mesh = BakedMesh;
  } else {
    ShowRuntimeMesh(BakedRects, "World_GroundMesh(runtime)");
  }
}

void SBSWorldGroundZones::OnLateUpdate() {
  // The flag is lowered before the rebuild, so a frame without new water cells does no work.
  if (std::exchange(holesDirty_, false)) RebuildNow();
}

void SBSWorldGroundZones::ShowRuntimeMesh(std::span<const RectInt> rects, const char* nameIfNew) {
  // Made once and refilled afterwards, so it keeps the name of whichever case came first.
  if (!runtimeMesh_) {
    runtimeMesh_ = std::make_shared<Mesh>();
    runtimeMesh_->name = nameIfNew;
  }
  const Ref<SceneObject> parent = Owner().Parent();
  BuildRectsMesh(*runtimeMesh_, rects, RasterOrigin, RasterStep,
                 parent ? &parent->GetTransform() : nullptr, GrassColor);
  GroundMeshFilter->mesh = runtimeMesh_;
}

}  // namespace Zelt::SimBuildSystemV2
