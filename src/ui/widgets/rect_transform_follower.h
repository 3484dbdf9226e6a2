#pragma once

#include "engine/canvas/rect_transform.h"

namespace Engine {
class Camera;
}

namespace Quarn::GameFramework {

/// Stays over an element that may be on another canvas. Its anchors belong at its parent's pivot.
class RectTransformFollower : public Engine::RectComponent {
 public:
  Engine::Ref<Engine::RectTransform> Target;
  /// In the units of its own canvas.
  Engine::Vec2 Offset;

  /// Also looks up the cameras of the two canvases.
  void SetTarget(const Engine::Ref<Engine::RectTransform>& target, Engine::Vec2 offset = {});
  void ClearTarget();

 private:
  void OnLateUpdate() override;

  Engine::Ref<Engine::Camera> targetCamera_;
  Engine::Ref<Engine::Camera> ownCamera_;
};

}  // namespace Quarn::GameFramework
