/*
 * Gives an object one polygon collider that wraps the sprites of its children. Temporary colliders
 * are merged into an outline, which is optionally replaced by its convex hull, then thinned by the
 * Douglas-Peucker method. A result with too few points or too small a box gives way to a unit
 * square. The hull must come before the thinning, since thinning relies on the order of the
 * points.
 */
#include "components/shape_optimization_helper.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <string>
#include <utility>

#include "engine/base/console.h"
#include "engine/base/format.h"
#include "engine/render/sprite_renderer.h"

namespace Quarn::GameFramework::ColliderOptimizer {

using namespace Engine;

namespace {

using Renderers = std::vector<Ref<SpriteRenderer>>;

// Serves two checks: a smaller set skips the hull computation, and a smaller final path, a
// triangle included, is refused as a collider.
constexpr std::size_t kFewestPoints = 4;

/// Twice the area of the triangle; positive when it runs counter-clockwise.
double Cross(glm::dvec2 o, glm::dvec2 a, glm::dvec2 b) {
  // For (0,0), (1,0), (0,1) this is 1; swapping the last two gives -1, and points on one line give
  // 0.
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Leaves out the object's own sprite and renderers without a sprite; inactive children count.
Renderers SpritesBelow(SceneObject& object) {
  Renderers renderers = object.GetComponentsInChildren<SpriteRenderer>(Search::IncludeInactive);
  std::erase_if(renderers, [&](const Ref<SpriteRenderer>& renderer) {
    return &renderer->Owner() == &object || !renderer->sprite;
  });
  return renderers;
}

/// All paths of their united outline, one after another, in the space of `object`.
Path2D MergedOutline(SceneObject& object, const Renderers& renderers) {
  const Ref<CompositeCollider2D> composite = object.AddComponent<CompositeCollider2D>();
  std::vector<Ref<Component>> scaffolding = {composite};
  // A body that the object already had stays out of the list, and so survives the cleanup below.
  if (!object.GetComponent<Body2D>()) scaffolding.emplace_back(object.AddComponent<Body2D>());
  for (const Ref<SpriteRenderer>& renderer : renderers) {
    const Ref<PolygonCollider2D> part = renderer->Owner().AddComponent<PolygonCollider2D>();
    part->usedByComposite = true;
    scaffolding.emplace_back(part);
  }

  composite->GenerateGeometry();
  Path2D points;
  // Joining the paths loses where each one ends. The hull does not mind, as it sorts the points
  // anyway.
  for (const Path2D& path : composite->Shape()) {
    points.insert(points.end(), path.begin(), path.end());
  }
  for (const Ref<Component>& component : scaffolding) component->Destroy();
  return points;
}

/// Why the path will not do as a collider; empty when it will.
std::string FlawOf(const Path2D& path, float sizeThreshold) {
  if (path.size() < kFewestPoints) return Format("路径点太少({0})", path.size());
  // Starts at the first point, so that the origin is not drawn into the box. The size check above
  // guarantees that there is one.
  Bounds box = Bounds::Around({path.front(), 0}, {});
  for (const Vec2& point : path) box.Encapsulate(Vec3(point, 0));
  const Vec3 size = box.Size();
  if (size.x >= sizeThreshold && size.y >= sizeThreshold) return "";
  return Format("形状过小(宽:{0:F3}, 高:{1:F3})", size.x, size.y);
}

// Each sprite weighs the same whatever its size. The list must not be empty, because its size is
// the divisor.
Vec3 MeanCenter(const Renderers& renderers) {
  Vec3 sum;
  for (const Ref<SpriteRenderer>& renderer : renderers) sum += renderer->WorldBounds().Center();
  return sum / static_cast<float>(renderers.size());
}

/// Appends the chain of left turns through `points`, leaving what `hull` already holds.
template <class Points>
void AppendChain(Path2D& hull, const Points& points) {
  // Protects what an earlier chain left, or the first point when the hull is empty, from being
  // popped.
  const std::size_t kept = std::max<std::size_t>(hull.size(), 1);
  for (const Vec2& point : points) {
    // Zero counts as no left turn, so points along a straight edge and repeated points drop out.
    while (hull.size() > kept && Cross(hull[hull.size() - 2], hull.back(), point) <= 0) {
      hull.pop_back();
    }
    hull.push_back(point);
  }
}

}  // namespace

Ref<PolygonCollider2D> ShapeOptimizationHelper::OptimizePolygon2D(SceneObject& object,
                                                                  float sizeThreshold,
                                                                  bool convexHull,
                                                                  float tolerance) {
  const Renderers renderers = SpritesBelow(object);
  if (renderers.empty()) {
    Console::Error(object.name + " No renderer");
    return {};
  }

  Path2D path = MergedOutline(object, renderers);
  if (convexHull) path = GetConvexHull(std::move(path));
  path = DouglasPeuckerReduction(path, tolerance);

  const Ref<PolygonCollider2D> collider = object.AddComponent<PolygonCollider2D>();
  if (const std::string flaw = FlawOf(path, sizeThreshold); !flaw.empty()) {
    Console::Warning(object.name + " " + flaw + "，使用默认矩形形状");
    // The square is centred on its own origin, so the offset carries it to the sprites. A path
    // that passed needs none, being in the object's space already.
    collider->offset = object.GetTransform().InverseTransformPoint(MeanCenter(renderers));
    path = {{-0.5F, -0.5F}, {0.5F, -0.5F}, {0.5F, 0.5F}, {-0.5F, 0.5F}};
  }
  collider->paths = Outline{std::move(path)};
  return collider;
}

Path2D ShapeOptimizationHelper::DouglasPeuckerReduction(const Path2D& points, double tolerance) {
  if (points.size() <= 2) return points;
  std::size_t lastDistinct = points.size() - 1;
  std::vector<std::size_t> kept = {0, lastDistinct};
  while (lastDistinct > 0 && points[lastDistinct] == points.front()) --lastDistinct;

  // A stack of index ranges still to examine takes the place of recursion. Their order does not
  // matter, since the kept indices are sorted at the end.
  std::vector<std::pair<std::size_t, std::size_t>> ranges = {{0, lastDistinct}};
  while (!ranges.empty()) {
    const auto [first, last] = ranges.back();
    ranges.pop_back();
    std::size_t farthest = 0;
    double largest = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double distance = PerpendicularDistance(points[first], points[last], points[i]);
      if (distance > largest) std::tie(farthest, largest) = std::pair(i, distance);
    }
    // Inner indices start at 1, so 0 means that no inner point lies off the line. Between (0,0)
    // and (10,0), the point (5,2) is 2 away: a tolerance of 1 keeps it and splits the range there,
    // a tolerance of 3 drops the whole inside.
    if (farthest == 0 || largest <= tolerance) continue;
    kept.push_back(farthest);
    ranges.insert(ranges.end(), {{first, farthest}, {farthest, last}});
  }

  std::ranges::sort(kept);
  Path2D reduced;
  for (const std::size_t index : kept) reduced.push_back(points[index]);
  return reduced;
}

// Twice the triangle's area divided by its base is its height: for (0,0), (4,0) and (1,3) that is
// 12 / 4 = 3. Coinciding ends have no line, so the plain distance stands in.
double ShapeOptimizationHelper::PerpendicularDistance(Vec2 point1, Vec2 point2, Vec2 point) {
  const double base = glm::distance(glm::dvec2(point1), glm::dvec2(point2));
  if (base == 0) return glm::distance(glm::dvec2(point1), glm::dvec2(point));
  return std::abs(Cross(point1, point2, point)) / base;
}

Path2D ShapeOptimizationHelper::GetConvexHull(Path2D points) {
  if (points.size() < kFewestPoints) return points;
  // Sorts by x, then y. `weak_order` ranks even NaN consistently, which a plain `<` would not, and
  // sorting needs that.
  std::ranges::sort(points, [](Vec2 a, Vec2 b) {
    const auto byX = std::weak_order(a.x, b.x);
    return (byX != 0 ? byX : std::weak_order(a.y, b.y)) < 0;
  });
  Path2D hull;
  AppendChain(hull, points);
  // The way back adds the upper side. For a unit square the first pass leaves (0,0), (1,0), (1,1)
  // and this one appends (0,1), (0,0).
  AppendChain(hull, std::views::reverse(points));
  // The second chain ends on the point where the first began, so the repeat goes.
  hull.pop_back();
  return hull;
}

void CompositeColliderOptimizer2D::Describe(Fields<CompositeColliderOptimizer2D>& fields) {
  fields.Add("tolerance", &CompositeColliderOptimizer2D::tolerance);
}
ENGINE_REGISTER_TYPE(CompositeColliderOptimizer2D);

void CompositeColliderOptimizer2D::Refresh() {
  // An outline narrower or lower than this becomes the default square.
  constexpr float kSizeThreshold = 0.2F;
  ShapeOptimizationHelper::OptimizePolygon2D(Owner(), kSizeThreshold, true, tolerance);
}

}  // namespace Quarn::GameFramework::ColliderOptimizer
