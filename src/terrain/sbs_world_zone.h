#pragma once

#include <functional>

#include "engine/tilemap/tilemap.h"
#include "terrain/rect_int.h"

namespace Zelt::SimBuildSystemV2 {

/// Marks its object's tilemap as one zone of a world. A zone is data, and is not shown in play.
class SBSWorldZoneTilemap : public Engine::Component {
 public:
  int ZoneId = 0;
  // For editing views.
  Engine::Color GizmoColor{1, 0.5F, 0, 0.9F};
  bool GizmoOnlyWhenSelected = false;

  static void Describe(Engine::Fields<SBSWorldZoneTilemap>& fields);

  /// Its object's, which is added if it is missing.
  Engine::Ref<Engine::Tilemap> Tilemap() const;
  /// `ZoneId`; when that is 0, the object's name if it is a number.
  int EffectiveZoneId() const;

 private:
  void OnCreate() override;

  mutable Engine::Ref<Engine::Tilemap> tilemap_;
};

/// The root of the variant of a world in which its zones are edited.
class SBSWorldZoneEditRoot : public Engine::Component {
 public:
  int WorldId = 1;
  /// The terrain cells that the ground fills.
  RectInt GroundRect{0, 0, 220, 278};

  // For authoring tools to set and to call.
  static std::function<bool(int worldId, bool flag)> Handler;
  static std::function<bool(SBSWorldZoneEditRoot& root, bool flag)> TerrainHandler;
  static std::function<int(SBSWorldZoneEditRoot& root)> TerrainImportHandler;

  static void Describe(Engine::Fields<SBSWorldZoneEditRoot>& fields);
};

}  // namespace Zelt::SimBuildSystemV2
