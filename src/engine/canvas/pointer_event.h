#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"

namespace Engine {

class Camera;
class SceneObject;

/// Something on a canvas that lies under the pointer.
struct RaycastHit {
  Ref<SceneObject> object;
  /// That of its canvas; empty on an overlay.
  Ref<Camera> camera;
};

/// What the pointer is doing. Positions are in screen pixels.
struct PointerEvent {
  Vec2 position;
  /// Since the last frame.
  Vec2 delta;
  /// Wheel steps in this frame; positive y is away from the user.
  Vec2 scroll;
  /// The foremost hit.
  RaycastHit hit;

  /// Of the latest press.
  Vec2 pressPosition;
  RaycastHit pressHit;

  /// Handlers set it, and it stays from event to event.
  Ref<SceneObject> selectedObject;
};

// An event goes to the nearest object, at or above the hit, that has an enabled handler of its
// kind. Entering and leaving go to all of them.

class IPointerHoverHandler {
 public:
  virtual ~IPointerHoverHandler() = default;

  virtual void OnPointerEnter(PointerEvent& event) = 0;
  virtual void OnPointerExit(PointerEvent& event) = 0;
};

class IPointerPressHandler {
 public:
  virtual ~IPointerPressHandler() = default;

  virtual void OnPointerDown(PointerEvent& event) = 0;
  /// Wherever the pointer is by then, and also when another object's drag takes the press over.
  virtual void OnPointerUp(PointerEvent& event) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;

  /// The pointer went down and up on it, and dragged no other object in between.
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;

  /// The pointer went down; a drag begins once it has moved some pixels.
  virtual void OnPotentialDrag(PointerEvent& /*event*/) {}
  virtual void OnBeginDrag(PointerEvent& /*event*/) {}
  /// In every frame of the drag in which the pointer moves.
  virtual void OnDrag(PointerEvent& /*event*/) {}
  virtual void OnEndDrag(PointerEvent& /*event*/) {}
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;

  virtual void OnScroll(PointerEvent& event) = 0;
};

}  // namespace Engine
