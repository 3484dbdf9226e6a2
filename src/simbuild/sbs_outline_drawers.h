#pragma once

#include <vector>

#include "engine/render/polyline.h"
#include "engine/tilemap/tilemap.h"

// What the editing tools need to draw an outline into a polyline.

namespace Zelt::SimBuildSystemV2 {

/// Sees to it that its object has a polyline.
class SBSOutlineDrawer : public Engine::Component {
 public:
  Engine::Ref<Engine::Polyline> Polyline();

 private:
  void OnCreate() override { Polyline(); }

  Engine::Ref<Engine::Polyline> polyline_;
};

/// An outline around the tiles of a tilemap.
class SBSTilemapOutlineDrawer : public SBSOutlineDrawer {
 public:
  Engine::Ref<Engine::Tilemap> TargetTilemap;
  Engine::Color PreviewColor{1, 0.92156863F, 0.015686275F, 1};
  /// How far each corner is moved into its cell, along the cell's axes.
  float Padding = 0;

  static void Describe(Engine::Fields<SBSTilemapOutlineDrawer>& fields);
};

enum class SBSGridOutlineCorner { BottomLeft, BottomRight, TopLeft, TopRight };
ENGINE_ENUM_NAMES(SBSGridOutlineCorner, BottomLeft, BottomRight, TopLeft, TopRight);

struct SBSGridOutlinePointInfo {
  Engine::Ref<Engine::Tilemap> TargetTilemap;
  SBSGridOutlineCorner Corner = SBSGridOutlineCorner::BottomLeft;

  static void Describe(Engine::Fields<SBSGridOutlinePointInfo>& fields);
};

/// An outline through corners of several tilemaps.
class SBSGridOutlineDrawer : public SBSOutlineDrawer {
 public:
  std::vector<SBSGridOutlinePointInfo> PointInfoList;

  static void Describe(Engine::Fields<SBSGridOutlineDrawer>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
