#pragma once

#include <functional>
#include <memory>

namespace Engine {

class Component;
class Object;

/// Visits the enabled components for their per-frame steps, and carries out destruction.
class LifeCycle {
 public:
  // For the frame loop.
  static void StartNewComponents();
  static void Update();
  static void LateUpdate();
  static void FinishDestruction();

  // For components and scene objects.
  static void Enrol(Component& component);
  static void Withdraw(Component& component);
  static void WhenDestructionIsDue(std::function<void()> destroy);
  static void KeepUntilFrameEnds(std::shared_ptr<Object> destroyed);
};

}  // namespace Engine
