/*
 * Calls the TapTap SDK's update UI in two steps: the engine's main thread looks up the current
 * activity, then the Android UI thread makes the SDK call. A failure caught in the first step is
 * answered as false and leaves the callback alone. A failure in the second is logged and posted
 * back to the main thread.
 */
#include "assets/platform_update_bridge.h"

#include <utility>

#include "boot/services/log.h"
#include "engine/host/host.h"
#include "engine/tasks/main_thread.h"

namespace Quarn::GameFramework {
namespace {

namespace Android = Engine::Android;

void OpenDialog(const std::shared_ptr<Android::Activity>& activity,
                std::function<void(const std::string&)> onFailure) {
  try {
    Android::FindClass("com.taptap.sdk.update.TapTapUpdate")
        ->CallStatic("updateGame", {activity, PlatformUpdateBridge::Callback()});
    Log::Information("PlatformUpdateBridge TapTap update UI requested");
  } catch (...) {
    const std::string message = Engine::CaughtError().Message();
    Log::Warning("PlatformUpdateBridge TapTap update failed: {Message}", message);
    // Posted, since this runs on the UI thread while the callback belongs on the main thread. An
    // empty function is skipped because calling one would throw.
    if (onFailure) Engine::MainThread::Post(std::bind_front(std::move(onFailure), message));
  }
}

}  // namespace

std::string PlatformUpdateBridge::TapTapUpdateCallback::InterfaceName() const {
  return "com.taptap.sdk.update.TapTapUpdateCallback";
}

void PlatformUpdateBridge::TapTapUpdateCallback::Invoke(const std::string& method) {
  if (method != "onCancel") {
    throw Engine::Error(Engine::ErrorKind::MissingKey, InterfaceName() + " has no " + method);
  }
  onCancel();
}

void PlatformUpdateBridge::TapTapUpdateCallback::onCancel() {
  Log::Information("PlatformUpdateBridge TapTap update cancelled");
}

const std::shared_ptr<PlatformUpdateBridge::TapTapUpdateCallback>&
PlatformUpdateBridge::Callback() {
  // Made at the first call and kept for the process, so the SDK gets the same proxy for each
  // request.
  static const auto callback = std::make_shared<TapTapUpdateCallback>();
  return callback;
}

bool PlatformUpdateBridge::TryOpenTapTapUpdate(std::function<void(const std::string&)> onFailure) {
  if (Engine::TheHost().platform != Engine::Platform::Android) return false;
  if (!Engine::MainThread::IsCurrent()) return false;
  try {
    const auto activity = std::dynamic_pointer_cast<Android::Activity>(
        Android::FindClass(Android::kPlayerClass)->GetStatic("currentActivity"));
    if (!activity) return false;
    // The closure holds the activity until it runs, and is mutable so that the callback can be
    // moved on.
    activity->RunOnUiThread([activity, onFailure = std::move(onFailure)]() mutable {
      OpenDialog(activity, std::move(onFailure));
    });
    return true;
  } catch (...) {
    Log::Warning("PlatformUpdateBridge TapTap update unavailable: {Message}",
                 Engine::CaughtError().Message());
    return false;
  }
}

}  // namespace Quarn::GameFramework
