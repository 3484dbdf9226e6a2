/*
 * Draws the debug lines and spheres that the components of an object report. They are collected
 * anew for the bounds and for the drawing, so nothing is kept between calls, and both turn into
 * strokes in world space.
 */
#include "engine/render/gizmos.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/polyline.h"
#include "engine/scene/scene_object.h"

namespace Engine {
namespace {

constexpr float kLineThickness = 0.025F;
// One corner for every 15 degrees.
constexpr int kCircleSteps = 24;

/// Seen along z a sphere is a ring, and a solid one a ring as thick as its radius.
void AddSphere(DrawList& list, const Gizmos::Sphere& sphere) {
  // The stroke lies to both sides of its path: a solid sphere of radius 2 becomes a ring of radius
  // 1 and thickness 2, which fills from 0 to 2.
  const float radius = sphere.solid ? sphere.radius / 2 : sphere.radius;
  std::array<Vec3, kCircleSteps> ring;
  for (int i = 0; i < kCircleSteps; ++i) {
    const double angle = 2 * std::numbers::pi * i / kCircleSteps;
    ring[i] = sphere.center + radius * Vec3(std::cos(angle), std::sin(angle), 0);
  }
  Draw draw;
  draw.tint = sphere.color;
  AddStroke(list, ring, true, sphere.solid ? sphere.radius : kLineThickness, draw);
}

}  // namespace

ENGINE_REGISTER_TYPE(GizmoRenderer);

Bounds GizmoRenderer::LocalBounds() const {
  const Gizmos gizmos = Collect();
  // Starts as a point at the object, which is also the answer when there are no gizmos.
  Bounds world = Bounds::Around(GetTransform().Position(), {});
  for (const Gizmos::Line& line : gizmos.lines) {
    world.Encapsulate(line.from);
    world.Encapsulate(line.to);
  }
  for (const Gizmos::Sphere& sphere : gizmos.spheres) {
    world.Encapsulate(Bounds::Around(sphere.center, Vec3(2 * sphere.radius)));
  }
  // Gizmos are in world space, but the caller expects the bounds in the object's own.
  return world.Transformed(GetTransform().WorldToLocal());
}

void GizmoRenderer::Submit(DrawList& list) {
  const Gizmos gizmos = Collect();
  for (const Gizmos::Line& line : gizmos.lines) {
    Draw draw;
    draw.tint = line.color;
    AddStroke(list, std::array{line.from, line.to}, false, kLineThickness, draw);
  }
  for (const Gizmos::Sphere& sphere : gizmos.spheres) AddSphere(list, sphere);
}

Gizmos GizmoRenderer::Collect() const {
  Gizmos gizmos;
  for (const auto& source : Owner().GetComponents<GizmoSource>()) source->DrawGizmos(gizmos);
  return gizmos;
}

}  // namespace Engine
