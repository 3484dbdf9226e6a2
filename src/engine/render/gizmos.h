#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

/// A debug drawing in world space.
struct Gizmos {
  struct Line {
    Vec3 from;
    Vec3 to;
    Color color;
  };
  struct Sphere {
    Vec3 center;
    float radius = 0;
    Color color;
    bool solid = false;
  };

  std::vector<Line> lines;
  std::vector<Sphere> spheres;
};

/// A component that has something to show to a developer.
class GizmoSource {
 public:
  virtual ~GizmoSource() = default;

  virtual void DrawGizmos(Gizmos& gizmos) const = 0;
};

/// Shows the gizmos of the components on its object.
class GizmoRenderer final : public Renderer {
 public:
  Bounds LocalBounds() const override;
  void Submit(DrawList& list) override;

 private:
  Gizmos Collect() const;
};

}  // namespace Engine
