#pragma once

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/tilemap/tilemap.h"
#include "simbuild/floor_outline.h"

namespace Zelt::SimBuildSystemV2 {

/// Derives a house's outline from its floor tilemap, and makes one object for each straight stretch
/// of the back edge, with a grid turned into the plane of that wall.
class SBSHouseGridBuilder : public Engine::Component {
 public:
  enum class TurnType {
    ConvexRight,
    ConvexTop,
    ConvexLeft,
    ConvexBottom,
    ConcaveRight,
    ConcaveTop,
    ConcaveLeft,
    ConcaveBottom,
  };

  struct BoundaryTurningPoint {
    Engine::Vec2i Cell;
    TurnType Type = TurnType::ConvexRight;
    Engine::Vec3 WorldPoint;
  };

  struct Boundary {
    std::vector<Engine::Vec2i> Chain;
    std::vector<BoundaryTurningPoint> TurningPoints;
  };

  Engine::Ref<Engine::Grid> GridBaseFloor;
  Engine::Ref<Engine::Tilemap> TmBaseFloor;
  /// For the gameplay code.
  int WallHeight = 0;
  /// The parent of the walls; made when there is none.
  Engine::Ref<Engine::Transform> TrWallRoot;

  // The results of `Build`.

  /// The upper chain, the lower chain, and the closing point if there is one.
  std::vector<Engine::Vec3> HullWorldPoints;
  std::vector<int> UpperChainIndices;
  std::vector<int> LowerChainIndices;
  int LeftPointIdx = 0;
  int RightPointIdx = 0;
  /// With the closing point: the lowest cell of the last column, where the last wall ends.
  std::vector<Engine::Vec3> UpperChainWorldPoints;
  std::vector<Engine::Ref<Engine::Grid>> WallGrids;
  /// In cells.
  std::vector<int> WallWidths;
  /// Whether each wall rises from its start to its end.
  std::vector<bool> WallIsLeftSlope;
  /// Where in the upper chain walls begin and end.
  std::vector<int> TurningPointIndices;
  std::vector<Engine::Vec2i> TurningPointCells;
  std::vector<BoundaryTurningPoint> BoundaryTPs;
  std::vector<Engine::Vec2i> BoundaryChain;

  // For the tools that draw the outline.

  bool GizmoOutline = true;
  bool GizmoWallBase = true;
  bool GizmoWallDividers = true;
  bool GizmoFloorThickness = false;
  bool GizmoWallThickness = false;
  bool GizmoTurningPoints = false;
  bool GizmoBoundaryChain = false;
  float FloorThickness = 0.5F;
  float WallThickness = 0.3F;

  static void Describe(Engine::Fields<SBSHouseGridBuilder>& fields);

  /// Replaces the results and the walls. Does nothing without the floor's grid and tilemap.
  void Build();
  void ClearWalls();

  static FloorOutline OutlineCells(const std::vector<Engine::Vec2i>& cells);
  static Boundary TraceBoundaryChain(const CellSet& occupied, const Engine::Grid& grid);
  /// The directions are those of `StepOf`; a clockwise turn is convex.
  static BoundaryTurningPoint MakeTurningPoint(Engine::Vec2i cell, int inDir, int outDir,
                                               const Engine::Grid& grid, float halfW, float halfH,
                                               float fullH);
  /// How far from p1 to p2 their line meets that through p3 and p4; -1 when they are parallel.
  static float LineIntersectT(Engine::Vec3 p1, Engine::Vec3 p2, Engine::Vec3 p3, Engine::Vec3 p4);

 private:
  Engine::Vec3 WorldPoint(Engine::Vec2i cell) const;
  void RecordHull(const FloorOutline& outline);
  void RecordTurningPoints(const FloorOutline& outline, const CellSet& floor);
  void MakeWall(Engine::Vec2i from, Engine::Vec2i to);
};

}  // namespace Zelt::SimBuildSystemV2
