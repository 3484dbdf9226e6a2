#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/enum_names.h"
#include "engine/base/error.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"

namespace Engine {
class Scene;
}  // namespace Engine

namespace Quarn::GameFramework {

/// The spine of the start-up, in the boot scene. It walks the states until the hot-update code
/// plays, asks the player to retry or quit when one fails, and tears the game down for a restart.
///
///     Init -> SplashScreen -> YaUpdate -> Start -> Playing
///                  ^                                  |
///                  +----------- Destroying <----------+
class GameLoopRunner : public Engine::Component {
 public:
  enum class GameState : std::uint8_t { Init, SplashScreen, YaUpdate, Start, Playing, Destroying };

  /// Empty until the runner has started.
  static Engine::Ref<GameLoopRunner> Instance;
  /// For the hot-update code; the core does not read it.
  Engine::LayerMask LayerMask;

  static void Describe(Engine::Fields<GameLoopRunner>& fields);

  GameState State() const { return state_; }
  /// Always false; ask `State`.
  bool GamePlaying() const { return false; }
  /// Starts over from `SplashScreen` with a fresh copy of the module. Only while `Playing`.
  void RestartInGame();

 private:
  void OnStart() override;
  void OnDestroy() override;
  bool AllowsMultiple() const override { return false; }

  Engine::Task<> Loop();
  Engine::Task<> RunState(GameState state);
  Engine::Task<> OnStateFailed(GameState failed, Engine::Error failure);

  Engine::Task<> StateInit();
  Engine::Task<> StateSplashScreen();
  Engine::Task<> StateYaUpdate();
  Engine::Task<> StateStart();
  Engine::Task<> StateDestroying();

  GameState state_ = GameState::Init;
  /// When `Init` runs again after a failure, it goes on from here.
  std::size_t initStepsDone_ = 0;
  Engine::Ref<Engine::Scene> huScene_;
};

ENGINE_ENUM_NAMES(GameLoopRunner::GameState, Init, SplashScreen, YaUpdate, Start, Playing,
                  Destroying);

}  // namespace Quarn::GameFramework
