#pragma once

#include <functional>
#include <memory>

#include "engine/animation/ease.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/host/time.h"

namespace Engine {

class Transform;

struct TweenOptions {
  Ease ease = Ease::Linear;
  Clock clock = Clock::Game;
  /// Starts over whenever it reaches its end.
  bool loops = false;
};

/// A handle to a change over time. Dropping the handle does not stop the change.
class Tween {
 public:
  struct Run;

  Tween() = default;
  explicit Tween(std::weak_ptr<Run> run) : run_(std::move(run)) {}

  /// Until it completes, is killed, or its target is destroyed. A paused tween is active.
  bool IsActive() const;
  /// Stops it where it is.
  void Kill();

 private:
  std::weak_ptr<Run> run_;
};

namespace Tweens {

/// Calls `set` once a frame with a value on the way from `from` to `to`.
Tween Value(Object& target, float from, float to, float seconds, std::function<void(float)> set,
            TweenOptions options = {});
/// The local scale.
Tween Scale(Transform& target, Vec3 to, float seconds, TweenOptions options = {});
/// The world position, in units per second.
Tween MoveAtSpeed(Transform& target, Vec3 to, float speed, TweenOptions options = {});

/// Every tween of `target`.
void Pause(const Object& target);
/// Every tween of `target` runs again from its beginning, paused or not.
void Restart(const Object& target);
/// Stops every tween where it is and frees it.
void KillAll();

/// For the frame loop.
void AdvanceAll();

}  // namespace Tweens
}  // namespace Engine
