#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/android/android_bridge.h"

namespace Quarn::GameFramework {

/// Opens the TapTap store's in-app update dialog on Android.
class PlatformUpdateBridge {
 public:
  /// What the store calls when the player cancels the update.
  class TapTapUpdateCallback final : public Engine::Android::Proxy {
   public:
    std::string InterfaceName() const override;
    void Invoke(const std::string& method) override;

    static void onCancel();
  };

  static const std::shared_ptr<TapTapUpdateCallback>& Callback();

  /// True only says that the request was handed to the UI thread. If it fails there, as it does
  /// without the store's SDK, `onFailure` is later called with the reason on the main thread.
  static bool TryOpenTapTapUpdate(std::function<void(const std::string&)> onFailure = {});
};

}  // namespace Quarn::GameFramework
