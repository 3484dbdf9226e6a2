/*
 * Digs water into one lawn cell of the launched sample and erases it again, checking terrain ids
 * and ground mesh on the way. The cell's centre serves twice: projected to the screen for the
 * pointer, and in world space for the grass lookup.
 */
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "support/launch.h"
#include "terrain/sbs_terrain_layers.h"
#include "terrain/sbs_world_ground_zones.h"

namespace {

using namespace Engine;
using namespace Zelt::SimBuildSystemV2;

using LandscapeTest = Testing::LaunchTest;

bool HasGrassAt(Vec3 world) {
  const MeshFilter& ground = *Scenes::FindComponent<SBSWorldGroundZones>()->GroundMeshFilter;
  const Vec3 local = ground.GetTransform().InverseTransformPoint(world);
  const std::span vertices = ground.mesh->Vertices();
  // Four consecutive vertices are read as one quad, and the point is tested as a box of no size,
  // so it must already be in the mesh's local space.
  for (std::size_t i = 0; i < vertices.size(); i += 4) {
    if (BoundsOf(vertices.subspan(i, 4)).Overlaps2D({local, local})) return true;
  }
  return false;
}

TEST_F(LandscapeTest, AStrokeIsAPreviewUntilItEndsAndWaterLeavesAHoleInTheGround) {
  PublishSample();
  Launch();
  StepUntil([&] { return Logged("[Sample] ready") == 1; });
  const Ref<SBSTerrainLayers> terrain = Scenes::FindComponent<SBSTerrainLayers>();
  const Vec3 lawn = terrain->DataTilemap->GetCellCenterWorld({-2, 0, 0});
  const Vec2 onScreen = Camera::Main()->WorldToScreenPoint(lawn);

  Click("MainView/Canvas/Toolbar/挖河");
  EXPECT_TRUE(HasGrassAt(lawn));
  PressAt(onScreen);
  EXPECT_EQ(terrain->GetTerrainId(-2, 0), 1001);
  // While the button is down the current id is 1001 but the settled one is still 0.
  EXPECT_EQ(terrain->GetSettledTerrainId(-2, 0), 0);
  Release();
  EXPECT_EQ(terrain->GetSettledTerrainId(-2, 0), 1001);
  EXPECT_FALSE(HasGrassAt(lawn));

  Click("MainView/Canvas/Toolbar/擦除");
  ClickAt(onScreen);
  EXPECT_EQ(terrain->GetTerrainId(-2, 0), 0);
  EXPECT_TRUE(HasGrassAt(lawn));
}

}  // namespace
