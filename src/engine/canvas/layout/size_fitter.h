#pragma once

#include "engine/canvas/layout/layout.h"

namespace Engine {

/// Gives its rectangle the preferred width, height or both of its object.
class SizeFitter : public LayoutComponent {
 public:
  static void Describe(Fields<SizeFitter>& fields);

  void Fit(Axis axis);

 private:
  bool width_ = false;
  bool height_ = false;
};

}  // namespace Engine
