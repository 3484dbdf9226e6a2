/*
 * Keeps a list of running changes and, on each AdvanceAll, hands the eased progress of the
 * unpaused ones to their setters. Value, Scale and MoveAtSpeed go through Start, which mixes
 * between two ends fixed at the start. The list owns the runs and a handle holds only a weak
 * pointer, so once a run is freed its handle reads as inactive.
 */
#include "engine/animation/tween.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/console.h"
#include "engine/scene/transform.h"

namespace Engine {

struct Tween::Run {
  Ref<Object> target;
  std::function<void(float progress)> apply;
  float seconds;
  TweenOptions options;
  float elapsed = 0;
  bool paused = false;
  bool over = false;

  bool IsActive() const { return !over && target; }

  void Advance() {
    // Lets a sum of frame times reach the duration that it equals but for rounding.
    constexpr float kSlack = 1e-5F;
    elapsed += Time::Delta(options.clock);
    if (options.loops && seconds > 0) {
      elapsed = std::fmod(elapsed, seconds);
    } else {
      // With 0.3 seconds, an elapsed 0.299995 already counts as the end. A duration of 0 ends here
      // at once, looping or not, so the division below never sees it; the negated test ends a NaN
      // duration too.
      over = !(elapsed + kSlack < seconds);
    }
    apply(over ? 1 : Eased(options.ease, elapsed / seconds));
  }
};

bool Tween::IsActive() const {
  const std::shared_ptr<Run> run = run_.lock();
  return run && run->IsActive();
}

void Tween::Kill() {
  if (const std::shared_ptr<Run> run = run_.lock()) run->over = true;
}

namespace Tweens {
namespace {

std::vector<std::shared_ptr<Tween::Run>> runs;

template <class T, class Set>
Tween Start(Object& target, T from, T to, float seconds, Set set, TweenOptions options) {
  const auto apply = [=](float progress) { set(glm::mix(from, to, progress)); };
  return Tween(runs.emplace_back(std::make_shared<Tween::Run>(target, apply, seconds, options)));
}

}  // namespace

Tween Value(Object& target, float from, float to, float seconds, std::function<void(float)> set,
            TweenOptions options) {
  return Start(target, from, to, seconds, std::move(set), options);
}

Tween Scale(Transform& target, Vec3 to, float seconds, TweenOptions options) {
  // The setter holds a plain reference, which is good only while the target lives; AdvanceAll asks
  // IsActive before each call.
  const auto set = [&target](Vec3 scale) { target.SetLocalScale(scale); };
  return Start(target, target.LocalScale(), to, seconds, set, options);
}

Tween MoveAtSpeed(Transform& target, Vec3 to, float speed, TweenOptions options) {
  // Negated so that NaN is refused along with 0 and below.
  if (!(speed > 0)) throw Error(ErrorKind::OutOfRange, "a speed must be above 0");
  const auto set = [&target](Vec3 position) { target.SetPosition(position); };
  const Vec3 from = target.Position();
  return Start(target, from, to, glm::distance(from, to) / speed, set, options);
}

void Pause(const Object& target) {
  for (const auto& run : runs) {
    if (run->target.Get() == &target) run->paused = true;
  }
}

void Restart(const Object& target) {
  for (const auto& run : runs) {
    if (run->target.Get() != &target) continue;
    run->elapsed = 0;
    run->paused = false;
  }
}

void KillAll() {
  // Marking the runs as over also stops those that an AdvanceAll in progress still holds in its
  // copy.
  for (const auto& run : std::exchange(runs, {})) run->over = true;
}

void AdvanceAll() {
  // Walks a copy because a setter may start or kill tweens, which changes the list. Tweens started
  // meanwhile wait for the next call.
  for (const auto& run : std::vector(runs)) {
    try {
      if (run->IsActive() && !run->paused) run->Advance();
    } catch (...) {
      run->over = true;
      Console::Exception(CaughtError());
    }
  }
  std::erase_if(runs, [](const auto& run) { return !run->IsActive(); });
}

}  // namespace Tweens
}  // namespace Engine
