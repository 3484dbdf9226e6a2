#pragma once

#include "boot/sdk/quick_sdk.h"
#include "engine/tasks/task.h"

namespace Quarn::GameFramework::SDK {

/// Keeps the start-up on Android from going on until the player has agreed to the privacy terms.
class QuickSDKPrivacyGate final : public QuickSDKListener {
 public:
  static constexpr auto PRIVACE_AGREED_KEY = "quicksdk_privace_agreed_v1";

  /// Whether an agreement is stored.
  static bool Agreed();
  /// Ends at once on other platforms and when `Agreed`. A refusal quits the application, and then
  /// it never ends.
  static Engine::Task<> WaitAgreed();

  SDKOpStatus status = SDKOpStatus::Pending;

  void onPrivaceAgree() override { status = SDKOpStatus::Succeed; }
  void onPrivaceRefuse() override { status = SDKOpStatus::Failed; }
};

}  // namespace Quarn::GameFramework::SDK
