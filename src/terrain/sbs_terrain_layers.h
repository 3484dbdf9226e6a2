#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "simbuild/cells.h"
#include "simbuild/sbs_const.h"
#include "terrain/sbs_terrain_tileset.h"

namespace Zelt::SimBuildSystemV2 {

class ReferenceRiverWorldBridge;

/// The terrain of one world. A data cell shows its preview, else its override, else its builtin
/// terrain. Each terrain is drawn on a display tilemap of its own, as `SBSDualGrid` describes, and
/// water by a water object; every change redraws the cells around it before it returns.
///
/// The builtin terrain comes from `AuthoredCells` (authored mode), else from the marker tiles of
/// `DataTilemap` (data mode), else from `SetBuiltinCells` (run-time mode).
class SBSTerrainLayers : public Engine::Component {
 public:
  struct AuthoredCell {
    int X = 0;
    int Y = 0;
    int TerrainId = 0;

    static void Describe(Engine::Fields<AuthoredCell>& fields);
  };
  /// Terrain ids by data cell.
  using CellIds = std::unordered_map<Engine::Vec2i, int>;
  using CellId = std::pair<Engine::Vec2i, int>;

  static constexpr const char* DisplayNamePrefix = "[Tilemap]Terrain_";
  /// In the preview: the cell shows its builtin terrain.
  static constexpr int PreviewErase = -1;

  Engine::Ref<Engine::Tilemap> DataTilemap;
  bool UseAuthoredCells = false;
  std::vector<AuthoredCell> AuthoredCells;

  // Where the display goes outside data mode. By default: under this object, on the nearest grid.
  Engine::Ref<Engine::Transform> DisplayParent;
  Engine::Ref<Engine::Grid> LayoutGrid;
  Engine::Vec3 DataLocalPosition;
  std::string DisplaySortingLayer = SBSConst::kEntitySortingLayer;

  /// The extent of the grass in data cells, for the gameplay code.
  RectInt GroundRect;
  std::vector<std::shared_ptr<SBSTerrainTileset>> Tilesets;
  bool HideDataInPlayMode = true;
  /// Otherwise the display tiles that came with the template are kept in play.
  bool RebuildDisplayInPlayMode = false;
  float WaterLevel = 0.6F;
  bool EnableReflection = true;

  // Moves the water level in play: through `DemoLevels`, holding each, or with fewer than two of
  // those between `DemoMin` and `DemoMax`. A move or a swing takes `DemoPeriod` seconds.
  bool DemoAnimate = false;
  float DemoPeriod = 6;
  float DemoMin = 0.05F;
  float DemoMax = 1;
  std::vector<float> DemoLevels = {0.97F, 0.55F, 0.2F};
  float DemoHold = 2;

  static void Describe(Engine::Fields<SBSTerrainLayers>& fields);

  // Questions. No terrain is 0.

  int GetTerrainId(int x, int y) const;
  /// Without the preview.
  int GetSettledTerrainId(int x, int y) const;
  int GetBuiltinTerrainId(int x, int y) const;
  bool HasBuiltin(int x, int y) const { return builtin_.contains({x, y}); }
  /// The overrides of that terrain, then its builtin cells that have no override. Each enumeration
  /// gives them as they are when it begins, so the terrain may be changed meanwhile.
  CellSequence EnumerateSettledCells(int terrainId) const;
  const CellIds& BuiltinCells() const { return builtin_; }
  const CellIds& OverrideCells() const { return overrides_; }
  const CellIds& PreviewCells() const { return preview_; }

  /// Null when none has that id.
  std::shared_ptr<SBSTerrainTileset> GetTileset(int terrainId) const;
  bool IsWaterTerrain(int terrainId) const;
  Engine::Vec3i WorldToCell(Engine::Vec3 world) const;
  bool IsInDataMode() const { return !UseAuthoredCells && DataTilemap; }

  /// Rises whenever what is shown may have changed.
  int DisplayRevision() const { return static_cast<int>(displayRevision_); }
  /// Of the water object; empty until there is one.
  Engine::Ref<ReferenceRiverWorldBridge> DynamicWaterDisplay() const { return water_; }

  // Changes. An id of 0 or less removes.

  void SetOverride(int x, int y, int terrainId);
  void ClearOverride(int x, int y) { SetOverride(x, y, 0); }
  void SetOverrides(const std::vector<CellId>& cells);
  void ClearAllOverrides();
  /// Replaces the whole preview. A cell in both lists is erased.
  void SetPreview(const std::vector<Engine::Vec2i>& paintCells, int terrainId,
                  const std::vector<Engine::Vec2i>& eraseCells = {});
  void ClearPreview();
  /// Also writes it to the authored cells or the data tilemap. An id whose tileset has no marker
  /// leaves the data tilemap as it is.
  void SetBuiltin(int x, int y, int terrainId);
  /// The builtin terrain of a whole world. Authored mode reloads its own cells instead.
  void SetBuiltinCells(const std::vector<CellId>& cells, const RectInt& groundRect);

  /// Reads the builtin terrain from the authored cells or the data tilemap, and redraws nothing.
  void RebuildBuiltinFromData();
  /// In authored mode: reads the cells again, and brings the display and the water up to date.
  void ReloadAuthoredTerrain();
  /// Finds or makes the display tilemaps and the water object.
  void EnsureLayers();
  void RebuildAllDisplay();

  void SetWaterLevel(float level01);
  float DemoLevelAt(float t) const;

  // The paint cursor.

  /// The tilemap under the child `name` of `root`, which is made with a grid like `refGrid` if it
  /// is missing.
  static Engine::Ref<Engine::Tilemap> CreateFloatingPreview(
      Engine::Transform& root, const Engine::Grid& refGrid, Engine::SortingLayer sortingLayerId,
      int sortingOrder, const std::string& name = "DualGridPreview");
  /// Shows the data cell (0, 0) painted with `tileset`, and nothing else. Both may be empty.
  static void ShowIsolatedPreview(const Engine::Ref<Engine::Tilemap>& previewTm,
                                  const std::shared_ptr<SBSTerrainTileset>& tileset);

 private:
  struct LayerRuntime {
    std::shared_ptr<SBSTerrainTileset> Tileset;
    Engine::Ref<Engine::Tilemap> Tilemap;
    Engine::Ref<Engine::TilemapRenderer> Renderer;
  };

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  bool RunsInEditMode() const override { return true; }
  bool AllowsMultiple() const override { return false; }

  std::vector<Engine::Vec2i> SettledCells(int terrainId) const;
  void OnTilemapTileChanged(const Engine::Tilemap& tilemap,
                            const std::vector<Engine::PlacedTile>& changes);
  void WriteMarker(int x, int y, int terrainId);
  void SetAndRefresh(CellIds& ids, Engine::Vec2i cell, int terrainId);
  /// Builds `builtinGrid_` from the builtin cells, or brings one cell of it up to date.
  void IndexBuiltin();
  void IndexBuiltin(Engine::Vec2i cell);

  void MarkAround(Engine::Vec2i cell);
  void MarkAroundAll(const CellIds& ids);
  void FlushTouched();
  void RefreshAround(Engine::Vec2i cell);
  void RefreshDisplayCell(Engine::Vec3i d);
  /// On every display tilemap, the tile for those terrain ids at the display cell's corners.
  void ShowDisplayCell(Engine::Vec3i d, const std::array<int, 4>& cornerIds);
  bool DisplayLooksStale() const;

  Engine::SceneObject& ResolveDisplayParent() const;
  Engine::Ref<Engine::Grid> ResolveLayoutGrid(const Engine::SceneObject& parent) const;
  Engine::Ref<Engine::TilemapRenderer> DataRenderer() const;
  LayerRuntime EnsureLayer(const std::shared_ptr<SBSTerrainTileset>& tileset,
                           Engine::SceneObject& parent, const Engine::Grid& grid) const;
  void EnsureDynamicWater(const SBSTerrainTileset& tileset, Engine::SceneObject& parent);
  void ApplyWaterLevel() const;

  /// The builtin ids row by row over the rectangle around the builtin cells, so that a redraw reads
  /// neighbours that lie together. Empty where that rectangle is mostly empty.
  struct BuiltinGrid {
    RectInt Rect;
    std::vector<int> Ids;

    /// Where the cell's id is in `Ids`; nothing outside `Rect`.
    std::optional<std::size_t> PlaceOf(Engine::Vec2i cell) const;
  };

  CellIds builtin_;
  BuiltinGrid builtinGrid_;
  CellIds overrides_;
  CellIds preview_;
  std::map<int, LayerRuntime> layers_;
  std::unordered_set<Engine::Vec3i> touched_;
  unsigned displayRevision_ = 0;
  Engine::Ref<ReferenceRiverWorldBridge> water_;
  Engine::ListenerId tileListener_{};
  bool suppressDataEvents_ = false;
};

}  // namespace Zelt::SimBuildSystemV2
