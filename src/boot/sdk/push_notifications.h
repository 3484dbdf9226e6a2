#pragma once

#include <optional>
#include <string>

#include "boot/sdk/push_event_pump.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancellation.h"

namespace Quarn::GameFramework::SDK {

/// Push permission, the device token and notifications, for the hot-update code. No provider is
/// integrated: requests answer `Unsupported` or fail, but a plug-in's reports are handled in full.
class PushNotifications {
 public:
  static constexpr int QueueLimit = PushEventPump::kQueueLimit;

  static bool IsSupported() { return false; }
  static std::string Provider() { return {}; }
  static const std::string& DeviceToken();
  static PushAuthorizationStatus AuthorizationStatus();
  static const std::string& LastError();
  static int PendingNotificationCount();

  static PushEvent<std::string>& DeviceTokenChanged();
  /// While it has no handler, the last `QueueLimit` notifications are kept.
  static PushEvent<PushNotification>& NotificationReceived();
  static PushEvent<std::string>& OperationFailed();

  // These are an invalid-operation error on any thread but the main one.

  static void Initialize();
  static Engine::Task<PushAuthorizationStatus> GetAuthorizationStatusAsync(
      const Engine::CancellationToken& token = {});
  static Engine::Task<PushAuthorizationStatus> RequestAuthorizationAsync(
      const Engine::CancellationToken& token = {});
  /// Fails at once, not through its task.
  static Engine::Task<std::string> RegisterAsync(const Engine::CancellationToken& token = {});
  static void SetForegroundPresentation(bool enabled);
  static void SetBadgeCount(int count);
  static void OpenSettings();
  /// The oldest that is kept.
  static std::optional<PushNotification> TryDequeueNotification();
};

/// Where a native plug-in sends its reports, by the name of this component's object.
class PushNotificationReceiver : public Engine::Component {
 public:
  void OnNativePushEvent(const std::string& json);
};

}  // namespace Quarn::GameFramework::SDK
