#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Engine {

/// Marks a volume in its object's space for the game, such as the room that a camera may move in.
class BoxCollider final : public Component {
 public:
  Vec3 center;
  Vec3 size{1};

  static void Describe(Fields<BoxCollider>& fields);
};

}  // namespace Engine
