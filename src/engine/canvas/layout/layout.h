#pragma once

#include "engine/canvas/rect_transform.h"

namespace Engine {

/// The room that something asks for along one axis. A negative value leaves the answer to others.
struct LayoutSizes {
  float min = -1;
  float preferred = -1;
  /// Its weight when spare room is shared out.
  float flexible = -1;
};

/// A component with a say in the size of its object.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;

  /// Widths are settled before heights are asked for.
  virtual LayoutSizes Measure(Axis axis) = 0;
  /// The highest priority on an object decides, and among equals the largest value.
  virtual int LayoutPriority() const { return 0; }
};

/// A component whose presence and fields shape the layout around its object.
class LayoutComponent : public RectComponent {
 public:
  void OnLoaded() override { MarkLayoutDirty(); }

 protected:
  void MarkLayoutDirty();

 private:
  void OnEnable() override { MarkLayoutDirty(); }
  void OnDisable() override { MarkLayoutDirty(); }
};

/// Sizes and places rectangles, once a frame and only where something has changed.
namespace Layout {

/// What the elements on an object ask for together; no value is negative.
LayoutSizes Measure(const SceneObject& object, Axis axis);

/// Has the layout that the object takes part in, if any, rebuilt before the next drawing.
void MarkDirty(SceneObject& object);
/// Lays out the object and the groups below it at once.
void Rebuild(SceneObject& object);
/// Rebuilds what is marked, and answers whether anything was.
bool RebuildDirty();

}  // namespace Layout
}  // namespace Engine
