#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace Engine {

/// A light's settings. The engine only keeps and switches them; nothing is lit.
class Light2D final : public Component {
 public:
  Color color = Color::White();
  float intensity = 1;

  static void Describe(Fields<Light2D>& fields);
};

}  // namespace Engine
