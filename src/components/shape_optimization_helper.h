#pragma once

#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"

namespace Quarn::GameFramework::ColliderOptimizer {

/// Turns the sprites of an object that is made of several into one light collider.
class ShapeOptimizationHelper {
 public:
  /// Adds a polygon collider around the sprites below `object`, leaving out its own. A shape with
  /// fewer than four points, or narrower or flatter than `sizeThreshold`, becomes a unit square in
  /// the middle of the sprites. Without any sprite it adds nothing and answers nothing.
  static Engine::Ref<Engine::PolygonCollider2D> OptimizePolygon2D(Engine::SceneObject& object,
                                                                  float sizeThreshold,
                                                                  bool convexHull, float tolerance);

  /// Drops the points that lie within `tolerance` of the line that remains. Both ends stay.
  static Engine::Path2D DouglasPeuckerReduction(const Engine::Path2D& points, double tolerance);
  /// From `point` to the line through the other two; to that one point if they are the same.
  static double PerpendicularDistance(Engine::Vec2 point1, Engine::Vec2 point2, Engine::Vec2 point);
  /// Counter-clockwise from the leftmost point. Fewer than four points are answered as they are.
  static Engine::Path2D GetConvexHull(Engine::Path2D points);
};

/// Runs that for its own object, with a convex hull.
class CompositeColliderOptimizer2D : public Engine::Component {
 public:
  static void Describe(Engine::Fields<CompositeColliderOptimizer2D>& fields);

  void Refresh();

 private:
  // An editor shows it under the header "优化参数".
  float tolerance = 0.1F;
};

}  // namespace Quarn::GameFramework::ColliderOptimizer
