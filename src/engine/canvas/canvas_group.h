#pragma once

#include "engine/scene/component.h"

namespace Engine {

/// Fades and disables the canvas elements on and below its object.
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  /// Whether their selectables take input.
  bool interactable = true;
  /// Off: the pointer passes through them.
  bool blocksRaycasts = true;

  static void Describe(Fields<CanvasGroup>& fields);
};

}  // namespace Engine
