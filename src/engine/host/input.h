#pragma once

#include <optional>

#include "engine/base/math.h"

// Positions are in screen pixels from the lower left corner.

namespace Engine {

/// A mouse button or a finger.
struct Press {
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;

  void Set(bool isDown);
};

/// What points at the screen: the mouse with its left button, or the first finger.
struct Pointer {
  Vec2 position;
  Press press;
};

struct Mouse : Pointer {
  Press right;
  /// Wheel steps in this frame; positive y is away from the user.
  Vec2 scroll;
};

struct Touchscreen : Pointer {
  int otherFingersDown = 0;
};

/// The pointing devices and what happened to them since the last frame.
struct Input {
  std::optional<Mouse> mouse = Mouse{};
  std::optional<Touchscreen> touchscreen;

  /// The touchscreen where there is one, else the mouse; null without either.
  Pointer* CurrentPointer();
  /// The number of fingers down.
  int TouchCount() const;
  /// For the frame loop: forgets what was true of this frame only.
  void EndFrame();
};

}  // namespace Engine
