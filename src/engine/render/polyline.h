#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

/// A vector shape: a line of even thickness through points in its object's xy plane.
class Polyline final : public Renderer {
 public:
  std::vector<Vec3> points;
  /// Joins the last point to the first.
  bool closed = false;
  float thickness = 0.03F;
  Color color = Color::White();

  static void Describe(Fields<Polyline>& fields);

  Bounds LocalBounds() const override;
  void Submit(DrawList& list) override;
};

/// Adds `draw` with the geometry of a line through `points`, mitred at its corners.
void AddStroke(DrawList& list, std::span<const Vec3> points, bool closed, float thickness,
               Draw draw);

}  // namespace Engine
