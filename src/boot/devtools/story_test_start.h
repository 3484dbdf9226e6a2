#pragma once

#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework {

/// A start-up for test scenes, in place of `GameLoopRunner`. It loads the configuration, the
/// cameras, the package and the module, but has no consent gate, loading screen or popup, and does
/// not start the module's entry. A failure ends it. Its creation destroys every registered service.
class StoryTestStart : public Engine::Component {
 public:
  /// Everything is loaded.
  static bool IsInit();
  /// True as soon as loading has begun, despite its name. An error without an instance.
  static bool IsLoadFinish();
  /// Unloads, and loads the package and the module again.
  static Engine::Task<> ReStart();

 private:
  void OnCreate() override;
  void OnDestroy() override;

  Engine::Task<> StartUp();
  /// The part of the loading that a restart repeats: the package and the module.
  static Engine::Task<> Init();

  bool isInit_ = false;
  bool isLoading_ = false;
};

}  // namespace Quarn::GameFramework
