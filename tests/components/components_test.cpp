/*
 * Tests the geometry behind the components: colliders fitted to sprites, the path reduction and
 * convex hull they rest on, and a generated parallelogram mesh, with the limits of a settings
 * asset at the end. Scene tests spawn objects from JSON and probe the result with points, rays and
 * bounds. The path functions are called directly with small shapes whose answer can be worked out
 * by hand.
 */
#include "components/parallelogram_mesh_generator.h"
#include "components/shape_optimization_helper.h"
#include "components/view_transition_setting.h"
#include "engine/content/asset_source.h"
#include "engine/render/mesh_renderer.h"
#include "support/sim_build.h"

namespace Quarn::Components {
namespace {

using namespace Engine;
using namespace GameFramework::ColliderOptimizer;
using Helper = ShapeOptimizationHelper;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class ComponentsTest : public Testing::SimBuildTest {
 public:
  /// A sprite of one unit, with further members for its object.
  static std::string Square(const std::string& members) {
    // A comma follows the members, so they must not be empty or the JSON would be malformed.
    return "{" + members +
           R"(, "components": [{"type": "SpriteRenderer", "sprite": "square.svg"}]})";
  }
};

TEST_F(ComponentsTest, AColliderFollowsTheVisiblePixelsOfItsSprite) {
  WriteDrawnSvg("ring.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
    <circle cx="50" cy="50" r="35" fill="none" stroke="#ffffff" stroke-width="20"/></svg>)");
  const auto ring = SpawnAs<Collider2D>(R"({"position": [10, 0, 3], "scale": [2, 2], "components": [
    {"type": "SpriteRenderer", "sprite": "ring.svg"}, {"type": "PolygonCollider2D"}]})");
  // The stroke covers radii 25 to 45 of 100 pixels, which at scale 2 is 0.5 to 0.9 units, with one
  // outline outside and one around the hole. So 0.7 from the centre hits and the centre itself
  // does not. The point 0.8, 0.8 is inside the bounds but 1.13 away, outside the circle.
  EXPECT_THAT(ring->Shape(), SizeIs(2));
  EXPECT_NEAR(ring->WorldBounds().max.x, 10.9F, 0.03F);
  EXPECT_THAT(Physics2D::RaycastAll({10.7F, 0}), ElementsAre(ring));
  EXPECT_THAT(Physics2D::RaycastAll({10, 0}), IsEmpty());
  EXPECT_THAT(Physics2D::RaycastAll({10.8F, 0.8F}), IsEmpty());
  ring->SetEnabled(false);
  EXPECT_THAT(Physics2D::RaycastAll({10.7F, 0}), IsEmpty());
}

TEST_F(ComponentsTest, TheSpritesBelowAnObjectBecomeOneCollider) {
  for (const bool convex : {true, false}) {
    // Relative to the object, one child covers x 1.5 to 4.5 and y -0.5 to 0.5, the other x 1.5 to
    // 2.5 and y -0.5 to 2.5. The second is inactive and counts all the same. The point (3, 1) is
    // in neither but within their hull, so it tells the convex shape from the exact one.
    const auto object = Spawn(Square(
        R"("position": [50, 0], "children": [)" + Square(R"("position": [3, 0], "scale": [3, 1])") +
        "," + Square(R"("position": [2, 1], "scale": [1, 3], "active": false)") + "]"));
    const auto collider = Helper::OptimizePolygon2D(*object, 0.2F, convex, 0.1F);
    Step();
    EXPECT_THAT(object->GetComponentsInChildren<Collider2D>(Search::IncludeInactive), SizeIs(1));
    EXPECT_FALSE(object->GetComponent<Body2D>());
    EXPECT_TRUE(collider->OverlapPoint({54, 0}));
    EXPECT_TRUE(collider->OverlapPoint({52, 2}));
    EXPECT_EQ(collider->OverlapPoint({53, 1}), convex);
    EXPECT_FALSE(collider->OverlapPoint({50, 0})) << "its own sprite is left out";
  }
}

TEST_F(ComponentsTest, ADegenerateShapeBecomesASquareOnTheSprites) {
  const auto thin = SpawnAs<CompositeColliderOptimizer2D>(
      R"({"name": "thin", "position": [50, 7], "components": [{"type": "Body2D"},
          {"type": "CompositeColliderOptimizer2D"}], "children": [)" +
      Square(R"("position": [1, 0], "scale": [0.15, 2])") + "]}");
  // The child is 0.15 wide and centred on (51, 7). The square that replaces it has sides of 1
  // around that centre, hence 50.5 to 51.5 and 6.5 to 7.5.
  thin->Refresh();
  Step();
  EXPECT_EQ(Logged("thin 形状过小(宽:0.150, 高:2.000)，使用默认矩形形状"), 1);
  const Bounds bounds = thin->Owner().GetComponent<Collider2D>()->WorldBounds();
  EXPECT_THAT(bounds.min, IsNear(Vec3(50.5F, 6.5F, 0)));
  EXPECT_THAT(bounds.max, IsNear(Vec3(51.5F, 7.5F, 0)));
  EXPECT_TRUE(thin->Owner().GetComponent<Body2D>()) << "a body that it had before stays";

  // A tolerance of 5 is larger than the shape, so the reduction leaves its two ends, too few for a
  // polygon.
  Helper::OptimizePolygon2D(thin->Owner(), 0, true, 5);
  EXPECT_EQ(Logged("thin 路径点太少(2)，使用默认矩形形状"), 1);
  // The object has no sprite but its own, which does not count, so there is nothing to build from
  // and the result is null.
  EXPECT_FALSE(Helper::OptimizePolygon2D(*Spawn(Square(R"("name": "bare")")), 0, true, 0));
  EXPECT_EQ(Logged("bare No renderer"), 1);
}

TEST_F(ComponentsTest, ReductionKeepsTheEndsAndWhatLiesBeyondTheTolerance) {
  // In the first path the middle point is exactly 0.5 from the chord and goes, so a point must lie
  // beyond the tolerance to stay. In the second (2, 2) is farthest and stays. Then (1, 1.1) is
  // 0.07 from the line before it and goes, while (3, 0) is 0.71 from the line after it and stays.
  // Points that are all equal still give two ends.
  const std::vector<std::pair<Path2D, Path2D>> cases = {
      {{{0, 0}, {1, 0.5F}, {2, 0}}, {{0, 0}, {2, 0}}},
      {{{0, 0}, {1, 1.1F}, {2, 2}, {3, 0}, {4, 0}}, {{0, 0}, {2, 2}, {3, 0}, {4, 0}}},
      {{{0, 0}, {2, 2}, {4, 0}, {0, 0}}, {{0, 0}, {2, 2}, {0, 0}}},
      {{{1, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}}},
  };
  for (const auto& [points, reduced] : cases) {
    EXPECT_EQ(Helper::DouglasPeuckerReduction(points, 0.5), reduced);
  }
  // A line whose ends coincide has no direction, so the distance to that point is taken: 3 across
  // and 4 up give 5.
  EXPECT_DOUBLE_EQ(Helper::PerpendicularDistance({1, 1}, {1, 1}, {4, 5}), 5);
}

TEST_F(ComponentsTest, TheHullRunsCounterClockwiseFromTheLeft) {
  // The repeated (2, 2), the inner (1, 1) and (1, 0), which lies on an edge, are all left out.
  EXPECT_EQ(Helper::GetConvexHull({{2, 2}, {1, 1}, {0, 2}, {1, 0}, {2, 0}, {0, 0}, {2, 2}}),
            (Path2D{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  // Three points come back as they were given, even in clockwise order as here.
  const Path2D triangle = {{2, 2}, {2, 0}, {0, 0}};
  EXPECT_EQ(Helper::GetConvexHull(triangle), triangle);
}

TEST_F(ComponentsTest, AParallelogramIsSkewedEitherWay) {
  const auto generator = SpawnAs<ParallelogramMeshGenerator>(R"({"components": [{"type":
    "ParallelogramMeshGenerator", "Width": 2, "Angle": 45, "SortingLayerName": "SBSTop"}]})");
  // The corners run from top left clockwise. At 45 degrees the horizontal skew moves the top by
  // the height of 1, and the vertical skew lifts the right side by the width of 2.
  const std::map<ParallelogramSkewMode, Path2D> corners = {
      {ParallelogramSkewMode::HorizontalSkew, {{1, 1}, {3, 1}, {2, 0}, {0, 0}}},
      {ParallelogramSkewMode::VerticalSkew, {{0, 1}, {2, 3}, {2, 2}, {0, 0}}}};
  for (const auto& [mode, expected] : corners) {
    generator->SkewMode = mode;
    generator->Gen();
    const auto& vertices = generator->Owner().GetComponent<MeshFilter>()->mesh->Vertices();
    for (int i = 0; i < 4; ++i) EXPECT_THAT(Vec2(vertices.at(i).position), IsNear(expected[i]));
    // The texture coordinates follow width and height, 2 and 1, and are the same for both skews.
    EXPECT_EQ(vertices[1].uv, Vec2(2, 1));
  }
  EXPECT_EQ(generator->Owner().GetComponent<MeshRenderer>()->sortingLayer.Name(), "SBSTop");
}

TEST_F(ComponentsTest, TransitionSettingsAreBroughtIntoTheirLimits) {
  WriteResource("t.json", R"({"HoleRadiusUv": 2, "OpenDuration": -1, "MaxRadiusScale": 0})");
  const auto setting = BuiltInResources().Load<ViewTransitionSetting>("t");
  // Each value lies outside its limits and is moved to the nearest one: 2 down to 0.5, -1 up to 0
  // and 0 up to 1. Loading the asset is enough for that.
  EXPECT_EQ(Vec3(setting->HoleRadiusUv, setting->OpenDuration, setting->MaxRadiusScale),
            Vec3(0.5F, 0, 1));
}

}  // namespace
}  // namespace Quarn::Components
