/*
 * Drives the game from launch to play and round again as one endless coroutine. `Loop` runs the
 * handler for `state_`, and a handler that succeeds names its successor by writing `state_` near
 * its end. An error leaves `state_` to `OnStateFailed`, which decides between a repeat and a
 * teardown. `initStepsDone_` and `huScene_` remember how far the work got, so that a retry neither
 * repeats finished steps nor leaves a started module behind.
 */
#include "boot/game_loop_runner.h"

#include <array>

#include "assets/app_update_config.h"
#include "assets/asset_loader.h"
#include "assets/hu_loader.h"
#include "assets/ver_info.h"
#include "boot/devtools/auto_test_device_trigger.h"
#include "boot/sdk/quick_sdk_privacy_gate.h"
#include "boot/services/camera_mgr.h"
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/game_setting.h"
#include "boot/services/loc_string_mgr.h"
#include "boot/services/log.h"
#include "boot/services/log_mgr.h"
#include "boot/services/quit.h"
#include "engine/animation/tween.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "ui/g_button.h"
#include "ui/loading_popup.h"
#include "ui/sys_popup.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

constexpr auto kLoadingObject = "loading1";
constexpr int kRetryMilliseconds = 1000;
constexpr float kUnloadBarSeconds = 0.2F;

/// Ends when the player chooses to retry, and never when they choose to quit.
Task<> RetryOrQuit(Error failure) {
  // Anything but `Cancel` counts as a retry, however the popup was closed.
  if (co_await SysPopup::Instance()->OpenErrFor(failure) != PopupResult::Cancel) co_return;
  CloseLogAndQuit();
  // Without this wait the caller would take the return for a retry and carry on while the
  // application quits.
  co_await Never();
}

// The log is set up before the wait because the gate writes to it, and closes it on a refusal.
Task<> AwaitConsent() {
  GButton::Init();
  LogMgr::InitLog();
  return SDK::QuickSDKPrivacyGate::WaitAgreed();
}

Task<> Configure() {
  co_await GameSetting::RuntimeInit();
  co_await AppUpdateConfig::RuntimeInit();
  Log::Debug("GameLoopRunner StateInit...");
  TheHost().screen.neverSleeps = true;
}

/// A service registers itself before it is whole, so a failed attempt may have left one behind.
template <class Service>
Task<> InitAfresh() {
  // `CameraMgr::Init`, for one, calls `GameInstance::Add` before it builds its view. If the view
  // throws, the next attempt finds that instance here and removes it before registering again.
  if (const auto halfMade = Service::Instance()) GameInstance::Remove(*halfMade);
  return Service::Init();
}

// Handles its own failures, so a failed version check asks the player and tries again without
// leaving `StateInit`. It needs the popup, and so has to come after `SysPopup::Init` in the list.
Task<> PassVersionGate() {
  while (const std::optional<Error> failure = co_await FailureOf(VerInfo::Init())) {
    Log::Error(
        Format("VerInfo.Init failed (GateServer 异常), 无法进入游戏: {0}", failure->FullText()));
    co_await RetryOrQuit(*failure);
  }
}

// The order is part of the contract: `initStepsDone_` is an index into this array, consent comes
// before everything else, and the popups come before the step that opens one.
constexpr std::array kInitSteps = {
    &AwaitConsent,       &Configure,      &InitAfresh<CameraMgr>, &InitAfresh<LocStringMgr>,
    &LoadingPopup::Init, &SysPopup::Init, &PassVersionGate,
};

Task<> WaitBeforeRetry(Error failure) {
  // Early steps can fail before there is a popup to ask with. The retry then comes by itself after
  // a second.
  if (!SysPopup::Instance()) return Delay(kRetryMilliseconds);
  LoadingPopup::Close();
  return RetryOrQuit(std::move(failure));
}

/// A step of the teardown, which goes on whether or not it fails.
Task<> Guarded(std::string name, std::function<Task<>()> step) {
  if (const std::optional<Error> failure = co_await FailureOf(RunHandler(std::move(step)))) {
    Log::Error(Format("[StateDestroying] {0} failed: {1}", name, failure->FullText()));
  }
}

// Gives the plain `HuEnd` call the task shape that `Guarded` expects.
Task<> EndModule() {
  HuLoader::HuEnd();
  co_return;
}

Task<> UnloadWithProgress(Ref<Scene> scene) {
  if (!scene) co_return;
  co_await Scenes::Unload(scene,
                          [](float done) { LoadingPopup::SetValue(done, kUnloadBarSeconds); });
}

}  // namespace

Ref<GameLoopRunner> GameLoopRunner::Instance;

void GameLoopRunner::Describe(Fields<GameLoopRunner>& fields) {
  fields.Add("LayerMask", &GameLoopRunner::LayerMask);
}
ENGINE_REGISTER_TYPE(GameLoopRunner);

// Only moves the state. The wait in `RunState` then ends, and `Loop` runs `StateDestroying` next.
// In any other state the call is ignored, so asking twice does not tear down twice.
void GameLoopRunner::RestartInGame() {
  if (state_ == GameState::Playing) state_ = GameState::Destroying;
}

void GameLoopRunner::OnStart() {
  // Set before the loop starts, so that code run by the first state can already find the runner.
  Instance = this;
  AutoTestDeviceTrigger::Install();
  Loop().Forget();
}

void GameLoopRunner::OnDestroy() {
  Console::Log("GameLoopRunner OnDestroy...");
  CancellationTokenMgr::Reset();
  GameInstance::DestroyAll();
  Console::Log("GameLoopRunner OnDestroy done");
}

Task<> GameLoopRunner::Loop() {
  while (true) {
    // Copied because `state_` can change while the handler runs. A failure has to be charged to
    // the state that was run, not to the one that is current afterwards.
    const GameState state = state_;
    if (const std::optional<Error> failure = co_await FailureOf(RunState(state))) {
      Log::Error(Format("GameLoopRunner state {0} failed: {1}", state, failure->FullText()));
      co_await OnStateFailed(state, *failure);
    }
  }
}

Task<> GameLoopRunner::RunState(GameState state) {
  switch (state) {
    case GameState::Init:
      return StateInit();
    case GameState::SplashScreen:
      return StateSplashScreen();
    case GameState::YaUpdate:
      return StateYaUpdate();
    case GameState::Start:
      return StateStart();
    case GameState::Destroying:
      return StateDestroying();
    case GameState::Playing:
      break;
  }
  // Playing has no work of its own; it lasts until `RestartInGame` changes `state_`.
  return WaitWhile([this] { return state_ == GameState::Playing; });
}

Task<> GameLoopRunner::OnStateFailed(GameState failed, Error failure) {
  // A failed teardown is neither repeated nor shown to the player. The guarded steps swallow their
  // own errors, so this is for the calls around them.
  if (failed == GameState::Destroying) {
    state_ = GameState::SplashScreen;
    co_return;
  }
  // Asking the player can fail too. That error is logged and replaced by a fixed delay, which
  // keeps `Loop` alive and stops a lasting fault from spinning it.
  if (const std::optional<Error> stepFailure =
          co_await FailureOf(RunHandler(WaitBeforeRetry, std::move(failure)))) {
    Log::Error(Format("GameLoopRunner OnStateFailed failed: {0}", stepFailure->FullText()));
    co_await Delay(kRetryMilliseconds);
  }
  // Once the runtime scene exists the module may have run, and what it did has to go first.
  state_ = failed == GameState::Start && huScene_ ? GameState::Destroying : failed;
}

Task<> GameLoopRunner::StateInit() {
  // The counter moves only after a step has ended without an error. If `InitAfresh<LocStringMgr>`
  // at index 3 throws, the counter stays at 3, and the retry starts there without asking for
  // consent again.
  for (; initStepsDone_ < kInitSteps.size(); ++initStepsDone_) {
    co_await kInitSteps[initStepsDone_]();
  }
  state_ = GameState::SplashScreen;
}

// Both the first pass and every restart come through here, so what it calls has to bear running
// more than once in a process.
Task<> GameLoopRunner::StateSplashScreen() {
  Log::Information("GameLoopRunner StateSplashScreen...");
  LoadingPopup::Close();
  GButton::Init();
  AssetLoader::Init();
  state_ = GameState::YaUpdate;
  co_return;
}

// A failure in either load repeats both, since `state_` moves on only at the end.
Task<> GameLoopRunner::StateYaUpdate() {
  Log::Information("GameLoopRunner StateYaUpdate...");
  co_await AssetLoader::UpdateResPackageAssets();
  // Over the built-in rows, so that texts change without a new app.
  co_await LocStringMgr::LoadRuntime();
  state_ = GameState::Start;
}

// The metadata, where needed, goes before the module, and the module before `HuStart`. An error in
// `LoadDll` finds `huScene_` empty and just repeats this state. One in `HuStart` finds it set and
// goes through `StateDestroying` first.
Task<> GameLoopRunner::StateStart() {
  Log::Information("GameLoopRunner StateStart...");
  LoadingPopup::Show(kLoadingObject);
  if (GameSetting::RunningOnMobile()) {
    Log::Information("[StateStart] loading AOT metadata...");
    co_await HuLoader::LoadAmds();
    Log::Information("[StateStart] AOT metadata loaded.");
  }
  Log::Information("[StateStart] loading dll...");
  co_await HuLoader::LoadDll();
  Log::Information("[StateStart] dll loaded.");

  Log::Information("[StateStart] creating runtime scene...");
  huScene_ = Scenes::Create("Runtime");
  Scenes::SetActive(huScene_);
  co_await NextFrame();

  Log::Information("[StateStart] calling HuStart...");
  HuLoader::HuStart();
  Log::Information("[StateStart] HuStart done, entering Playing state.");
  // Written after `HuStart` returns, so a `RestartInGame` call made inside `HuStart` still sees
  // `Start` and has no effect.
  state_ = GameState::Playing;
}

// Takes things down in reverse: the module ends while its scene, assets and services still exist,
// then the scene goes, then the assets, and the services last. The popup is shown first because
// the scene's unloading drives its bar.
Task<> GameLoopRunner::StateDestroying() {
  LoadingPopup::Show(kLoadingObject);
  Tweens::KillAll();
  co_await Guarded("HuEnd", EndModule);
  CancellationTokenMgr::Reset();
  co_await Guarded("unload hu scene", [this] { return UnloadWithProgress(huScene_); });
  // Cleared even if the unloading failed. Otherwise a later failure in `StateStart`, before it
  // makes a new scene, would look as if the module had run.
  huScene_ = nullptr;
  co_await Guarded("ForceUnloadAll", AssetLoader::ForceUnloadAll);
  // The next pass begins at `SplashScreen` and does not repeat `StateInit`, so the services made
  // there must outlive this call.
  GameInstance::Destroy();
  co_await NextFrame();
  state_ = GameState::SplashScreen;
}

}  // namespace Quarn::GameFramework
