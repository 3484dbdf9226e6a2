/*
 * Turns the floor tilemap into an outline and a row of wall grids along its upper chain. `Build`
 * drops the former results, gathers the tile cells, records hull and turning points, traces the
 * boundary, and then makes a wall between each two neighbouring turning points. `RecordHull` must
 * run before `RecordTurningPoints`, which appends to its point lists and reads `RightPointIdx`.
 * The static functions keep no state and need no builder object.
 */
#include "simbuild/sbs_house_grid_builder.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/base/format.h"

namespace Zelt::SimBuildSystemV2 {

using namespace Engine;

namespace {

// Stands the floor's y axis upright and lets its x axis run along the foot of the wall.
const Vec3 kWallRotation(0, 180, 300);
// The most cells that a wall rises: a house has a few floors of a few cells each.
constexpr int kTallestWall = 256;

}  // namespace

void SBSHouseGridBuilder::Describe(Fields<SBSHouseGridBuilder>& fields) {
  using Self = SBSHouseGridBuilder;
  fields.Add("GridBaseFloor", &Self::GridBaseFloor);
  fields.Add("TmBaseFloor", &Self::TmBaseFloor);
  fields.Add("WallHeight", &Self::WallHeight).Within(0, kTallestWall);
  fields.Add("TrWallRoot", &Self::TrWallRoot);
  fields.Add("GizmoOutline", &Self::GizmoOutline);
  fields.Add("GizmoWallBase", &Self::GizmoWallBase);
  fields.Add("GizmoWallDividers", &Self::GizmoWallDividers);
  fields.Add("GizmoFloorThickness", &Self::GizmoFloorThickness);
  fields.Add("GizmoWallThickness", &Self::GizmoWallThickness);
  fields.Add("GizmoTurningPoints", &Self::GizmoTurningPoints);
  fields.Add("GizmoBoundaryChain", &Self::GizmoBoundaryChain);
  fields.Add("FloorThickness", &Self::FloorThickness);
  fields.Add("WallThickness", &Self::WallThickness);
}
ENGINE_REGISTER_TYPE(SBSHouseGridBuilder);

void SBSHouseGridBuilder::Build() {
  if (!TmBaseFloor || !GridBaseFloor) return;
  ClearWalls();

  std::vector<Vec2i> cells;
  for (const PlacedTile& placed : TmBaseFloor->AllTiles()) cells.emplace_back(placed.cell);
  const FloorOutline outline = OutlineCells(cells);
  // Too small a floor ends here with its earlier walls already gone and the result lists empty.
  // `RecordHull` relies on this test, because it takes the last of the upper indices.
  if (cells.size() < 3 || outline.upper.size() < 2) return;

  const CellSet floor(cells.begin(), cells.end());
  RecordHull(outline);
  RecordTurningPoints(outline, floor);
  Boundary boundary = TraceBoundaryChain(floor, *GridBaseFloor);
  BoundaryChain = std::move(boundary.Chain);
  BoundaryTPs = std::move(boundary.TurningPoints);

  if (!TrWallRoot) TrWallRoot = SceneObject::Create("WallRoot", Owner())->GetTransform();
  // Each wall starts where the one before it ended, so four turning points give three walls, and
  // fewer than two give none.
  for (std::size_t end = 1; end < TurningPointCells.size(); ++end) {
    MakeWall(TurningPointCells[end - 1], TurningPointCells[end]);
  }
}

// Destroys all children of the wall root, whoever made them, but keeps the root for the next
// build.
void SBSHouseGridBuilder::ClearWalls() {
  WallGrids.clear();
  WallWidths.clear();
  WallIsLeftSlope.clear();
  TurningPointIndices.clear();
  TurningPointCells.clear();
  BoundaryTPs.clear();
  BoundaryChain.clear();
  UpperChainWorldPoints.clear();
  UpperChainIndices.clear();
  LowerChainIndices.clear();
  HullWorldPoints.clear();
  if (!TrWallRoot) return;
  for (const Ref<SceneObject>& wall : TrWallRoot->Owner().Children()) {
    if (wall) wall->Destroy();
  }
}

Vec3 SBSHouseGridBuilder::WorldPoint(Vec2i cell) const {
  return GridBaseFloor->CellToWorld({cell, 0});
}

// The indices are positions in `HullWorldPoints`. With 4 upper and 3 lower cells, the upper ones
// are 0 to 3, the lower ones 4 to 6, and `RightPointIdx` is 3.
void SBSHouseGridBuilder::RecordHull(const FloorOutline& outline) {
  const auto append = [this](const std::vector<Vec2i>& chain, std::vector<int>& indices) {
    for (const Vec2i& cell : chain) {
      indices.push_back(static_cast<int>(HullWorldPoints.size()));
      HullWorldPoints.push_back(WorldPoint(cell));
    }
  };
  append(outline.upper, UpperChainIndices);
  // Copied between the two appends, so that it holds the upper chain alone.
  UpperChainWorldPoints = HullWorldPoints;
  append(outline.lower, LowerChainIndices);
  LeftPointIdx = 0;
  RightPointIdx = UpperChainIndices.back();
}

void SBSHouseGridBuilder::RecordTurningPoints(const FloorOutline& outline, const CellSet& floor) {
  TurningPointIndices = WallEnds(outline.upper, floor);
  for (const int index : TurningPointIndices) TurningPointCells.push_back(outline.upper[index]);

  // A last column of several cells has a wall of its own, down to where the lower chain begins.
  if (outline.lower.empty() || outline.lower.front().x != outline.upper.back().x) return;
  const Vec2i closing = outline.lower.front();
  HullWorldPoints.push_back(WorldPoint(closing));
  UpperChainWorldPoints.push_back(WorldPoint(closing));
  // With 4 upper cells this is index 4, which means the same cell in both point lists: the closing
  // point in `UpperChainWorldPoints`, and the start of the lower chain in `HullWorldPoints`.
  TurningPointIndices.push_back(RightPointIdx + 1);
  TurningPointCells.push_back(closing);
}

void SBSHouseGridBuilder::MakeWall(Vec2i from, Vec2i to) {
  const Vec3 start = WorldPoint(from);
  const Vec3 cellSize = GridBaseFloor->cellSize;
  const Vec2i span = glm::abs(to - from);
  const bool rises = start.y < WorldPoint(to).y;
  const std::size_t number = WallGrids.size();

  const Ref<SceneObject> wall =
      SceneObject::Create(Format("wall_{0}", number), TrWallRoot->Owner());
  // A cell's world point is its bottom corner. A rising wall starts at the cell's left corner, a
  // falling one at its top corner.
  const Vec3 corner = rises ? Vec3(-cellSize.x / 2, cellSize.y / 2, 0) : Vec3(0, cellSize.y, 0);
  wall->GetTransform().SetPosition(start + corner);
  // A falling wall is mirrored in x, which lets one rotation serve both slopes. The rotation sits
  // on a child object, apart from the position and the mirroring.
  wall->GetTransform().SetLocalScale({rises ? 1 : -1, 1, 1});

  const Ref<SceneObject> plane = SceneObject::Create(Format("wall_{0}_grid", number), wall);
  plane->GetTransform().SetLocalRotation(kWallRotation);
  const Ref<Grid> grid = plane->AddComponent<Grid>();
  grid->SetGeometry(*GridBaseFloor);

  WallGrids.push_back(grid);
  // Rising from (0, 3) to (4, 3) gives 4 + 1 = 5 cells. Falling from (4, 3) to (4, 0) gives 3 + 1
  // = 4, but falling to (5, 0) gives 3, as the extra cell is added only when x stays the same.
  WallWidths.push_back(rises ? span.x + 1 : span.y + (span.x == 0 ? 1 : 0));
  WallIsLeftSlope.push_back(rises);
}

FloorOutline SBSHouseGridBuilder::OutlineCells(const std::vector<Vec2i>& cells) {
  return OutlineOf(cells);
}

SBSHouseGridBuilder::Boundary SBSHouseGridBuilder::TraceBoundaryChain(const CellSet& occupied,
                                                                      const Grid& grid) {
  BoundaryWalk walk = WalkBoundary(occupied);
  Boundary boundary{std::move(walk.chain), {}};
  const Vec3 size = grid.cellSize;
  for (const auto& [cell, inDir, outDir] : walk.turns) {
    boundary.TurningPoints.push_back(
        MakeTurningPoint(cell, inDir, outDir, grid, size.x / 2, size.y / 2, size.y));
  }
  return boundary;
}

SBSHouseGridBuilder::BoundaryTurningPoint SBSHouseGridBuilder::MakeTurningPoint(
    Vec2i cell, int inDir, int outDir, const Grid& grid, float halfW, float halfH, float fullH) {
  using enum TurnType;
  const Vec2i heading = StepOf(inDir) + StepOf(outDir);
  // From direction 0 to 3 the result is 3, so convex; from 3 to 0 it is 1, so concave. Adding 4
  // keeps the remainder from going negative.
  const bool convex = (outDir - inDir + 4) % 4 == 3;
  const auto point = [&](TurnType ifConvex, TurnType ifConcave, Vec2 offset) {
    return BoundaryTurningPoint{cell, convex ? ifConvex : ifConcave,
                                grid.CellToWorld({cell, 0}) + Vec3(offset, 0)};
  };
  // The sum of the two steps picks the corner: (0, 1) and (1, 0) give (1, 1), the left one. Once
  // equal signs are dealt with, comparing x and y tells bottom from top.
  if (heading.x > 0 && heading.y > 0) return point(ConvexLeft, ConcaveLeft, {-halfW, halfH});
  if (heading.x < 0 && heading.y < 0) return point(ConvexRight, ConcaveRight, {halfW, halfH});
  if (heading.x < heading.y) return point(ConvexBottom, ConcaveBottom, {0, 0});
  return point(ConvexTop, ConcaveTop, {0, fullH});
}

// Works in x and y only. The line from (0, 0) to (4, 0) meets that through (1, -1) and (1, 1) at 2
// / 8 = 0.25. A crossing behind p1 is negative too, so a negative result alone does not prove the
// lines parallel.
float SBSHouseGridBuilder::LineIntersectT(Vec3 p1, Vec3 p2, Vec3 p3, Vec3 p4) {
  constexpr float kParallelBelow = 1e-8F;
  const float denominator = glm::cross(p2 - p1, p4 - p3).z;
  if (std::abs(denominator) < kParallelBelow) return -1;
  return glm::cross(p3 - p1, p4 - p3).z / denominator;
}

}  // namespace Zelt::SimBuildSystemV2
