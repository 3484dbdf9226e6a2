#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/tilemap/tilemap.h"
#include "terrain/rect_int.h"

namespace Zelt::SimBuildSystemV2 {

/// Shows a world's grass ground, with a hole under every water cell, and knows its playable zones.
/// `GroundLattice` describes the lattice.
class SBSWorldGroundZones : public Engine::Component {
 public:
  // For tools.
  Engine::Ref<Engine::Tilemap> TmTerrain;
  std::shared_ptr<Engine::TileBase> GrassTile;

  /// In terrain cells.
  std::vector<RectInt> PlayableZones;
  /// The ground without holes, on the lattice.
  std::vector<RectInt> BakedRects;
  /// Where the lattice starts in the world, and the size of its steps.
  Engine::Vec2 RasterOrigin;
  Engine::Vec2 RasterStep{0.64F, 0.37F};
  Engine::Color GrassColor = Engine::Color::White();
  Engine::Ref<Engine::MeshFilter> GroundMeshFilter;
  /// Shown while there is no water.
  std::shared_ptr<Engine::Mesh> BakedMesh;

  static void Describe(Engine::Fields<SBSWorldGroundZones>& fields);

  /// The lattice rectangles that cover a rectangle of terrain cells.
  static std::vector<RectInt> RasterizeGroundRect(const RectInt& groundCells);
  /// Fills `mesh` with a quad for each rectangle, in the space of `parent` or, without one, of the
  /// world.
  static void BuildRectsMesh(Engine::Mesh& mesh, std::span<const RectInt> rects,
                             Engine::Vec2 origin, Engine::Vec2 step,
                             const Engine::Ref<Engine::Transform>& parent, Engine::Color colour);

  bool InAnyZone(int cx, int cy) const;
  /// The mesh follows late in the frame.
  void SetWaterCells(std::vector<Engine::Vec2i> cells);
  void RebuildNow();

 private:
  void OnLateUpdate() override;
  bool RunsInEditMode() const override { return true; }

  void ShowRuntimeMesh(std::span<const RectInt> rects, const char* nameIfNew);

  std::vector<Engine::Vec2i> waterCells_;
  bool holesDirty_ = false;
  std::shared_ptr<Engine::Mesh> runtimeMesh_;
};

}  // namespace Zelt::SimBuildSystemV2
