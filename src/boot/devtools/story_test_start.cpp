/*
 * Brings the game up for story tests and can restart it in place. `StartUp` loads the settings and
 * version data once and then runs `Init`, the part that `ReStart` repeats after `TearDown`. Two
 * flags tell callers when the result can be used.
 */
#include "boot/devtools/story_test_start.h"

#include "assets/app_update_config.h"
#include "assets/asset_loader.h"
#include "assets/hu_loader.h"
#include "assets/ver_info.h"
#include "boot/services/camera_mgr.h"
#include "boot/services/cancellation_token_mgr.h"
#include "boot/services/game_setting.h"
#include "boot/services/log.h"
#include "boot/services/log_mgr.h"
#include "engine/animation/tween.h"
#include "engine/package/packages.h"
#include "engine/tasks/waits.h"
#include "ui/g_button.h"

namespace Quarn::GameFramework {

using namespace Engine;

namespace {

Ref<StoryTestStart> instance;

Task<> TearDown() {
  Tweens::KillAll();
  try {
    HuLoader::HuEnd();
  } catch (...) {
    Log::Error(CaughtError().Message());
    // Ends the restart here: nothing is unloaded, and `isInit_` stays false.
    throw;
  }
  CancellationTokenMgr::Reset();
  co_await AssetLoader::ForceUnloadAll();
  GameInstance::Destroy();
  co_await NextFrame();
}

}  // namespace

ENGINE_REGISTER_TYPE(StoryTestStart);

bool StoryTestStart::IsInit() { return instance && instance->isInit_ && !instance->isLoading_; }

bool StoryTestStart::IsLoadFinish() { return instance->isInit_; }

Task<> StoryTestStart::ReStart() {
  instance->isInit_ = false;
  co_await TearDown();
  instance->isInit_ = true;
  // No wait lies between the two flags, so `IsInit` does not turn true too early.
  instance->isLoading_ = true;
  co_await Init();
  co_await NextFrame();
  instance->isLoading_ = false;
  Log::Error("End");
}

void StoryTestStart::OnCreate() {
  instance = this;
  GameInstance::DestroyAll();
  // Not awaited, so this returns while loading goes on.
  StartUp().Forget();
}

void StoryTestStart::OnDestroy() {
  isInit_ = false;
  CancellationTokenMgr::Reset();
  GameInstance::DestroyAll();
}

Task<> StoryTestStart::StartUp() {
  // Set at the start, so it is `isLoading_` that holds `IsInit` back. If a step throws, that flag
  // stays set.
  isInit_ = true;
  isLoading_ = true;
  Packages::Shutdown();
  LogMgr::InitLog();
  co_await GameSetting::RuntimeInit();
  co_await AppUpdateConfig::RuntimeInit();
  co_await CameraMgr::Init();
  co_await VerInfo::Init();
  co_await Init();
  isLoading_ = false;
}

Task<> StoryTestStart::Init() {
  GButton::Init();
  AssetLoader::Init();
  co_await AssetLoader::UpdateResPackageAssets();
  if (GameSetting::RunningOnMobile()) co_await HuLoader::LoadAmds();
  co_await HuLoader::LoadDll();
  co_await NextFrame();
}

}  // namespace Quarn::GameFramework
