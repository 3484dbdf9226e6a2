#pragma once

#include "engine/canvas/layout/layout.h"

namespace Engine {

/// Authored sizes that hold over what the other components of its object ask for. A negative value
/// leaves that size to them.
class LayoutElement : public LayoutComponent, public ILayoutElement {
 public:
  static void Describe(Fields<LayoutElement>& fields);

  /// Whether the group above leaves its object alone.
  bool IgnoresLayout() const { return ignoreLayout_; }

  LayoutSizes Measure(Axis axis) override {
    return {min_[axis], preferred_[axis], flexible_[axis]};
  }
  int LayoutPriority() const override { return 1; }

 private:
  Vec2 min_{-1};
  Vec2 preferred_{-1};
  Vec2 flexible_{-1};
  bool ignoreLayout_ = false;
};

}  // namespace Engine
