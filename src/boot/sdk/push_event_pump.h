#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "boot/sdk/push_types.h"
#include "engine/tasks/completion_source.h"

namespace Quarn::GameFramework::SDK {

/// Turns what a native push plug-in reports into state, answers and events. Each report is a JSON
/// object whose other members may be left out:
///
///     {"type": "authorization", "requestId": 1, "status": 2}
///     {"type": "token", "token": "..."}
///     {"type": "error", "operation": "register", "requestId": 0, "error": "..."}
///     {"type": "notification", "payloadJson": "{}", "opened": true, "actionIdentifier": "..."}
class PushEventPump {
 public:
  using StatusRequest = std::shared_ptr<Engine::CompletionSource<PushAuthorizationStatus>>;

  static constexpr std::size_t kQueueLimit = 32;

  std::string deviceToken;
  PushAuthorizationStatus authorizationStatus = PushAuthorizationStatus::Unknown;
  std::string lastError;
  /// Those that arrived while nobody listened, the oldest first.
  std::deque<PushNotification> pendingNotifications;

  PushEvent<std::string> deviceTokenChanged;
  PushEvent<PushNotification> notificationReceived;
  PushEvent<std::string> operationFailed;

  // The open requests. A provider enters them here, and the plug-in's reports answer them.
  std::map<int, StatusRequest> statusRequests;
  /// Also among `statusRequests`.
  StatusRequest permissionRequest;
  std::shared_ptr<Engine::CompletionSource<std::string>> registrationRequest;

  /// A malformed report goes to the console and changes nothing.
  void OnNativeEvent(const std::string& json);
  void Fail(const std::string& operation, int requestId, const std::optional<std::string>& message);

 private:
  StatusRequest TakeStatusRequest(int requestId);
  void OnAuthorization(int requestId, PushAuthorizationStatus status);
  void OnToken(const std::string& token);
  void OnNotification(PushNotification notification);
};

}  // namespace Quarn::GameFramework::SDK
