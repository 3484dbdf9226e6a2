#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "terrain/river/cell_frame.h"
#include "terrain/sbs_dual_grid.h"
#include "terrain/sbs_dynamic_water_setting.h"

namespace Zelt::SimBuildSystemV2 {

/// Draws animated water over a set of cells. Square chunks cover the cells and a margin; the water
/// shader finds the shape of the water in the cell map, and all else in the chunks' properties.
class ReferenceRiverSurface : public Engine::Component {
 public:
  struct Cell {
    int X = 0;
    int Y = 0;
    /// How full it is, from 0 to 1.
    float Amount = 0;

    static void Describe(Engine::Fields<Cell>& fields);
  };

  /// Of the chunks, from the next rebuild on. The settings' `BaseMaterial` replaces it at once.
  std::shared_ptr<Engine::Material> Material;
  std::shared_ptr<SBSDynamicWaterSetting> Setting;
  bool InitializeWaterLevelFromSetting = true;
  float WaterLevel = 0.97F;
  bool AnimateWaterLevel = false;
  bool AnimateSurface = true;
  /// Used without settings.
  float LevelCycleSeconds = 18;
  /// The surface's time in seconds.
  float PreviewTime = 0;

  // These take effect at the next rebuild.
  std::vector<Cell> Cells;
  Engine::Vec2 Origin;
  Engine::Vec2 AxisX = SBSDualGrid::AxisX;
  Engine::Vec2 AxisY = SBSDualGrid::AxisY;
  std::string SortingLayer = "Default";
  int SortingOrder = 0;
  /// Cells along the side of a chunk; at least 4.
  int ChunkSize = 16;

  static void Describe(Engine::Fields<ReferenceRiverSurface>& fields);

  /// `Origin`, `AxisX` and `AxisY` together.
  CellFrame Frame() const { return {Origin, AxisX, AxisY}; }
  void SetFrame(const CellFrame& frame);

  const Engine::Bounds& WorldBounds() const { return worldBounds_; }
  /// A texel for each cell: red for water, green for its amount. Null while nothing is drawn.
  const std::shared_ptr<Engine::Texture>& CellMap() const { return map_; }
  int ChunkCount() const { return static_cast<int>(renderers_.size()); }

  void SetCells(std::vector<Cell> cells);
  /// Needs no rebuild. A cell that is not among `Cells` is ignored.
  void SetCellAmount(int x, int y, float amount);
  void Rebuild();

  /// Brings the time and the level cycle to `seconds`; it does so itself in every frame.
  void Tick(float seconds);
  /// Replaces `block` with all that the water shader reads.
  void FillProperties(Engine::PropertyBlock& block, float level, float time);
  /// Brings the chunks up to date with the settings, the level and the time.
  void ApplyProperties();

 private:
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override { Release(); }
  void OnDestroy() override { Release(); }
  bool RunsInEditMode() const override { return true; }
  bool AllowsMultiple() const override { return false; }

  void Release();
  void AdoptBaseMaterial();
  /// Answers false, with an error logged, when the map would be too large.
  bool BuildCellMap();
  void PaintCell(Engine::Image& map, const Cell& cell) const;
  Engine::Bounds MeasureCells() const;
  void AddChunk(Engine::Vec2i key, int side);
  Engine::Vec3 Point(Engine::Vec2 cell) const;
  void FillShoreDistance(Engine::PropertyBlock& block);

  Engine::Bounds worldBounds_;
  std::shared_ptr<Engine::Texture> map_;
  Engine::Vec2i lowestCell_;
  Engine::Vec4 rect_;
  Engine::Vec4 inverse_;
  std::shared_ptr<Engine::Texture> shoreDistance_;
  Engine::Vec4 shoreRect_;
  std::vector<Engine::Ref<Engine::MeshRenderer>> renderers_;
  std::unordered_map<Engine::Vec2i, std::size_t> cellIndex_;
  Engine::PropertyBlock properties_;
};

}  // namespace Zelt::SimBuildSystemV2
